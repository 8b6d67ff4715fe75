#pragma once

#include <string>

// Sound as the game plays it: effects only while stored "SetSound_SFX" is on (read at the
// moment of playing), the background music only while "SetSound_Music" is on.
namespace GameAudio {

inline constexpr const char* kBackgroundMusic = "GamePlay_Background_BGM.mp3";
inline constexpr float kMusicVolumeIdle = 0.6f;
inline constexpr float kMusicVolumePlay = 0.3f;

void playEffect(const std::string& file);
// Plays the background music looped at the volume, if music is on.
void playBackgroundMusic(float volume);

}  // namespace GameAudio
