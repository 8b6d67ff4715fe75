// The start sequence with its 3-2-1 countdown, and the booster offer made during it.

#include <array>
#include <initializer_list>

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Saturating.h"
#include "engine/data/Store.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BitmapLabel.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "game/data/GameAudio.h"
#include "game/data/InfoData.h"
#include "game/data/StoredKeys.h"
#include "game/hud/BoosterTitle.h"
#include "game/hud/UILayer.h"

using engine::Vec2;

namespace {

// Leaves the intro time to finish: the longest part, the booster panel, is in place after 0.38 +
// 0.4 = 0.78 seconds, a second before the first digit.
constexpr float kFirstDigitDelay = 1.8f;
constexpr Vec2 kMagazineShownAt{0, 352};
constexpr int kBuyButtonTag = 2;
// Used both for the lowest tier and for the test whether to offer at all, so an offer always has a
// tier: a best score of 51 gets none, 52 gets tier 0.
constexpr int kLowestOfferedBest = 52;

engine::Store& store() {
    return engine::Stage::current().store();
}

}  // namespace

// Needs _playLy to exist already. The label stays invisible until the first digit, and its scale
// here is replaced by each digit's own animation.
void UILayer::buildCountdownLabel() {
    auto label = engine::BitmapLabel::create("0", "NumberFont.fnt");
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(_uiWinSize.width / 2, _uiWinSize.height / 2 + 180);
    label->setAliased(true);
    label->setScale(1.5f);
    label->setColor({253, 243, 213});
    label->setOpacity(0);
    label->setVisible(false);
    _playLy->addChild(label, 5);
    _gameCountText = label.get();
    _gameStartCount = 0;  // as the label reads until the start sequence sets it
}

namespace {

// Font, size and look are shared by queueBoosterLetters and buildBoosterView, so the letters
// queued are the ones the amount label draws.
constexpr const char* kAmountFont = "8bit_Wonder.ttf";
constexpr float kAmountSize = 24;
constexpr engine::TextLook kAmountLook{{255, 255, 255, 255}, 2, {0, 0, 0, 255}, false};

}  // namespace

void UILayer::queueBoosterLetters(engine::FontLibrary& fonts) {
    const BoosterTitle title = BoosterTitle::forLanguage(InfoData::getInstance()->getLanguageType());
    fonts.queueLetters(title.font, title.size, boosterTitleLook(title), title.text);
    // The amount depends on the tier, so all ten digits are queued instead of the number in use.
    fonts.queueLetters(kAmountFont, kAmountSize, kAmountLook, "0123456789");
}

void UILayer::chooseBoosterTier() {
    const int best = store().getInt(StoredKeys::kBestScore);
    struct Tier {
        int fromBest, key;
    };
    // Ordered from the highest threshold down, because the first match wins; in rising order
    // everyone from 52 up would land in tier 0. A best score of 130 fails 502 and 302, meets 122
    // and gets key 1.
    static constexpr std::array<Tier, 4> tiers{{{502, 3}, {302, 2}, {122, 1}, {kLowestOfferedBest, 0}}};
    // These defaults remain when the best score is below the lowest threshold: tier 0 with a count
    // of 0.
    _boostKey = 0;
    _boostCount = 0;
    for (const Tier& tier : tiers) {
        if (best >= tier.fromBest) {
            _boostKey = tier.key;
            // The key doubles as the index into boostCounts, so that table needs an entry for each
            // key from 0 to 3.
            _boostCount = boostCounts[static_cast<size_t>(tier.key)];
            break;
        }
    }
}

