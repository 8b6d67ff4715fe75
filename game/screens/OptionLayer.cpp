// The options overlay: layout, opening and closing, the switches and more games.

#include "game/screens/OptionLayer.h"

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/audio/AudioEngine.h"
#include "engine/data/Store.h"
#include "engine/scene/Sprite.h"
#include "game/app/Inspector.h"
#include "game/data/CaptionPicture.h"
#include "game/data/GameAudio.h"
#include "game/data/InfoData.h"
#include "game/data/StoredKeys.h"
#include "game/platform/PlatformBridge.h"
#include "game/screens/ScreenParts.h"

using engine::Ref;

// These statics describe the one current overlay and are shared with optionState. They observe
// nodes without keeping them alive, so the destructor has to clear them.
OptionLayer* OptionLayer::_opLy_Self = nullptr;
engine::ColorLayer* OptionLayer::_opLy = nullptr;
std::vector<engine::Menu*> OptionLayer::_opLy_ButtonMenus;
engine::Button* OptionLayer::_backBt = nullptr;
engine::BitmapLabel* OptionLayer::_opLy_GameCoin = nullptr;
engine::Button* OptionLayer::_musicBt = nullptr;
engine::Button* OptionLayer::_sfxBt = nullptr;
engine::Button* OptionLayer::_notifiBt = nullptr;
engine::Button* OptionLayer::_moreGameBt = nullptr;

namespace {

// Back button and coin panel are built this far above their places; startAction lowers them and
// endAction raises them by the same distance.
constexpr float kSlide = 320;
// The panel spans the switches, their captions and the title (its picture is 552 units tall).
constexpr float kPanelBottom = 320;

// The stems carry no ending: showPictures adds "_0.png" for the normal picture and "_1.png" for
// the pressed one.
struct Pictures {
    const char* on;   // stem of the "on" pair
    const char* off;  // stem of the "off" pair
};
constexpr Pictures kMusicPictures{"OptionLayer_MusicOnButton", "OptionLayer_MusicOffButton"};
constexpr Pictures kSfxPictures{"OptionLayer_SFX_OnButton", "OptionLayer_SFX_OffButton"};
constexpr Pictures kNotificationPictures{"OptionLayer_NotificationOnButton",
                                         "OptionLayer_NotificationOffButton"};

// Swaps both pictures together, so a pressed switch doesn't flash the other state. Does nothing
// while the button isn't built.
void showPictures(engine::Button* button, const Pictures& pictures, bool on) {
    if (!button) return;
    const std::string stem = on ? pictures.on : pictures.off;
    button->getNormalImage()->setTexture(stem + "_0.png");
    button->getSelectedImage()->setTexture(stem + "_1.png");
}

// The caption hangs by its top edge from a point in the button's own coordinates, so a y of -8
// starts it 8 units below the button's lower edge. As a child it follows the button wherever that
// is placed.
void addCaption(engine::Button& button, const char* picture, const char* stem, float russianScale, float y) {
    const CaptionPicture pick = CaptionPicture::pick(picture, 1, stem, russianScale, 1);
    auto caption = engine::Sprite::createPixelArt(pick.file, pick.scale);
    caption->setAnchorPoint({0.5f, 1});
    caption->setPosition(button.getContentSize().width / 2, y);
    button.addChild(caption);
}

// Gives null when no overlay exists. The menu states come in the order of _opLy_ButtonMenus: back,
// coin panel, then the switches as they were added.
nlohmann::json optionState() {
    if (!OptionLayer::_opLy_Self) return nullptr;
    nlohmann::json menus = nlohmann::json::array();
    for (const engine::Menu* menu : OptionLayer::_opLy_ButtonMenus) menus.push_back(menu->isEnabled());
    return {{"OptionLayer",
             {{"menusEnabled", menus},
              {"_notifiBt_enabled", OptionLayer::_notifiBt && OptionLayer::_notifiBt->isEnabled()}}}};
}

}  // namespace

Ref<OptionLayer> OptionLayer::create() {
    auto layer = engine::make<OptionLayer>();
    layer->init();
    return layer;
}

// The address comes from a macro that the build has to define; without it this doesn't compile.
const char* OptionLayer::moreGamesAddress() {
    return VALCREST_MORE_GAMES_URL;
}

