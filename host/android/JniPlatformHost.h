#pragma once

#include <jni.h>

#include <string>

#include "game/platform/PlatformHost.h"
#include "host/android/FailureLog.h"
#include "host/android/HostClass.h"
#include "host/android/HostClassNames.h"

namespace jnihost {

// The Android host: each operation calls a static Java method of one of the host classes,
// from any thread. A class or method the application lacks, or a Java exception, makes the
// operation fall back (nothing, false, "ERROR") and is logged once.
class JniPlatformHost final : public PlatformHost {
public:
    JniPlatformHost(JavaVM* vm, const HostClassNames& names, FailureLog::Sink log = systemLog());

    void disposableNotification(int id, const std::string& text, int seconds) override;
    void deleteNotifications() override;
    void everydayNotification(const std::string& text, int hour, int minute) override;

    void openURL(const std::string& url) override;
    void share(const std::string& text, const std::string& imagePath, bool withImage) override;
    std::string checkVersion() override;

    bool isSignedIn() override;
    void signIn() override;
    void showLeaderboards() override;
    void submitScore(const std::string& leaderboardId, long score) override;

private:
    JavaVM* vm_;
    HostClass mainActivity_;
    HostClass frameworkActivity_;
    HostClass services_;
    FailureLog log_;
};

}  // namespace jnihost
