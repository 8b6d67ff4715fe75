#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/KeyCode.h"

namespace engine {

class ActionManager;
class Assets;
class AudioEngine;
class EventDispatcher;
class FontLibrary;
class Node;
class Renderer;
class Scene;
class Scheduler;
class SpriteFrameCache;
class Store;
class TextureCache;

// Device language codes, as the game reads them.
enum class Language { English = 0, Russian = 7, Korean = 8, Japanese = 9 };

// The frame loop and the one place that owns the engine's services. There is one current
// stage at a time (Stage::current()); tests make a fresh one for each case.
//
// One frame, step(dt): a pending scene replacement takes effect (the old scene is cleaned
// up); queued input is delivered in arrival order; actions run, then per-frame updates,
// then interval timers; the frame is drawn when a renderer is attached.
class Stage {
public:
    struct Config {
        Size screenPixels{640, 1136};  // the design size follows the fixed-height rule
        std::vector<std::filesystem::path> assetRoots;
        // writable folder; the store is dataDir/"store.plist"; empty: in-memory store
        std::filesystem::path dataDir;
        bool virtualClock = true;
        int64_t clockStart = 1'800'000'000;  // virtual clock start (Unix seconds)
        Language language = Language::English;
        std::unique_ptr<AudioEngine> audio;  // null: a RecordingAudio
    };

    static constexpr float kDesignHeight = 1136;
    static constexpr float kDesignWidth = 640;

    explicit Stage(Config config);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // The live stage; it is an error to call current() when there is none.
    static Stage& current();
    static Stage* currentOrNull();

    // ---- scenes
    void runScene(const Ref<Scene>& scene);      // first scene, or replace at the next frame
    void replaceScene(const Ref<Scene>& scene);  // takes effect at the start of the next step
    Scene* getRunningScene() const;
    // The node the scene's creation added to it first (the game's top-level layer), or null.
    Node* topLayer() const;

    // ---- frames
    void step(float dt);
    // The host stops the loop in the background: step() then does nothing.
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    double time() const { return _time; }  // simulated seconds since the stage began
    unsigned long frameCount() const { return _frames; }
    void setAnimationInterval(float seconds) { _interval = seconds; }
    float getAnimationInterval() const { return _interval; }

    // ---- screen
    void setScreenPixels(Size pixels);
    Size screenPixels() const { return _screenPixels; }
    Size getVisibleSize() const { return _designSize; }  // W x 1136
    Size getWinSize() const { return _designSize; }
    float designScale() const { return _screenPixels.height / kDesignHeight; }
    Vec2 screenToDesign(Vec2 pixelTopLeft) const;                   // from window pixels, y down
    void setRenderer(Renderer* renderer) { _renderer = renderer; }  // not owned; null = no drawing
    Renderer* renderer() const { return _renderer; }
    Language language() const { return _language; }

    // ---- input, queued and delivered in the next step
    // Each finger is its own touch; `finger` tells them apart (the mouse is finger 0). A finger
    // that goes down again before it was lifted cancels its old touch.
    void touchBegan(Vec2 design, int finger = 0);
    void touchMoved(Vec2 design, int finger = 0);
    void touchEnded(Vec2 design, int finger = 0);
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);

    // ---- services
    ActionManager& actions();
    Scheduler& scheduler();
    EventDispatcher& events();
    Assets& assets();
    TextureCache& textures();
    SpriteFrameCache& spriteFrames();
    FontLibrary& fonts();  // defined with FontLibrary; made on first use
    AudioEngine& audio();
    void setAudio(std::unique_ptr<AudioEngine> audio);
    Store& store();
    Clock& clock();
    const std::filesystem::path& dataDir() const { return _dataDir; }  // writable folder (store, Share.png)

    // The game asks the host to end the program (Back on the title); the host polls.
    void requestQuit() { _quit = true; }
    bool quitRequested() const { return _quit; }

private:
    struct Services;
    void deliverInput();

    std::unique_ptr<Services> _s;
    Ref<Scene> _running, _pending;
    Renderer* _renderer = nullptr;
    Size _screenPixels, _designSize;
    Language _language;
    std::filesystem::path _dataDir;
    double _time = 0;
    unsigned long _frames = 0;
    float _interval = 1.0f / 60;
    bool _animating = true;
    bool _quit = false;
    // Shared (not unique) so that this header needs no complete FontLibrary to destroy it.
    std::shared_ptr<FontLibrary> _fonts;
};

}  // namespace engine
