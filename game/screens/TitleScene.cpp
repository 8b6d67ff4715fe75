// The title scene's frame: creation and layout, the opening, the Back key and leaving.

#include "game/screens/TitleScene.h"

#include <cstdlib>

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/data/Store.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "game/app/Inspector.h"
#include "game/app/SceneFlow.h"
#include "game/data/GameAudio.h"
#include "game/data/InfoData.h"
#include "game/data/StoredKeys.h"
#include "game/platform/PlatformBridge.h"
#include "game/screens/CharactersLayer.h"
#include "game/screens/OptionLayer.h"
#include "game/screens/ScreenParts.h"

using engine::Ref;
using engine::Vec2;

TitleScene* TitleScene::_main_Self = nullptr;
engine::Size TitleScene::_winSize;
int TitleScene::_mAndroidState = 0;
engine::Sprite* TitleScene::_titleSpr = nullptr;
float TitleScene::_titleHeight = 0;
// Distance by which the top menus are shifted up and the bottom menus down while they wait out of
// view.
float TitleScene::move_height = 320;
std::vector<engine::Menu*> TitleScene::_topMenus;
std::vector<engine::Menu*> TitleScene::_bottompMenus;
engine::BitmapLabel* TitleScene::_gameCoin = nullptr;
Vec2 TitleScene::_coinClonePs;
engine::Button* TitleScene::_coinBoxBt = nullptr;
engine::Label* TitleScene::_coinTimeText = nullptr;
int TitleScene::_coinBox_Sec = 0;
OptionLayer* TitleScene::_opLayer = nullptr;
CharactersLayer* TitleScene::_chLyaer = nullptr;

namespace {

// Codes other than 8 and 9 fall back to the EN picture, so an unlisted language still gets a
// title.
const char* titlePicture(int language) {
    switch (language) {
        case 8:
            return "VC_TitleImage_KR.png";
        case 9:
            return "VC_TitleImage_JP.png";
        default:
            return "VC_TitleImage_EN.png";
    }
}

// Reads only the statics and captures no scene, so it can still be called after the title is gone;
// it then returns null.
nlohmann::json titleState() {
    const TitleScene* title = TitleScene::_main_Self;
    if (!title) return nullptr;
    // Under the class name: the gameplay scene shows a static of the same name.
    return {{"TitleScene",
             {{"_mAndroidState", TitleScene::_mAndroidState},
              {"_coinBox_Sec", TitleScene::_coinBox_Sec},
              {"_titleHeight", TitleScene::_titleHeight},
              {"move_height", TitleScene::move_height},
              {"_coinTimeText", TitleScene::_coinTimeText ? TitleScene::_coinTimeText->getString() : ""}}}};
}

}  // namespace

Ref<engine::Scene> TitleScene::createScene() {
    auto scene = engine::Scene::create();
    auto layer = engine::make<TitleScene>();
    layer->init();
    scene->addChild(layer);
    return scene;
}

TitleScene::TitleScene() : ColorLayer(engine::Color4B{95, 205, 228, 255}) {
    // Seeds the generator from which the coin box draws its coin paths and payout. The seed has a
    // resolution of one second, so two titles made within the same second draw the same sequence.
    srand48(engine::Stage::current().clock().unixSeconds());
}

TitleScene::~TitleScene() {
    // A newer title may have claimed the statics in its init before this one is destroyed.
    // Clearing them then would wipe the pointers of the live scene.
    if (_main_Self != this) return;
    _main_Self = nullptr;
    _titleSpr = nullptr;
    _topMenus.clear();
    _bottompMenus.clear();
    _gameCoin = nullptr;
    _coinBoxBt = nullptr;
    _coinTimeText = nullptr;
    _opLayer = nullptr;
    _chLyaer = nullptr;
}

bool TitleScene::init() {
    engine::Stage& stage = engine::Stage::current();
    _winSize = stage.getWinSize();
    setContentSize(_winSize);
    _main_Self = this;
    // Back stays without effect until the opening has run its course.
    _mAndroidState = kBackIgnored;
    move_height = 320;

    _keyListener = engine::EventListenerKeyboard::create();
    // The listener holds a bare pointer to this scene, which is why it must be removed before the
    // scene dies.
    _keyListener->onKeyReleased = [this](engine::KeyCode key) { onKeyReleased(key); };
    stage.events().addListenerWithSceneGraphPriority(_keyListener, this);
    Inspector::addSection("TitleScene", titleState);

    // The order matters: the layout creates the box button and its caption, which setCoinBox
    // changes at once, and the title picture, which the opening animates.
    buildLayout();
    setCoinBox();
    firstFadeAction();
    return true;
}

