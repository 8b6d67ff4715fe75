// Death on the HUD and the continue offer: the play elements fade away, the coins of the game
// are banked, and once per game a continue is offered for 20 coins while a gauge drains.

#include <array>

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Saturating.h"
#include "engine/data/Store.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BitmapLabel.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "game/data/CaptionPicture.h"
#include "game/data/GameAudio.h"
#include "game/data/StoredKeys.h"
#include "game/hud/ShownNumber.h"
#include "game/hud/UILayer.h"

namespace {

constexpr engine::Color4B kDim{0, 0, 0, 120};
constexpr int kPayButtonTag = 2;
// Tag under which the running gauge action can be found on the progress bar;
// setContinueSpeedAction compares that lookup with the kept pointer before touching it.
constexpr int kGaugeTimerTag = 5501;
constexpr float kGaugeSeconds = 8;
// Speed factor for a hurried gauge: a full one empties in 8 / 3.2 = 2.5 seconds instead of 8.
constexpr float kFastDrain = 3.2f;
// Shared by the slide out at death and the slide back after a continue, so the view returns to the
// row it left.
constexpr float kMagazineY = 352;

engine::Store& store() {
    return engine::Stage::current().store();
}

// Looks the title up by the name it was given in buildContinueLayer; the two strings must stay
// equal.
engine::Node* continueTitle() {
    return UILayer::_continueLy->getChildByName("ContinueText");
}

engine::Node* continuePanel() {
    return UILayer::_continueLy->getChildByName("ContinueView");
}

// The play elements that death fades out and a continue brings back, the pause button aside.
std::array<engine::Node*, 5> countersAndGauge() {
    return {UILayer::_coinText, UILayer::_scoreText, UILayer::_specialBar, UILayer::_specialGage,
            UILayer::_specialButton};
}

// Kept apart from countersAndGauge because a continue fades those back in but leaves the combo
// labels faded out.
std::array<engine::Node*, 3> comboLabels() {
    return {UILayer::_comboTextTitle, UILayer::_comboText, UILayer::_comboBonusText};
}

}  // namespace

// Builds the whole offer once and leaves it hidden. The panel waits at scale 0 and the pay button
// is both invisible and disabled, and later steps undo these one at a time.
void UILayer::buildContinueLayer() {
    const float w = _uiWinSize.width;
    auto layer = engine::ColorLayer::create(kDim, w, _uiWinSize.height);
    addChild(layer, 2);
    _continueLy = layer.get();

    const CaptionPicture titlePick =
        CaptionPicture::pick("ContinueLayer_ContinueText.png", "ContinueText.png", 4);
    auto title = engine::Sprite::createPixelArt(titlePick.file, titlePick.scale);
    title->setAnchorPoint({0.5f, 0});
    title->setPosition(w / 2, 800);
    layer->addChild(title, 0, "ContinueText");

    auto panel = engine::Sprite::create("ContinueLayer_ContinueView.png");
    const engine::Size panelSize = panel->getContentSize();
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition(w / 2, panelSize.height / 2 + 480);
    // Starts at nothing so that showContinueViewAction can pop the panel open by scaling it up.
    panel->setScale(0);
    layer->addChild(panel, 0, "ContinueView");

    auto pay = engine::Button::create("ContinueLayer_CoinButtonB_0.png", "ContinueLayer_CoinButtonB_1.png",
                                      [this](engine::Node* sender) { continueButtonActions(sender); });
    pay->setTag(kPayButtonTag);
    pay->setAnchorPoint({0.5f, 0});
    pay->setPosition(panelSize.width / 2, 24);
    // Shown by onGameOverStartActionB. Being visible does not make it payable; that is switched
    // separately when the gauge starts.
    pay->setVisible(false);
    // Payable only while the gauge runs: a payment before it starts would let the gauge
    // run out later and end a game that was already continued.
    pay->setEnabled(false);
    const engine::Size paySize = pay->getContentSize();
    auto price = engine::BitmapLabel::create(coinString(kContinuePrice), "Kestrel_Dot_Font.fnt");
    price->setAnchorPoint({0.5f, 0.5f});
    price->setPosition(paySize.width / 2 - 2, paySize.height / 2 - 2);
    price->setScale(0.6f);
    pay->addChild(price);
    auto menu = engine::Menu::create({pay});
    menu->setPosition(0, 0);
    panel->addChild(menu);
    _continueCoinBt_C = pay.get();

    auto gauge = engine::ProgressBar::create(engine::Sprite::create("ContinueLayer_GageBar.png"));
    // Midpoint at the left edge and a change rate in x alone: the bar keeps its full height and
    // shrinks towards the left as the percentage falls.
    gauge->setMidpoint({0, 0.5f});
    gauge->setBarChangeRate({1, 0});
    gauge->setAnchorPoint({0.5f, 0});
    gauge->setPosition(panelSize.width / 2, 152);
    gauge->setPercentage(100);
    panel->addChild(gauge);
    _continueProgressTimer = gauge.get();

    layer->setVisible(false);
}

// ---- death