OptionLayer::OptionLayer() : ColorLayer(engine::Color4B{0, 0, 0, 0}) {}

OptionLayer::~OptionLayer() {
    // An overlay destroyed after a newer one was made must not wipe the newer one's pointers, so
    // the clearing is done by the current overlay alone.
    if (_opLy_Self != this) return;
    _opLy_Self = nullptr;
    _opLy = nullptr;
    _opLy_ButtonMenus.clear();
    _backBt = nullptr;
    _opLy_GameCoin = nullptr;
    _musicBt = _sfxBt = _notifiBt = _moreGameBt = nullptr;
}

bool OptionLayer::init() {
    _opLy_Self = this;
    Inspector::addSection("OptionLayer", optionState);
    buildLayout();

    const engine::Store& store = engine::Stage::current().store();
    // The overlay starts out of use: menus off, the holder's children transparent, back button and
    // coin panel above the screen. startAction reverses all of this.
    setMenusEnabled(false);
    for (const auto& child : _opLy->getChildren()) child->setOpacity(0);
    // The pictures are built in their "on" form, so the stored settings have to be applied once
    // after buildLayout.
    showMusic(store.getBool(StoredKeys::kSoundMusic));
    showSfx(store.getBool(StoredKeys::kSoundSfx));
    showNotification(store.getBool(StoredKeys::kSetNotification));
    // Notifications are switched on once by the title, after the first tutorial.
    if (!store.getBool(StoredKeys::kNotificationQuestion)) _notifiBt->setEnabled(false);
    return true;
}

void OptionLayer::buildLayout() {
    const engine::Size win = engine::Stage::current().getWinSize();
    const float w = win.width, h = win.height;
    _opLy_ButtonMenus.clear();

    auto back =
        ScreenParts::imageButton("VC_Title_BackButton", [this](engine::Node* s) { backButtonAction(s); });
    back->setAnchorPoint({0, 1});
    // Anchored by its top left corner, the button's top edge lands on the screen's upper edge once
    // startAction has moved it down by kSlide.
    back->setPosition(0, h + kSlide);
    auto backMenu = ScreenParts::menuOf(back);
    addChild(backMenu);
    _backBt = back.get();

    auto panel = ScreenParts::makeCoinPanel(engine::Stage::current().store().getInt(StoredKeys::kGameCoin),
                                            {w, h + kSlide});
    auto panelMenu = ScreenParts::menuOf(panel.panel);
    addChild(panelMenu);
    _coinPanel = panel.panel.get();
    _opLy_GameCoin = panel.balance;

    // Everything that fades goes into this holder, while the back button and coin panel, which
    // slide, stay outside it. The loops over its children in startAction and endAction depend on
    // that split.
    auto holder = engine::ColorLayer::create({0, 0, 0, 0}, w, h);
    addChild(holder);
    _opLy = holder.get();
    // the slate panel under the title and the switches
    auto board = engine::Sprite::createPixelArt("OptionLayer_Panel.png", 1);
    board->setAnchorPoint({0.5f, 0});
    board->setPosition(w / 2, kPanelBottom);
    holder->addChild(board);
    // setMenusEnabled reaches just the menus in this list. A menu left out would stay pressable
    // while the overlay slides in or out.
    _opLy_ButtonMenus = {backMenu.get(), panelMenu.get()};

    // Gives each switch its own menu and adds that menu to the list. The list holds plain
    // pointers; the holder keeps the menus alive.
    const auto addSwitch = [&](const Ref<engine::Button>& button, engine::Vec2 position) {
        button->setPosition(position);
        auto menu = ScreenParts::menuOf(button);
        holder->addChild(menu);
        _opLy_ButtonMenus.push_back(menu.get());
    };

    auto sfx = ScreenParts::imageButton(kSfxPictures.on, [this](engine::Node* s) { sfxButtonAction(s); });
    const engine::Size switchSize = sfx->getContentSize();
    // Half the height is added so that a button placed by its centre has its lower edge at 584; a
    // switch 120 tall gets a centre of 644.
    const float switchY = 584 + switchSize.height / 2;
    addSwitch(sfx, {w / 2, switchY});
    addCaption(*sfx, "OptionLayer_SFXText.png", "OptionsText_SFX.png", 1.3f, -8);
    _sfxBt = sfx.get();

    auto music =
        ScreenParts::imageButton(kMusicPictures.on, [this](engine::Node* s) { musicButtonAction(s); });
    // The row is spaced by the sound effect button's width plus a gap of 72, so the three switches
    // are expected to be equally wide. On a screen 1080 wide with switches of 150, the centres are
    // at 318, 540 and 762.
    addSwitch(music, {w / 2 - switchSize.width - 72, switchY});
    addCaption(*music, "OptionLayer_MusicText.png", "OptionsText_Music.png", 1.3f, -8);
    _musicBt = music.get();

    // Built with its third picture named here. showPictures later replaces the normal and the
    // selected picture, so the third stays the same whether the setting is on or off.
    auto notification = engine::Button::create(
        "OptionLayer_NotificationOnButton_0.png", "OptionLayer_NotificationOnButton_1.png",
        "OptionLayer_NotificationOnButton_2.png", [this](engine::Node* s) { notificationButtonAction(s); });
    addSwitch(notification, {w / 2 + switchSize.width + 72, switchY});
    addCaption(*notification, "OptionLayer_NotificationText.png", "OptionsText_Push.png", 1.3f, -8);
    _notifiBt = notification.get();

    auto more = ScreenParts::imageButton("OptionLayer_MoreGamesButton",
                                         [this](engine::Node* s) { moreGamesButtonAction(s); });
    const engine::Size moreSize = more->getContentSize();
    // Leaves the button's left edge 40 units right of the screen's middle: a width of 200 puts the
    // centre at 140 and the edge at 40.
    addSwitch(more, {w / 2 + moreSize.width / 2 + 40, 384 + moreSize.height / 2});
    addCaption(*more, "OptionLayer_MoreGamesText.png", "OptionsText_MoreGames.png", 1.2f, -6);
    _moreGameBt = more.get();

    const CaptionPicture titlePick =
        CaptionPicture::pick("OptionLayer_OptionsText.png", "OptionsText.png", 4);
    auto title = engine::Sprite::createPixelArt(titlePick.file, titlePick.scale);
    title->setAnchorPoint({0.5f, 0});
    title->setPosition(w / 2, 800);
    holder->addChild(title);
}

