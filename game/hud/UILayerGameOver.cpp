// The game-over view: the title drops in, the panel counts out the result line by line,
// new records are stored and submitted, and five buttons lead on. A tap (or Back) during
// the count-out skips to the end.

#include <array>

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/data/Store.h"
#include "engine/scene/Sprite.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/TapArea.h"
#include "game/data/CaptionPicture.h"
#include "game/data/GameAudio.h"
#include "game/data/InfoData.h"
#include "game/data/StoredKeys.h"
#include "game/hud/NewRecordMark.h"
#include "game/hud/ResultCaptions.h"
#include "game/hud/ShownNumber.h"
#include "game/hud/UILayer.h"
#include "game/platform/PlatformBridge.h"

using engine::Label;
using engine::Ref;
using engine::TextHAlignment;
using engine::TextVAlignment;
using engine::Vec2;

namespace {

constexpr engine::Color4B kDim{0, 0, 0, 120};
constexpr engine::Color4B kClear{0, 0, 0, 0};
constexpr engine::Color4B kWhite{255, 255, 255, 255};
constexpr engine::Color4B kBlack{0, 0, 0, 255};
// Resting angle of the NEW marks: the swing ends on it and a skip sets it directly, so both ways
// look the same.
constexpr float kNewTilt = -12;

// Set as tags when the buttons are built and read back in gameoverButtonActions, which serves all
// five.
enum ButtonTag : int { kHome = 0, kRank = 1, kShare = 2, kRePlay = 3, kCharacters = 4 };

engine::Store& store() {
    return engine::Stage::current().store();
}

engine::Node* gameOverTitle() {
    return UILayer::_gameoverLy->getChildByName("GameOverText");
}

// The panel lies one level deeper than the title, inside the transparent container, so two lookups
// are needed; a missing container gives null.
engine::Node* gameOverPanel() {
    engine::Node* container = UILayer::_gameoverLy->getChildByName("GameOverView_Ly");
    return container ? container->getChildByName("GameOverView") : nullptr;
}

// Without a HUD or before the buttons are built the list is empty, and this does nothing.
void setButtonsEnabled(bool on) {
    for (engine::Button* button : UILayer::gameOverButtons()) button->setEnabled(on);
}

// Waits, then fades in quickly: how each line of the result appears.
Ref<engine::Sequence> reveal(float delay) {
    // The fade has a visible effect because the lines are built with opacity 0.
    return engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeIn::create(0.1f)});
}

// The "NEW" mark shows and swings into its tilt.
Ref<engine::Sequence> newMarkSwing(float delay) {
    // The mark stays hidden through the delay, then swings between -20 and -4 degrees for 0.18
    // seconds before it rests.
    return engine::Sequence::create({
        engine::DelayTime::create(delay),
        engine::Show::create(),
        engine::RotateTo::create(0.03f, -20),
        engine::RotateTo::create(0.06f, -4),
        engine::RotateTo::create(0.06f, -20),
        engine::RotateTo::create(0.03f, kNewTilt),
    });
}

// The font is a bare pointer that is not owned, so the text behind it must outlive the style.
struct TextStyle {
    const char* font;
    float size;
    engine::Size box;
    TextHAlignment h;
    TextVAlignment v;
};

// The result view's looks: the score line, the NEW marks, the row captions (each row its own
// colour) and their values.
const TextStyle kScoreStyle{"DungGeunMo.ttf", 80, {368, 80}, TextHAlignment::Center, TextVAlignment::Center};
constexpr engine::TextLook kScoreLook{kWhite, 0, kBlack, true};
const TextStyle kNewStyle{"DungGeunMo.ttf", 32, {120, 44}, TextHAlignment::Left, TextVAlignment::Top};
const TextStyle kValueStyle{"8bit_Wonder.ttf", 28, {200, 40}, TextHAlignment::Right, TextVAlignment::Center};
constexpr engine::TextLook kValueLook{kWhite, 2, kBlack, true};
constexpr std::array<engine::Color4B, 3> kRowColours{
    {{9, 163, 19, 255}, {212, 62, 33, 255}, {56, 78, 221, 255}}};

