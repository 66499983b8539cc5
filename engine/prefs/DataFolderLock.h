#pragma once

#include <filesystem>

namespace Engine {

/// One game per data folder: an exclusive lock on `<folder>/spirel.lock`, held while this lives and let
/// go by the system when the process ends in any way, a crash or a kill included. Two games on one
/// folder would each write their own copy of the progress over the other's.
class DataFolderLock {
public:
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// False when another process holds the folder.
    bool Held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

} // namespace Engine