void UILayer::onGameOverStartActionA() {
    if (!_uiLy_Self) return;
    // Both buttons go dead before their fades begin, so a tap during the 0.4 seconds cannot pause
    // the game or fire the special.
    _pauseBt->setEnabled(false);
    _specialButton->setEnabled(false);

    // A chain on screen ends with the game: its timer must not bring the labels back.
    for (engine::Node* label : comboLabels()) label->stopAllActions();
    _pauseBt->runAction(engine::FadeOut::create(0.4f));
    for (engine::Node* node : countersAndGauge()) node->runAction(engine::FadeOut::create(0.4f));
    for (engine::Node* label : comboLabels()) label->runAction(engine::FadeOut::create(0.4f));

    // Slides out to the left by four times its own width: a view 100 wide ends at x = -400.
    // continuePlayActionB_CallFunc_0 brings it back to x = 0.
    _gunTypeViewB->runAction(
        engine::MoveTo::create(0.3f, {-4 * _gunTypeViewB->getContentSize().width, kMagazineY}));
    // The 0.5 second wait outlasts the 0.4 second fades and the 0.3 second slide, so the layer is
    // not hidden while something on it is still moving.
    _playLy->runAction(engine::Sequence::create({engine::DelayTime::create(0.5f), engine::Hide::create()}));
}

void UILayer::onGameOverStartActionB(int balance, int earned, int combo) {
    _isCombo = false;
    // Both amounts are kept because continueButtonActions needs them apart to decide which one
    // pays the price.
    _existingCoinN = balance;
    _profitCoinN = earned;
    // The coins are the player's from the moment of death, whatever happens next.
    store().setInt(StoredKeys::kGameCoin, engine::saturatingAdd(balance, earned));
    store().flush();
    // This check stands after the store on purpose of order: the coins are written even when there
    // is no HUD left to show them.
    if (!_uiLy_Self) return;

    _gameoverComboText->setString(engine::format("%d", combo));
    _gameoverCoinText->setString(engine::format("%s%d", earned > 0 ? "+" : "", earned));
    // Compares the numbers the two labels show, and a tie is no record. The label then carries the
    // new best until gameOverViewActionA_CallFunc_0 reads it back and stores it.
    if (shownNumber(*_gameoverBestScoreText) < shownNumber(*_scoreText)) {
        _isNewBestScore = true;
        _gameoverBestScoreText->setString(_scoreText->getString());
    }
    if (store().getInt(StoredKeys::kBestCombo) < combo) _isNewBestCombo = true;

    _continueCoinBt_C->setVisible(true);
    // Balance and earnings count together: at a price of 20, a balance of 12 with 8 earned is just
    // enough. The saturating sum stops at the int limit instead of wrapping to a negative number.
    const bool affordable = engine::saturatingAdd(balance, earned) >= kContinuePrice;
    if (_isContinue || !affordable) {
        showGameOverViewAction();
    } else {
        showContinueViewAction();
    }
}

// ---- the offer and its gauge

void UILayer::showContinueViewAction() {
    UILayer* hud = _uiLy_Self;
    if (!hud) return;
    // Set when the offer is shown, not when it is paid, so a later death in the same game goes
    // straight to the result.
    _isContinue = true;
    _continueLy->setVisible(true);

    engine::Node* title = continueTitle();
    title->stopAllActions();
    title->setOpacity(0);
    title->runAction(engine::FadeIn::create(0.3f));

    // The panel overshoots to 1.2 and settles at 1. The gauge starts after 0.5 + 0.2 + 0.04 + 0.02
    // = 0.76 seconds, and until then the button stays dead.
    continuePanel()->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.5f),
        engine::ScaleTo::create(0.2f, 1.2f),
        engine::ScaleTo::create(0.04f, 1.0f),
        engine::DelayTime::create(0.02f),
        engine::CallFunc::create([hud] { hud->continueProgressActionA_CallFunc_0(); }),
    }));
}

void UILayer::continueProgressActionA_CallFunc_0() {
    _continueProgressTimer->setPercentage(100);
    auto drain = engine::Sequence::create({
        engine::ProgressTo::create(kGaugeSeconds, 0),
        engine::CallFunc::create([this] { continueProgressActionB_CallFunc_0(); }),
    });
    // The wrapper lets the rate change while the drain is running. Tag and pointer both belong to
    // the wrapper, since that is the action the progress bar runs.
    auto timer = engine::Speed::create(drain, 1.0f);
    timer->setTag(kGaugeTimerTag);
    _continueProgressTimer->runAction(timer);
    _continueProgressSpeedAction = timer.get();
    _continueCoinBt_C->setEnabled(true);
    if (_delegate) _delegate->continueActionFlag_Delegate(true);
}

void UILayer::setContinueSpeedAction(bool fast) {
    // The gauge's timer is gone once it ran out or was stopped by a payment.
    if (!_continueProgressTimer || !_continueProgressSpeedAction ||
        _continueProgressTimer->getActionByTag(kGaugeTimerTag) != _continueProgressSpeedAction)
        return;
    // The factor is set, not multiplied, so repeated calls do not add up. With half the gauge
    // left, fast mode needs 4 / 3.2 = 1.25 seconds.
    _continueProgressSpeedAction->setSpeed(fast ? kFastDrain : 1.0f);
}

