/*
 * Tests two audio classes that answer the same calls. RecordingAudio is checked for the list it
 * keeps, with times from a clock the test moves by hand. MixerAudio is checked against SDL_mixer's
 * own state, with files found through Assets and SDL's dummy driver standing in for sound
 * hardware. The driver is chosen through an environment variable, so it must be set before a
 * MixerAudio is built.
 */
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/audio/MixerAudio.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/data/Assets.h"

using namespace engine;

namespace {

// A mono 16-bit PCM WAV of a short tone.
std::string toneWav(double seconds) {
    // Half a second gives 11025 samples, or 22050 bytes of data at two bytes each.
    const uint32_t rate = 22050;
    const auto samples = static_cast<uint32_t>(seconds * rate);
    std::string out;
    // Writes the low byte first, as WAV requires, whatever the host's byte order: put(22050, 4)
    // gives 22 56 00 00 in hex.
    auto put = [&out](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    out += "RIFF";
    // The size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
    // data chunk's header make 36, plus the samples.
    put(36 + samples * 2, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    out += "data";
    put(samples * 2, 4);
    // Going through int16_t first keeps the bit pattern of negative samples; turning a negative
    // double straight into an unsigned type is undefined. A peak of 8000 stays well inside the
    // 16-bit range.
    for (uint32_t i = 0; i < samples; ++i)
        put(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate))), 2);
    return out;
}

// Sets SDL's audio driver for one test and puts the old setting back.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        // The old value is copied because setenv may invalidate the pointer getenv returned. An
        // empty optional means the variable wasn't set, and the destructor then removes it.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) _old = old;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (_old)
            setenv("SDL_AUDIODRIVER", _old->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> _old;
};

}  // namespace

TEST(RecordingAudio, KeepsEveryCallWithTheTimeItWasMade) {
    double now = 0;
    // The clock reads now by reference, so assigning to now sets the time of the calls that
    // follow, with no sleeping.
    RecordingAudio audio([&now] { return now; });

    audio.preloadMusic("GamePlay_Background_BGM.mp3");
    audio.preloadEffect("Sound_Button.wav");
    now = 0.5;
    audio.setMusicVolume(0.6f);
    audio.playMusic("GamePlay_Background_BGM.mp3", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    now = 1.25;
    const unsigned first = audio.playEffect("Sound_Button.wav", false, 1, 0, 1);
    const unsigned second = audio.playEffect("Sound_Fire.wav", false, 1, 0, 1);
    audio.stopEffect(first);
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    now = 2;
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    // The list keeps the 3 that was asked for, while getMusicVolume() gives the clamped 1.
    audio.setMusicVolume(3);

    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 1);  // held in range

    struct Expected {
        double time;
        const char* op;
        const char* file;
        double value;
    };
    // The meaning of value depends on the call: the volume, 1 for music started with true, the
    // effect's id, or 0. The volume is written 0.6f because the float widened to double differs
    // from 0.6 by more than EXPECT_DOUBLE_EQ allows.
    const std::vector<Expected> expected = {
        {0, "preloadMusic", "GamePlay_Background_BGM.mp3", 0},
        {0, "preloadEffect", "Sound_Button.wav", 0},
        {0.5, "setMusicVolume", "", 0.6f},
        {0.5, "playMusic", "GamePlay_Background_BGM.mp3", 1},
        {1.25, "playEffect", "Sound_Button.wav", static_cast<double>(first)},
        {1.25, "playEffect", "Sound_Fire.wav", static_cast<double>(second)},
        {1.25, "stopEffect", "", static_cast<double>(first)},
        {1.25, "pauseMusic", "", 0},
        {2, "resumeMusic", "", 0},
        {2, "stopMusic", "", 0},
        {2, "setMusicVolume", "", 3},
    };
    // Fatal on a mismatch, since the loop indexes both lists by the same i.
    ASSERT_EQ(audio.calls().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& call = audio.calls()[i];
        EXPECT_DOUBLE_EQ(call.time, expected[i].time);
        EXPECT_EQ(call.op, expected[i].op);
        EXPECT_EQ(call.file, expected[i].file);
        EXPECT_DOUBLE_EQ(call.value, expected[i].value);
    }
    // The stopped effect is still listed: this tells what was started, not what is sounding.
    EXPECT_EQ(audio.effectsPlayed(), (std::vector<std::string>{"Sound_Button.wav", "Sound_Fire.wav"}));

    audio.clear();
    EXPECT_TRUE(audio.calls().empty());
}

