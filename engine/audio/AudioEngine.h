#pragma once

#include <string>

namespace engine {

// Background music and sound effects, by asset name. A file that cannot be loaded logs
// once and plays nothing.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    virtual void preloadMusic(const std::string& file) = 0;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;  // 0..1
    virtual float getMusicVolume() const = 0;

    virtual void preloadEffect(const std::string& file) = 0;
    // Returns an id for stopEffect, 0 when nothing plays.
    virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0,
                                float gain = 1) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
};

}  // namespace engine
