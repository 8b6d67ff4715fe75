#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "game/platform/PlatformHost.h"

namespace host {

// The phone's services on a desktop. Pending notifications are kept in
// "notifications.txt" and leaderboards in "leaderboards.plist", both in the data folder.
class DesktopPlatformHost : public PlatformHost {
public:
    struct Services {
        // Opens a web address for real; returns false when it could not.
        std::function<bool(const std::string& url)> openBrowser;
        // Unix seconds now (the game's clock, so that headless runs stay reproducible).
        std::function<int64_t()> now;
        std::string version;
    };

    DesktopPlatformHost(std::filesystem::path dataDir, Services services);

    // The default browser opener (SDL_OpenURL).
    static bool openWithSystem(const std::string& url);

    void disposableNotification(int id, const std::string& text, int seconds) override;
    void deleteNotifications() override;
    void everydayNotification(const std::string& text, int hour, int minute) override;

    void openURL(const std::string& url) override;
    void share(const std::string& text, const std::string& imagePath, bool withImage) override;
    std::string checkVersion() override { return _services.version; }

    bool isSignedIn() override { return _signedIn; }
    void signIn() override;
    void showLeaderboards() override;
    void submitScore(const std::string& leaderboardId, long score) override;

    // Best value per board, as stored.
    std::map<std::string, int64_t> leaderboards() const;

    struct SharedItem {
        std::string text;
        std::string imagePath;  // empty when shared without a picture
    };
    const SharedItem& lastShare() const { return _lastShare; }

    std::filesystem::path notificationsFile() const { return _dataDir / "notifications.txt"; }
    std::filesystem::path leaderboardsFile() const { return _dataDir / "leaderboards.plist"; }

private:
    // One pending notification per line: "once ID DUE_UNIX_SECONDS TEXT" or "daily HH:MM TEXT".
    std::map<std::string, std::string> readNotifications() const;
    void writeNotifications(const std::map<std::string, std::string>& byKey) const;

    std::filesystem::path _dataDir;
    Services _services;
    bool _signedIn = false;
    SharedItem _lastShare;
};

}  // namespace host
