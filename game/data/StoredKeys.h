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

// Blocks A and B of the first run (each only once), then a flush. Stored values of the wrong
// type are repaired first, each on its own (logged): a marker that is present is never taken for
// a first launch.
void writeFirstRunValues();

// Gives each key of this table that holds a value of the wrong type (or one the store had to
// drop) a value of its type: what the wrong one plainly meant (a whole real for an integer),
// else its first-run value; a present marker becomes true. Other keys are left as they are.
// Returns the number of keys repaired.
int repairStoredValues();

// "GameTime" as the long it was written from; text that is not a decimal number reads as
// 0, a time outside the clock's range as the nearest end of it (logged).
long gameTime();

}  // namespace StoredKeys
