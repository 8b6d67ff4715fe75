/*
 * Runs the engine frame by frame on one bundle of services that lives as long as the stage.
 * Touches, keys and replacement scenes handed in between frames are only stored; step() picks them
 * up, the scene first, so that queued input meets the new scene. Time moves on before input,
 * actions and timers run, and loading of queued pictures and letters gets a small slice after
 * drawing. A file-wide pointer names the current stage: a newer stage takes it over, and a stage
 * clears it on destruction only if it still holds it.
 */
#include "engine/Stage.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>

#include "engine/action/ActionManager.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/Store.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/text/FontLibrary.h"
#include "engine/time/Scheduler.h"

namespace engine {

namespace {

Stage* gCurrent = nullptr;

// Fixed height: the scale maps 1136 units onto the screen height, the width follows.
Size designSizeFor(Size pixels) {
    // A screen with no width or height would divide by zero or give an empty design, so it gets
    // the default 640 x 1136.
    if (pixels.width <= 0 || pixels.height <= 0) return {Stage::kDesignWidth, Stage::kDesignHeight};
    const double width = double(pixels.width) * Stage::kDesignHeight / double(pixels.height);
    // Widths round up: 750 x 1334 pixels give 638.68, so 639 units. The small subtraction keeps
    // floating-point noise from lifting an exact result, such as 639 for 1080 x 1920, to the next
    // unit.
    return {static_cast<float>(std::ceil(width - 1e-6)), Stage::kDesignHeight};
}

std::filesystem::path storeFileIn(const std::filesystem::path& dataDir) {
    if (dataDir.empty()) return {};
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    // A failure is only logged. The path is returned all the same, so the stage still gets built.
    if (ec) logError("Cannot create the data folder " + dataDir.string() + ": " + ec.message());
    return dataDir / "store.plist";
}

enum class InputKind { TouchBegan, TouchMoved, TouchEnded, KeyPressed, KeyReleased };

struct InputEvent {
    InputKind kind;
    Vec2 location;
    KeyCode key = KeyCode::Unknown;
    int finger = 0;
};

}  // namespace

// Field order matters here: members are built in the order declared, and the texture cache takes
// the assets, the sprite frame cache both. Destruction runs backwards, so events, timers and
// actions go before the caches and the store.
struct Stage::Services {
    Services(Config& config, std::function<double()> now)
        : clock(config.virtualClock ? Clock::virtualAt(config.clockStart) : Clock()),
          assets(config.assetRoots),
          store(storeFileIn(config.dataDir)),
          textures(assets),
          spriteFrames(assets, textures),
          audio(config.audio ? std::move(config.audio) : std::make_unique<RecordingAudio>(std::move(now))) {}

    Clock clock;
    Assets assets;
    Store store;
    TextureCache textures;
    SpriteFrameCache spriteFrames;
    std::unique_ptr<AudioEngine> audio;
    ActionManager actions;
    Scheduler scheduler;
    EventDispatcher events;