void TitleScene::buildLayout() {
    const float w = _winSize.width, h = _winSize.height;
    const int language = InfoData::getInstance()->getLanguageType();

    auto background = engine::Sprite::createPixelArt("VC_Title_Background.png", 4);
    background->setPosition(w / 2, h / 2);
    addChild(background, 0);

    // Starts at scale 0, hence unseen, and is brought to scale 4 by the opening.
    auto title = engine::Sprite::createPixelArt(titlePicture(language), 0);
    const float titlePictureHeight = title->getContentSize().height;
    const float k = language == 8 ? 38 : 34;
    // At scale 4, twice the picture's own height is half its drawn height, so the drawn top edge
    // lies 4 * k below the screen top: 152 for language 8, otherwise 136. With h 1280 and a
    // picture 100 high, the centre is at 1280 - 136 - 200 = 944.
    _titleHeight = h - 4 * k - 2 * titlePictureHeight;
    title->setPosition(w / 2, _titleHeight);
    addChild(title, 0);
    _titleSpr = title.get();

    // Comes after the title picture because the box is placed from _titleSpr and _titleHeight.
    buildCoinBox();

    auto option =
        ScreenParts::imageButton("VC_Title_OptionButton", [this](engine::Node* s) { optionButtonAction(s); });
    option->setAnchorPoint({0, 1});
    option->setPosition(0, h);
    auto optionMenu = ScreenParts::menuOf(option);
    // The button already has its final place inside the menu, so only the menu's offset hides it;
    // at y 0 the button is where it belongs.
    optionMenu->setPositionY(move_height);
    addChild(optionMenu, 0);

    auto panel =
        ScreenParts::makeCoinPanel(engine::Stage::current().store().getInt(StoredKeys::kGameCoin), {w, h});
    auto panelMenu = ScreenParts::menuOf(panel.panel);
    panelMenu->setPositionY(move_height);
    addChild(panelMenu, 0);
    _gameCoin = panel.balance;
    const engine::Size panelSize = panel.panel->getContentSize();
    // Screen position of the balance label: the panel's lower left corner plus the label offset
    // (24, 26) from makeCoinPanel. Change both together. A 200 by 80 panel on a 720 by 1280 screen
    // gives (544, 1226).
    _coinClonePs = {w - panelSize.width + 24, h - panelSize.height + 26};
    _topMenus = {optionMenu.get(), panelMenu.get()};

    const auto onMain = [this](engine::Node* s) { mainButtonActions(s); };
    auto play = ScreenParts::imageButton("VC_Title_PlayButton", onMain);
    const float playWidth = play->getContentSize().width;
    play->setAnchorPoint({0.5f, 0});
    play->setPosition(w / 2, 96);
    play->setTag(0);
    auto rank = ScreenParts::imageButton("VC_Title_RankButton", onMain);
    rank->setAnchorPoint({1, 0});
    // Leaves a gap of 12 beside the play button, as the characters button does on the other side.
    // With w 720 and a play width of 200, rank ends at x 248 and characters starts at x 472.
    rank->setPosition(w / 2 - (playWidth / 2 + 12), 96);
    rank->setTag(1);
    auto characters = ScreenParts::imageButton("VC_Title_CharacterButton", onMain);
    characters->setAnchorPoint({0, 0});
    characters->setPosition(w / 2 + playWidth / 2 + 12, 96);
    characters->setTag(2);
    // The vector is static and may still hold the menus of an earlier title, so it is emptied
    // before filling.
    _bottompMenus.clear();
    for (const auto& button : {play, rank, characters}) {
        auto menu = ScreenParts::menuOf(button);
        menu->setPositionY(-move_height);
        addChild(menu, 0);
        _bottompMenus.push_back(menu.get());
    }

    auto options = OptionLayer::create();
    options->setDelegate(this);
    addChild(options, 0);
    _opLayer = options.get();

    auto chooser = CharactersLayer::create();
    chooser->setDelegate(this);
    addChild(chooser, 0);
    _chLyaer = chooser.get();
}

float TitleScene::titleHiddenY() {
    const float titlePictureHeight = _titleSpr ? _titleSpr->getContentSize().height : 0;
    // Four times the picture height is its full drawn height, added on top of the menus' travel.
    // For the 944 example this gives 944 + 320 + 400 = 1664.
    return _titleHeight + move_height + 4 * titlePictureHeight;
}

bool TitleScene::tutorialDone() {
    return engine::Stage::current().store().getBool(StoredKeys::kTutorial);
}

// ---- opening

