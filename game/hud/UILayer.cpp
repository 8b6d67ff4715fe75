// The HUD's frame: construction, the layer stack, the score and coin counters and the
// callbacks that the other HUD elements share.

#include "game/hud/UILayer.h"

#include "engine/scene/ProgressBar.h"
#include "engine/ui/Button.h"
#include "game/app/Inspector.h"

#include <cstdlib>

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/data/Store.h"
#include "engine/text/BitmapLabel.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "game/data/GameAudio.h"
#include "game/data/InfoData.h"
#include "game/data/StoredKeys.h"

using engine::Vec2;

// The pointers below lead to parts of the HUD that this one names. init takes them over, and the
// destructor clears them if no newer HUD has done so. The plain pointers own nothing: the nodes
// belong to the node tree.
UILayer* UILayer::_uiLy_Self = nullptr;
engine::Size UILayer::_uiWinSize;
engine::ColorLayer* UILayer::_playLy = nullptr;
engine::Button* UILayer::_pauseBt = nullptr;
engine::BitmapLabel* UILayer::_coinText = nullptr;
engine::Label* UILayer::_scoreText = nullptr;
int UILayer::_existingCoinN = 0;
int UILayer::_profitCoinN = 0;

engine::Label* UILayer::_comboTextTitle = nullptr;
engine::Label* UILayer::_comboText = nullptr;
engine::Label* UILayer::_comboBonusText = nullptr;
bool UILayer::_isCombo = false;
engine::Sprite* UILayer::_specialBar = nullptr;
engine::ProgressBar* UILayer::_specialGage = nullptr;
engine::Button* UILayer::_specialButton = nullptr;

engine::Sprite* UILayer::_gunTypeViewB = nullptr;
engine::ColorLayer* UILayer::_gunViewScLy_A = nullptr;
engine::ColorLayer* UILayer::_gunViewScLy_B = nullptr;
std::vector<engine::Ref<engine::Sprite>> UILayer::_gunBlocks;
std::vector<engine::Ref<engine::Sprite>> UILayer::_gunBlock;
std::array<int, 4> UILayer::_tanRanNems{0, 1, 2, 3};
int UILayer::_tanCountCheck = -1;

int UILayer::_gameStartCount = 0;
engine::BitmapLabel* UILayer::_gameCountText = nullptr;
engine::Sprite* UILayer::_boosterView = nullptr;
std::vector<engine::Ref<engine::Menu>> UILayer::_boostMenus;
int UILayer::_boostKey = 0;
int UILayer::_boostCount = 0;
bool UILayer::_isBoost = false;

engine::ColorLayer* UILayer::_continueLy = nullptr;
engine::Button* UILayer::_continueCoinBt_C = nullptr;
engine::ProgressBar* UILayer::_continueProgressTimer = nullptr;
engine::Speed* UILayer::_continueProgressSpeedAction = nullptr;
bool UILayer::_isContinue = false;
engine::ColorLayer* UILayer::_waitLy = nullptr;

engine::ColorLayer* UILayer::_gameoverLy = nullptr;
engine::Menu* UILayer::_gameoverActionEnd = nullptr;
engine::Label* UILayer::_gameoverNowScoreText = nullptr;
engine::Label* UILayer::_gameoverBestScoreText = nullptr;
engine::Label* UILayer::_gameoverComboText = nullptr;
engine::Label* UILayer::_gameoverCoinText = nullptr;
engine::Label* UILayer::_bestInfoText = nullptr;
engine::Label* UILayer::_comboInfoText = nullptr;
engine::Label* UILayer::_coinInfoText = nullptr;
engine::Label* UILayer::_newScore = nullptr;
engine::Label* UILayer::_newCombo = nullptr;
engine::Button* UILayer::_gameoverHomeBt = nullptr;
engine::Button* UILayer::_gameoverRankBt = nullptr;
engine::Button* UILayer::_gameoverShareBt = nullptr;
engine::Button* UILayer::_gameoverRePlayBt = nullptr;
engine::Button* UILayer::_gameoverCharacterBt = nullptr;
bool UILayer::_isNewBestScore = false;
bool UILayer::_isNewBestCombo = false;

engine::ColorLayer* UILayer::_pauseLy = nullptr;
engine::Button* UILayer::_musicBt = nullptr;
engine::Button* UILayer::_sfxBt = nullptr;
engine::Button* UILayer::_mainMenuBt = nullptr;
engine::Button* UILayer::_resumeBt = nullptr;

engine::ColorLayer* UILayer::_tutorialLy = nullptr;
CustomBlockSprite* UILayer::_tutorialBlock = nullptr;

