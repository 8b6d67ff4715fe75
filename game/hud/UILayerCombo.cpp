// The combo display, which owns the combo timer, and the special gauge with its button.

#include <array>

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "game/hud/ShownNumber.h"
#include "game/hud/UILayer.h"

using engine::FiniteTimeAction;
using engine::Ref;

namespace {

constexpr engine::Color4B kComboColour{255, 94, 94, 255};
constexpr engine::Color4B kBonusColour{255, 255, 0, 255};
// Degrees. The bonus label rests at this angle, comboAction puts it back there, and kBonusShake
// ends on it.
constexpr float kBonusTilt = -12;
constexpr float kComboFadeIn = 0.1f;
constexpr float kComboHold = 4.2f;  // with the fade-in: a chain lasts 4.3 s without a break

struct LabelStyle {
    const char* font;
    float size;
    int outline;
};
// A rim of one art pixel: thinner, the red letters sink into the grey brick behind them.
constexpr LabelStyle kComboStyle{"DungGeunMo.ttf", 48, 4};
constexpr LabelStyle kBonusStyle{"8bit_Wonder.ttf", 16, 1};

// Aliased letters in `colour`, with the style's outline when `outlined`.
engine::TextLook comboLook(const LabelStyle& style, engine::Color4B colour, bool outlined) {
    // Text with an outline and text without are two different looks, so the letters of each are
    // prepared separately.
    return {colour, outlined ? style.outline : 0, {0, 0, 0, 255}, true};
}

// The text is centred in a box half as wide as `width`, and the label is anchored at its middle. A
// longer number therefore stays centred on its position, and turning or scaling happens about the
// centre.
Ref<engine::Label> comboLabel(const std::string& text, const LabelStyle& style, float width,
                              engine::Color4B colour, bool outlined) {
    const engine::TextLook look = comboLook(style, colour, outlined);
    auto label =
        engine::Label::createWithLook(text, style.font, style.size, look, {width / 2, 52},
                                      engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setAnchorPoint({0.5f, 0.5f});
    return label;
}

// Show and fade in, then hold for the rest of the chain's time.
Ref<engine::Sequence> comboShow(Ref<FiniteTimeAction> then = nullptr) {
    std::vector<Ref<FiniteTimeAction>> steps{engine::Show::create(), engine::FadeIn::create(kComboFadeIn),
                                             engine::DelayTime::create(kComboHold)};
    // Just the number passes a `then`. The title and the bonus have no end of their own: they stay
    // up until the number's callback or a miss makes comboAction shake them away.
    if (then) steps.push_back(std::move(then));
    return engine::Sequence::create(std::move(steps));
}

// The shake a label does when its chain ends: five swings, then it fades away.
Ref<engine::Sequence> comboShake(const std::array<float, 5>& angles) {
    // The angles are absolute, so the last one must be the label's resting angle. The whole run
    // takes 0.395 s. The closing Hide matters too: comboAction asks isVisible() to tell whether
    // the bonus is on show.
    return engine::Sequence::create({
        engine::Show::create(),
        engine::FadeIn::create(0.08f),
        engine::RotateTo::create(0.03f, angles[0]),
        engine::RotateTo::create(0.06f, angles[1]),
        engine::RotateTo::create(0.03f, angles[2]),
        engine::RotateTo::create(0.03f, angles[3]),
        engine::RotateTo::create(0.015f, angles[4]),
        engine::DelayTime::create(0.05f),
        engine::FadeOut::create(0.1f),
        engine::Hide::create(),
    });
}
constexpr std::array<float, 5> kLevelShake{12, -12, 8, -8, 0};
// Swings around the tilt of -12 instead of around 0: 0 and -24 lie 12 to either side, -4 is 8
// above it and -16 is 4 below it.
constexpr std::array<float, 5> kBonusShake{0, -24, -4, -16, kBonusTilt};

}  // namespace

// The fonts, sizes, colours and outlines have to match those buildComboLabels and spawnComboGhost
// use, or the letters prepared here are not the ones drawn. Each letter is needed once, so COMB
// covers COMBO. A new character in one of these labels belongs in these strings as well.
void UILayer::queueComboLetters(engine::FontLibrary& fonts) {
    fonts.queueLetters(kComboStyle.font, kComboStyle.size, comboLook(kComboStyle, kComboColour, true),
                       "COMB0123456789");
    fonts.queueLetters(kComboStyle.font, kComboStyle.size, comboLook(kComboStyle, kComboColour, false),
                       "0123456789COMB");
    fonts.queueLetters(kBonusStyle.font, kBonusStyle.size, comboLook(kBonusStyle, kBonusColour, true),
                       "BONUS");
    fonts.queueLetters(kBonusStyle.font, kBonusStyle.size, comboLook(kBonusStyle, kBonusColour, false),
                       "BONUS");
}

// Needs _playLy and _uiWinSize to be set already. The layer owns the labels; the statics assigned
// at the end just point at them.
void UILayer::buildComboLabels() {
    const float w = _uiWinSize.width;
    // The middle of the strip to the right of a centred column 288 wide. With a width of 640 the
    // strip runs from 464 to 640, and xs is 640 - 88 = 552.
    const float xs = w - (w / 2 - 144) / 2, ys = _uiWinSize.height - 184;

    auto title = comboLabel("COMBO", kComboStyle, w, kComboColour, true);
    title->setPosition(xs, ys - 56);
    auto number = comboLabel("0", kComboStyle, w, kComboColour, true);
    number->setPosition(xs, ys - 106);
    for (const auto& label : {title, number}) _playLy->addChild(label, 0);
    // The letters of the chains to come, on the number and on the ghosts that leave it and
    // the title, drawn now rather than in the frames of the first chains.
    number->preloadLetters("0123456789");
    // These two labels are never added to the layer. They serve to load the letters without an
    // outline, the look of the ghosts.
    comboLabel("", kComboStyle, w, kComboColour, false)->preloadLetters("0123456789COMB");
    comboLabel("", kBonusStyle, w, kBonusColour, false)->preloadLetters("BONUS");

    auto bonus = comboLabel("BONUS", kBonusStyle, w, kBonusColour, true);
    bonus->setPosition(xs - 48, ys - 64);
    bonus->setRotation(kBonusTilt);
    _playLy->addChild(bonus, 1);

    // Hidden and transparent until comboShow runs its Show and FadeIn.
    for (const auto& label : {title, number, bonus}) {
        label->setVisible(false);
        label->setOpacity(0);
    }
    _comboTextTitle = title.get();
    _comboText = number.get();
    _comboBonusText = bonus.get();
}

// Stacks the bar, the gauge and the button on one centre line at depths 0, 1 and 2, so the button
// covers the other two once it is shown.
void UILayer::buildSpecialGauge() {
    const float w = _uiWinSize.width;

    auto bar = engine::Sprite::create("GP_SpecialButtonBar.png");
    bar->setAnchorPoint({0.5f, 0});
    bar->setPosition(w / 2, 64);
    bar->setOpacity(0);
    _playLy->addChild(bar, 0);
    _specialBar = bar.get();

    auto gauge = engine::ProgressBar::create(engine::Sprite::create("GP_SpecialButtonGage.png"));
    gauge->setMidpoint({0.5f, 0});
    gauge->setBarChangeRate({0, 1});  // fills from the bottom up
    gauge->setAnchorPoint({0.5f, 0});
    gauge->setPosition(w / 2, 76);
    gauge->setPercentage(0);
    gauge->setOpacity(0);
    _playLy->addChild(gauge, 1);
    _specialGage = gauge.get();

    auto button = engine::Button::create("GP_SpecialButton_0.png", "GP_SpecialButton_1.png",
                                         [this](engine::Node* sender) { specialButtonAction(sender); });
    button->setAnchorPoint({0.5f, 0});
    button->setPosition(w / 2, 64);
    button->setOpacity(0);
    // Visible and enabled are separate states. setSpecialGageAction shows the button when the
    // gauge is full, while specialButtonAction disables it for the length of a special and
    // specialEndAction enables it again.
    button->setVisible(false);
    button->setEnabled(false);
    auto menu = engine::Menu::create({button});
    // With the menu at the origin, the button's position is in the layer's coordinates, like the
    // bar's.
    menu->setPosition(0, 0);
    _playLy->addChild(menu, 2);
    _specialButton = button.get();
}

// ---- combo

void UILayer::comboAction(bool on, int count) {
    UILayer* hud = _uiLy_Self;
    if (!hud || !_comboTextTitle || !_comboText || !_comboBonusText) return;

    if (on) {
        // The first break of a chain is not a combo yet.
        if (count <= 0) return;
        // This drops the running combo timer and also an end shake still in progress. Such a shake
        // can be cut off in mid-swing, which is why the angles are reset next.
        for (engine::Label* label : {_comboTextTitle, _comboText, _comboBonusText}) label->stopAllActions();
        _comboTextTitle->setRotation(0);
        _comboText->setRotation(0);
        _comboBonusText->setRotation(kBonusTilt);

        _comboText->setString(engine::format("%d", count));
        _comboTextTitle->runAction(comboShow());
        // The number's sequence is the combo timer; the next break restarts it.
        _comboText->runAction(comboShow(engine::CallFuncN::create(
            [hud, count](engine::Node* node) { hud->comboEndAction_CallFunc_1(node, count); })));
        // The ghosts copy text and angle, so they come after setString and the resets.
        spawnComboGhost(*_comboTextTitle, false);
        spawnComboGhost(*_comboText, false);
        // The bonus starts at 9: a count of 8 shows the title and the number alone.
        if (count > 8) {
            _comboBonusText->runAction(comboShow());
            spawnComboGhost(*_comboBonusText, true);
        }
        _isCombo = true;
        return;
    }

    // A miss with no chain on display has nothing to end.
    if (!_isCombo) return;
    // Stopping the labels also cancels a pending timer end.
    for (engine::Label* label : {_comboTextTitle, _comboText, _comboBonusText}) label->stopAllActions();
    _comboTextTitle->setRotation(0);
    _comboText->setRotation(0);
    _comboBonusText->setRotation(kBonusTilt);
    _comboTextTitle->runAction(comboShake(kLevelShake));
    _comboText->runAction(comboShake(kLevelShake));
    // comboShake starts with Show, so without this test a chain too short for the bonus would
    // flash it at its end.
    if (_comboBonusText->isVisible()) _comboBonusText->runAction(comboShake(kBonusShake));
    _isCombo = false;
}

// Reached when the time runs out. A miss goes straight to comboAction, so the delegate hears from
// here about timeouts alone, after the display has begun to shake away.
void UILayer::comboEndAction_CallFunc_1(engine::Node*, int count) {
    comboAction(false, count);
    if (_delegate) _delegate->setComboTimeEndAction_Delegate();
}

// Leaves a copy of the label that grows, rises and fades for 0.2 s and is then handed to
// remove_CallFunc_1. Being a node of its own, it does not disturb the actions of the label, the
// combo timer among them.
void UILayer::spawnComboGhost(const engine::Label& source, bool bonus) {
    if (!_playLy) return;
    auto ghost = comboLabel(source.getString(), bonus ? kBonusStyle : kComboStyle, _uiWinSize.width,
                            bonus ? kBonusColour : kComboColour, false);
    ghost->setPosition(source.getPosition());
    ghost->setRotation(source.getRotation());
    _playLy->addChild(ghost, bonus ? 1 : 0);
    UILayer* hud = _uiLy_Self;
    ghost->runAction(engine::Sequence::create({
        engine::Together::create({engine::ScaleTo::create(0.2f, 1.6f), engine::FadeOut::create(0.2f),
                                  engine::MoveBy::create(0.2f, {0, 10})}),
        engine::CallFuncN::create([hud](engine::Node* n) { hud->remove_CallFunc_1(n); }),
    }));
}

// ---- special gauge

void UILayer::setSpecialGageAction(float percent) {
    if (!_specialGage || !_specialButton) return;
    // Points that arrive while the gauge is full are lost.
    if (_specialGage->getPercentage() >= 100) return;

    spawnBarGhost();
    // `percent` is added to the level, not set as the level: a gauge at 95 given 10 passes the
    // test below. The early return above then keeps the button's fade-in from running again until
    // the gauge is emptied.
    _specialGage->setPercentage(_specialGage->getPercentage() + percent);
    if (_specialGage->getPercentage() >= 100) {
        // The zero-length FadeOut makes the button transparent before Show. After an earlier use
        // it may still be at full opacity and would appear at once instead of fading in.
        _specialButton->runAction(engine::Sequence::create(
            {engine::FadeOut::create(0), engine::Show::create(), engine::FadeIn::create(0.2f)}));
    }
}

void UILayer::spawnBarGhost() {
    if (!_specialBar || !_playLy) return;
    auto ghost = engine::Sprite::create("GP_SpecialButtonBar.png");
    // The bar is anchored at its bottom edge. Half its height is added so that the ghost lies over
    // the bar's middle; a bar 40 high at 64 puts it at 84.
    ghost->setPosition(_specialBar->getPositionX(),
                       _specialBar->getPositionY() + _specialBar->getContentSize().height / 2);
    ghost->setBlendMode(engine::BlendMode::Additive);
    _playLy->addChild(ghost, 2);
    UILayer* hud = _uiLy_Self;
    ghost->runAction(engine::Sequence::create({
        engine::Together::create({engine::ScaleBy::create(0.2f, 1.3f), engine::FadeOut::create(0.2f)}),
        engine::CallFuncN::create([hud](engine::Node* n) { hud->remove_CallFunc_1(n); }),
    }));
}

void UILayer::specialButtonAction(engine::Node*) {
    // Off while a special runs: a gauge refilled meanwhile stays full and lit for after its end.
    if (!_specialButton->isEnabled()) return;
    _specialGage->setPercentage(0);
    _specialButton->setVisible(false);
    _specialButton->setEnabled(false);
    if (_isCombo) {
        // The chain waits for the special to end.
        _comboText->stopAllActions();
        _comboText->setVisible(true);
        _comboText->setOpacity(255);
    }
    // The delegate comes last, when the gauge is empty, the button is off and the timer is
    // stopped.
    if (_delegate) _delegate->specialAction_Delegate();
}

void UILayer::specialEndAction() {
    // Enabled before the early return, since the button must work again whether or not a chain is
    // waiting.
    if (_specialButton) _specialButton->setEnabled(true);
    UILayer* hud = _uiLy_Self;
    if (!hud || !_comboText || !_isCombo) return;
    // The count is not stored anywhere else here, so it is read back from the label for the
    // callback.
    const int count = shownNumber(*_comboText);
    // The chain gets a fresh 4.2 s rather than what was left when the special began. There is no
    // fade-in, because the number is already showing.
    _comboText->runAction(engine::Sequence::create({
        engine::DelayTime::create(kComboHold),
        engine::CallFuncN::create(
            [hud, count](engine::Node* node) { hud->comboEndAction_CallFunc_1(node, count); }),
    }));
}