    std::vector<InputEvent> input;
    std::map<int, Touch> touches;  // the fingers that are down, by finger
    int nextTouchId = 1;
};

Stage::Stage(Config config)
    : _screenPixels(config.screenPixels),
      _designSize(designSizeFor(config.screenPixels)),
      _language(config.language),
      _dataDir(config.dataDir) {
    // Built in the body, when _time is already set, since the lambda reads it through this stage.
    // Services also moves the audio engine out of config, which is why it takes config by
    // non-const reference.
    _s = std::make_unique<Services>(config, [this] { return _time; });
    if (gCurrent) logWarning("A new stage replaces the current one");
    gCurrent = this;
}

Stage::~Stage() {
    // The scenes leave while every service is still there.
    if (_running) {
        _running->onExit();
        _running->cleanup();
    }
    // A pending scene was never entered, so it gets cleanup() without onExit().
    if (_pending) _pending->cleanup();
    _running.reset();
    _pending.reset();
    // Nodes still held by actions or timers go with the services; with no current stage
    // they do not reach back into them.
    if (gCurrent == this) gCurrent = nullptr;
    _s.reset();
}

Stage& Stage::current() {
    if (!gCurrent) {
        logError("Stage::current() called with no stage");
        std::abort();
    }
    return *gCurrent;
}

Stage* Stage::currentOrNull() {
    return gCurrent;
}

// ---- scenes

void Stage::runScene(const Ref<Scene>& scene) {
    // The first scene enters at once, inside this call, while later ones wait for the next step. A
    // null scene is ignored.
    if (!scene) return;
    if (_running) {
        replaceScene(scene);
        return;
    }
    _running = scene;
    _running->onEnter();
}

void Stage::replaceScene(const Ref<Scene>& scene) {
    // The last request before a step wins: ask for A, then B, and only B is entered. Null does not
    // withdraw an earlier request.
    if (scene) _pending = scene;
}

Scene* Stage::getRunningScene() const {
    return _running.get();
}

Node* Stage::topLayer() const {
    if (!_running || _running->getChildren().empty()) return nullptr;
    return _running->getChildren().front().get();
}

// ---- frames

namespace {
// What a frame may spend on pictures queued for later scenes, after its own work.
constexpr double kQueuedLoadBudget = 0.0015;
}  // namespace

void Stage::step(float dt) {
    // While stopped, time stands still, and queued input and a pending scene wait for the first
    // step after the restart.
    if (!_animating) return;
    if (_pending) {
        // Both references move before any callback runs, so a replaceScene() made from onExit() or
        // onEnter() lands in the emptied _pending and takes effect in the next step.
        Ref<Scene> old = std::move(_running);
        _running = std::move(_pending);
        if (old) {
            old->onExit();
            old->cleanup();
            old.reset();
        }
        _running->onEnter();
    }
    _time += dt;
    ++_frames;
    _s->clock.advance(dt);
    deliverInput();
    _s->actions.update(dt);
    _s->scheduler.update(dt);
    if (_renderer) {
        _renderer->beginFrame(Color4B{0, 0, 0, 255});
        if (_running) _running->visit(*_renderer, AffineTransform::identity());
        _renderer->endFrame();
    }
    // Queued pictures first, then queued letters, within one budget.
    const auto start = std::chrono::steady_clock::now();
    textures().loadQueued(kQueuedLoadBudget);
    // Tests _fonts directly, because fonts() would create the library just to find nothing queued.
    if (_fonts && _fonts->queuedLetters() > 0) {
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Letters get what pictures left: after 0.6 ms of pictures, 0.9 ms remain. With the 1.5 ms
        // used up, they wait for a later frame.
        if (spent < kQueuedLoadBudget) _fonts->renderQueued(kQueuedLoadBudget - spent);
    }
}

void Stage::deliverInput() {
    // Handlers may queue more input; it waits for the next frame.
    const std::vector<InputEvent> events = std::move(_s->input);
    _s->input.clear();
    EventDispatcher& dispatcher = _s->events;
    for (const InputEvent& e : events) {
        auto& touches = _s->touches;
        const auto down = touches.find(e.finger);
        switch (e.kind) {
            case InputKind::TouchBegan:
                if (down != touches.end()) {
                    // The same finger again: its old touch was never lifted.
                    Touch old = down->second;
                    // Copied and erased before the cancel goes out, so handlers no longer find the
                    // finger down; the iterator is dead from here on.
                    touches.erase(down);
                    dispatcher.dispatchTouchCancelled(old);
                }
                // The touch is stored first and passed by reference to the map's own element,
                // which later moves update in place. Each press takes a new id, even from the same
                // finger.
                dispatcher.dispatchTouchBegan(
                    touches.insert_or_assign(e.finger, Touch(_s->nextTouchId++, e.location)).first->second);
                break;
            case InputKind::TouchMoved:
                // A move or lift without a touch down, such as a mouse moving with no button held,
                // is dropped.
                if (down == touches.end()) break;
                down->second.moveTo(e.location);
                dispatcher.dispatchTouchMoved(down->second);
                break;
            case InputKind::TouchEnded: {
                if (down == touches.end()) break;
                Touch ended = down->second;
                touches.erase(down);
                ended.moveTo(e.location);
                dispatcher.dispatchTouchEnded(ended);
                break;
            }
            case InputKind::KeyPressed:
                dispatcher.dispatchKeyPressed(e.key);
                break;
            case InputKind::KeyReleased:
                dispatcher.dispatchKeyReleased(e.key);
                break;
        }
    }
}

// ---- screen

void Stage::setScreenPixels(Size pixels) {
    _screenPixels = pixels;
    _designSize = designSizeFor(pixels);
}

Vec2 Stage::screenToDesign(Vec2 pixelTopLeft) const {
    const float scale = designScale();
    // Guards the division when the screen has no height. On a 1280 x 2272 screen the scale is 2,
    // so pixel (100, 272) becomes (50, 1000), with y now counted from the bottom.
    if (scale <= 0) return pixelTopLeft;
    return {pixelTopLeft.x / scale, (_screenPixels.height - pixelTopLeft.y) / scale};
}

// ---- input

void Stage::touchBegan(Vec2 design, int finger) {
    _s->input.push_back({InputKind::TouchBegan, design, KeyCode::Unknown, finger});
}
void Stage::touchMoved(Vec2 design, int finger) {
    _s->input.push_back({InputKind::TouchMoved, design, KeyCode::Unknown, finger});
}
void Stage::touchEnded(Vec2 design, int finger) {
    _s->input.push_back({InputKind::TouchEnded, design, KeyCode::Unknown, finger});
}
void Stage::keyPressed(KeyCode key) {
    _s->input.push_back({InputKind::KeyPressed, {}, key});
}
void Stage::keyReleased(KeyCode key) {
    _s->input.push_back({InputKind::KeyReleased, {}, key});
}

// ---- services

ActionManager& Stage::actions() {
    return _s->actions;
}
Scheduler& Stage::scheduler() {
    return _s->scheduler;
}
EventDispatcher& Stage::events() {
    return _s->events;
}
Assets& Stage::assets() {
    return _s->assets;
}
TextureCache& Stage::textures() {
    return _s->textures;
}
SpriteFrameCache& Stage::spriteFrames() {
    return _s->spriteFrames;
}
AudioEngine& Stage::audio() {
    // Never null: the constructor and setAudio() both put a RecordingAudio in place of a missing
    // engine.
    return *_s->audio;
}
Store& Stage::store() {
    return _s->store;
}
Clock& Stage::clock() {
    return _s->clock;
}

void Stage::setAudio(std::unique_ptr<AudioEngine> audio) {
    // The assignment destroys the previous engine, so a reference taken earlier from audio() must
    // not be used afterwards.
    _s->audio = audio ? std::move(audio) : std::make_unique<RecordingAudio>([this] { return _time; });
}

}  // namespace engine
