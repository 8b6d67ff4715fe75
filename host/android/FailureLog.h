#pragma once

#include <functional>
#include <mutex>
#include <set>
#include <string>

namespace jnihost {

// Reports each failing host call once, so a missing method called every frame does not
// flood the log. Safe to use from any thread.
class FailureLog {
public:
    using Sink = std::function<void(const std::string& message)>;

    explicit FailureLog(Sink sink);

    // Writes describe() to the sink the first time `key` fails; later failures are silent.
    void reportOnce(const std::string& key, const std::function<std::string()>& describe);

private:
    Sink sink_;
    std::mutex mutex_;
    std::set<std::string> reported_;
};

// The platform's log: Android's log on a device, stderr elsewhere.
FailureLog::Sink systemLog();

}  // namespace jnihost
