/*
 * Lets one audio engine be heard while a second receives the same calls. Commands go to both, but
 * questions about the state and the ids of started effects are answered by the player alone, so
 * callers never see the echo's view. Both engines are owned here and used without a null check, so
 * neither may be empty.
 */
#pragma once

#include <memory>

#include "engine/audio/AudioEngine.h"

namespace host {

// Plays through one engine and echoes every call to a second (a recording), so that a
// headless run with real sound still reports what it played.
class TeeAudio : public engine::AudioEngine {
public:
    TeeAudio(std::unique_ptr<engine::AudioEngine> player, std::unique_ptr<engine::AudioEngine> echo)
        : _player(std::move(player)), _echo(std::move(echo)) {}

    // The reference is good only as long as this object lives.
    engine::AudioEngine& echo() { return *_echo; }

    void preloadMusic(const std::string& file) override {
        both([&](auto& a) { a.preloadMusic(file); });
    }
    void playMusic(const std::string& file, bool loop) override {
        both([&](auto& a) { a.playMusic(file, loop); });
    }
    void stopMusic() override {
        both([](auto& a) { a.stopMusic(); });
    }
    void pauseMusic() override {
        both([](auto& a) { a.pauseMusic(); });
    }
    void resumeMusic() override {
        both([](auto& a) { a.resumeMusic(); });
    }
    bool isMusicPlaying() const override { return _player->isMusicPlaying(); }
    void setMusicVolume(float volume) override {
        both([&](auto& a) { a.setMusicVolume(volume); });
    }
    float getMusicVolume() const override { return _player->getMusicVolume(); }
    void preloadEffect(const std::string& file) override {
        both([&](auto& a) { a.preloadEffect(file); });
    }
    // Cannot go through both(), because a result is needed: the player's id is returned and the
    // echo's is dropped.
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override {
        _echo->playEffect(file, loop, pitch, pan, gain);
        return _player->playEffect(file, loop, pitch, pan, gain);
    }
    void stopEffect(unsigned id) override {
        both([&](auto& a) { a.stopEffect(id); });
    }
    void stopAllEffects() override {
        both([](auto& a) { a.stopAllEffects(); });
    }
    void pauseAllEffects() override {
        both([](auto& a) { a.pauseAllEffects(); });
    }
    void resumeAllEffects() override {
        both([](auto& a) { a.resumeAllEffects(); });
    }

private:
    // Takes a generic lambda and runs it on the player, then on the echo. Both calls end before
    // this returns, so capturing the caller's arguments by reference is fine.
    template <class F>
    void both(F f) {
        f(*_player);
        f(*_echo);
    }

    std::unique_ptr<engine::AudioEngine> _player, _echo;
};

}  // namespace host
