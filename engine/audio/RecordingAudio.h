#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

// Plays nothing and keeps a log of every call with the simulated time (tests, headless).
class RecordingAudio : public AudioEngine {
public:
    struct Call {
        double time;
        std::string op;    // "preloadMusic", "playMusic", "playEffect", "setMusicVolume", ...
        std::string file;  // empty for calls without a file
        double value = 0;  // volume, loop flag or effect id
    };

    explicit RecordingAudio(std::function<double()> now = {}) : _now(std::move(now)) {}
    void setTimeSource(std::function<double()> now) { _now = std::move(now); }

    const std::vector<Call>& calls() const { return _calls; }
    void clear() { _calls.clear(); }
    // Effects played, in order (file names only).
    std::vector<std::string> effectsPlayed() const;

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return _playing && !_paused; }
    void setMusicVolume(float volume) override;
    float getMusicVolume() const override { return _volume; }
    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;

private:
    void record(std::string op, std::string file = {}, double value = 0);

    std::function<double()> _now;
    std::vector<Call> _calls;
    bool _playing = false, _paused = false;
    float _volume = 1;
    unsigned _nextId = 1;
};

}  // namespace engine