TextStyle captionStyle(const ResultCaptions& captions) {
    return {captions.font, captions.size, {120, 40}, TextHAlignment::Left, TextVAlignment::Center};
}

// The row is used as an index without a check and must be 0, 1 or 2: best score, combo, coins.
engine::TextLook captionLook(int row) {
    return {kRowColours[size_t(row)], 0, kBlack, false};
}

Ref<Label> textLabel(const std::string& text, const TextStyle& style, const engine::TextLook& look,
                     Vec2 anchor, Vec2 position) {
    auto label = Label::createWithLook(text, style.font, style.size, look, style.box, style.h, style.v);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    return label;
}

}  // namespace

std::vector<engine::Button*> UILayer::gameOverButtons() {
    // The five pointers are set together in buildGameOverLayer, so the first stands for all.
    // Returning an empty list lets callers loop without checks of their own.
    if (!_uiLy_Self || !_gameoverHomeBt) return {};
    return {_gameoverHomeBt, _gameoverRankBt, _gameoverShareBt, _gameoverRePlayBt, _gameoverCharacterBt};
}

// ---- build

void UILayer::queueGameOverLetters(engine::FontLibrary& fonts) {
    const int language = InfoData::getInstance()->getLanguageType();
    const bool russian = isRussian();
    // The score line shows the score after its caption.
    fonts.queueLetters(kScoreStyle.font, kScoreStyle.size, kScoreLook,
                       std::string(russian ? "СЧЕТ" : "SCORE") + "0123456789");
    fonts.queueLetters(kNewStyle.font, kNewStyle.size, kNewRecordLook, russian ? "НОВЫЙ" : "NEW");
    const ResultCaptions captions = ResultCaptions::forLanguage(language);
    // Each row is queued with its own look because the colours differ; a look used here must match
    // the one used when building.
    for (int row = 0; row < 3; ++row)
        fonts.queueLetters(captions.font, captions.size, captionLook(row), captions.texts[size_t(row)]);
    fonts.queueLetters(kValueStyle.font, kValueStyle.size, kValueLook, "0123456789");
}