// Works on the menus and leaves the buttons' own states alone, so a notification button disabled
// in init stays disabled after the menus come on.
void OptionLayer::setMenusEnabled(bool on) {
    for (engine::Menu* menu : _opLy_ButtonMenus) menu->setEnabled(on);
}

// Changes the pictures without touching the store; callers write the setting themselves. The same
// holds for the two methods below.
void OptionLayer::showMusic(bool on) {
    showPictures(_musicBt, kMusicPictures, on);
}
void OptionLayer::showSfx(bool on) {
    showPictures(_sfxBt, kSfxPictures, on);
}
void OptionLayer::showNotification(bool on) {
    showPictures(_notifiBt, kNotificationPictures, on);
}

// ---- opening and closing

void OptionLayer::startAction() {
    // The menus stay off until the coin panel has arrived, 0.6 seconds later, so no press can
    // start a closing slide during the opening one.
    setMenusEnabled(false);
    // Builds a fresh sequence at each call, since the two buttons run theirs at the same time.
    const auto slideDown = [] {
        return engine::Sequence::create({
            engine::DelayTime::create(0.2f),
            engine::EaseOut::create(engine::MoveBy::create(0.4f, {0, -kSlide}), 8),
        });
    };
    _backBt->runAction(slideDown());
    // One of the two slides carries the callback, so the menus come on and the delegate is told
    // once.
    _coinPanel->runAction(engine::Sequence::create({
        slideDown(),
        engine::CallFunc::create([this] { menuOn_CallFunc_0(); }),
    }));
    for (const auto& child : _opLy->getChildren()) {
        // Stops a fade-out that may still be running from endAction, which would work against the
        // fade-in.
        child->stopAllActions();
        child->setOpacity(0);
        child->runAction(
            engine::Sequence::create({engine::DelayTime::create(0.2f), engine::FadeIn::create(0.4f)}));
    }
}

