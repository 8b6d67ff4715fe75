#pragma once

#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "engine/data/WriteCalls.h"

// The system calls of a save, with one of them made to fail or to end the process. Each call a
// save makes is one point, counted from 0 in the order they come; record() lists them.
class FaultyWriteCalls : public engine::WriteCalls {
public:
    static constexpr int kStoppedStatus = 77;

    // Every call passes, and its name is noted.
    void record() { set(Mode::Record, -1, 0); }
    // Call `point` fails with `error`; a failing write first writes half of its bytes.
    void failAt(int point, int error) { set(Mode::Fail, point, error); }
    // The process ends (_exit) just before call `point`, or just after it.
    void stopBefore(int point) { set(Mode::StopBefore, point, 0); }
    void stopAfter(int point) { set(Mode::StopAfter, point, 0); }
    void pass() { set(Mode::Pass, -1, 0); }

    const std::vector<std::string>& calls() const { return _calls; }

    int open(const char* path, int flags, mode_t mode) override {
        return call("open", [&] { return engine::WriteCalls::open(path, flags, mode); });
    }
    ssize_t write(int fd, const void* bytes, size_t size) override {
        if (isFailing()) (void)!engine::WriteCalls::write(fd, bytes, size / 2);
        return call("write", [&] { return engine::WriteCalls::write(fd, bytes, size); });
    }
    int syncFile(int fd) override {
        return call("sync file", [&] { return engine::WriteCalls::syncFile(fd); });
    }
    int close(int fd) override {
        // The descriptor goes either way, as close(2) leaves it.
        if (isFailing()) engine::WriteCalls::close(fd);
        return call("close", [&] { return engine::WriteCalls::close(fd); });
    }
    int rename(const char* from, const char* to) override {
        return call("rename", [&] { return engine::WriteCalls::rename(from, to); });
    }
    int syncFolder(int fd) override {
        return call("sync folder", [&] { return engine::WriteCalls::syncFolder(fd); });
    }

private:
    enum class Mode { Pass, Record, Fail, StopBefore, StopAfter };

    void set(Mode mode, int point, int error) {
        _mode = mode;
        _point = point;
        _error = error;
        _next = 0;
        _calls.clear();
    }
    bool isFailing() const { return _mode == Mode::Fail && _next == _point; }

    template <class F>
    auto call(const char* name, F real) -> decltype(real()) {
        const int at = _next++;
        if (_mode == Mode::Record) _calls.push_back(name);
        if (at == _point) {
            if (_mode == Mode::StopBefore) _exit(kStoppedStatus);
            if (_mode == Mode::Fail) {
                errno = _error;
                return -1;
            }
        }
        const auto result = real();
        if (_mode == Mode::StopAfter && at == _point) _exit(kStoppedStatus);
        return result;
    }

    Mode _mode = Mode::Pass;
    int _point = -1;
    int _error = 0;
    int _next = 0;
    std::vector<std::string> _calls;
};
