/*
 * Carries the host's launch, background and foreground calls into the game. Launch clears
 * notifications, preloads sound and runs the chosen first scene, loading the startup data here
 * unless the logo scene will do it. Going to the background stops the animation, lets a live title
 * scene save its coin time, schedules a reminder and pauses the music; coming back undoes this in
 * a similar order. Both directions pick scene-specific work by the type name of the top layer, and
 * read the player's settings from the stage's store.
 */
#include "game/app/AppDelegate.h"

#include <algorithm>

#include "engine/Stage.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/data/Store.h"
#include "engine/scene/Node.h"
#include "game/app/LogoScene.h"
#include "game/app/SceneFlow.h"
#include "game/app/StartupData.h"
#include "game/data/GameAudio.h"
#include "game/data/InfoData.h"
#include "game/data/StoredKeys.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/platform/PlatformBridge.h"
#include "game/screens/TitleScene.h"

namespace {

// Passed to preloadEffect() exactly as spelled, so a name must match its asset even where the
// spelling looks odd.
constexpr const char* kEffects[] = {
    "Sound_Coin.wav",       "Sound_ChPopEf.wav",    "Sound_Title.wav",          "Sound_StartButton.wav",
    "Sound_Button.wav",     "Sound_BackButton.wav", "Sound_ChSelectButton.wav", "Sound_GatherGage.wav",
    "Sound_IntroText.wav",  "Sound_IntroBlock.wav", "Sound_IntroBottom.wav",    "Sound_BloackStart.wav",
    "Sound_StartTime.wav",  "Sound_Specialp.wav",   "Sound_BlockMove.wav",      "Sound_CapsuleChange.wav",
    "Sound_NotCapsule.wav", "Sound_Shoot.wav",      "Sound_Break.wav",          "Sound_Die.wav",
    "Sound_GameOver.wav",   "Sound_Ch0_0.wav",      "Sound_Ch0_1.wav",          "Sound_Ch1_0.wav",
    "Sound_Ch1_1.wav",      "Sound_Ch2_0.wav",      "Sound_Ch2_1.wav",          "Sound_Ch2_2.wav",
    "Sound_Ch3_0.wav",      "Sound_Ch3_1.wav",      "Sound_Ch4_0.wav",          "Sound_Ch4_1.wav",
    "Sound_Ch5_0.wav",      "Sound_Ch5_1.wav",      "Sound_Ch6_0.wav",          "Sound_Ch6_1.wav",
    "Sound_Ch6_2.wav",      "Sound_Ch7_0.wav",      "Sound_Ch7_1.wav",          "Sound_Ch7_2.wav",
    "Sound_Ch8_0.wav",      "Sound_Ch9_0.wav",      "Sound_Ch9_1.wav",          "Sound_Ch10_0.wav",
    "Sound_Ch10_1.wav",     "Sound_Ch11_0.wav",     "Sound_Ch12_0.wav",         "Sound_Ch12_1.wav",
    "Sound_Ch13_0.wav",
};

// Empty when no layer is running, so each comparison with a scene name then simply fails.
std::string topLayerName() {
    const engine::Node* top = engine::Stage::current().topLayer();
    return top ? top->typeName() : std::string();
}

// The codes are those of InfoData::getLanguageType(); a code without a case of its own gets the
// English text.
const char* reminderText(int language) {
    switch (language) {
        case 8:
            return "제군, 지금 보급품이 도착했네!";
        case 9:
            return "補給品支給。";
        case 7:
            return "Поставка!";
        default:
            return "Solider, Supplies just distributed!";
    }
}

// Seconds until the coin box is ready again, as the reminder should wait for it.
int reminderDelay() {
    engine::Stage& stage = engine::Stage::current();
    const long now = static_cast<long>(stage.clock().unixSeconds());
    const long saved = StoredKeys::gameTime();
    const long box = stage.store().getInt(StoredKeys::kBoxTime);
    // With no positive box time stored there is nothing to count down, so the reminder waits two
    // hours.
    if (box <= 0) return 7200;
    // Takes the time since the last save off the stored box time. A box of 1000 saved 200 seconds
    // ago gives 800; saved 900 seconds ago it gives 100, which the floor below raises to 300. If
    // the clock was set back, now - saved is negative and counts as 0, so the wait never grows
    // beyond the stored value.
    const long delay = box - std::max(now - saved, 0L);
    return static_cast<int>(std::max(delay, 300L));
}

}  // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Stage& stage = engine::Stage::current();
    PlatformBridge::IOS::Setup();
    PlatformBridge::SetNotification::notification_Delete();
    soundSetting();
    // The host owns the view and the fixed-height design resolution (Stage).
    stage.setAnimationInterval(1.0f / 60);

    // Returns before StartupData::setData() below, because LogoScene::init() makes that call
    // itself.
    if (_firstScene == FirstScene::Logo) {
        stage.runScene(LogoScene::createScene());
        return true;
    }
    // A direct start does what the logo scene does first: store, data, sprite sheet.
    StartupData::setData();
    if (_firstScene == FirstScene::Title) {
        stage.runScene(SceneFlow::titleScene());
        return true;
    }
    if (_firstScene == FirstScene::Intro) {
        stage.runScene(SceneFlow::introScene());
        return true;
    }
    // Reached only for FirstScene::GamePlay. The character is passed on as it stands, -1 unless
    // setFirstScene() was given another number.
    stage.runScene(SceneFlow::gamePlaySceneAfterIntro(true, _character));
    return true;
}