// Builds the complete result view in its starting state: title above the screen, contents
// transparent, buttons disabled, layer hidden. The count-out then reveals the parts, and a skip
// jumps to their final state.
void UILayer::buildGameOverLayer() {
    const float w = _uiWinSize.width, h = _uiWinSize.height;
    const bool russian = isRussian();

    auto layer = engine::ColorLayer::create(kDim, w, h);
    addChild(layer, 2);
    _gameoverLy = layer.get();

    // An invisible area over the whole screen, so a tap anywhere skips the count-out.
    auto skip = engine::TapArea::create(
        {w, h}, [this](engine::Node* sender) { gameoverActionEndButtonAction(sender); });
    skip->setAnchorPoint({0, 0});
    skip->setPosition(0, 0);
    skip->setOpacity(0);
    auto skipMenu = engine::Menu::create({skip});
    skipMenu->setPosition(0, 0);
    // Off until gameOverViewActionA_CallFunc_0 has stored the records. gameOverActionEndAction
    // also reads this state to see whether a skip is allowed.
    skipMenu->setEnabled(false);
    layer->addChild(skipMenu, 0);
    _gameoverActionEnd = skipMenu.get();

    const CaptionPicture titlePick =
        CaptionPicture::pick("GameoverLayer_TitleText.png", "GameOverText.png", 4);
    auto title = engine::Sprite::createPixelArt(titlePick.file, titlePick.scale);
    title->setAnchorPoint({0.5f, 0});
    title->setPosition(w / 2, h);  // just above the top edge
    layer->addChild(title, 0, "GameOverText");

    auto panel = engine::Sprite::createPixelArt("GameoverLayer_GameoverView.png", 4);
    const engine::Size picture = panel->getContentSize();
    // The picture is drawn at four times its size: one of 160 by 200 gives a container of 640 by
    // 800, which starts at x = 40 on a screen 720 wide.
    const float cw = 4 * picture.width, ch = 4 * picture.height;
    // Texts and buttons hang on this container and not on the panel, so they avoid its fourfold
    // scale and can be placed in screen units.
    auto container = engine::ColorLayer::create(kClear, cw, ch);
    container->setAnchorPoint({0, 0});
    container->setPosition(w / 2 - cw / 2, 192);
    layer->addChild(container, 0, "GameOverView_Ly");

    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition(cw / 2, ch / 2);
    panel->setOpacity(0);
    container->addChild(panel, 0, "GameOverView");

    auto frame = engine::Sprite::createPixelArt("GameoverLayer_ScoreView.png");
    frame->setAnchorPoint({0.5f, 1});
    // A child of the panel, so it is placed in the picture's unscaled units: the 10 here is 40 on
    // the screen.
    frame->setPosition(picture.width / 2, picture.height - 10);
    frame->setOpacity(0);
    panel->addChild(frame);

    // First shows the caption; gameOverViewActionC_CallFunc_0 later replaces the text with the
    // score in the same label.
    auto scoreLine =
        textLabel(russian ? "СЧЕТ" : "SCORE", kScoreStyle, kScoreLook, {0.5f, 0.5f}, {cw / 2, 576});
    scoreLine->setOpacity(0);
    container->addChild(scoreLine, 0);
    _gameoverNowScoreText = scoreLine.get();

    const ResultCaptions captions = ResultCaptions::forLanguage(InfoData::getInstance()->getLanguageType());
    // Builds both marks with one body and writes each label back through the pointer in its pair.
    // They lie at order 1, above the rows at order 0.
    for (auto [mark, y] : {std::pair{&_newScore, 460.0f}, std::pair{&_newCombo, 388.0f}}) {
        auto label =
            textLabel(russian ? "НОВЫЙ" : "NEW", kNewStyle, kNewRecordLook, {0, 1}, {captions.newMarkX, y});
        label->setScale(kNewRecordScale);
        label->setRotation(kNewTilt);
        label->setVisible(false);
        container->addChild(label, 1);
        *mark = label.get();
    }

    const float captionLift = captions.lift;
    struct Line {
        Label** caption;
        const char* text;
        int row;
        Label** value;
        std::string valueText;
        float y;
    };
    // The best score row starts with the stored record, and onGameOverStartActionB compares the
    // new score with this very label. Combo and coins get their numbers at death.
    const Line lines[] = {
        {&_bestInfoText, captions.texts[0], 0, &_gameoverBestScoreText,
         engine::format("%d", store().getInt(StoredKeys::kBestScore)), 436},
        {&_comboInfoText, captions.texts[1], 1, &_gameoverComboText, "0", 364},
        {&_coinInfoText, captions.texts[2], 2, &_gameoverCoinText, "0", 292},
    };
    for (const Line& line : lines) {
        auto caption = textLabel(line.text, captionStyle(captions), captionLook(line.row), {0, 1},
                                 {44, line.y + captionLift});
        caption->setOpacity(0);
        container->addChild(caption, 0);
        *line.caption = caption.get();

        // Anchored at its right edge, 44 from the container's side, which mirrors the caption's
        // margin on the left.
        auto value = textLabel(line.valueText, kValueStyle, kValueLook, {1, 1}, {cw - 44, line.y});
        value->setOpacity(0);
        container->addChild(value, 0);
        *line.value = value.get();
    }

    struct ButtonPlace {
        engine::Button** button;
        const char* stem;
        ButtonTag tag;
        Vec2 anchor;
        Vec2 position;
    };
    const ButtonPlace buttons[] = {
        {&_gameoverHomeBt, "GameoverLayer_HomeButton", kHome, {0, 0}, {24, 132}},
        {&_gameoverRankBt, "GameoverLayer_RankButton", kRank, {0, 0}, {172, 132}},
        {&_gameoverShareBt, "GameoverLayer_ShareButton", kShare, {1, 0}, {cw - 24, 132}},
        {&_gameoverRePlayBt, "GameoverLayer_ReGameButton", kRePlay, {0, 0}, {24, 20}},
        {&_gameoverCharacterBt, "GameoverLayer_CharacterButton", kCharacters, {1, 0}, {cw - 24, 20}},
    };
    // the two buttons with a word on them come in each language with pictures
    const std::string language = CaptionPicture::prefix();
    for (const ButtonPlace& place : buttons) {
        std::string stem = place.stem;
        // With a language prefix the front part of the name is replaced by it:
        // "GameoverLayer_ReGameButton" becomes the prefix followed by "ReGameButton". An empty
        // prefix keeps the plain name.
        if (!language.empty() && (place.tag == kRePlay || place.tag == kCharacters))
            stem = language + stem.substr(std::string("GameoverLayer_").size());
        auto button = engine::Button::create(stem + "_0.png", stem + "_1.png",
                                             [this](engine::Node* sender) { gameoverButtonActions(sender); });
        button->setTag(place.tag);
        button->setAnchorPoint(place.anchor);
        button->setPosition(place.position);
        button->setOpacity(0);
        // Transparent and disabled until the count-out ends or is skipped, so the buttons cannot
        // be hit while unseen.
        button->setEnabled(false);
        auto menu = engine::Menu::create({button});
        menu->setPosition(0, 0);
        container->addChild(menu, 0);
        *place.button = button.get();
    }

    layer->setVisible(false);
}

