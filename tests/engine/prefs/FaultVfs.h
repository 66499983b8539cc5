#pragma once

#include <sqlite3.h>

#include <cstdint>

namespace Engine::Testing {

/// Stands in for the machine's file system under SQLite while alive (registered as the default VFS):
/// the default VFS does the work, and the faults come back the way it reports the real ones: a write
/// past the free space fails with SQLITE_FULL, shared memory that cannot grow with SQLITE_IOERR_SHMSIZE,
/// and a file the process may not write opens read-only.
class FaultVfs {
public:
    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    /// Bytes the files may still grow by, all together; negative for no limit.
    std::int64_t freeBytes = -1;
    bool shmFails = false;
    bool readOnly = false;
    /// How many writes, shared-memory maps and opens were refused.
    int refused = 0;

    void Heal()
    {
        freeBytes = -1;
        shmFails = false;
        readOnly = false;
    }

private:
    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
};

} // namespace Engine::Testing
