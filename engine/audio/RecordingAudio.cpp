/*
 * Logs audio commands instead of playing them, and keeps just enough state to answer queries about
 * music and volume. Commands go through record(), which stamps them with the time source; queries
 * such as isMusicPlaying() leave no entry.
 */
#include "engine/audio/RecordingAudio.h"

#include <algorithm>

namespace engine {

void RecordingAudio::record(std::string op, std::string file, double value) {
    // Without a time source, entries get time 0.
    _calls.push_back({_now ? _now() : 0.0, std::move(op), std::move(file), value});
}

std::vector<std::string> RecordingAudio::effectsPlayed() const {
    std::vector<std::string> files;
    for (const Call& c : _calls)
        if (c.op == "playEffect") files.push_back(c.file);
    return files;
}

void RecordingAudio::preloadMusic(const std::string& file) {
    record("preloadMusic", file);
}

void RecordingAudio::playMusic(const std::string& file, bool loop) {
    _playing = true;
    _paused = false;
    record("playMusic", file, loop ? 1 : 0);
}

void RecordingAudio::stopMusic() {
    _playing = false;
    _paused = false;
    record("stopMusic");
}

void RecordingAudio::pauseMusic() {
    // Pausing has an effect only while music plays; with nothing playing the flag stays false.
    _paused = _playing;
    record("pauseMusic");
}

void RecordingAudio::resumeMusic() {
    _paused = false;
    record("resumeMusic");
}

void RecordingAudio::setMusicVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    record("setMusicVolume", {}, volume);  // as asked, so a test sees a bad request
}

void RecordingAudio::preloadEffect(const std::string& file) {
    record("preloadEffect", file);
}

unsigned RecordingAudio::playEffect(const std::string& file, bool, float, float, float) {
    // Ids count up from 1, as 0 means that nothing plays. The id is logged as the value, so a
    // later stopEffect entry can be matched to its start.
    const unsigned id = _nextId++;
    record("playEffect", file, id);
    return id;
}

void RecordingAudio::stopEffect(unsigned id) {
    record("stopEffect", {}, id);
}
void RecordingAudio::stopAllEffects() {
    record("stopAllEffects");
}
void RecordingAudio::pauseAllEffects() {
    record("pauseAllEffects");
}
void RecordingAudio::resumeAllEffects() {
    record("resumeAllEffects");
}

}  // namespace engine