void UILayer::buildBoosterView() {
    // Must come first, since the amount label below prints _boostCount.
    chooseBoosterTier();

    auto panel = engine::Sprite::create("GP_BoosterViewA.png");
    const engine::Size size = panel->getContentSize();  // the first picture fixes the panel's size
    panel->setTexture("GP_BoosterViewB.png");
    // The second picture is cut to the size of the first, on which the positions of the title,
    // amount and button are based.
    panel->setTextureRect({0, 0, size.width, size.height});
    panel->setAnchorPoint({1, 0});
    panel->setPosition(_uiWinSize.width, 384);
    _playLy->addChild(panel, 0);
    _boosterView = panel.get();

    const BoosterTitle titleText = BoosterTitle::forLanguage(InfoData::getInstance()->getLanguageType());
    auto title = engine::Label::createWithLook(
        titleText.text, titleText.font, titleText.size, boosterTitleLook(titleText), {size.width, 40},
        engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    title->setAnchorPoint({0.5f, 0.5f});
    title->setPosition(size.width / 2 + 4, 138);
    panel->addChild(title);

    auto amount = engine::Label::createWithLook(engine::format("%d", _boostCount), kAmountFont, kAmountSize,
                                                kAmountLook, {size.width, 40}, engine::TextHAlignment::Center,
                                                engine::TextVAlignment::Center);
    amount->setAnchorPoint({0.5f, 0.5f});
    amount->setPosition(size.width / 2 + 4, 110);
    panel->addChild(amount);

    auto buy = engine::Button::create("GP_Booster_NoAdsCoinButton_0.png", "GP_Booster_NoAdsCoinButton_1.png",
                                      [this](engine::Node* sender) { boosterButtonActions(sender); });
    buy->setTag(kBuyButtonTag);
    buy->setAnchorPoint({0, 0});
    buy->setPosition(12, 16);
    const engine::Size buySize = buy->getContentSize();
    auto price = engine::BitmapLabel::create(coinString(kBoosterPrice), "Kestrel_Dot_Font.fnt");
    price->setAnchorPoint({0.5f, 0.5f});
    price->setPosition(buySize.width / 2 - 2, buySize.height / 2 - 2);
    price->setScale(0.5f);
    buy->addChild(price);

    auto menu = engine::Menu::create({buy});
    menu->setPosition(0, 0);
    // Stays off until the panel has slid in; boostMenuOnOff_CallFunc_1 switches it.
    menu->setEnabled(false);
    panel->addChild(menu);
    _boostMenus.push_back(menu);

    // The anchor is the right edge, so adding the panel's width puts it just outside: on a screen
    // 720 wide, a panel of 200 spans 720 to 920.
    panel->setPositionX(_uiWinSize.width + size.width);
}

// The menu's enabled state doubles as the mark that an offer is open. Before the view is built the
// list is empty and the answer is false.
bool UILayer::isBoosterMenuOn() {
    return !_boostMenus.empty() && _boostMenus.front()->isEnabled();
}

// ---- start sequence

void UILayer::onGamePlayStartAction() {
    UILayer* hud = _uiLy_Self;
    if (!hud) return;
    const float w = _uiWinSize.width;

    // The step function subtracts before it shows, so starting at 4 makes 3 the first digit.
    _gameStartCount = 4;
    _playLy->setVisible(true);

    _pauseBt->runAction(engine::Sequence::create(
        {engine::FadeIn::create(0.4f), engine::CallFunc::create([hud] { hud->pauseMenuOn_CallFunc_0(); })}));
    _coinText->runAction(engine::FadeIn::create(0.4f));
    // Fades in from 0.3 to 0.6 seconds, together with the arrival of the magazine view.
    for (engine::Node* node : std::initializer_list<engine::Node*>{_specialBar, _specialGage, _specialButton})
        node->runAction(
            engine::Sequence::create({engine::DelayTime::create(0.3f), engine::FadeIn::create(0.3f)}));

    // An offer needs all three: no booster taken yet, a best score that reaches a tier, and enough
    // coins in the store for the price.
    const bool offerDue = !_isBoost && store().getInt(StoredKeys::kBestScore) >= kLowestOfferedBest &&
                          store().getInt(StoredKeys::kGameCoin) >= kBoosterPrice;
    if (offerDue) {
        // The menu is enabled by the last step, so a tap on the moving panel buys nothing.
        _boosterView->runAction(engine::Sequence::create({
            engine::DelayTime::create(0.38f),
            engine::MoveTo::create(0.4f, {w, _boosterView->getPositionY()}),
            engine::CallFuncN::create([hud](engine::Node* n) { hud->boostMenuOnOff_CallFunc_1(n, true); }),
        }));
    }

    _gunTypeViewB->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.3f), engine::MoveTo::create(0.4f, kMagazineShownAt)}));
    // The countdown runs as an action of the label itself. That is what lets boosterButtonActions
    // cancel it by stopping the label's actions.
    _gameCountText->runAction(engine::Sequence::create({
        engine::DelayTime::create(kFirstDigitDelay),
        engine::CallFunc::create([hud] { hud->gamePlayViewAction_CallFunc_0(); }),
    }));
    // The score fades in when the countdown ends.
}

