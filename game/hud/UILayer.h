#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/ColorLayer.h"
#include "engine/scene/ScrollView.h"
#include "game/hud/UILayerDelegate.h"

namespace engine {
class BitmapLabel;
class FontLibrary;
class Button;
class Label;
class Menu;
class ProgressBar;
class Speed;
class Sprite;
}  // namespace engine

class CustomBlockSprite;

// The heads-up display over the play field: counters, magazine, combo and special gauge,
// the start countdown with the booster offer, and the continue, game-over, pause and
// tutorial overlays.
//
// There is one live HUD at a time. Its state is static so that the scene and the HUD's own
// timed steps reach it without a reference; `_uiLy_Self` names the live instance. The static
// node pointers do not own: the nodes are children of the live HUD, and the HUD clears them
// when it goes away. The operations the scene calls are static too; without a live HUD they
// do nothing.
class UILayer : public engine::ColorLayer, public engine::ScrollViewDelegate {
public:
    // Seeds the random generator with the current time, then builds the HUD. Null if the
    // build fails.
    static engine::Ref<UILayer> create();
    // Queues the letters the HUD's labels render, in their fonts and looks, so that the frames
    // before a game render them a few at a time and building the HUD renders none.
    static void queueLetters();
    UILayer();
    ~UILayer() override;
    std::string typeName() const override { return "UILayer"; }

    void setDelegate(UILayerDelegate* delegate) { _delegate = delegate; }
    UILayerDelegate* getDelegate() const { return _delegate; }

