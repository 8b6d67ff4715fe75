#pragma once

#include <memory>

#include "game/platform/PlatformHost.h"

// The game's calls to the host application. Without an installed host every call does
// nothing, boolean calls return false and string calls return "ERROR".
namespace PlatformBridge {

// Installs the host (replacing the previous one); null uninstalls.
void installHost(std::shared_ptr<PlatformHost> host);
PlatformHost* host();

namespace SetNotification {
void disposable_Notification_Setting(int id, const char* text, int seconds);
void notification_Delete();
void everyday_Notification_Setting(const char* text, int hour, int minute);
bool notification_Setting_Check_Alert(bool on);
void registerPushNotification();
}  // namespace SetNotification

namespace OpenURL {
void openURL_Action(const char* url);
}

namespace Share {
void ShareAction(const char* text, const char* imagePath, bool withImage);
}

namespace Version {
const char* getCheckVersion();
}

namespace GooglePlayServices {
bool isSignedIn();
void signIn();
void showLeaderboards();
void submitScore(const char* leaderboardId, long score);
}  // namespace GooglePlayServices

namespace IOS {
void Setup();
}

namespace GameCenter {
void signIn();
bool isLoginCheck();
void multiPlaySearchViewAction(int minPlayers, int maxPlayers);
void multiPlayGameExit();
void multiPlayGameSendData(const char* data);
}  // namespace GameCenter

}  // namespace PlatformBridge