// ---- the count-out

void UILayer::showGameOverViewAction() {
    UILayer* hud = _uiLy_Self;
    if (!hud) return;
    _gameoverLy->setVisible(true);
    GameAudio::playEffect("Sound_GameOver.wav");

    engine::Node* title = gameOverTitle();
    // The title drops from above the top edge to 816. The next stage follows after 0.52 + 0.4 +
    // 0.6 = 1.52 seconds.
    title->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.52f),
        engine::EaseOut::create(engine::MoveTo::create(0.4f, {title->getPositionX(), 816}), 8),
        engine::DelayTime::create(0.6f),
        engine::CallFunc::create([hud] { hud->gameOverViewActionA_CallFunc_0(); }),
    }));
}

void UILayer::gameOverViewActionA_CallFunc_0() {
    // The records are stored before the count-out can be skipped.
    InfoData* info = InfoData::getInstance();
    if (_isNewBestScore) {
        // Read back from the label, where onGameOverStartActionB put the new record; the text
        // shown and the number stored are therefore the same.
        const int best = shownNumber(*_gameoverBestScoreText);
        store().setInt(StoredKeys::kBestScore, best);
        info->gameCenter_setScore_Leaderboard(0, best);
    }
    if (_isNewBestCombo) {
        const int combo = shownNumber(*_gameoverComboText);
        store().setInt(StoredKeys::kBestCombo, combo);
        info->gameCenter_setScore_Leaderboard(1, combo);
    }
    // One flush covers both records and comes before skipping is allowed.
    store().flush();

    _gameoverActionEnd->setEnabled(true);
    if (_delegate) _delegate->setAndroidKeyState_Delegate(UILayerDelegate::kBackKeySkipCountOut);

    engine::Node* panel = gameOverPanel();
    // The panel's children were made transparent on their own, so they get their own fade beside
    // the panel's.
    for (const auto& child : panel->getChildren()) child->runAction(engine::FadeIn::create(0.3f));
    panel->runAction(engine::Sequence::create({
        engine::FadeIn::create(0.3f),
        engine::DelayTime::create(0.5f),
        engine::CallFunc::create([this] { gameOverViewActionB_CallFunc_0(); }),
    }));
}

void UILayer::gameOverViewActionB_CallFunc_0() {
    // The caption stands alone for 0.8 seconds and fades out; the label is empty to the eye when
    // the next stage changes its text.
    _gameoverNowScoreText->runAction(engine::Sequence::create({
        engine::FadeIn::create(0.3f),
        engine::DelayTime::create(0.8f),
        engine::FadeOut::create(0.08f),
        engine::DelayTime::create(0.08f),
        engine::CallFunc::create([this] { gameOverViewActionC_CallFunc_0(); }),
    }));
}

