// The pause overlay: music and effects switches that store at once, the main menu and resume.

#include <array>

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/data/Store.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "game/data/CaptionPicture.h"
#include "game/data/GameAudio.h"
#include "game/data/StoredKeys.h"
#include "game/hud/UILayer.h"

namespace {

constexpr engine::Color4B kDim{0, 0, 0, 120};
constexpr engine::Color4B kClear{0, 0, 0, 0};
// Also the delay before the buttons work, so the two end together.
constexpr float kFadeIn = 0.3f;
// The panel spans resume, the switches and the title (its picture is 696 units tall).
constexpr float kPausePanelBottom = 176;
// The step that makes the buttons usable once the overlay has faded in; a quick resume
// cancels it, so it never enables the buttons of a hidden overlay.
constexpr int kMenusOnTag = 5701;

// These values are the buttons' tags, and pauseMenuButtonActions chooses its case by them.
enum ButtonTag : int { kMusic = 0, kSfx = 1, kMainMenu = 2, kResume = 3 };

// Each stem is completed with _0.png for the normal picture and _1.png for the pressed one.
struct Switch {
    const char* on;   // stem of the "on" pictures
    const char* off;  // stem of the "off" pictures
};
constexpr Switch kMusicPictures{"OptionLayer_MusicOnButton", "OptionLayer_MusicOffButton"};
constexpr Switch kSfxPictures{"OptionLayer_SFX_OnButton", "OptionLayer_SFX_OffButton"};

engine::Store& store() {
    return engine::Stage::current().store();
}

// Swaps the textures inside the existing button, so its place, tag, caption and handler stay as
// they are.
void showSwitch(engine::Button* button, const Switch& pictures, bool on) {
    const std::string stem = on ? pictures.on : pictures.off;
    button->getNormalImage()->setTexture(stem + "_0.png");
    button->getSelectedImage()->setTexture(stem + "_1.png");
}

// The pointers are set by buildPauseLayer and are used without a null check, so neither this nor
// setPauseButtonsEnabled may run before all four buttons exist.
std::array<engine::Button*, 4> pauseButtons() {
    return {UILayer::_musicBt, UILayer::_sfxBt, UILayer::_mainMenuBt, UILayer::_resumeBt};
}

void setPauseButtonsEnabled(bool on) {
    for (engine::Button* button : pauseButtons()) button->setEnabled(on);
}

// A caption picture hanging just under its button, in the button's own units.
void addCaption(engine::Button& button, const char* picture, const char* stem, float y) {
    const CaptionPicture pick = CaptionPicture::pick(picture, 1, stem, 1.3f, 1);
    auto caption = engine::Sprite::createPixelArt(pick.file, pick.scale);
    caption->setAnchorPoint({0.5f, 1});
    caption->setPosition(button.getContentSize().width / 2, y);
    button.addChild(caption);
}

}  // namespace

// Builds the overlay in its resting state: hidden, its children transparent and its buttons
// disabled. showPauseLayerAction brings it up from there and returns it to the same state.
void UILayer::buildPauseLayer() {
    const float w = _uiWinSize.width;
    auto layer = engine::ColorLayer::create(kDim, w, _uiWinSize.height);
    addChild(layer, 3);
    _pauseLy = layer.get();

    // the slate panel that holds the title, the switches and resume
    auto panel = engine::Sprite::createPixelArt("PauseLayer_Panel.png", 1);
    panel->setAnchorPoint({0.5f, 0});
    panel->setPosition(w / 2, kPausePanelBottom);
    layer->addChild(panel);

    const CaptionPicture titlePick = CaptionPicture::pick("PauseLayer_PauseText.png", "PauseText.png", 4);
    auto title = engine::Sprite::createPixelArt(titlePick.file, titlePick.scale);
    title->setAnchorPoint({0.5f, 0});
    title->setPosition(w / 2, 800);
    layer->addChild(title);

    // Each button gets a menu of its own placed at the origin, so button positions can be given
    // directly in the layer's coordinates.
    const auto addButton = [&](const std::string& stem, ButtonTag tag) {
        auto button = engine::Button::create(stem + "_0.png", stem + "_1.png", [this](engine::Node* sender) {
            pauseMenuButtonActions(sender);
        });
        button->setTag(tag);
        button->setAnchorPoint({0.5f, 0.5f});
        auto menu = engine::Menu::create({button});
        menu->setPosition(0, 0);
        layer->addChild(menu);
        return button;
    };

    auto sfx = addButton(std::string(kSfxPictures.on), kSfx);
    // The buttons are anchored at their centre, so half the height is added to put the lower edge
    // at 584. A button 100 tall would be centred at 634. All three buttons of the row share this
    // height.
    const float y0 = sfx->getContentSize().height / 2 + 584;
    sfx->setPosition(w / 2, y0);
    addCaption(*sfx, "OptionLayer_SFXText.png", "OptionsText_SFX.png", -8);
    _sfxBt = sfx.get();

    auto music = addButton(std::string(kMusicPictures.on), kMusic);
    // One button width plus 72 from the middle button's centre, which leaves a gap of 72 when both
    // pictures are equally wide. The main menu button mirrors this on the right.
    music->setPosition(w / 2 - music->getContentSize().width - 72, y0);
    addCaption(*music, "OptionLayer_MusicText.png", "OptionsText_Music.png", -8);
    _musicBt = music.get();

    auto mainMenu = addButton("PauseLayer_MainMenuButton", kMainMenu);
    mainMenu->setPosition(w / 2 + mainMenu->getContentSize().width + 72, y0);
    addCaption(*mainMenu, "PauseLayer_MainMenuText.png", "OptionsText_MainMenu.png", -6);
    _mainMenuBt = mainMenu.get();

    auto resume = addButton("PauseLayer_ResumeButton", kResume);
    resume->setPosition(w / 2, resume->getContentSize().height / 2 + 208);
    _resumeBt = resume.get();

    // Both switches were created with their "on" pictures, so the stored settings have to be
    // applied before the overlay is first seen.
    showSwitch(_musicBt, kMusicPictures, store().getBool(StoredKeys::kSoundMusic));
    showSwitch(_sfxBt, kSfxPictures, store().getBool(StoredKeys::kSoundSfx));
    // Has to come after the last of the four pointers is set, because it goes through all of them.
    setPauseButtonsEnabled(false);
    // The children are made transparent rather than the layer, so the dimming keeps its own alpha
    // of 120 and appears at once while the contents fade in.
    for (const auto& child : layer->getChildren()) child->setOpacity(0);
    layer->setVisible(false);
}

