/*
 * Builds, starts and tears down one run of the game. The constructor creates the stage, gives it
 * its audio, installs the platform services in the bridge and registers the "gauge" hook; launch
 * then starts either the demo or the application delegate. Whether a delegate exists decides later
 * how trips to the background are handled: through the delegate, or directly on the stage. The
 * stage owns the audio, including the sound log that the session only points to, so the destructor
 * clears those links in a fixed order.
 */
#include "host/session/Session.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudio.h"
#include "engine/base/Log.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/Button.h"
#include "examples/demo/DemoScene.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/hud/UILayer.h"
#include "game/platform/PlatformBridge.h"
#include "host/session/TeeAudio.h"

namespace host {
namespace {

// Demo would land in the default branch, but launch deals with it before calling this.
AppDelegate::FirstScene firstScene(StartScene start) {
    switch (start) {
        case StartScene::Title:
            return AppDelegate::FirstScene::Title;
        case StartScene::Intro:
            return AppDelegate::FirstScene::Intro;
        case StartScene::GamePlay:
            return AppDelegate::FirstScene::GamePlay;
        default:
            return AppDelegate::FirstScene::Logo;
    }
}

// Sets the special gauge to `percent` (clamped to 0-100) as if the points had been won: the
// gauge starts from empty with its button dark, and the HUD's own gauge step fills it and
// lights the button when it is full.
bool setSpecialGauge(double percent) {
    if (!UILayer::_uiLy_Self || !UILayer::_specialGage || !UILayer::_specialButton) return false;
    // Clamping would let NaN through, since its comparisons are all false, so it is refused here.
    // Infinities are refused too, while finite values are clamped: 250 becomes 100 and -5 becomes
    // 0.
    if (!std::isfinite(percent)) return false;
    percent = std::clamp(percent, 0.0, 100.0);
    UILayer::_specialGage->setPercentage(0);
    if (UILayer::_specialButton->isVisible()) {
        // Lit before: dark again, as after a press.
        UILayer::_specialButton->stopAllActions();
        UILayer::_specialButton->setVisible(false);
    }
    if (percent > 0) UILayer::setSpecialGageAction(float(percent));
    return true;
}

}  // namespace

Session::Session(const Setup& setup) : _setup(setup) {
    engine::Stage::Config config;
    config.screenPixels = {float(setup.screen.width), float(setup.screen.height)};
    config.assetRoots = {setup.assetDir};
    config.dataDir = setup.dataDir;
    config.virtualClock = setup.virtualClock;
    config.clockStart = setup.clockStart;
    config.language = setup.language;
    _stage = std::make_unique<engine::Stage>(std::move(config));
    if (setup.readPicturesInBackground) _stage->textures().readInBackground();

    // The callbacks below capture this reference. It names the object owned by _stage, not a
    // local, so they stay valid after the constructor returns and until the stage is destroyed.
    engine::Stage& stage = *_stage;
    auto recording = std::make_unique<engine::RecordingAudio>([&stage] { return stage.time(); });
    // Taken before ownership moves to the stage; moving the unique_ptr leaves the object at the
    // same address.
    _recording = recording.get();
    switch (setup.sound) {
        case Sound::Record:
            stage.setAudio(std::move(recording));
            break;
        case Sound::RecordAndPlay:
            stage.setAudio(std::make_unique<TeeAudio>(std::make_unique<engine::MixerAudio>(stage.assets()),
                                                      std::move(recording)));
            break;
        case Sound::Play:
            // Here the recorder is not handed over and dies with the constructor, so the pointer
            // must not outlive it.
            _recording = nullptr;
            stage.setAudio(std::make_unique<engine::MixerAudio>(stage.assets()));
            break;
    }

    DesktopPlatformHost::Services services;
    services.now = [&stage] { return stage.clock().unixSeconds(); };
    services.version = VALCREST_VERSION;
    if (!setup.openBrowser)
        services.openBrowser = [](const std::string& url) {
            engine::logInfo("Headless run: not opening " + url);
            return true;
        };
    _platform = setup.makePlatform
                    ? setup.makePlatform(setup.dataDir, std::move(services))
                    : std::make_shared<DesktopPlatformHost>(setup.dataDir, std::move(services));
    PlatformBridge::installHost(_platform);
    _hooks.set("gauge", setSpecialGauge);
}

// The bridge lets go of the services first, as their clock reads the stage. The stage is then
// destroyed by hand: left to member order it would go after the delegate, the hooks and this
// session's hold on the services.
Session::~Session() {
    PlatformBridge::installHost(nullptr);
    _recording = nullptr;
    _stage.reset();
}

// The demo leaves _delegate empty, which is what the background methods and pauseRunningGame test.
bool Session::launch() {
    if (_setup.start == StartScene::Demo) {
        _stage->runScene(createDemoScene());
        return true;
    }
    _delegate.emplace();
    _delegate->setFirstScene(firstScene(_setup.start), _setup.character);
    return _delegate->applicationDidFinishLaunching();
}

void Session::enterBackground() {
    if (_background) return;
    _background = true;
    if (_delegate) {
        _delegate->applicationDidEnterBackground();
    } else {
        _stage->stopAnimation();
        _stage->audio().pauseMusic();
    }
}

void Session::enterForeground() {
    if (!_background) return;
    _background = false;
    if (_delegate) {
        _delegate->applicationWillEnterForeground();
    } else {
        _stage->startAnimation();
        _stage->audio().resumeMusic();
    }
}

// Does nothing in the demo, while in the background, or when no play scene exists.
void Session::pauseRunningGame() {
    if (!_delegate || _background || !GamePlayScene::_gp_Self) return;
    GamePlayScene::_gp_Self->applicationGamePlayForegroundCheckAction();
}

}  // namespace host
