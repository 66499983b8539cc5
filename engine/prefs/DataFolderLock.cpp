#include "engine/prefs/DataFolderLock.h"

#include "engine/log/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Engine {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder)
{
    const std::filesystem::path path = folder / "spirel.lock";
    // Close-on-exec: a process the game starts must not keep the folder after the game is gone.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        // A folder the lock cannot be made in is refused by its other checks; this is not the place.
        Log::Warning("Cannot make the data folder lock '" + path.string() + "': " + std::strerror(errno) +
                     "; a second game on this folder would not be noticed");
        held_ = true;
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        held_ = true;
        return;
    }
    // Only a lock another process holds means a second game; a file system without locks (ENOLCK,
    // EOPNOTSUPP) is played on, as when the lock file cannot be made.
    const int error = errno;
    if (error == EWOULDBLOCK) {
        held_ = false;
        return;
    }
    Log::Warning("Cannot lock the data folder '" + path.string() + "': " + std::strerror(error) +
                 "; a second game on this folder would not be noticed");
    held_ = true;
}

DataFolderLock::~DataFolderLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace Engine
