#include "game/platform/PlatformBridge.h"

#include <mutex>
#include <string>
#include <utility>

namespace PlatformBridge {
namespace {

std::mutex& hostMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<PlatformHost>& installedHost() {
    static std::shared_ptr<PlatformHost> host;
    return host;
}

// A call holds its own reference, so replacing the host mid-call cannot destroy it under us.
std::shared_ptr<PlatformHost> currentHost() {
    const std::lock_guard lock(hostMutex());
    return installedHost();
}

// The game's C strings may be null; the host sees an empty text instead.
std::string text(const char* s) {
    return s != nullptr ? std::string(s) : std::string();
}

}  // namespace

void installHost(std::shared_ptr<PlatformHost> host) {
    std::shared_ptr<PlatformHost> previous;
    {
        const std::lock_guard lock(hostMutex());
        previous = std::exchange(installedHost(), std::move(host));
    }
    // The old host is released outside the lock: its destructor may call into the VM.
}

PlatformHost* host() {
    const std::lock_guard lock(hostMutex());
    return installedHost().get();
}

namespace SetNotification {

void disposable_Notification_Setting(int id, const char* message, int seconds) {
    if (auto h = currentHost()) h->disposableNotification(id, text(message), seconds);
}

void notification_Delete() {
    if (auto h = currentHost()) h->deleteNotifications();
}

void everyday_Notification_Setting(const char* message, int hour, int minute) {
    if (auto h = currentHost()) h->everydayNotification(text(message), hour, minute);
}

// Neither host asks the player for permission here, so notifications may always be switched.
bool notification_Setting_Check_Alert(bool /*on*/) {
    return true;
}

void registerPushNotification() {}

}  // namespace SetNotification

namespace OpenURL {

void openURL_Action(const char* url) {
    if (auto h = currentHost()) h->openURL(text(url));
}

}  // namespace OpenURL

namespace Share {

void ShareAction(const char* message, const char* imagePath, bool withImage) {
    if (auto h = currentHost()) h->share(text(message), text(imagePath), withImage);
}

}  // namespace Share

namespace Version {

const char* getCheckVersion() {
    // Kept per thread so the pointer stays valid until this thread asks again.
    thread_local std::string version;
    auto h = currentHost();
    version = h ? h->checkVersion() : "ERROR";
    return version.c_str();
}

}  // namespace Version

namespace GooglePlayServices {

bool isSignedIn() {
    auto h = currentHost();
    return h && h->isSignedIn();
}

void signIn() {
    if (auto h = currentHost()) h->signIn();
}

void showLeaderboards() {
    if (auto h = currentHost()) h->showLeaderboards();
}

void submitScore(const char* leaderboardId, long score) {
    if (auto h = currentHost()) h->submitScore(text(leaderboardId), score);
}

}  // namespace GooglePlayServices

// Game Center exists only on the other platform; these keep the game's calls harmless here.
namespace IOS {
void Setup() {}
}  // namespace IOS

namespace GameCenter {
void signIn() {}
bool isLoginCheck() {
    return false;
}
void multiPlaySearchViewAction(int /*minPlayers*/, int /*maxPlayers*/) {}
void multiPlayGameExit() {}
void multiPlayGameSendData(const char* /*data*/) {}
}  // namespace GameCenter

}  // namespace PlatformBridge
