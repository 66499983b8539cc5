/*
 * Wraps SQLite's default VFS so that chosen operations fail on demand while the others reach the
 * real file. The constructor copies the default VFS, replaces its open callback and registers the
 * copy as the default. Every file opened through it gets a FaultFile, whose method table forwards
 * to the real file stored behind it. Write, ShmMap and the open callback read their faults from
 * the live FaultVfs through one shared pointer and count refusals there. Connections opened
 * through the wrapper must be closed before it is destroyed, because they keep using its VFS.
 */
#include "engine/prefs/FaultVfs.h"

#include <algorithm>

namespace Engine::Testing {
namespace {

// The file callbacks receive no FaultVfs, so they reach it here; this allows for one instance at a
// time.
FaultVfs* active = nullptr;

// SQLite sees only the base, which must stay the first member for the cast in Real to hold.
struct FaultFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<FaultFile*>(file)->real; }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    sqlite3_int64 size = 0;
    Real(f)->pMethods->xFileSize(Real(f), &size);
    // Only bytes past the current end use up space: 4096 bytes at offset 2048 of a 4096-byte file
    // grow it by 2048, and an overwrite inside the file by 0.
    const sqlite3_int64 growth = std::max<sqlite3_int64>(0, offset + amount - size);
    if (active && active->freeBytes >= 0) {
        // Refused before anything is written, so neither the file nor the budget changes; growth
        // that exactly equals the budget still passes.
        if (growth > active->freeBytes) {
            ++active->refused;
            return SQLITE_FULL;
        }
        // The budget is shared by all files, and Truncate gives nothing back to it.
        active->freeBytes -= growth;
    }
    return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out)
{
    // Every map is refused while this is set, whether or not extend asks for growth.
    if (active && active->shmFails) {
        ++active->refused;
        return SQLITE_IOERR_SHMSIZE;
    }
    return Real(f)->pMethods->xShmMap(Real(f), page, pageSize, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out)
{
    // No memory-mapped reads: every byte goes through Read.
    *out = nullptr;
    (void)f, (void)offset, (void)amount;
    // Success with a null page tells SQLite to fall back to xRead.
    return SQLITE_OK;
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page)
{
    (void)f, (void)offset, (void)page;
    return SQLITE_OK;
}

// The entries are positional and must follow the member order of sqlite3_io_methods.
const sqlite3_io_methods Methods = {
    3, // with shared memory and memory-mapped reads
    Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl, SectorSize,
    DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch,
};

} // namespace

FaultVfs::FaultVfs()
{
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "spirel-fault";
    // SQLite allocates this many bytes per file, enough for the wrapper with the real VFS's own
    // file structure right after it.
    vfs_.szOsFile = static_cast<int>(sizeof(FaultFile)) + real_->szOsFile;
    vfs_.pAppData = real_;
    vfs_.xOpen = [](sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
        auto* wrapper = reinterpret_cast<FaultFile*>(file);
        wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
        // What the default VFS itself does when the file's mode or owner refuses writing.
        if (active && active->readOnly && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE)) {
            ++active->refused;
            // Only the main database is downgraded; journal and WAL files keep their flags. CREATE
            // goes too, since it is only valid together with READWRITE.
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        // The real VFS gets itself as the argument, not the copy, whose pAppData has been
        // replaced.
        const int rc = real->xOpen(real, name, wrapper->real, flags, outFlags);
        // SQLite calls xClose whenever pMethods is set, even after a failed open, so this must
        // mirror what the real open left.
        wrapper->base.pMethods = wrapper->real->pMethods ? &Methods : nullptr;
        return rc;
    };
    active = this;
    sqlite3_vfs_register(&vfs_, 1);
}

FaultVfs::~FaultVfs()
{
    sqlite3_vfs_unregister(&vfs_);
    // Registering it again with 1 makes it the default explicitly.
    sqlite3_vfs_register(real_, 1);
    active = nullptr;
}

} // namespace Engine::Testing