void UILayer::continueProgressActionB_CallFunc_0() {
    // The drain has just ended, so the pointer is dropped first; from here setContinueSpeedAction
    // returns without doing anything.
    _continueProgressSpeedAction = nullptr;
    if (_delegate) _delegate->continueActionFlag_Delegate(false);
    // Closed before the panel shrinks: a payment during those 0.2 seconds would be followed by the
    // result view all the same.
    _continueCoinBt_C->setEnabled(false);
    continuePanel()->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.02f),
        engine::ScaleTo::create(0.16f, 0),
        engine::DelayTime::create(0.02f),
        engine::CallFunc::create([this] { continueProgressActionC_CallFunc_0(); }),
    }));
}

void UILayer::continueProgressActionC_CallFunc_0() {
    _continueLy->setVisible(false);
    showGameOverViewAction();
}

// ---- paying and handing over

void UILayer::continueButtonActions(engine::Node* sender) {
    // The button's enabled state decides whether a payment counts. It is switched off a few lines
    // below, so a second tap cannot charge twice.
    if (!_continueCoinBt_C->isEnabled()) return;
    GameAudio::playEffect("Sound_Button.wav");
    if (_delegate) _delegate->continueActionFlag_Delegate(false);
    // Stopping also drops the callback at the end of the drain, which would otherwise lead a paid
    // game to the result view.
    _continueProgressTimer->stopAllActions();  // the gauge stops where it is
    _continueProgressSpeedAction = nullptr;
    _continueCoinBt_C->setEnabled(false);

    const int tag = sender ? sender->getTag() : kPayButtonTag;
    const int price = kContinuePrice;
    if (_delegate) {
        // One pile pays the whole price, the earnings if they suffice. Balance 50 with 35 earned
        // reports (false, 15); balance 50 with 8 earned reports (true, 30).
        if (_profitCoinN < price) {
            _delegate->continueCoinChange_Delegate(true, engine::saturatingSub(_existingCoinN, price));
        } else {
            _delegate->continueCoinChange_Delegate(false, engine::saturatingSub(_profitCoinN, price));
        }
    }
    // The sum does not depend on which pile paid: 50 + 8 - 20 = 38 either way. It replaces the
    // amount banked at death.
    const int total = engine::saturatingSub(engine::saturatingAdd(_existingCoinN, _profitCoinN), price);
    _coinText->setString(coinString(total));
    _coinText->setScale(getCoinFontScale());
    store().setInt(StoredKeys::kGameCoin, total);
    store().flush();
    continuePlayAction(tag);
}

void UILayer::continuePlayAction(int tag) {
    // Back is switched off first, so it cannot act while the cover fades in and the game is being
    // set up again.
    if (_delegate) _delegate->setAndroidKeyState_Delegate(UILayerDelegate::kBackKeyNothing);
    _waitLy->setVisible(true);
    _waitLy->runAction(engine::Sequence::create({
        engine::FadeIn::create(0.3f),
        engine::CallFuncN::create(
            [this, tag](engine::Node* node) { continuePlayActionA_CallFunc_1(node, tag); }),
    }));
}

// Hands control to the gameplay scene while the wait layer covers the screen. The HUD does nothing
// more until setContinueGameAction is called; both arguments are unused.
void UILayer::continuePlayActionA_CallFunc_1(engine::Node*, int) {
    if (_delegate) _delegate->setContinueReGameAction_Delegate();
}

void UILayer::setContinueGameAction() {
    UILayer* hud = _uiLy_Self;
    if (!hud) return;
    // The offer disappears while the wait layer still covers it; the cover then lifts, and play
    // resumes after 0.4 + 0.3 + 0.2 = 0.9 seconds.
    _continueLy->setVisible(false);
    _waitLy->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.4f),
        engine::FadeOut::create(0.3f),
        engine::DelayTime::create(0.2f),
        engine::CallFunc::create([hud] { hud->continuePlayActionB_CallFunc_0(); }),
    }));
}

void UILayer::continuePlayActionB_CallFunc_0() {
    _waitLy->setVisible(false);
    // One more than the first digit, because gamePlayViewAction_CallFunc_0 counts down before it
    // shows the number.
    _gameStartCount = 4;
    _playLy->setVisible(true);

    // The pause button takes input again after its fade has finished, through the callback.
    _pauseBt->runAction(engine::Sequence::create(
        {engine::FadeIn::create(0.4f), engine::CallFunc::create([this] { pauseMenuOn_CallFunc_0(); })}));
    for (engine::Node* node : countersAndGauge()) node->runAction(engine::FadeIn::create(0.4f));
    _gunTypeViewB->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.3f), engine::MoveTo::create(0.4f, {0, kMagazineY})}));
    // The countdown of the start; no booster is offered after a continue.
    _gameCountText->runAction(engine::Sequence::create({
        engine::DelayTime::create(1.8f),
        engine::CallFunc::create([this] { gamePlayViewAction_CallFunc_0(); }),
    }));
}