void TitleScene::firstFadeAction() {
    auto black = engine::ColorLayer::create({0, 0, 0, 255}, _winSize.width, _winSize.height);
    // Order 10 puts the cover above the layout, whose children are added at 0.
    addChild(black, 10);
    // The callback comes 1.2 seconds after the start: 0.4 black, 0.3 fading and a pause of 0.5.
    black->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.4f),
        engine::FadeOut::create(0.3f),
        engine::Hide::create(),
        engine::DelayTime::create(0.5f),
        engine::CallFuncN::create([this](engine::Node* n) { firstFadeAction_CallFunc_1(n); }),
    }));
}

void TitleScene::firstFadeAction_CallFunc_1(engine::Node* sender) {
    sender->removeFromParent();
    PlatformBridge::GameCenter::signIn();
    InfoData* info = InfoData::getInstance();
    // One-time request to open straight on the character overlay. The logo animation is skipped,
    // so the picture must be given its hidden position and its scale of 4 here; otherwise it would
    // stay at scale 0 when the title is shown later.
    if (info->getTitleSceneCharacterViewOn()) {
        GameAudio::playBackgroundMusic(GameAudio::kMusicVolumeIdle);
        _mAndroidState = kBackIgnored;
        // Cleared at once so that the next title opens in the normal way.
        info->setTitleSceneCharacterViewOn(false);
        _titleSpr->setPosition(_titleSpr->getPositionX(), titleHiddenY());
        _titleSpr->setScale(4);
        _chLyaer->startAction(false);
        return;
    }
    // Pops up past its size and settles: 4.8, 3.8, 4.2, then 4.0. The music and the interface
    // follow after about one second, when the picture has come to rest.
    _titleSpr->runAction(engine::Sequence::create({
        engine::FadeIn::create(0.1f),
        engine::ScaleTo::create(0.18f, 4.8f),
        engine::ScaleTo::create(0.1f, 3.8f),
        engine::ScaleTo::create(0.08f, 4.2f),
        engine::ScaleTo::create(0.06f, 4.0f),
        engine::DelayTime::create(0.5f),
        engine::CallFuncN::create([this](engine::Node* n) { firstLogoAction_CallFunc_1(n); }),
    }));
    GameAudio::playEffect("Sound_Title.wav");
}

void TitleScene::firstLogoAction_CallFunc_1(engine::Node* sender) {
    (void)sender;
    GameAudio::playBackgroundMusic(GameAudio::kMusicVolumeIdle);
    interfaceAction(true, false);
}

// ---- Back key

void TitleScene::onKeyReleased(engine::KeyCode key) {
    if (key != engine::KeyCode::Back) return;
    switch (_mAndroidState) {
        case kBackQuits:
            engine::Stage::current().requestQuit();
            break;
        case kBackClosesOptions:
            _opLayer->endAction();
            // The title calls its own end handler here, after telling the overlay to close; the
            // characters case follows the same pattern.
            optionLy_End_Delegate();
            break;
        case kBackClosesCharacters:
            _chLyaer->endAction();
            charactersLy_End_Delegate();
            break;
        // kBackIgnored ends up here, so the key does nothing during the opening.
        default:
            break;
    }
}

// ---- leaving

void TitleScene::changeSceneGameStartAction(bool fromCharacters) {
    // Hides the interface first, then darkens the screen; the scene changes 0.8 seconds after the
    // call.
    interfaceAction(false, fromCharacters);
    engine::Stage& stage = engine::Stage::current();
    if (stage.store().getBool(StoredKeys::kSoundMusic)) stage.audio().stopMusic();
    // Starts fully transparent, so the scene stays visible for the first 0.2 seconds.
    auto black = engine::ColorLayer::create({0, 0, 0, 0}, _winSize.width, _winSize.height);
    addChild(black, 99);
    black->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.2f),
        engine::FadeIn::create(0.4f),
        engine::DelayTime::create(0.2f),
        engine::CallFunc::create([this] { changeScene_CallFunc_0(); }),
    }));
}

void TitleScene::changeScene_CallFunc_0() {
    // The wait is saved before the scene is replaced, so the next title can load it.
    sceneExitAction();
    removeAndroidListenerAction();
    engine::Stage::current().replaceScene(SceneFlow::introScene());
}

void TitleScene::sceneExitAction() {
    // Stops the ticks before saving, so the count can't move on after it has been stored.
    unschedule(kCoinBoxScheduleKey);
    coinTimeSave();
}

void TitleScene::removeAndroidListenerAction() {
    // Also reached through cleanup, when the stage may no longer exist; hence the lookup that can
    // return null.
    if (engine::Stage* stage = engine::Stage::currentOrNull(); stage && _keyListener) {
        stage->events().removeListener(_keyListener.get());
    }
}

void TitleScene::cleanup() {
    ColorLayer::cleanup();
    // Covers a title that goes away without passing through changeScene_CallFunc_0. On that path
    // the listener has already been removed and is simply removed again.
    removeAndroidListenerAction();
}
