/*
 * Reads a whole regular file into memory up to a size limit and reports failures as a kind plus a
 * message. The file is opened first and examined through its descriptor, so the checks and the
 * reads concern the same file even if the path changes meanwhile. The size found then is just a
 * starting point: reading goes on until end of file, and the limit is tested again on what was
 * really read.
 */
#include "engine/data/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

FileRead failed(FileRead::Problem problem, std::string message) {
    FileRead r;
    r.problem = problem;
    r.message = std::move(message);
    return r;
}

// Closes the descriptor on each way out of the reader. It has no test for -1, so make it after the
// open succeeded.
class Closer {
public:
    explicit Closer(int fd) : _fd(fd) {}
    ~Closer() { ::close(_fd); }
    Closer(const Closer&) = delete;
    Closer& operator=(const Closer&) = delete;

private:
    int _fd;
};

}  // namespace

// Uses the largest unit that divides evenly, so nothing is rounded: 2048 is "2 kB", 1536 stays
// "1536 bytes" and 1572864 is "1536 kB".
std::string sizeText(uint64_t bytes) {
    if (bytes >= (uint64_t{1} << 20) && bytes % (uint64_t{1} << 20) == 0)
        return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " kB";
    return std::to_string(bytes) + " bytes";
}

FileRead readRegularFile(const std::filesystem::path& file, uint64_t maxBytes) {
    using P = FileRead::Problem;
    // Without O_NONBLOCK, opening a pipe that has no writer would hang before its kind could be
    // checked. O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because building the message may change errno.
        const int error = errno;
        const std::string message = file.string() + ": " + std::strerror(error);
        // A file where a folder should be on the way also means there is no such file.
        if (error == ENOENT || error == ENOTDIR) return failed(P::Missing, message);
        if (error == EACCES || error == EPERM) return failed(P::NoPermission, message);
        if (error == ENXIO || error == ENODEV)
            return failed(P::NotRegular, file.string() + " is not a regular file");
        return failed(P::Unreadable, message);
    }
    const Closer closer(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return failed(P::Unreadable, file.string() + ": " + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return failed(P::NotRegular, file.string() + " is " + kindOf(st.st_mode));
    const std::string tooLarge = file.string() + " is larger than " + sizeText(maxBytes);
    // Refused before the buffer is allocated, so a huge file costs no memory.
    if (static_cast<uint64_t>(st.st_size) > maxBytes) return failed(P::TooLarge, tooLarge);

    FileRead r;
    r.bytes.resize(static_cast<size_t>(st.st_size));
    size_t have = 0;
    for (;;) {
        // One byte of room beyond the limit tells a file that grew past it.
        if (r.bytes.size() - have == 0) {
            if (r.bytes.size() > maxBytes) return failed(P::TooLarge, tooLarge);
            r.bytes.resize(std::min<uint64_t>(maxBytes + 1, r.bytes.size() + 4096));
        }
        const ssize_t n = ::read(fd, r.bytes.data() + have, r.bytes.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed(P::Unreadable, file.string() + ": " + std::strerror(errno));
        }
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    // Catches a file that ended exactly when the spare byte was used, before the loop could test
    // the full buffer.
    if (have > maxBytes) return failed(P::TooLarge, tooLarge);
    // Drops the unused room, also when the file shrank after its size was taken.
    r.bytes.resize(have);
    return r;
}

}  // namespace engine
