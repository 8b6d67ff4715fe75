/*
 * Hands each call straight to the system and returns its result unchanged, so callers read errno
 * and handle short writes themselves.
 */
#include "engine/data/WriteCalls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace engine {

int WriteCalls::open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

ssize_t WriteCalls::write(int fd, const void* bytes, size_t size) {
    return ::write(fd, bytes, size);
}

// Also fsync, like syncFolder(); being separate methods, an override can fail either one alone.
int WriteCalls::syncFile(int fd) {
    return ::fsync(fd);
}

int WriteCalls::close(int fd) {
    return ::close(fd);
}

int WriteCalls::rename(const char* from, const char* to) {
    return std::rename(from, to);
}

int WriteCalls::syncFolder(int fd) {
    return ::fsync(fd);
}

WriteCalls& WriteCalls::system() {
    static WriteCalls calls;
    return calls;
}

}  // namespace engine
