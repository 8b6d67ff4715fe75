/*
 * Filters repeated failures: a set guarded by a mutex remembers the reported keys, and whichever
 * thread inserts a key first writes the message.
 */
#include "host/android/FailureLog.h"

#include <cstdio>
#include <utility>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace jnihost {

FailureLog::FailureLog(Sink sink) : sink_(std::move(sink)) {}

void FailureLog::reportOnce(const std::string& key, const std::function<std::string()>& describe) {
    {
        const std::lock_guard lock(mutex_);
        if (!reported_.insert(key).second) return;
    }
    // Runs after the lock is released, so a slow sink, or one that reports a failure itself,
    // cannot block or deadlock reporters.
    if (sink_) sink_(describe());
}

FailureLog::Sink systemLog() {
    return [](const std::string& message) {
#ifdef __ANDROID__
        __android_log_write(ANDROID_LOG_WARN, "valcrest", message.c_str());
#else
        std::fprintf(stderr, "valcrest: %s\n", message.c_str());
#endif
    };
}

}  // namespace jnihost