// Shows either the overlay or the play layer, never both. Showing fades the contents in and
// enables the buttons afterwards; hiding takes effect at once. Without a HUD or one of the two
// layers it does nothing.
void UILayer::showPauseLayerAction(bool show) {
    UILayer* hud = _uiLy_Self;
    if (!hud || !_pauseLy || !_playLy) return;
    hud->stopAllActionsByTag(kMenusOnTag);
    // The buttons go off in both directions. When showing, they stay off until the fade is over,
    // so a tap cannot land on a button that is still barely visible.
    setPauseButtonsEnabled(false);

    if (!show) {
        _pauseLy->setVisible(false);
        for (const auto& child : _pauseLy->getChildren()) {
            // A fade still running would go on raising the opacity after it is set to 0.
            child->stopAllActions();
            child->setOpacity(0);
        }
        _playLy->setVisible(true);
        return;
    }

    _playLy->setVisible(false);
    _pauseLy->setVisible(true);
    for (const auto& child : _pauseLy->getChildren()) {
        // Starting again from 0 lets the overlay be shown during an earlier fade without two fades
        // working on the same child.
        child->stopAllActions();
        child->setOpacity(0);
        child->runAction(engine::FadeIn::create(kFadeIn));
    }
    auto menusOn =
        engine::Sequence::create({engine::DelayTime::create(kFadeIn),
                                  engine::CallFunc::create([hud] { hud->pauseLyMenusOn_CallFunc_0(); })});
    // The tag goes on the whole sequence, delay included, so the cancel at the top of this method
    // also catches it while it is still waiting.
    menusOn->setTag(kMenusOnTag);
    hud->runAction(menusOn);
}

void UILayer::pauseLyMenusOn_CallFunc_0() {
    setPauseButtonsEnabled(true);
}

// Shared handler of the four buttons, told apart by the sender's tag. A null sender or an unknown
// tag does nothing.
void UILayer::pauseMenuButtonActions(engine::Node* sender) {
    if (!sender) return;
    engine::Stage& stage = engine::Stage::current();
    switch (sender->getTag()) {
        case kMusic:
            GameAudio::playEffect("Sound_Button.wav");
            // The stored setting is the switch's state, and the picture merely follows it. With
            // music stored as on, a tap stops the music, stores off and shows the "off" pictures;
            // the next tap does the reverse.
            if (store().getBool(StoredKeys::kSoundMusic)) {
                stage.audio().stopMusic();
                store().setBool(StoredKeys::kSoundMusic, false);
                showSwitch(_musicBt, kMusicPictures, false);
            } else {
                // Stored before the delegate is told, so that whatever reads the setting from
                // there on finds it switched on.
                store().setBool(StoredKeys::kSoundMusic, true);
                showSwitch(_musicBt, kMusicPictures, true);
                if (_delegate) _delegate->setSound_MusicOn_Delegate();
            }
            store().flush();
            break;
        case kSfx:
            // Only switching on is heard.
            if (store().getBool(StoredKeys::kSoundSfx)) {
                store().setBool(StoredKeys::kSoundSfx, false);
                showSwitch(_sfxBt, kSfxPictures, false);
            } else {
                // The setting is stored before the click is played, so the sound is requested with
                // effects already on.
                store().setBool(StoredKeys::kSoundSfx, true);
                showSwitch(_sfxBt, kSfxPictures, true);
                GameAudio::playEffect("Sound_Button.wav");
            }
            store().flush();
            break;
        case kMainMenu: {
            GameAudio::playEffect("Sound_Button.wav");
            // A second tap during the fade would otherwise start another fade and a second scene
            // change.
            setPauseButtonsEnabled(false);
            // Back during the fade must not resume a game that is being left.
            if (_delegate) _delegate->setAndroidKeyState_Delegate(UILayerDelegate::kBackKeyNothing);
            // Stops the sound without touching the stored setting, so the player's choice outlives
            // the scene.
            if (store().getBool(StoredKeys::kSoundMusic)) stage.audio().stopMusic();
            // The cover starts fully transparent and sits at order 99, above the pause layer's 3.
            // The scene changes after 0.2 + 0.4 + 0.2 = 0.8 seconds, once the cover has closed.
            auto fade = engine::ColorLayer::create(kClear, _uiWinSize.width, _uiWinSize.height);
            addChild(fade, 99);
            fade->runAction(engine::Sequence::create({
                engine::DelayTime::create(0.2f),
                engine::FadeIn::create(0.4f),
                engine::DelayTime::create(0.2f),
                engine::CallFunc::create([this] { changeScene_CallFunc_0(); }),
            }));
            break;
        }
        case kResume:
            GameAudio::playEffect("Sound_Button.wav");
            // The play layer is visible again before the delegate is asked to resume the game.
            showPauseLayerAction(false);
            if (_delegate) _delegate->resumeGamePlayAction_Delegate();
            break;
        default:
            break;
    }
}
