#pragma once

#include <memory>

#include "engine/audio/AudioEngine.h"

namespace engine {

class Assets;

// SDL_mixer backend: WAV effects, MP3 music. Falls back to silence (logged) when no audio
// device can be opened.
class MixerAudio : public AudioEngine {
public:
    explicit MixerAudio(const Assets& assets);
    ~MixerAudio() override;
    bool isOpen() const;

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    float getMusicVolume() const override;
    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
