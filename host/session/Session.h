#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/Stage.h"
#include "engine/audio/RecordingAudio.h"
#include "game/app/AppDelegate.h"
#include "host/session/DesktopPlatformHost.h"
#include "host/session/ScriptHooks.h"
#include "host/session/StartScene.h"

namespace host {

// One run of the program: the stage, the game's application delegate (or the demo), the
// desktop services and the sound log. Both the window and the headless loop drive one.
class Session {
public:
    enum class Sound { Record, Play, RecordAndPlay };

    struct Setup {
        PixelSize screen{640, 1136};
        std::filesystem::path assetDir;
        std::filesystem::path dataDir;
        engine::Language language = engine::Language::English;
        bool virtualClock = true;
        int64_t clockStart = 0;
        Sound sound = Sound::Record;
        StartScene start = StartScene::Logo;
        int character = -1;
        bool openBrowser = false;  // false: web addresses are logged, not opened
        // Pictures queued for later scenes are read on a thread of their own (what a player's
        // program does); off, they load a budget's worth a frame, the same way every run.
        bool readPicturesInBackground = false;
        // Makes the phone's services; empty: the desktop's own.
        std::function<std::shared_ptr<DesktopPlatformHost>(const std::filesystem::path& dataDir,
                                                           DesktopPlatformHost::Services services)>
            makePlatform;
    };

    explicit Session(const Setup& setup);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    engine::Stage& stage() { return *_stage; }
    DesktopPlatformHost& platform() { return *_platform; }
    ScriptHooks& hooks() { return _hooks; }
    // Null when sound is not recorded.
    const engine::RecordingAudio* soundLog() const { return _recording; }
    engine::RecordingAudio* soundLog() { return _recording; }

    // Runs the first scene (through the game's launch sequence, or the demo).
    bool launch();
    // The phone's trips to the background and back; repeated calls are ignored.
    void enterBackground();
    void enterForeground();
    bool inBackground() const { return _background; }
    // Pauses a game being played, as coming back from the background does (the window lost
    // the player's attention without being hidden). Nothing elsewhere.
    void pauseRunningGame();

private:
    Setup _setup;
    std::unique_ptr<engine::Stage> _stage;
    std::shared_ptr<DesktopPlatformHost> _platform;
    std::optional<AppDelegate> _delegate;  // empty for the demo
    ScriptHooks _hooks;
    engine::RecordingAudio* _recording = nullptr;  // owned by the stage's audio
    bool _background = false;
};

}  // namespace host
