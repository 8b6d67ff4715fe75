// The title's menus and overlays: sliding the interface in and out, the buttons, the
// balance and the overlays' delegate operations.

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/data/Store.h"
#include "game/data/GameAudio.h"
#include "game/data/StoredKeys.h"
#include "game/platform/PlatformBridge.h"
#include "game/screens/CharactersLayer.h"
#include "game/screens/OptionLayer.h"
#include "game/screens/ScreenParts.h"
#include "game/screens/TitleScene.h"

using engine::Ref;
using engine::Vec2;

namespace {

// Moves the title between its own menus and an overlay, and keeps the back key in step. A button
// press calls interfaceAction to slide the logo and both menu rows out, then starts an overlay;
// when the overlay ends, its delegate calls interfaceAction again to bring them home. Buttons are
// locked as either slide begins, and the menus are unlocked by the last step of their own way in.
// _mAndroidState holds what the back key does: it is ignored during a slide, then set by the
// logo's last step or by an overlay's delegate. A new balance is passed on to both overlays
// through setCoinChange.
Ref<engine::FiniteTimeAction> easeOutMove(Vec2 to) {
    return engine::EaseOut::create(engine::MoveTo::create(0.4f, to), 8);
}

Ref<engine::FiniteTimeAction> easeInMove(Vec2 to, float rate) {
    return engine::EaseIn::create(engine::MoveTo::create(0.4f, to), rate);
}

}  // namespace

void TitleScene::interfaceAction(bool show, bool fromCharacters) {
    // Both directions lock the buttons first, so a press during the slide cannot start another
    // one. The way out never unlocks them; the next way in does, 0.6 s after it begins (0.2 s wait
    // plus 0.4 s move).
    for (engine::Menu* menu : _topMenus) menu->setEnabled(false);
    for (engine::Menu* menu : _bottompMenus) menu->setEnabled(false);
    _coinBoxBt->setEnabled(false);
    engine::Store& store = engine::Stage::current().store();
    const bool waiting = !_coinTimeText->getString().empty();

    if (show) {
        _titleSpr->runAction(engine::Sequence::create({
            engine::DelayTime::create(0.2f),
            easeOutMove({_titleSpr->getPositionX(), _titleHeight}),
            engine::CallFunc::create([this] { android_backKey_CallFunc_0(); }),
        }));
        for (const auto* row : {&_topMenus, &_bottompMenus}) {
            for (engine::Menu* menu : *row) {
                menu->runAction(engine::Sequence::create({
                    engine::DelayTime::create(0.2f),
                    easeOutMove({menu->getPositionX(), 0}),
                    engine::CallFuncN::create([this](engine::Node* n) { menuOn_CallFunc_1(n); }),
                }));
            }
        }
        // Until the first tutorial is done the box stays hidden and notifications stay off.
        if (!tutorialDone()) return;
        // The flag is stored only after the 0.4 s, in the same step as notifiCationOnAction, so a
        // scene that goes away sooner leaves it unset and the next one tries again.
        if (!store.getBool(StoredKeys::kNotificationQuestion)) {
            _opLayer->notifiCationMenuSelectOnAction();
            runAction(engine::Sequence::create({
                engine::DelayTime::create(0.4f),
                engine::CallFunc::create([] {
                    engine::Stage::current().store().setBool(StoredKeys::kNotificationQuestion, true);
                    if (_opLayer) _opLayer->notifiCationOnAction();
                }),
            }));
        }
        _coinBoxBt->setOpacity(0);
        _coinBoxBt->runAction(engine::Sequence::create({
            engine::FadeTo::create(0.4f, waiting ? 120 : 255),
            engine::CallFunc::create([this] { coinBoxBtOn_CallFunc_0(); }),
        }));
        _coinTimeText->setOpacity(0);
        _coinTimeText->runAction(engine::FadeIn::create(0.4f));
        return;
    }

    _mAndroidState = kBackIgnored;
    _titleSpr->runAction(easeInMove({_titleSpr->getPositionX(), titleHiddenY()}, 4));
    for (engine::Menu* menu : _topMenus) menu->runAction(easeInMove({menu->getPositionX(), move_height}, 8));
    for (engine::Menu* menu : _bottompMenus)
        menu->runAction(easeInMove({menu->getPositionX(), -move_height}, 8));
    // Before the tutorial is done the box was never faded in, and the lines below would first
    // force it to 120 or 255. A caller passing fromCharacters keeps the box as it is.
    if (!tutorialDone() || fromCharacters) return;
    _coinBoxBt->setOpacity(waiting ? 120 : 255);
    _coinBoxBt->runAction(engine::FadeOut::create(0.36f));
    _coinTimeText->setOpacity(255);
    _coinTimeText->runAction(engine::FadeOut::create(0.36f));
}

