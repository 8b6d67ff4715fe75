/*
 * Takes a non-blocking flock on a file inside the folder and keeps the open descriptor as the sign
 * of ownership. A failed open or lock leaves no descriptor behind, only the stored problem text.
 * The destructor closes the descriptor, which releases the lock; the file itself stays on disk.
 */
#include "engine/data/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        _problem = "cannot open " + file.string() + ": " + std::strerror(errno);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because the calls below can overwrite errno.
        const int error = errno;
        _inUse = error == EWOULDBLOCK;
        if (_inUse) {
            // The holder wrote its process number into the file.
            char text[32] = {};
            const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
            std::string holder(text, n > 0 ? size_t(n) : 0);
            while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
            _problem = "the data folder " + folder.string() + " is in use by another program" +
                       (holder.empty() ? std::string() : " (process " + holder + ")");
        } else {
            _problem = "cannot lock " + file.string() + ": " + std::strerror(error);
        }
        ::close(fd);
        return;
    }
    _fd = fd;
    // Emptied before writing, or a shorter number would keep old digits: 97 over 12345 would leave
    // 45 on a second line.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // The number is only for the message a second program gives.
    if (::ftruncate(_fd, 0) == 0) (void)!::pwrite(_fd, pid.data(), pid.size(), 0);
}

FolderLock::~FolderLock() {
    if (_fd >= 0) ::close(_fd);
}

}  // namespace engine
