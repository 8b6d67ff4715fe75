/*
 * Turns requests to the platform into entries of one list, with the arguments as text, and carries
 * none of them out. Queries are recorded too and then answered with values the test has set.
 */
#include "tests/support/RecordingPlatformHost.h"

// Returns copies, oldest first, which stay valid after clear() or further calls. The name must
// match exactly.
std::vector<RecordingPlatformHost::Call> RecordingPlatformHost::callsTo(const std::string& op) const {
    std::vector<Call> out;
    for (const Call& call : _calls) {
        if (call.op == op) out.push_back(call);
    }
    return out;
}

void RecordingPlatformHost::record(std::string op, std::vector<std::string> args) {
    _calls.push_back({std::move(op), std::move(args)});
}

void RecordingPlatformHost::disposableNotification(int id, const std::string& text, int seconds) {
    // Arguments keep the parameter order, with numbers in decimal: id 3, "Hi" and 60 seconds
    // become "3", "Hi", "60".
    record("disposableNotification", {std::to_string(id), text, std::to_string(seconds)});
}

void RecordingPlatformHost::deleteNotifications() {
    record("deleteNotifications");
}

void RecordingPlatformHost::everydayNotification(const std::string& text, int hour, int minute) {
    record("everydayNotification", {text, std::to_string(hour), std::to_string(minute)});
}

void RecordingPlatformHost::openURL(const std::string& url) {
    record("openURL", {url});
}

void RecordingPlatformHost::share(const std::string& text, const std::string& imagePath, bool withImage) {
    record("share", {text, imagePath, withImage ? "true" : "false"});
}

std::string RecordingPlatformHost::checkVersion() {
    record("checkVersion");
    return _version;
}

bool RecordingPlatformHost::isSignedIn() {
    record("isSignedIn");
    return _signedIn;
}

void RecordingPlatformHost::signIn() {
    // Leaves _signedIn as it is, so isSignedIn() goes on giving the value last set by the test.
    record("signIn");
}

void RecordingPlatformHost::showLeaderboards() {
    record("showLeaderboards");
}

void RecordingPlatformHost::submitScore(const std::string& leaderboardId, long score) {
    record("submitScore", {leaderboardId, std::to_string(score)});
}
