/*
 * Sends log lines to an installed sink or, without one, to stderr, and formats text for them. One
 * mutex guards the sink and the set of texts already shown, and is held just while these are read
 * or changed, not while a line is written.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>

namespace engine {

namespace {

// Logging is process-wide by nature: one sink, one set of lines already shown once.
struct LogState {
    std::mutex mutex;
    LogSink sink;
    std::set<std::string> shownOnce;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& state() {
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void log(LogLevel level, std::string_view message) {
    LogSink sink;
    {
        std::lock_guard lock(state().mutex);
        // The sink is copied and called after the lock is released, so it may itself log or swap
        // the sink without deadlock. A replaced sink can therefore still be finishing a call on
        // another thread.
        sink = state().sink;
    }
    if (sink) {
        sink(level, message);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()), message.data());
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(state().mutex);
    LogSink previous = std::move(state().sink);
    state().sink = std::move(sink);
    return previous;
}

void logOnce(LogLevel level, const std::string& message) {
    {
        std::lock_guard lock(state().mutex);
        // The text alone is the key: the same words at another level are dropped too. The lock
        // must end with this block because log() takes the same mutex.
        if (!state().shownOnce.insert(message).second) return;
    }
    log(level, message);
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // The first pass uses up its argument list, so it works on the copy and leaves args for a
    // second pass.
    va_copy(copy, args);
    // Most texts fit a small buffer: one formatting pass, not two.
    char small[256];
    const int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    std::string out;
    // n leaves out the terminating zero: 255 characters fit the buffer, 256 do not.
    if (n > 0 && size_t(n) < sizeof small) {
        out.assign(small, size_t(n));
    } else if (n > 0) {
        // The extra byte holds the terminator that vsnprintf writes; the last resize cuts it off
        // again. An error or an empty result leaves the string empty.
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, args);
        out.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}

}  // namespace engine
