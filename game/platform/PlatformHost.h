#pragma once

#include <string>

// What the game asks of the host application. Each host installs one implementation at
// start (desktop, Android through JNI, a recording host in tests).
class PlatformHost {
public:
    virtual ~PlatformHost() = default;

    // Notifications
    virtual void disposableNotification(int id, const std::string& text, int seconds) = 0;
    virtual void deleteNotifications() = 0;
    virtual void everydayNotification(const std::string& text, int hour, int minute) = 0;

    // Web and sharing
    virtual void openURL(const std::string& url) = 0;
    virtual void share(const std::string& text, const std::string& imagePath, bool withImage) = 0;
    virtual std::string checkVersion() = 0;

    // Leaderboards
    virtual bool isSignedIn() = 0;
    virtual void signIn() = 0;
    virtual void showLeaderboards() = 0;
    virtual void submitScore(const std::string& leaderboardId, long score) = 0;
};