void TitleScene::android_backKey_CallFunc_0() {
    _mAndroidState = kBackQuits;
}

void TitleScene::menuOn_CallFunc_1(engine::Node* sender) {
    if (auto* menu = dynamic_cast<engine::Menu*>(sender)) menu->setEnabled(true);
}

void TitleScene::remove_CallFunc_1(engine::Node* sender) {
    sender->removeFromParent();
}

// ---- buttons

void TitleScene::mainButtonActions(engine::Node* sender) {
    switch (sender->getTag()) {
        case 0:
            GameAudio::playEffect("Sound_StartButton.wav");
            changeSceneGameStartAction(false);
            break;
        case 1:
            GameAudio::playEffect("Sound_Button.wav");
            if (PlatformBridge::GooglePlayServices::isSignedIn()) {
                PlatformBridge::GooglePlayServices::showLeaderboards();
            } else {
                PlatformBridge::GooglePlayServices::signIn();
            }
            break;
        case 2:
            GameAudio::playEffect("Sound_Button.wav");
            // This comes before the overlay's start because it sets the back key to ignored, and
            // would overwrite a state the overlay had set.
            interfaceAction(false, false);
            _chLyaer->startAction(true);
            break;
        default:
            break;
    }
}

void TitleScene::optionButtonAction(engine::Node* sender) {
    (void)sender;
    GameAudio::playEffect("Sound_Button.wav");
    interfaceAction(false, false);
    _opLayer->startAction();
}

void TitleScene::setCoinChange(int coins) {
    const std::string text = ScreenParts::coinText(coins);
    auto ghost = engine::BitmapLabel::create(text, "Kestrel_Dot_Font.fnt", engine::TextHAlignment::Left);
    // Centred on the balance label, which hangs left of its anchor.
    const float scale = ScreenParts::kBalanceScale;
    ghost->setScale(scale);
    const engine::Size size = ghost->getContentSize();
    // The ghost is placed by its centre, so it moves half its scaled size left and up. At a scale
    // of 2, a text of 100 by 40 would be shifted 100 left and 40 up.
    ghost->setPosition(_coinClonePs.x - scale / 2 * size.width, _coinClonePs.y + scale / 2 * size.height);
    addChild(ghost);
    ghost->runAction(engine::Sequence::create({
        engine::Together::create({engine::ScaleBy::create(0.2f, 1.4f), engine::FadeTo::create(0.2f, 50)}),
        engine::CallFuncN::create([this](engine::Node* n) { remove_CallFunc_1(n); }),
    }));

    // The real label changes at once; the ghost above it grows and fades for 0.2 s and is then
    // removed.
    _gameCoin->setString(text);
    _opLayer->setCoinChange(text);
    _chLyaer->setCoinChange(text, coins);
}

// ---- delegates

void TitleScene::optionLy_End_Delegate() {
    // Showing the interface does not reset the key itself, so it is cleared here. It becomes
    // kBackQuits once the logo has landed.
    _mAndroidState = kBackIgnored;
    interfaceAction(true, false);
}

void TitleScene::optionLy_AndroidKeyChangeAction_Delegate() {
    _mAndroidState = kBackClosesOptions;
}

void TitleScene::charactersLy_End_Delegate() {
    _mAndroidState = kBackIgnored;
    interfaceAction(true, false);
}

void TitleScene::charactersLy_AndroidKeyChangeAction_Delegate() {
    _mAndroidState = kBackClosesCharacters;
}

void TitleScene::charactersLy_CoinChange_Delegate(int coins) {
    // The new balance also returns to the characters overlay, since setCoinChange updates its
    // label too.
    setCoinChange(coins);
}

void TitleScene::charactersLy_ChangeScene_Delegate() {
    changeSceneGameStartAction(true);
}

void TitleScene::charactersLy_AndroidStateChange_Delegate(bool busy) {
    _mAndroidState = busy ? kBackIgnored : kBackClosesCharacters;
}