void UILayer::gameOverViewActionC_CallFunc_0() {
    _gameoverNowScoreText->setString(_scoreText->getString());
    _gameoverNowScoreText->runAction(engine::Sequence::create({
        engine::Together::create({engine::FadeIn::create(0.14f), engine::ScaleTo::create(0.14f, 1.2f)}),
        engine::ScaleTo::create(0.03f, 1.0f),
    }));

    // The rows follow one another at 0.4 second steps: best score at 0.8, combo at 1.2, coins at
    // 1.6.
    _bestInfoText->runAction(reveal(0.8f));
    _gameoverBestScoreText->runAction(reveal(0.8f));
    _comboInfoText->runAction(reveal(1.2f));
    _gameoverComboText->runAction(reveal(1.2f));
    _coinInfoText->runAction(reveal(1.6f));
    // Starts 0.04 seconds after its row is fully visible: the row is done at 0.8 + 0.1 = 0.9, the
    // mark begins at 0.94. The combo mark keeps the same gap with 1.3 and 1.34.
    if (_isNewBestScore) _newScore->runAction(newMarkSwing(0.94f));
    if (_isNewBestCombo) _newCombo->runAction(newMarkSwing(1.34f));

    // The last row also carries the chain onward, so the buttons begin to appear 1.6 + 0.1 + 0.48
    // = 2.18 seconds after this stage starts.
    _gameoverCoinText->runAction(engine::Sequence::create({
        engine::DelayTime::create(1.6f),
        engine::FadeIn::create(0.1f),
        engine::DelayTime::create(0.48f),
        engine::CallFunc::create([this] { gameOverViewActionD_CallFunc_0(); }),
    }));
}

void UILayer::gameOverViewActionD_CallFunc_0() {
    for (engine::Button* button : {_gameoverHomeBt, _gameoverRankBt, _gameoverShareBt, _gameoverRePlayBt})
        button->runAction(engine::FadeIn::create(0.4f));
    // Fades like the other four but is handled apart, so that the closing callback runs once and
    // not once per button.
    _gameoverCharacterBt->runAction(engine::Sequence::create({
        engine::FadeIn::create(0.4f),
        engine::CallFunc::create([this] { gameOverViewActionE_CallFunc_0(); }),
    }));
}

void UILayer::gameOverViewActionE_CallFunc_0() {
    // Skipping ends before the buttons open. This is the regular end of the count-out, and
    // gameOverActionEndAction must leave the view in the same state.
    _gameoverActionEnd->setEnabled(false);
    if (_delegate) _delegate->setAndroidKeyState_Delegate(UILayerDelegate::kBackKeyLeaveGameOver);
    setButtonsEnabled(true);
}

// ---- skip

void UILayer::gameoverActionEndButtonAction(engine::Node*) {
    gameOverActionEndAction();
}

