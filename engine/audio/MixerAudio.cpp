/*
 * Plays effects and music through SDL_mixer, loading a file on first use and caching it by name
 * until destruction. The constructor opens the device; if that fails, open stays false and
 * playback calls do nothing. An effect goes from name to cached chunk to an idle channel, then
 * gets an id that stopEffect() looks up in channelIds. That vector is indexed by channel number,
 * so its size has to follow the mixer's channel count.
 */
#include "engine/audio/MixerAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/data/Assets.h"

namespace engine {
namespace {

// Lets unique_ptr release a chunk through SDL_mixer, which allocated it, instead of with delete.
struct ChunkFree {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
struct MusicFree {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFree>;
using MusicPtr = std::unique_ptr<Mix_Music, MusicFree>;

// The pool doubles whenever all channels are busy: 16, 32, then 64.
constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 64;  // beyond this a new effect is dropped rather than stealing one

// Clamps before scaling, so 0.5 gives 64 of 128 and anything above 1 gives full volume.
int mixerVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct MixerAudio::Impl {
    explicit Impl(const Assets& a) : assets(a) {}

    // An empty result has already been logged and reported, so callers add no message of their
    // own.
    std::optional<std::filesystem::path> locate(const std::string& file, const char* kind) const {
        auto path = assets.find(file);
        if (!path) {
            logWarning(format("audio: cannot find %s \"%s\"", kind, file.c_str()));
            assets.reportMissing(file);
        }
        return path;
    }

    // Failed loads stay cached as null, so each bad name is logged once and never retried.
    Mix_Chunk* chunk(const std::string& file) {
        if (auto it = chunks.find(file); it != chunks.end()) return it->second.get();
        ChunkPtr loaded;
        if (auto path = locate(file, "sound")) {
            loaded.reset(Mix_LoadWAV(path->c_str()));
            if (!loaded)
                logWarning(format("audio: cannot load sound \"%s\": %s", file.c_str(), Mix_GetError()));
        }
        // The map owns the chunk and callers borrow the pointer, which stays valid until the cache
        // is cleared.
        return chunks.emplace(file, std::move(loaded)).first->second.get();
    }

    // Works like chunk() but with a separate cache, so one name can be loaded as both an effect
    // and music.
    Mix_Music* music(const std::string& file) {
        if (auto it = musics.find(file); it != musics.end()) return it->second.get();
        MusicPtr loaded;
        if (auto path = locate(file, "music")) {
            loaded.reset(Mix_LoadMUS(path->c_str()));
            if (!loaded)
                logWarning(format("audio: cannot load music \"%s\": %s", file.c_str(), Mix_GetError()));
        }
        return musics.emplace(file, std::move(loaded)).first->second.get();
    }

    // Returns the first idle channel, or -1 when the pool is full and cannot grow. After growing,
    // the scan runs again: with channels 0 to 15 busy, it finds 16. A paused effect still counts
    // as playing, so its channel is not taken.
    int freeChannel() {
        for (;;) {
            for (int ch = 0; ch < static_cast<int>(channelIds.size()); ++ch)
                if (!Mix_Playing(ch)) return ch;
            if (channelIds.size() >= static_cast<size_t>(kMostChannels)) return -1;
            const int more = Mix_AllocateChannels(static_cast<int>(channelIds.size()) * 2);
            // Without growth another pass would find the same busy channels and the loop would not
            // end.
            if (more <= static_cast<int>(channelIds.size())) return -1;
            channelIds.resize(static_cast<size_t>(more), 0);
        }
    }

    // Held by reference, so the Assets object must outlive this one.
    const Assets& assets;
    bool open = false;
    std::map<std::string, ChunkPtr> chunks;
    std::map<std::string, MusicPtr> musics;
    std::vector<unsigned> channelIds;  // id of the effect last started on each channel
    unsigned nextId = 1;
    float musicVolume = 1;
};

MixerAudio::MixerAudio(const Assets& assets) : _impl(std::make_unique<Impl>(assets)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning(format("audio: no audio device (%s); playing nothing", SDL_GetError()));
        return;
    }
    // Mix_Init returns a bit mask of ready decoders. A missing MP3 decoder does not stop the
    // setup, since effects can play without it.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        logWarning(format("audio: no MP3 decoder (%s); music stays silent", Mix_GetError()));
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logWarning(format("audio: cannot open the audio device (%s); playing nothing", Mix_GetError()));
        // The setup is undone here because the destructor returns early when the device is not
        // open.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    _impl->open = true;
    // Sized by the count the mixer actually granted, which may differ from the request.
    _impl->channelIds.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
    Mix_VolumeMusic(mixerVolume(_impl->musicVolume));
}

MixerAudio::~MixerAudio() {
    if (!_impl->open) return;
    // Playback stops first, so no sound is freed while the mixer is still reading it.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    // Chunks and music must go before the device closes.
    _impl->chunks.clear();
    _impl->musics.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::isOpen() const {
    return _impl->open;
}

void MixerAudio::preloadMusic(const std::string& file) {
    if (_impl->open) _impl->music(file);
}

void MixerAudio::playMusic(const std::string& file, bool loop) {
    if (!_impl->open) return;
    Mix_Music* m = _impl->music(file);
    if (m && Mix_PlayMusic(m, loop ? -1 : 0) != 0)
        logOnce(LogLevel::Warning,
                format("audio: cannot play music \"%s\": %s", file.c_str(), Mix_GetError()));
}

void MixerAudio::stopMusic() {
    if (_impl->open) Mix_HaltMusic();
}

void MixerAudio::pauseMusic() {
    if (_impl->open) Mix_PauseMusic();
}

void MixerAudio::resumeMusic() {
    if (_impl->open) Mix_ResumeMusic();
}

bool MixerAudio::isMusicPlaying() const {
    // Paused music still counts as playing in SDL_mixer, so the pause needs its own check.
    return _impl->open && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void MixerAudio::setMusicVolume(float volume) {
    // Stored even without a device, so getMusicVolume() still returns what was set.
    _impl->musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (_impl->open) Mix_VolumeMusic(mixerVolume(_impl->musicVolume));
}

float MixerAudio::getMusicVolume() const {
    return _impl->musicVolume;
}

void MixerAudio::preloadEffect(const std::string& file) {
    if (_impl->open) _impl->chunk(file);
}

// The pitch argument is ignored. A result of 0 covers a closed device, a failed load, no idle
// channel and a failed start.
unsigned MixerAudio::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) {
    if (!_impl->open) return 0;
    Mix_Chunk* c = _impl->chunk(file);
    if (!c) return 0;
    const int ch = _impl->freeChannel();
    if (ch < 0) return 0;

    // Channels are reused, so volume and panning are set on every start.
    Mix_Volume(ch, mixerVolume(gain));
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the side the sound moves away from: pan 0.5 gives left 128 and right
    // 255, and pan 0 leaves both at 255.
    const auto left = static_cast<Uint8>(std::lround(255 * (p > 0 ? 1 - p : 1.0f)));
    const auto right = static_cast<Uint8>(std::lround(255 * (p < 0 ? 1 + p : 1.0f)));
    Mix_SetPanning(ch, left, right);
    // The count is of extra repeats, so 0 plays once and -1 repeats until halted.
    if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) return 0;

    const unsigned id = _impl->nextId++;
    if (_impl->nextId == 0) _impl->nextId = 1;  // 0 means "nothing plays"
    // Replaces the id of the effect that used this channel before, so stopping that old id cannot
    // cut off the new sound.
    _impl->channelIds[static_cast<size_t>(ch)] = id;
    return id;
}

void MixerAudio::stopEffect(unsigned id) {
    if (!_impl->open || id == 0) return;
    auto& ids = _impl->channelIds;
    for (size_t ch = 0; ch < ids.size(); ++ch) {
        if (ids[ch] != id) continue;
        Mix_HaltChannel(static_cast<int>(ch));
        // Cleared so that a second stop with the same id finds nothing.
        ids[ch] = 0;
    }
}

void MixerAudio::stopAllEffects() {
    if (_impl->open) Mix_HaltChannel(-1);
}

void MixerAudio::pauseAllEffects() {
    if (_impl->open) Mix_Pause(-1);
}

void MixerAudio::resumeAllEffects() {
    if (_impl->open) Mix_Resume(-1);
}

}  // namespace engine
