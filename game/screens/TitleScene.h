#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Listeners.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BitmapLabel.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "game/screens/CharactersLayerDelegate.h"
#include "game/screens/OptionLayerDelegate.h"

class CharactersLayer;
class OptionLayer;

// The hub between games: the title picture, the coin balance, the coin box and the play,
// rank, characters and options buttons, with the options and character overlays as
// children. Its operations live in screens/TitleScene*.cpp by concern: the frame
// (TitleScene.cpp), the menus and overlays (Interface) and the coin box (CoinBox).
//
// Scene-wide state is static so that the overlays and the application shell reach it
// without a pointer; the node pointers observe nodes this scene owns and are cleared when
// it goes away.
class TitleScene : public engine::ColorLayer, public OptionLayerDelegate, public CharactersLayerDelegate {
public:
    // Back-key states (_mAndroidState).
    static constexpr int kBackIgnored = 0;
    static constexpr int kBackQuits = 1;
    static constexpr int kBackClosesOptions = 2;
    static constexpr int kBackClosesCharacters = 4;

    static TitleScene* _main_Self;
    static engine::Size _winSize;
    static int _mAndroidState;
    static engine::Sprite* _titleSpr;
    static float _titleHeight;
    static float move_height;
    static std::vector<engine::Menu*> _topMenus;      // option menu, coin-panel menu
    static std::vector<engine::Menu*> _bottompMenus;  // play, rank, character menus
    static engine::BitmapLabel* _gameCoin;
    static engine::Vec2 _coinClonePs;
    static engine::Button* _coinBoxBt;
    static engine::Label* _coinTimeText;
    static int _coinBox_Sec;
    static OptionLayer* _opLayer;
    static CharactersLayer* _chLyaer;

    static engine::Ref<engine::Scene> createScene();

    TitleScene();
    ~TitleScene() override;
    std::string typeName() const override { return "TitleScene"; }

    bool init();
    void onKeyReleased(engine::KeyCode key);
    // Also drops the keyboard listener.
    void cleanup() override;

    // ---- frame (TitleScene.cpp)
    void firstFadeAction();
    void firstFadeAction_CallFunc_1(engine::Node* sender);
    void firstLogoAction_CallFunc_1(engine::Node* sender);
    void changeSceneGameStartAction(bool fromCharacters);
    void changeScene_CallFunc_0();
    void sceneExitAction();
    void removeAndroidListenerAction();

    // ---- menus and overlays (TitleSceneInterface.cpp)
    void interfaceAction(bool show, bool fromCharacters);
    void mainButtonActions(engine::Node* sender);
    void optionButtonAction(engine::Node* sender);
    void setCoinChange(int coins);
    void android_backKey_CallFunc_0();
    void menuOn_CallFunc_1(engine::Node* sender);
    void remove_CallFunc_1(engine::Node* sender);

    // OptionLayerDelegate
    void optionLy_End_Delegate() override;
    void optionLy_AndroidKeyChangeAction_Delegate() override;
    // CharactersLayerDelegate
    void charactersLy_End_Delegate() override;
    void charactersLy_AndroidKeyChangeAction_Delegate() override;
    void charactersLy_CoinChange_Delegate(int coins) override;
    void charactersLy_ChangeScene_Delegate() override;
    void charactersLy_AndroidStateChange_Delegate(bool busy) override;

    // ---- coin box (TitleSceneCoinBox.cpp)
    void setCoinBox();
    void coinTimeLoad();
    void coinTimeSave();
    void coinBox_Schedule(float dt);
    void coinBoxAnimation(bool ready);
    void coinBoxAnimationAction_CallFunc_0();
    void coinBoxBtOn_CallFunc_0();
    void coinBoxButtonAction(engine::Node* sender);
    void coinBox_CoinAnimationTextAction_CallFunc_0();
    void coinBox_CoinChangeAction_CallFunc_1(engine::Node* sender, int amount);

    static constexpr const char* kCoinBoxScheduleKey = "coinBox_Schedule";

private:
    void buildLayout();
    void buildCoinBox();
    // Where the title picture waits while the interface is hidden.
    static float titleHiddenY();
    static bool tutorialDone();

    engine::Ref<engine::EventListenerKeyboard> _keyListener;
};
