#include "engine/core/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {
namespace {

std::string Reason(int error)
{
    std::string text = std::strerror(error);
    // With SIGXFSZ ignored (main does), a write past `ulimit -f` fails with EFBIG instead of killing us.
    if (error == EFBIG) {
        text += " (the file-size limit, ulimit -f, is reached)";
    }
    return text;
}

} // namespace

std::string WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    if (path.empty()) {
        return "no file name given";
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return Reason(errno);
    }
    struct stat status {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    std::string failure;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ::ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            failure = n < 0 ? Reason(errno) : "the device took no more bytes";
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // Some file systems tell of a full disk only when the data is flushed.
    if (failure.empty() && regular && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        failure = Reason(errno);
    }
    if (::close(fd) != 0 && failure.empty()) {
        failure = Reason(errno);
    }
    if (!failure.empty()) {
        if (regular) {
            ::unlink(path.c_str());
        }
        return failure + " (" + std::to_string(written) + " of " + std::to_string(bytes.size()) + " bytes written)";
    }
    return {};
}

} // namespace Engine