void AppDelegate::soundSetting() {
    engine::AudioEngine& audio = engine::Stage::current().audio();
    audio.preloadMusic(GameAudio::kBackgroundMusic);
    audio.setMusicVolume(GameAudio::kMusicVolumeIdle);
    for (const char* effect : kEffects) audio.preloadEffect(effect);
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Stage& stage = engine::Stage::current();
    stage.stopAnimation();
    // The static pointer is tested as well as the name, since a matching top layer alone does not
    // show that it is set. This runs before reminderDelay() reads the stored times.
    if (topLayerName() == "TitleScene" && TitleScene::_main_Self) TitleScene::_main_Self->coinTimeSave();
    const engine::Store& store = stage.store();
    // Both flags must be on, or no reminder is scheduled.
    if (store.getBool(StoredKeys::kNotificationQuestion) && store.getBool(StoredKeys::kSetNotification)) {
        const int language = InfoData::getInstance()->getLanguageType();
        PlatformBridge::SetNotification::disposable_Notification_Setting(0, reminderText(language),
                                                                         reminderDelay());
    }
    if (store.getBool(StoredKeys::kSoundMusic)) stage.audio().pauseMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Stage& stage = engine::Stage::current();
    stage.startAnimation();
    PlatformBridge::SetNotification::notification_Delete();
    // Without a layer there is no scene to restore, and the music is left as it is.
    if (!stage.topLayer()) return;
    const std::string top = topLayerName();
    if (top == "GamePlayScene" && GamePlayScene::_gp_Self)
        GamePlayScene::_gp_Self->applicationGamePlayForegroundCheckAction();
    if (top == "TitleScene" && TitleScene::_main_Self) TitleScene::_main_Self->coinTimeLoad();
    // Returns ahead of the music, so coming back to the logo does not resume it.
    if (top == "LogoScene") return;
    if (stage.store().getBool(StoredKeys::kSoundMusic)) stage.audio().resumeMusic();
}

// Matches the whole name, case included, so "title" is found and "Title" is not. An unknown name
// also returns Logo, so only ok tells it from a real "logo"; ok may be null when the caller does
// not care.
AppDelegate::FirstScene AppDelegate::firstSceneFromName(const std::string& name, bool* ok) {
    struct Entry {
        const char* name;
        FirstScene scene;
    };
    static constexpr Entry kScenes[] = {{"logo", FirstScene::Logo},
                                        {"title", FirstScene::Title},
                                        {"intro", FirstScene::Intro},
                                        {"gameplay", FirstScene::GamePlay}};
    for (const Entry& e : kScenes) {
        if (name == e.name) {
            if (ok) *ok = true;
            return e.scene;
        }
    }
    if (ok) *ok = false;
    return FirstScene::Logo;
}
