#pragma once

#include <sys/types.h>

#include <cstddef>

namespace engine {

// The system calls a replacing write goes through, one method each, so that a test can make any
// of them fail or stop the process there. The default passes each call to the system.
class WriteCalls {
public:
    virtual ~WriteCalls() = default;

    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t write(int fd, const void* bytes, size_t size);
    virtual int syncFile(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int syncFolder(int fd);

    // The calls as the system makes them; it holds no state.
    static WriteCalls& system();
};

}  // namespace engine