// Runs once per digit and schedules itself: 4 becomes 3, then 2, then 1, and the call that reaches
// 0 starts the game. A step takes 0.1 + 0.9 = 1 second, so with the first digit at 1.8 seconds
// play begins at 4.8.
void UILayer::gamePlayViewAction_CallFunc_0() {
    --_gameStartCount;
    _gameCountText->setString(engine::format("%d", _gameStartCount));
    // Every digit starts large and transparent, then shrinks to 1.6 while it fades in, so both
    // values must be reset each time.
    _gameCountText->setScale(5.0f);
    _gameCountText->setOpacity(0);

    if (_gameStartCount != 0) {
        _gameCountText->setVisible(true);
        _gameCountText->runAction(engine::Sequence::create({
            engine::Together::create({engine::FadeIn::create(0.06f), engine::ScaleTo::create(0.1f, 1.6f)}),
            engine::DelayTime::create(0.9f),
            engine::CallFunc::create([this] { gamePlayViewAction_CallFunc_0(); }),
        }));
        GameAudio::playEffect("Sound_StartTime.wav");
        return;
    }

    _gameCountText->setVisible(false);
    // The menu is switched off before the panel leaves, so the booster cannot be bought once play
    // has begun.
    if (isBoosterMenuOn()) {
        // The offer was shown and not taken.
        boostMenuOnOff_CallFunc_1(nullptr, false);
        _boosterView->runAction(engine::MoveTo::create(
            0.3f, {_uiWinSize.width + _boosterView->getContentSize().width, _boosterView->getPositionY()}));
    }
    _scoreText->runAction(engine::FadeIn::create(0.3f));
    _specialButton->setEnabled(true);  // still invisible until the gauge is full
    if (_delegate) {
        // The list may be empty, and front() would then be invalid. The number is reported before
        // the game is told to start.
        if (!_gunBlock.empty())
            _delegate->nowGunBulletNumberChangeAction_Delegate(_gunBlock.front()->getTag());
        _delegate->gameStartAction_Delegate();
    }
}

// ---- booster offer

void UILayer::boosterButtonActions(engine::Node* sender) {
    // Refuses taps before the panel has arrived, after the countdown has ended, and after a
    // purchase, since each of these leaves the menu disabled.
    if (!isBoosterMenuOn()) return;
    GameAudio::playEffect("Sound_Button.wav");
    // Keeps onGamePlayStartAction from offering the booster again while this flag stays set.
    _isBoost = true;

    // Buying cancels the countdown.
    _gameCountText->stopAllActions();
    _gameCountText->setVisible(false);
    _boosterView->stopAllActions();
    boostMenuOnOff_CallFunc_1(nullptr, false);

    if (sender && sender->getTag() == kBuyButtonTag) {
        // Works from the stored balance, not from the label. The result is written and flushed
        // before any animation, so the charge does not depend on the sequence finishing.
        const int balance = engine::saturatingSub(store().getInt(StoredKeys::kGameCoin), kBoosterPrice);
        store().setInt(StoredKeys::kGameCoin, balance);
        store().flush();
        _coinText->setString(coinString(balance));
        if (_delegate) _delegate->coinResultChangeAction_Delegate(balance);
    }
    boosterAction();
}

void UILayer::boosterAction() {
    UILayer* hud = _uiLy_Self;
    if (!hud) return;

    // The end of the countdown normally fades the score in, but buying has cancelled it, so it is
    // done here.
    _scoreText->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.1f), engine::FadeIn::create(0.3f)}));
    for (engine::Node* node : std::initializer_list<engine::Node*>{_specialBar, _specialGage, _specialButton})
        node->runAction(engine::FadeOut::create(0.4f));
    _gunTypeViewB->runAction(engine::MoveTo::create(
        0.3f, {-4 * _gunTypeViewB->getContentSize().width, _gunTypeViewB->getPositionY()}));
    // The delegate is called after 0.3 + 0.3 = 0.6 seconds, when the 0.4 second fades and the
    // slides are over.
    _boosterView->runAction(engine::Sequence::create({
        engine::MoveTo::create(
            0.3f, {_uiWinSize.width + _boosterView->getContentSize().width, _boosterView->getPositionY()}),
        engine::DelayTime::create(0.3f),
        engine::CallFunc::create([hud] { hud->boosterAction_CallFunc_0(); }),
    }));
}

void UILayer::boosterAction_CallFunc_0() {
    // Passes on the tier and count chosen when the view was built, so what starts is what the
    // panel showed.
    if (_delegate) _delegate->boosterStartAction_Delegate(_boostKey, _boostCount);
}

// The node is there to fit the callback form and is not used, which is why direct calls can pass
// nullptr.
void UILayer::boostMenuOnOff_CallFunc_1(engine::Node*, bool on) {
    for (const auto& menu : _boostMenus) menu->setEnabled(on);
}