namespace {

constexpr engine::Color4B kClear{0, 0, 0, 0};
constexpr int kRussian = 7;

size_t codePoints(const std::string& utf8) {
    size_t n = 0;
    // UTF-8 continuation bytes have the top bits 10 and are skipped, so the three bytes of a
    // Hangul syllable count as one.
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

// ---- construction

namespace {

constexpr const char* kScoreFont = "8bit_Wonder.ttf";
constexpr float kScoreSize = 76;
constexpr engine::TextLook kScoreLook{{255, 255, 255, 255}, 2, {0, 0, 0, 255}, true};

}  // namespace

void UILayer::queueLetters() {
    engine::FontLibrary& fonts = engine::Stage::current().fonts();
    queueFrameLetters(fonts);
    queueComboLetters(fonts);
    queueBoosterLetters(fonts);
    queueGameOverLetters(fonts);
}

void UILayer::queueFrameLetters(engine::FontLibrary& fonts) {
    // These must stay the font, size, look and digits that buildFrame gives the score label, or
    // the letters queued here would not be the ones it needs.
    fonts.queueLetters(kScoreFont, kScoreSize, kScoreLook, "0123456789");
}

engine::Ref<UILayer> UILayer::create() {
    auto layer = engine::make<UILayer>();
    if (!layer->init()) return nullptr;
    return layer;
}

namespace {

// The HUD's statics for dumps, nested so its names cannot shadow the scene's.
nlohmann::json hudState() {
    if (!UILayer::_uiLy_Self) return nullptr;
    // init registers this dump before it builds the gauge, so the pointer can still be null.
    const float gauge = UILayer::_specialGage ? UILayer::_specialGage->getPercentage() : 0;
    return {{"UILayer",
             {{"_existingCoinN", UILayer::_existingCoinN},
              {"_profitCoinN", UILayer::_profitCoinN},
              {"_isCombo", UILayer::_isCombo},
              {"_tanRanNems", UILayer::_tanRanNems},
              {"_tanCountCheck", UILayer::_tanCountCheck},
              {"_gameStartCount", UILayer::_gameStartCount},
              {"_isBoost", UILayer::_isBoost},
              {"_isContinue", UILayer::_isContinue},
              {"_isNewBestScore", UILayer::_isNewBestScore},
              {"_isNewBestCombo", UILayer::_isNewBestCombo},
              {"specialGauge", gauge},
              {"specialButtonEnabled", UILayer::_specialButton && UILayer::_specialButton->isEnabled()}}}};
}

}  // namespace

UILayer::UILayer() : engine::ColorLayer(kClear) {
    // This seeds the process-wide generator behind lrand48, so the scene's draws for aiming and
    // breaking come from the same sequence. HUDs built within one second start with the same seed.
    srand48(static_cast<long>(engine::Stage::current().clock().unixSeconds()));
}

UILayer::~UILayer() {
    // A restart builds the next HUD before this one goes; its statics are not ours to clear.
    if (_uiLy_Self == this) clearStatics();
}

// The size must be known before settings builds the layers, and setData must clear the counters of
// the last game before the new labels are built.
bool UILayer::init() {
    _uiWinSize = engine::Stage::current().getWinSize();
    setContentSize(_uiWinSize);
    // From here on an older HUD's destructor finds another owner and leaves the statics alone.
    _uiLy_Self = this;
    Inspector::addSection("UILayer", hudState);
    setData();
    settings();
    return true;
}

// Statics keep their values from one HUD to the next, so a new game has to reset them itself.
void UILayer::setData() {
    _existingCoinN = 0;
    _profitCoinN = 0;
    drawColourCycle();
    _isCombo = false;
    // On a restart the old HUD's destructor skips clearStatics, so menus from that HUD may still
    // be listed here.
    _boostMenus.clear();
    _isContinue = false;
    _isNewBestScore = false;
    _isNewBestCombo = false;
    _isBoost = false;
}

// buildPlayLayer comes first because buildFrame adds its elements to _playLy, which is null or
// belongs to an older HUD until then.
void UILayer::settings() {
    buildPlayLayer();
    buildFrame();
    buildComboLabels();
    buildCountdownLabel();
    buildMagazineView();
    buildBoosterView();
    buildSpecialGauge();
    buildContinueLayer();
    buildGameOverLayer();
    buildPauseLayer();
    buildWaitLayer();
}

// Leaves null in place of pointers to nodes that are about to go. Static calls such as
// setScoreChange and setCoinChange test for null, and so do nothing between HUDs.
void UILayer::clearStatics() {
    _uiLy_Self = nullptr;
    _playLy = nullptr;
    _pauseBt = nullptr;
    _coinText = nullptr;
    _scoreText = nullptr;
    _comboTextTitle = _comboText = _comboBonusText = nullptr;
    _isCombo = false;
    _specialBar = nullptr;
    _specialGage = nullptr;
    _specialButton = nullptr;
    _gunTypeViewB = nullptr;
    _gunViewScLy_A = _gunViewScLy_B = nullptr;
    // These lists hold counted references, so clearing them also lets go of the sprites.
    _gunBlocks.clear();
    _gunBlock.clear();
    _gameCountText = nullptr;
    _boosterView = nullptr;
    _boostMenus.clear();
    _continueLy = nullptr;
    _continueCoinBt_C = nullptr;
    _continueProgressTimer = nullptr;
    _continueProgressSpeedAction = nullptr;
    _waitLy = nullptr;
    _gameoverLy = nullptr;
    _gameoverActionEnd = nullptr;
    _gameoverNowScoreText = _gameoverBestScoreText = _gameoverComboText = _gameoverCoinText = nullptr;
    _bestInfoText = _comboInfoText = _coinInfoText = nullptr;
    _newScore = _newCombo = nullptr;
    _gameoverHomeBt = _gameoverRankBt = _gameoverShareBt = _gameoverRePlayBt = _gameoverCharacterBt = nullptr;
    _pauseLy = nullptr;
    _musicBt = _sfxBt = _mainMenuBt = _resumeBt = nullptr;
    _tutorialLy = nullptr;
    _tutorialBlock = nullptr;
}

// ---- layer stack

void UILayer::buildPlayLayer() {
    auto layer = engine::ColorLayer::create(kClear, _uiWinSize.width, _uiWinSize.height);
    layer->setVisible(false);
    addChild(layer, 1);
    _playLy = layer.get();
}

// The continue, game-over and pause overlays are built with their behaviour, in
// UILayerContinue.cpp, UILayerGameOver.cpp and UILayerPause.cpp.

void UILayer::buildWaitLayer() {
    auto layer = engine::ColorLayer::create(kClear, _uiWinSize.width, _uiWinSize.height);
    layer->setVisible(false);
    addChild(layer, 99);
    _waitLy = layer.get();
}

// ---- frame elements

void UILayer::buildFrame() {
    const float w = _uiWinSize.width, h = _uiWinSize.height;

    auto pause = engine::Button::create("GP_PauseButton_0.png", "GP_PauseButton_1.png",
                                        [this](engine::Node* sender) { pauseButtonAction(sender); });
    pause->setAnchorPoint({0, 1});
    pause->setPosition(0, h);
    // The enabled state is separate from the opacity: pauseMenuOn_CallFunc_0 switches the button
    // on but leaves its opacity as it is.
    pause->setOpacity(0);
    pause->setEnabled(false);
    auto pauseMenu = engine::Menu::create({pause});
    pauseMenu->setPosition(0, 0);
    _playLy->addChild(pauseMenu, 0);
    _pauseBt = pause.get();

    auto coins = engine::BitmapLabel::create(
        coinString(engine::Stage::current().store().getInt(StoredKeys::kGameCoin)), "Kestrel_Dot_Font.fnt");
    // The anchor on the right edge makes the text grow to the left as the count gains digits.
    // setCoinChange relies on it.
    coins->setAnchorPoint({1, 0.5f});
    coins->setPosition(w - 16, h - 64);
    _playLy->addChild(coins, 0);
    _coinText = coins.get();
    // _coinText must be set by now: getCoinFontScale measures that label and would answer 0.7
    // without it.
    coins->setScale(getCoinFontScale());
    coins->setOpacity(0);

    auto score =
        engine::Label::createWithLook("0", kScoreFont, kScoreSize, kScoreLook, {320, 120},
                                      engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    score->setAnchorPoint({0.5f, 0.5f});
    // Centres the score in the strip from w / 2 + 144 to the right edge: with w 720 that is 504 to
    // 720, so x is 612.
    score->setPosition(w - (w / 2 - 144) / 2, h - 184);
    // Each digit is drawn once, here rather than in the frame a score first shows it.
    score->preloadLetters("0123456789");
    _playLy->addChild(score, 0);
    _scoreText = score.get();
    score->setScale(getScoreFontScale());
    score->setOpacity(0);
}

// ---- counters

void UILayer::setScoreChange(int score) {
    if (!_scoreText) return;
    _scoreText->setString(engine::format("%d", score));
    _scoreText->setScale(getScoreFontScale());
}

// Scales the score to its length and, for some lengths, also changes the label's outline, so it is
// more than a query. "1234" gives 0.5; "12345" gives 0.4 and an outline of 5.
float UILayer::getScoreFontScale() {
    if (!_scoreText) return 1.0f;
    struct Step {
        float scale;
        int outline;  // 0: leave the outline as it is
    };
    // Indexed by the number of characters; longer scores share the last step.
    static constexpr std::array<Step, 10> steps{{
        {1.0f, 0},
        {1.0f, 0},
        {0.9f, 0},
        {0.65f, 0},
        {0.5f, 0},
        {0.4f, 5},
        {0.3f, 0},
        {0.25f, 6},
        {0.24f, 8},
        {0.21f, 9},
    }};
    const size_t n = std::min(codePoints(_scoreText->getString()), steps.size() - 1);
    const Step& step = steps[n];
    // The outline shrinks with the label, so small scales get thicker ones: 5 at 0.4 shows as 2
    // units, the width of the full-size look. A step of 0 keeps the outline of an earlier step.
    if (step.outline != 0) _scoreText->enableOutline({0, 0, 0, 255}, step.outline);
    return step.scale;
}

void UILayer::setCoinChange(int coins) {
    if (!_coinText || !_playLy) return;
    _coinText->setString(coinString(coins));
    _coinText->setScale(getCoinFontScale());

    // A copy of the new text swells by 1.3 and fades over 0.2 s on top of the label, then is
    // removed.
    auto ghost = engine::BitmapLabel::create(_coinText->getString(), "Kestrel_Dot_Font.fnt");
    ghost->setAnchorPoint({0.5f, 0.5f});
    // The label hangs from its right edge but the ghost grows from its middle, so it is moved left
    // by half the scaled width: a label at 704 with a width of 200 and scale 0.7 gives 634.
    ghost->setPosition(_coinText->getPositionX() - ghost->getContentSize().width / 2 * getCoinFontScale(),
                       _coinText->getPositionY());
    ghost->setScale(_coinText->getScale());
    ghost->setBlendMode(engine::BlendMode::Additive);
    _playLy->addChild(ghost);
    UILayer* hud = _uiLy_Self;
    ghost->runAction(engine::Sequence::create({
        engine::Together::create({engine::ScaleBy::create(0.2f, 1.3f), engine::FadeOut::create(0.2f)}),
        engine::CallFuncN::create([hud](engine::Node* n) { hud->remove_CallFunc_1(n); }),
    }));
}

// The count includes the backslash from coinString. Up to six characters keep 0.7, seven give
// 0.61, and the longest positive int, ten digits, makes eleven and 0.25, so the scale stays above
// zero.
float UILayer::getCoinFontScale() {
    if (!_coinText) return 0.7f;
    const int n = static_cast<int>(codePoints(_coinText->getString()));
    return n <= 5 ? 0.7f : 0.7f - 0.09f * static_cast<float>(n - 6);
}

// ---- shared callbacks

void UILayer::remove_CallFunc_1(engine::Node* node) {
    if (node) node->removeFromParent();
}

void UILayer::androidTutorialStateKey_CallFunc_1(engine::Node*, int key) {
    if (_delegate) _delegate->setAndroidKeyState_Delegate(key);
}

void UILayer::changeScene_CallFunc_0() {
    if (_delegate) _delegate->gameEndSceneChangeAction_Delegate();
}

// Opens pausing by both routes at once, the back key through the delegate and the on-screen
// button. The button is enabled even when no delegate is set.
void UILayer::pauseMenuOn_CallFunc_0() {
    if (_delegate) _delegate->setAndroidKeyState_Delegate(UILayerDelegate::kBackKeyPause);
    if (_pauseBt) _pauseBt->setEnabled(true);
}

void UILayer::pauseButtonAction(engine::Node*) {
    GameAudio::playEffect("Sound_Button.wav");
    if (_delegate) _delegate->pauseAction_Delegate();
}

// ---- helpers

UILayerDelegate* UILayer::delegate() {
    // Lets static code reach the delegate of the HUD in play. The result is null without a HUD or
    // before a delegate is set, so callers must test it.
    return _uiLy_Self ? _uiLy_Self->_delegate : nullptr;
}

bool UILayer::isRussian() {
    return InfoData::getInstance()->getLanguageType() == kRussian;
}

std::string UILayer::coinString(int coins) {
    // 1234 becomes a backslash followed by 1234, five characters for getCoinFontScale.
    return engine::format("\\%d", coins);
}