void UILayer::gameOverActionEndAction() {
    UILayer* hud = _uiLy_Self;
    // The skip menu is enabled just while the count-out runs, so a call before the records are
    // stored or after the end returns here.
    if (!hud || !_gameoverActionEnd || !_gameoverActionEnd->isEnabled()) return;
    // Switched off first, so a second tap cannot run the skip again.
    _gameoverActionEnd->setEnabled(false);
    // The 4 is the value of kBackKeyLeaveGameOver, the state in which the regular end leaves the
    // Back key.
    hud->runAction(engine::CallFuncN::create(
        [hud](engine::Node* node) { hud->androidTutorialStateKey_CallFunc_1(node, 4); }));
    GameAudio::playEffect("Sound_BackButton.wav");

    engine::Node* panel = gameOverPanel();
    // Stopping the actions also removes the pending callbacks. The next stage may be waiting on
    // the panel, the score line, the coin value or the character button, so all four must be
    // stopped or the count-out would go on after the skip.
    panel->stopAllActions();
    panel->setOpacity(255);
    for (const auto& child : panel->getChildren()) {
        child->stopAllActions();
        child->setOpacity(255);
    }

    _gameoverNowScoreText->stopAllActions();
    // The skip may catch the label in the middle of its bump to 1.2.
    _gameoverNowScoreText->setScale(1.0f);
    // The label may still show the caption if the skip comes before the stage that swaps in the
    // score.
    _gameoverNowScoreText->setString(_scoreText->getString());
    const std::array<Label*, 7> lines{_gameoverNowScoreText, _bestInfoText,          _comboInfoText,
                                      _coinInfoText,         _gameoverBestScoreText, _gameoverComboText,
                                      _gameoverCoinText};
    for (Label* line : lines) {
        line->stopAllActions();
        line->setOpacity(255);
        line->setVisible(true);
    }

    // Completes the buttons in one go, including the character button, whose waiting callback is
    // dropped here.
    for (engine::Button* button : gameOverButtons()) {
        button->stopAllActions();
        button->setOpacity(255);
        button->setVisible(true);
        button->setEnabled(true);
    }

    const std::pair<Label*, bool> marks[] = {{_newScore, _isNewBestScore}, {_newCombo, _isNewBestCombo}};
    for (const auto& [mark, isNew] : marks) {
        // A mark without a new record stays hidden as built.
        if (!isNew) continue;
        mark->stopAllActions();
        // Sets the resting angle by hand, since the swing may not have begun or may have been cut
        // off halfway.
        mark->setRotation(kNewTilt);
        mark->setVisible(true);
    }
}

// ---- buttons

void UILayer::gameoverButtonActions(engine::Node* sender) {
    if (!sender) return;
    GameAudio::playEffect("Sound_Button.wav");
    switch (sender->getTag()) {
        case kHome:
            gameOverViewExitAction();
            break;
        case kRank:
            // Without a signed-in player the tap starts the sign-in and opens no leaderboard.
            if (PlatformBridge::GooglePlayServices::isSignedIn()) {
                PlatformBridge::GooglePlayServices::showLeaderboards();
            } else {
                PlatformBridge::GooglePlayServices::signIn();
            }
            break;
        case kShare:
            // Enabled again once the picture has been handed over.
            setButtonsEnabled(false);
            setImageCapture();
            break;
        case kRePlay:
            // One restart: the buttons and Back stay off while the screen fades.
            setButtonsEnabled(false);
            if (_delegate) {
                // Back is switched off before the restart is asked for, so it cannot leave the
                // view at the same time.
                _delegate->setAndroidKeyState_Delegate(UILayerDelegate::kBackKeyNothing);
                _delegate->gameRestartAction_Delegate();
            }
            break;
        case kCharacters:
            // Set before the shared exit; this flag is all that sets this button apart from the
            // home button.
            InfoData::getInstance()->setTitleSceneCharacterViewOn(true);
            gameOverViewExitAction();
            break;
        default:
            break;
    }
}

void UILayer::gameOverViewExitAction() {
    UILayer* hud = _uiLy_Self;
    if (!hud) return;
    // Disabled at once, because the fade takes time and another tap would start a second exit.
    setButtonsEnabled(false);
    // Back during the fade must not start a second exit.
    if (hud->_delegate) hud->_delegate->setAndroidKeyState_Delegate(UILayerDelegate::kBackKeyNothing);
    engine::Stage& stage = engine::Stage::current();
    // The music is stopped just when the setting for it is on.
    if (stage.store().getBool(StoredKeys::kSoundMusic)) stage.audio().stopMusic();

    auto fade = engine::ColorLayer::create(kClear, _uiWinSize.width, _uiWinSize.height);
    // Order 99 puts the cover above the HUD's dimmed layers, which lie at 2.
    hud->addChild(fade, 99);
    // The cover goes from transparent to opaque, and the scene changes behind it after 0.2 + 0.4 +
    // 0.2 = 0.8 seconds.
    fade->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.2f),
        engine::FadeIn::create(0.4f),
        engine::DelayTime::create(0.2f),
        engine::CallFunc::create([hud] { hud->changeScene_CallFunc_0(); }),
    }));
}
