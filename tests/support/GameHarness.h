#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Stage.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Node.h"
#include "game/app/AppDelegate.h"
#include "tests/support/RecordingPlatformHost.h"

class GamePlayScene;

// One run of the game without a window: a fresh stage on a virtual clock, a temporary data
// directory (removed at the end), recording audio and platform host, the generated assets.
// Input helpers queue the event and simulate one frame so that it is delivered.
class GameHarness {
public:
    struct Options {
        engine::Size screenPixels{640, 1136};
        int64_t clockStart = 1'800'000'000;
        engine::Language language = engine::Language::English;
        bool signedIn = false;
    };

    GameHarness();
    explicit GameHarness(Options options);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    static constexpr float kFrame = 1.0f / 60;

    // ---- before the launch
    void setStore(const std::string& key, bool value);
    void setStore(const std::string& key, int value);
    void setStore(const std::string& key, const std::string& value);
    void setStore(const std::string& key, const char* value) { setStore(key, std::string(value)); }
    // The store as the logo scene leaves it on a player's later launch: first-run values
    // written and the tutorial done, so that a game goes straight to the countdown.
    void setPlayedBefore();

    // ---- launch
    // applicationDidFinishLaunching with the given first scene; the scene is running after it.
    void launch(AppDelegate::FirstScene scene, int character = -1);
    // As `--start gameplay [--character N]`.
    void startGame(int character = -1);
    // A game as at the end of a story intro that ran to its end (the first block drops in).
    void startGameAfterIntro(int character = -1);
    // As startGame, then runs until play has begun (the countdown has ended).
    void startPlaying(int character = -1);
    // Ends this run of the program and starts a new one on the same data directory.
    void restartProgram();

    // ---- time
    void frames(int n);
    void run(double seconds);  // whole frames of 1/60 s, rounded to the nearest frame
    // Runs frame by frame until `done` holds or `maxSeconds` have passed; true if it held.
    bool runUntil(const std::function<bool()>& done, double maxSeconds);
    double time() const;  // simulated seconds since the stage began
    void setClock(int64_t unixSeconds);
    void advanceClock(double seconds);  // the wall clock only, no frames

    // ---- input (design units)
    void tap(float x, float y);
    void touchDown(float x, float y);
    void touchUp(float x, float y);
    void back();
    void key(engine::KeyCode code);
    void background();
    void foreground();

    // ---- looking
    engine::Stage& stage() { return *_stage; }
    engine::Store& store();
    engine::RecordingAudio& audio() { return *_audio; }
    RecordingPlatformHost& host() { return *_host; }
    AppDelegate& app() { return _app; }
    GamePlayScene* game() const;  // the live gameplay scene, or null

    struct Sound {
        double time;
        std::string file;
    };
    std::vector<Sound> sounds() const;  // effects played, with times
    std::vector<Sound> sounds(const std::string& file) const;
    std::vector<std::string> effectNames() const;

    engine::Node* root() const;  // the running scene
    std::vector<engine::Node*> findAll(const std::function<bool(engine::Node*)>& match) const;
    engine::Node* findByName(const std::string& name) const;
    engine::Node* findByType(const std::string& type) const;
    engine::Node* findByPicture(const std::string& picture) const;
    std::vector<engine::Node*> findAllByType(const std::string& type) const;
    std::vector<engine::Node*> findAllByPicture(const std::string& picture) const;
    // Visible on screen: the node and every ancestor visible.
    static bool isShown(const engine::Node* node);
    // Centre of a node's box in world (design) coordinates.
    static engine::Vec2 worldCenter(const engine::Node* node);

    const std::vector<std::string>& logLines() const { return _log; }
    bool logContains(const std::string& text) const;
    const std::vector<std::string>& missingAssets() const { return _missing; }

    const std::filesystem::path& dataDir() const { return _dataDir; }
    static std::filesystem::path assetDir();

private:
    void makeStage();
    void dropStage();

    Options _options;
    std::filesystem::path _dataDir;
    std::unique_ptr<engine::Stage> _stage;
    engine::RecordingAudio* _audio = nullptr;  // owned by the stage
    std::shared_ptr<RecordingPlatformHost> _host;
    AppDelegate _app;
    engine::LogSink _previousSink;
    std::vector<std::string> _log;
    std::vector<std::string> _missing;
};
