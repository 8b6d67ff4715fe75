#pragma once

#include <string>

// The persistent key-value table: key names and the first-run values.
namespace StoredKeys {

inline constexpr const char* kGameFirst = "GameFirst";
inline constexpr const char* kGameSecond = "GameSecond";
inline constexpr const char* kTutorial = "TUTORIAL";
inline constexpr const char* kSoundMusic = "SetSound_Music";
inline constexpr const char* kSoundSfx = "SetSound_SFX";
inline constexpr const char* kNotificationQuestion = "NotificationQuestion";
inline constexpr const char* kSetNotification = "SetNotification";
inline constexpr const char* kBestScore = "Best_Score";
inline constexpr const char* kBestCombo = "Best_Combo";
inline constexpr const char* kCharacterNumber = "Chracter_Number";
inline constexpr const char* kGameCoin = "GameCoin";
inline constexpr const char* kGameTime = "GameTime";
inline constexpr const char* kBoxTime = "Box_Time";
// "Chracter_Open_%d"
std::string characterOpen(int number);

inline constexpr int kCharacterOpenCount = 100;

// Blocks A and B of the first run (each only once), then a flush.
void writeFirstRunValues();

// "GameTime" as the long it was written from; text that is not a decimal number reads as
// 0 (logged).
long gameTime();

}  // namespace StoredKeys