class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeBytes(_dir / "tone.wav", toneWav(0.5));
        _assets.addRoot(_dir.path());
        _assets.setMissingHook([this](const std::string& name) { _missing.push_back(name); });
    }

    // Declared first, so the driver is set before a test body builds its MixerAudio and restored
    // only after the folder is gone.
    AudioDriver _driver{"dummy"};
    TempDir _dir;
    Assets _assets;
    std::vector<std::string> _missing;
};

TEST_F(MixerAudioTest, PlaysAndStopsEffectsById) {
    MixerAudio audio(_assets);
    ASSERT_TRUE(audio.isOpen());
    audio.preloadEffect("tone.wav");

    // Looping keeps the half-second tone from ending by itself before the channels are counted.
    // Mix_Playing(-1) counts them all.
    const unsigned looped = audio.playEffect("tone.wav", true, 1, -0.5f, 0.8f);
    const unsigned other = audio.playEffect("tone.wav", true, 1.5f, 1, 0.2f);
    ASSERT_NE(looped, 0u);
    ASSERT_NE(other, 0u);
    EXPECT_NE(looped, other);
    EXPECT_EQ(Mix_Playing(-1), 2);

    audio.stopEffect(looped);
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio.stopEffect(looped);  // already stopped: nothing else goes
    EXPECT_EQ(Mix_Playing(-1), 1);

    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);

    // More effects at once than the first set of channels holds.
    for (int i = 0; i < 40; ++i) EXPECT_NE(audio.playEffect("tone.wav", true, 1, 0, 1), 0u);
    // SDL_mixer provides 8 channels unless asked for more, so 40 at once needs the number raised.
    EXPECT_EQ(Mix_Playing(-1), 40);
    EXPECT_TRUE(_missing.empty());
}

TEST_F(MixerAudioTest, MusicPlaysPausesAndStops) {
    MixerAudio audio(_assets);
    ASSERT_TRUE(audio.isOpen());
    audio.setMusicVolume(0.3f);
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0.3f);
    // The mixer's range ends at 128, and 0.3 * 128 = 38.4, stored as 38. Passing -1 asks for the
    // volume without changing it.
    EXPECT_EQ(Mix_VolumeMusic(-1), 38);  // 0.3 of the mixer's range

    audio.playMusic("tone.wav", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    // Mix_PlayingMusic() still reports paused music as playing, so that call alone couldn't give
    // this answer.
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(MixerAudioTest, MissingFilesLogOnceAndPlayNothing) {
    LogCapture log;
    MixerAudio audio(_assets);
    ASSERT_TRUE(audio.isOpen());
    audio.preloadEffect("nope.wav");
    EXPECT_EQ(audio.playEffect("nope.wav", false, 1, 0, 1), 0u);
    EXPECT_EQ(audio.playEffect("nope.wav", true, 1, 0, 1), 0u);
    audio.preloadMusic("nope.mp3");
    audio.playMusic("nope.mp3", true);
    audio.playMusic("nope.mp3", true);

    EXPECT_EQ(log.count("nope.wav"), 1u);
    EXPECT_EQ(log.count("nope.mp3"), 1u);
    // One entry per name after three calls each: a failed load is remembered, so later calls
    // neither look for the file nor log again.
    EXPECT_EQ(_missing, (std::vector<std::string>{"nope.wav", "nope.mp3"}));
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_FALSE(audio.isMusicPlaying());

    // A file that is there but is not a sound is logged the same way.
    writeBytes(_dir / "broken.wav", "RIFF but not really");
    EXPECT_EQ(audio.playEffect("broken.wav", false, 1, 0, 1), 0u);
    EXPECT_EQ(audio.playEffect("broken.wav", false, 1, 0, 1), 0u);
    EXPECT_EQ(log.count("broken.wav"), 1u);
}

TEST(MixerAudioWithoutDevice, LogsOnceAndStaysSilent) {
    // SDL refuses a driver name it doesn't know, so opening fails whatever hardware the machine
    // has.
    AudioDriver driver("no-such-driver");
    TempDir dir;
    writeBytes(dir / "tone.wav", toneWav(0.1));
    Assets assets({dir.path()});

    // Capture starts before the constructor, which is where the single line is logged.
    LogCapture log;
    MixerAudio audio(assets);
    EXPECT_FALSE(audio.isOpen());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(audio.playEffect("tone.wav", false, 1, 0, 1), 0u);
    audio.playMusic("tone.wav", true);
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.setMusicVolume(0.5f);
    // The volume is kept even with no device to apply it to.
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0.5f);
    audio.stopEffect(1);
    audio.stopAllEffects();
    audio.pauseMusic();
    audio.resumeMusic();
    audio.stopMusic();
    // Still the one line from opening: without a device, the calls above do nothing and add no
    // messages.
    EXPECT_EQ(log.lines().size(), 1u);
}