// The slide is relative: it returns the buttons to where they started because startAction lowered
// them by the same amount. The overlay isn't removed here, so it can be opened again.
void OptionLayer::endAction() {
    setMenusEnabled(false);
    for (engine::Button* button : {_backBt, _coinPanel}) {
        button->runAction(engine::EaseIn::create(engine::MoveBy::create(0.4f, {0, kSlide}), 8));
    }
    for (const auto& child : _opLy->getChildren()) {
        child->stopAllActions();
        child->setOpacity(255);
        // At 0.36 seconds the fade is over just before the 0.4 second slide.
        child->runAction(engine::FadeOut::create(0.36f));
    }
}

void OptionLayer::menuOn_CallFunc_0() {
    // The menus already work when the delegate hears that the overlay is open.
    setMenusEnabled(true);
    if (_delegate) _delegate->optionLy_AndroidKeyChangeAction_Delegate();
}

void OptionLayer::setCoinChange(const std::string& text) {
    _opLy_GameCoin->setString(text);
}

// Makes the switch pressable and shows it as off without writing to the store;
// notifiCationOnAction is the one that also stores the setting as on.
void OptionLayer::notifiCationMenuSelectOnAction() {
    _notifiBt->setEnabled(true);
    showNotification(false);
}

void OptionLayer::notifiCationOnAction() {
    engine::Store& store = engine::Stage::current().store();
    store.setBool(StoredKeys::kSetNotification, true);
    store.flush();
    _notifiBt->setEnabled(true);
    showNotification(true);
}

// ---- buttons

void OptionLayer::backButtonAction(engine::Node* sender) {
    (void)sender;
    GameAudio::playEffect("Sound_BackButton.wav");
    endAction();
    // Sent as the closing slide starts, not when it ends, so the delegate hears of it while the
    // overlay is still visible.
    if (_delegate) _delegate->optionLy_End_Delegate();
}

void OptionLayer::musicButtonAction(engine::Node* sender) {
    (void)sender;
    GameAudio::playEffect("Sound_Button.wav");
    engine::Stage& stage = engine::Stage::current();
    engine::Store& store = stage.store();
    if (store.getBool(StoredKeys::kSoundMusic)) {
        // Silences the music at once; the stored flag alone wouldn't end a track that is already
        // playing.
        stage.audio().stopMusic();
        store.setBool(StoredKeys::kSoundMusic, false);
        showMusic(false);
    } else {
        // The setting is stored before playback is requested, so anything that reads it on the way
        // finds it on.
        store.setBool(StoredKeys::kSoundMusic, true);
        showMusic(true);
        GameAudio::playBackgroundMusic(GameAudio::kMusicVolumeIdle);
    }
    store.flush();
}

void OptionLayer::sfxButtonAction(engine::Node* sender) {
    (void)sender;
    engine::Store& store = engine::Stage::current().store();
    // No click is requested when the effects go off. When they come on, the click follows the
    // stored change and serves as proof that they work.
    if (store.getBool(StoredKeys::kSoundSfx)) {
        store.setBool(StoredKeys::kSoundSfx, false);
        showSfx(false);
    } else {
        store.setBool(StoredKeys::kSoundSfx, true);
        showSfx(true);
        GameAudio::playEffect("Sound_Button.wav");
    }
    store.flush();
}

void OptionLayer::notificationButtonAction(engine::Node* sender) {
    (void)sender;
    // A false result ends the press before the sound, leaving the stored setting and the picture
    // unchanged.
    if (!PlatformBridge::SetNotification::notification_Setting_Check_Alert(true)) return;
    GameAudio::playEffect("Sound_Button.wav");
    engine::Store& store = engine::Stage::current().store();
    // Store and picture both take this one new value, so they can't end up showing different
    // states.
    const bool on = !store.getBool(StoredKeys::kSetNotification);
    store.setBool(StoredKeys::kSetNotification, on);
    showNotification(on);
    store.flush();
}

void OptionLayer::moreGamesButtonAction(engine::Node* sender) {
    (void)sender;
    GameAudio::playEffect("Sound_Button.wav");
    PlatformBridge::OpenURL::openURL_Action(moreGamesAddress());
}
