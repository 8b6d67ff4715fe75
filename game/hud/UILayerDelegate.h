#pragma once

// What the HUD asks of the gameplay scene. Every operation does nothing by default; the
// scene implements them and sets itself as the HUD's delegate right after creating it.
// The order of the operations is part of the design; keep it.
class UILayerDelegate {
public:
    // What the HUD asks the Back key to do next (setAndroidKeyState_Delegate's key).
    enum BackKey : int {
        kBackKeyNothing = 0,
        kBackKeyTutorialFirst = 1,   // turns the tutorial's first screen
        kBackKeyTutorialSecond = 2,  // closes the tutorial's second screen
        kBackKeySkipCountOut = 3,    // the game-over view is counting out
        kBackKeyLeaveGameOver = 4,   // the game-over view is shown
        kBackKeyPause = 5,           // the pause button is available
    };

    virtual ~UILayerDelegate() = default;

    virtual void setSound_MusicOn_Delegate() {}                                     // 0
    virtual void tutorialEndCharacterAnimationAction_Delegate() {}                  // 1
    virtual void gameStartAction_Delegate() {}                                      // 2
    virtual void coinResultChangeAction_Delegate(int /*coins*/) {}                  // 3
    virtual void nowGunBulletNumberChangeAction_Delegate(int /*number*/) {}         // 4
    virtual void continueActionFlag_Delegate(bool /*on*/) {}                        // 5
    virtual void continueCoinChange_Delegate(bool /*isBalance*/, int /*value*/) {}  // 6
    virtual void setContinueReGameAction_Delegate() {}                              // 7
    virtual void pauseAction_Delegate() {}                                          // 8
    virtual void resumeGamePlayAction_Delegate() {}                                 // 9
    virtual void boosterStartAction_Delegate(int /*tier*/, int /*count*/) {}        // 10
    virtual void setComboTimeEndAction_Delegate() {}                                // 11
    virtual void gameRestartAction_Delegate() {}                                    // 12
    virtual void gameEndSceneChangeAction_Delegate() {}                             // 13
    virtual void specialAction_Delegate() {}                                        // 14
    virtual void setAndroidKeyState_Delegate(int /*key*/) {}                        // 15
};