    // The magazine windows name the HUD as their listener; it has nothing to do.
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}

    // ---- counters
    static void setScoreChange(int score);
    static void setCoinChange(int coins);  // the balance to show, this game's coins included
    static float getScoreFontScale();      // also widens the score outline for long scores
    static float getCoinFontScale();

    // ---- magazine
    static void gunBlockChangeAction();  // reload: the next colour of the cycle

    // ---- combo and special gauge
    static void comboAction(bool on, int count);  // on: a break with the chain count before it; off: a miss
    static void setSpecialGageAction(float percent);
    static void specialEndAction();

    // ---- start countdown and booster offer
    static void onGamePlayStartAction();
    static void boosterAction();

    // ---- death and continue
    static void onGameOverStartActionA();
    static void onGameOverStartActionB(int balance, int earned, int combo);
    static void setContinueSpeedAction(bool fast);
    static void setContinueGameAction();

    // ---- game-over view
    static void gameOverActionEndAction();
    static void gameOverViewExitAction();

    // ---- pause
    static void showPauseLayerAction(bool show);

    // ---- tutorial
    static void setTutorialBlockAndNextAction(CustomBlockSprite* block);
    static void tutorialAction(bool next);

    // ---- share picture
    static void setImageCapture();

    // ---- timed steps and button callbacks, bound to the live HUD
    void remove_CallFunc_1(engine::Node* node);
    void androidTutorialStateKey_CallFunc_1(engine::Node* node, int key);
    void changeScene_CallFunc_0();
    void pauseMenuOn_CallFunc_0();
    void pauseButtonAction(engine::Node* sender);
    void comboEndAction_CallFunc_1(engine::Node* node, int count);
    void specialButtonAction(engine::Node* sender);
    void gamePlayViewAction_CallFunc_0();
    void boosterButtonActions(engine::Node* sender);
    void boosterAction_CallFunc_0();
    void boostMenuOnOff_CallFunc_1(engine::Node* node, bool on);

    // ==== Continue offer, game-over view and pause overlay (UILayerContinue.cpp,
    // UILayerGameOver.cpp, UILayerPause.cpp): their timed steps and buttons ====
    static constexpr int kContinuePrice = 20;
    static void showContinueViewAction();
    void continueProgressActionA_CallFunc_0();
    void continueProgressActionB_CallFunc_0();
    void continueProgressActionC_CallFunc_0();
    void continueButtonActions(engine::Node* sender);
    void continuePlayAction(int tag);
    void continuePlayActionA_CallFunc_1(engine::Node* node, int tag);
    void continuePlayActionB_CallFunc_0();
    static void showGameOverViewAction();
    void gameOverViewActionA_CallFunc_0();
    void gameOverViewActionB_CallFunc_0();
    void gameOverViewActionC_CallFunc_0();
    void gameOverViewActionD_CallFunc_0();
    void gameOverViewActionE_CallFunc_0();
    void gameoverActionEndButtonAction(engine::Node* sender);
    void gameoverButtonActions(engine::Node* sender);
    // The five game-over buttons, or none without a live HUD.
    static std::vector<engine::Button*> gameOverButtons();
    void pauseLyMenusOn_CallFunc_0();
    void pauseMenuButtonActions(engine::Node* sender);
    // ==== end of the continue, game-over and pause block ====

    // ==== Tutorial and share picture (UILayerTutorial.cpp, UILayerShare.cpp) ====
    void tutorialActionA_CallFunc_0();
    void tutorialSkipButtonActions(engine::Node* sender);  // the full-screen tap of each screen
    void tutorialActionB_CallFunc_0();
    // The share picture was written to `path`: hand it to the share sheet.
    void saveToFileCallback(const std::string& path);
    static constexpr const char* kSharePicture = "Share.png";
    // ==== end of the tutorial and share block ====

    // Booster sizes by tier.
    static constexpr std::array<int, 4> boostCounts{50, 120, 300, 500};
    static constexpr int kBoosterPrice = 30;

    // ---- frame
    static UILayer* _uiLy_Self;
    static engine::Size _uiWinSize;
    static engine::ColorLayer* _playLy;
    static engine::Button* _pauseBt;
    static engine::BitmapLabel* _coinText;
    static engine::Label* _scoreText;
    static int _existingCoinN;
    static int _profitCoinN;

    // ---- combo and special gauge
    static engine::Label* _comboTextTitle;
    static engine::Label* _comboText;
    static engine::Label* _comboBonusText;
    static bool _isCombo;
    static engine::Sprite* _specialBar;
    static engine::ProgressBar* _specialGage;
    static engine::Button* _specialButton;

    // ---- magazine
    static engine::Sprite* _gunTypeViewB;
    static engine::ColorLayer* _gunViewScLy_A;                   // content of the queue window
    static engine::ColorLayer* _gunViewScLy_B;                   // content of the loaded window
    static std::vector<engine::Ref<engine::Sprite>> _gunBlocks;  // queue, element 0 = next bullet
    static std::vector<engine::Ref<engine::Sprite>> _gunBlock;   // the loaded bullet
    static std::array<int, 4> _tanRanNems;                       // the colour cycle
    static int _tanCountCheck;  // index of the last colour queued; -1 before the first reload

    // ---- start countdown and booster offer
    static int _gameStartCount;
    static engine::BitmapLabel* _gameCountText;
    static engine::Sprite* _boosterView;
    static std::vector<engine::Ref<engine::Menu>> _boostMenus;
    static int _boostKey;
    static int _boostCount;
    static bool _isBoost;

    // ---- continue overlay
    static engine::ColorLayer* _continueLy;
    static engine::Button* _continueCoinBt_C;
    static engine::ProgressBar* _continueProgressTimer;
    static engine::Speed* _continueProgressSpeedAction;
    static bool _isContinue;
    static engine::ColorLayer* _waitLy;

    // ---- game-over overlay
    static engine::ColorLayer* _gameoverLy;
    static engine::Menu* _gameoverActionEnd;
    static engine::Label* _gameoverNowScoreText;
    static engine::Label* _gameoverBestScoreText;
    static engine::Label* _gameoverComboText;
    static engine::Label* _gameoverCoinText;
    static engine::Label* _bestInfoText;
    static engine::Label* _comboInfoText;
    static engine::Label* _coinInfoText;
    static engine::Label* _newScore;
    static engine::Label* _newCombo;
    static engine::Button* _gameoverHomeBt;
    static engine::Button* _gameoverRankBt;
    static engine::Button* _gameoverShareBt;
    static engine::Button* _gameoverRePlayBt;
    static engine::Button* _gameoverCharacterBt;
    static bool _isNewBestScore;
    static bool _isNewBestCombo;

    // ---- pause overlay
    static engine::ColorLayer* _pauseLy;
    static engine::Button* _musicBt;
    static engine::Button* _sfxBt;
    static engine::Button* _mainMenuBt;
    static engine::Button* _resumeBt;

    // ---- tutorial overlay
    static engine::ColorLayer* _tutorialLy;
    static CustomBlockSprite* _tutorialBlock;

private:
    bool init();
    void setData();
    void settings();

    // One builder per element, in the order the build adds them.
    void buildPlayLayer();
    void buildFrame();
    void buildComboLabels();
    void buildCountdownLabel();
    void buildMagazineView();
    void buildBoosterView();
    void buildSpecialGauge();
    void buildContinueLayer();
    void buildGameOverLayer();
    void buildPauseLayer();
    void buildWaitLayer();

    // The letters of each part, for queueLetters().
    static void queueFrameLetters(engine::FontLibrary& fonts);
    static void queueComboLetters(engine::FontLibrary& fonts);
    static void queueBoosterLetters(engine::FontLibrary& fonts);
    static void queueGameOverLetters(engine::FontLibrary& fonts);

    static void drawColourCycle();
    static void chooseBoosterTier();
    static bool isBoosterMenuOn();
    static void spawnComboGhost(const engine::Label& source, bool bonus);
    static void spawnBarGhost();
    static void clearStatics();

    // The live HUD's delegate, or null.
    static UILayerDelegate* delegate();
    static bool isRussian();
    static std::string coinString(int coins);

    UILayerDelegate* _delegate = nullptr;
};
