/*
 * Pushes the bytes through a POSIX descriptor in a loop, and gives the target its new contents
 * only after write, sync and close have all succeeded; a step that fails after the open removes
 * the temporary and leaves the target as it was.
 */
#include "host/desktop/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"

namespace host {
namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write() may take fewer bytes than asked: when it takes 4 of 10, the loop goes on with
        // the last 6.
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& file, std::string_view contents) {
    const std::filesystem::path temp = file.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::logError(engine::format("Cannot write %s: %s", temp.c_str(), std::strerror(errno)));
        return false;
    }
    const bool written = writeAll(fd, contents) && ::fsync(fd) == 0;
    // Kept before close(), which may overwrite errno.
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        engine::logError(engine::format("Cannot write %s: %s", temp.c_str(), std::strerror(writeErrno)));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        engine::logError(engine::format("Cannot replace %s: %s", file.c_str(), std::strerror(errno)));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace host
