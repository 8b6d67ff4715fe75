#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Value.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Listeners.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/gameplay/CustomBlockSprite.h"
#include "game/hud/UILayerDelegate.h"

class UILayer;

// The game screen: stage, character, block column, bullets, effects and the HUD on top.
// One class whose operations live in gameplay/*.cpp by concern: the frame
// (GamePlayScene.cpp), the block column (Blocks), firing and hits (Firing), breaking and
// scoring (Scoring), the character (Character), and the death (Death).
class GamePlayScene : public engine::ColorLayer, public UILayerDelegate {
public:
    enum CharacterState : int { Running = 0, Standing = 1, Attacking = 2, Special = 3, Stunned = 4 };

    // Game states (_mGameState).
    static constexpr int kPreparing = 0;
    static constexpr int kTutorial = 1;
    static constexpr int kPlaying = 2;
    static constexpr int kBoosterRun = 3;
    static constexpr int kDead = 4;
    static constexpr int kPaused = 5;

    // The column's advance timer; a special stops it by this tag.
    static constexpr int kBlockAdvanceTag = 9860;

    // Back-key states (_mAndroidState): what Back does in a game.
    enum BackState : int {
        kBackIgnored = 0,
        kBackTurnsTutorial = 1,   // tutorialAction(true)
        kBackClosesTutorial = 2,  // tutorialAction(false)
        kBackPausesBooster = 3,
        kBackPausesReady = 4,  // before the first block moves, once the pause button shows
        kBackPausesPlay = 5,
        kBackResumes = 6,
        kBackSpeedsContinue = 7,
        kBackSkipsCountOut = 8,
        kBackLeavesGameOver = 9,
    };

    static int _mGameState;
    static int _mAndroidState;
    static GamePlayScene* _gp_Self;
    static constexpr std::array<engine::Color3B, 4> _bulletColors{
        {{255, 55, 55}, {255, 138, 0}, {61, 150, 0}, {0, 96, 255}}};

    // A new scene holding one initialised GamePlayScene (null if it cannot be set up).
    static engine::Ref<engine::Scene> createScene();

    GamePlayScene();
    ~GamePlayScene() override;
    std::string typeName() const override { return "GamePlayScene"; }

    bool init();
    // Also drops the play field's touch listener (not tied to a node) and the paused targets.
    void cleanup() override;
    void onEnter() override;

    // ---- frame (GamePlayScene.cpp)
    void setDatas();
    void settings();
    void firstAction();
    void applicationGamePlayForegroundCheckAction();
    void sceneExitAction();
    void removeParticle_Schedule(float dt);
    void update(float dt) override;  // the hit test

    // UILayerDelegate
    void setSound_MusicOn_Delegate() override;
    void tutorialEndCharacterAnimationAction_Delegate() override;
    void gameStartAction_Delegate() override;
    void coinResultChangeAction_Delegate(int coins) override;
    void nowGunBulletNumberChangeAction_Delegate(int number) override;
    void continueActionFlag_Delegate(bool on) override;
    void continueCoinChange_Delegate(bool isBalance, int value) override;
    void pauseAction_Delegate() override;
    void resumeGamePlayAction_Delegate() override;
    void setComboTimeEndAction_Delegate() override;
    void gameEndSceneChangeAction_Delegate() override;
    void specialAction_Delegate() override;
    void setAndroidKeyState_Delegate(int key) override;

    // ---- block column (GamePlaySceneBlocks.cpp)
    void gameStartAction();
    void gameSkipStartAction();
    void gameStartAction_CallFunc_0();
    void blocksChangeAction_CallFunc_0();

    // ---- firing and hits (GamePlaySceneFiring.cpp)
    void attackBulletAction_CallFunc_0();
    void attackGunEffectAction(engine::Vec2 point);
    void attackBulletRemoveAction_CallFunc_1(engine::Node* bullet);

    // ---- breaking, scoring, pacing (GamePlaySceneScoring.cpp)
    void scoreDataSettings(int score);
    static int getResultComboScore(int combo);
    void blockBreakAction(CustomBlockSprite* block);
    void blockBreakRemoveAction_CallFunc_1(engine::Node* sender, CustomBlockSprite* block);

    // ---- character (GamePlaySceneCharacter.cpp)
    void setCharacterAnimationAction(CharacterState state);
    void characterStateChange_Attack_CallFunc_0();
    void characterSternEndAction_CallFunc_1(engine::Node* stars);
    void characterNormalAnimationEffect_CallFunc_0();

    // ---- death, continue and play again (GamePlaySceneDeath.cpp)
    void gameOverActionA_CallFuncc_0();
    void gameOverActionB_CallFuncc_0();
    void setContinueReGameAction_Delegate() override;
    void continueAction_CallFunc_0();
    void gameRestartAction_Delegate() override;
    void gameRestartAction_CallFunc_1(engine::Node* fadeLayer);
    void showCrushedCharacter();
    void standCharacterUp();  // stopped, unflipped, full size, back in the column's layer, standing

    // ==== Specials (specials/*.cpp) ====
    // The frame (specials/SpecialFrame.cpp); specialAction_Delegate() above starts a special.
    void character_0_1_2_3_6_8_10_13_14_SpecialAction_Schedule(float dt);  // contact-break
    void character_4_11_SpecialAction_Schedule(float dt);                  // one block per shot
    void character_7_SpecialAction_Schedule(float dt);                     // SpecialsWholeColumn.cpp
    void character_9_SpecialAction_Schedule(float dt);                     // SpecialsWholeColumn.cpp
    void character_9_SpecialActionD();                                     // breaks the whole column at once
    void character_7_SpecialActionE();                                     // the same
    // Drops the block that ends the special; only the first call of a special makes one.
    void characterSpecialNewBlockAction(engine::Node* sender, bool removeSender);
    void specialActionEND();
    void remove_CallFunc_1(engine::Node* node);
    void sound_SpecialCh_EF_CallFunc_0();
    void sound_SpecialCh2_EF_A_CallFunc_0();
    void sound_SpecialCh2_EF_B_CallFunc_0();
    void sound_SpecialCh4_EF_A_CallFunc_0();
    void sound_SpecialCh5_EF_A_CallFunc_0();
    void sound_SpecialCh5_EF_B_CallFunc_0();
    void sound_SpecialCh6_EF_A_CallFunc_0();
    void sound_SpecialCh6_EF_B_CallFunc_0();
    void sound_SpecialCh6_EF_C_CallFunc_0();
    void sound_SpecialCh7_EF_A_CallFunc_0();
    void sound_SpecialCh7_EF_B_CallFunc_0();
    void sound_SpecialCh7_EF_C_CallFunc_0();
    void sound_SpecialCh9_EF_A_CallFunc_0();
    void sound_SpecialCh12_EF_A_CallFunc_0();
    void sound_SpecialCh12_EF_B_CallFunc_0();

    // Single projectile (specials/SpecialsProjectile.cpp).
    void character_0_SpecialActionA();
    void character_0_SpecialActionB();
    void character_0_SpecialActionC();
    void character_3_SpecialActionA();
    void character_3_SpecialActionB();
    void character_3_SpecialActionC();
    void character_6_SpecialActionA();
    void character_6_SpecialActionB();
    void character_6_SpecialActionC(engine::Node* scene, engine::Node* sprite);
    void character_10_SpecialActionA();
    void character_10_SpecialActionB();
    void character_10_SpecialActionC(engine::Node* character, engine::Sprite* orb);
    void character_10_SpecialActionD(engine::Node* character, engine::Sprite* orb);
    void character_10_SpecialActionE(engine::Node* character, engine::Sprite* orb);
    void character_10_SpecialActionF(engine::Node* character, engine::Sprite* orb);
    void character_13_SpecialActionA();
    void character_13_SpecialActionB();
    void character_13_SpecialActionC();
    void character_13_SpecialActionD();
    void character_14_SpecialActionA();
    void character_14_SpecialActionB();
    void character_14_SpecialActionC(engine::Sprite* companion);
    void character_14_SpecialActionD(engine::Node* node);

    // Beam, target marker and burst (specials/SpecialsBeamMarkerBurst.cpp).
    void character_1_SpecialActionA();
    void character_1_SpecialActionB();
    void character_1_SpecialActionC();
    void character_1_SpecialActionD(engine::Node* beam, engine::Node* base);
    void character_2_SpecialActionA();
    void character_2_SpecialActionB();
    void character_2_SpecialActionC(engine::Sprite* marker);
    void character_2_SpecialActionD(engine::Sprite* marker);
    void character_2_SpecialActionE(engine::Sprite* marker);
    void character_2_SpecialActionF();
    void character_8_SpecialActionA();
    void character_8_SpecialActionB();
    void character_8_SpecialActionC();
    void character_8_SpecialActionD(engine::Node* sender, int n);
    void character_8_SpecialActionE(engine::Node* bullet);
    void character_8_SpecialActionF();

    // Specials: one shot per block (specials/SpecialsOneShot.cpp).
    void character_4_SpecialActionA();
    void character_4_SpecialActionB();
    void character_4_SpecialActionC(engine::Sprite* sign);
    void character_4_SpecialActionD(engine::Node* sender, int n, bool more);
    void character_11_SpecialActionA();
    void character_11_SpecialActionB();
    void character_11_SpecialActionC(engine::Node* effect);
    void character_11_SpecialActionD(engine::Node* sender, int total, int last);
    void character_11_SpecialActionE();
    void character_5_SpecialActionA();
    void character_5_SpecialActionB();
    void character_5_SpecialActionC(engine::Node* sender);
    void character_5_SpecialActionD(engine::Node* sender, engine::Node* tint);
    void character_5_SpecialActionE(engine::Node* sender, engine::Node* tint);
    void character_5_SpecialActionF(engine::Node* sender, int n);
    void character_5_SpecialActionG(engine::Node* flash, int m);
    void character_5_SpecialActionH(engine::Node* explosion, int m);

    // Specials: the whole column at once (specials/SpecialsWholeColumn.cpp, with the
    // character 7 and 9 schedules); their break-all step is the frame's.
    void character_7_SpecialActionA();
    void character_7_SpecialActionB(engine::Node* sprite);
    void character_7_SpecialActionC();
    void character_7_SpecialActionD(engine::Node* missile);
    void character_9_SpecialActionA();
    void character_9_SpecialActionB();
    void character_9_SpecialActionC(engine::Node* explosion);
    void character_9_SpecialActionE();
    void character_12_SpecialActionA();
    void character_12_SpecialActionB();
    void character_12_SpecialActionC();
    void character_12_SpecialActionD(engine::Node* device);
    void character_12_SpecialActionE(engine::Node* device);
    void character_12_SpecialActionF(engine::Node* beam, engine::Node* device);

private:
    using SpecialStep = void (GamePlayScene::*)();
    // A rising projectile that ends its special: the sprite comes with its picture, anchor and
    // start point set (or already on screen, as character 10's orb).
    struct SpecialProjectile {
        engine::Ref<engine::Sprite> sprite{};
        bool shownAtOnce = false;
        std::vector<engine::Ref<engine::Action>> loops{};
        float lead = 0;
        float flight = 0.7f;
        std::function<void()> sound{};
    };
    static SpecialStep specialEntryStep(int character);            // null: not built for that character
    void runSpecialStep(float delay, std::function<void()> step);  // on the scene
    void showCharacterPicture(const std::string& picture);
    engine::Vec2 specialMuzzlePoint() const;  // the gun of the picture the character shows now
    bool specialHitsBottomBlock() const;
    void specialBreakBottomBlock();
    void specialBlockBreakAction(CustomBlockSprite* block);
    void launchSpecialProjectile(const SpecialProjectile& projectile);
    bool _isSpecialEnding = false;  // the replacement block of this special is on its way

public:
    // ==== end of Specials ====

    // ==== Boosters (gameplay/GamePlaySceneBooster.cpp) ====
    // A bought head start: the character fires `count` shots by itself, each breaking the
    // one block in place, then the column starts again.
    void boosterStartAction_Delegate(int tier, int count) override;
    void boosterEffectAction_CallFunc_0();
    void boosterEffectLayerAction_CallFunc_1(engine::ColorLayer* ray);
    void boosterActionA_CallFunc_1(engine::Node* sender, float frameTime, int tier, int count, int index);
    void boosterActionB_CallFunc_1(engine::Node* sender, float frameTime, int tier, int count, int index,
                                   engine::Vec2 p);
    void boosterActionC_CallFunc_1(engine::Node* bullet, int tier, int count, int index);
    const std::vector<int>& boosterOrder() const { return _boosterOrder; }
    const std::vector<engine::Ref<engine::ColorLayer>>& boosterEffectLayers() const {
        return _boosterEffectLayers;
    }
    engine::Sprite* boosterSprite() const { return _boosterSprite.get(); }

private:
    // Where a shot from `start` goes at height `targetY`: a little to either side, always
    // inside the shaft; turns the bullet along that line (GamePlaySceneFiring.cpp).
    engine::Vec2 aimShot(engine::Sprite& bullet, engine::Vec2 start, float targetY);
    // The start point of a shot; a double attack draws which of its two guns fires (the other
    // gun is the mirrored point, with the character flipped).
    struct ShotStart {
        engine::Vec2 point;
        bool otherGun = false;
    };
    ShotStart drawShotStart();
    void boosterEndAction();

public:
    // ==== end of Boosters ====

    // ---- read access for the HUD, the inspector and tests
    const std::vector<engine::Ref<CustomBlockSprite>>& blocks() const { return _blocks; }
    const std::vector<engine::Ref<engine::Sprite>>& bullets() const { return _bullets; }
    const std::vector<engine::Ref<engine::ParticleSystem>>& particles() const { return _particles; }
    engine::Sprite* characterSprite() const { return _characterSprite.get(); }
    engine::Node* gameLayer() const { return _gameLayer.get(); }
    UILayer* uiLayer() const { return _uiLayer.get(); }
    CharacterState characterState() const { return _characterState; }
    int characterNumber() const { return _characterNumber; }
    int score() const { return _score; }
    int combo() const { return _combo; }
    int bestCombo() const { return _bestCombo; }
    int gameCoin() const { return _gameCoin; }
    int startCoin() const { return _startCoin; }
    float blockInterval() const { return _blockInterval; }
    int coinPercent() const { return _coinPercent; }
    int spPercent() const { return _spPercent; }
    int nowBulletNumber() const { return _nowBulletNumber; }
    float bulletDelay() const { return _bulletDelay; }
    engine::Size winSize() const { return _winSize; }

private:
    // frame
    bool onTouchBegan(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);
    void onKeyReleased(engine::KeyCode key);
    void resetRunData();  // a new game: preparing, score, coins, combos and pace from zero
    void scheduleCharacterSpecial();
    void unscheduleCharacterSpecial();
    std::string characterPicture(const char* kind, int frame) const;
    float characterFloat(const char* key) const;
    int characterInt(const char* key) const;
    void preloadPlayAssets();

    // block column
    engine::Ref<CustomBlockSprite> makeBlock(bool withSpikes);  // draws picture and colour
    engine::Ref<CustomBlockSprite> buildBlock(int picture, int colour);
    void addSpikes(CustomBlockSprite* block);
    float blockEntryY() const;
    void addToColumn(const engine::Ref<CustomBlockSprite>& block, float y);  // centred, on top
    // A new spiked first block falls in from above and bounces to rest: `lead` seconds before
    // the fall, `rest` after it, then `then`.
    void dropInFirstBlock(float lead, float rest, std::function<void()> then);
    void addBlockDecorations(CustomBlockSprite* block);
    void deathAction();

    // firing
    void bulletHitTest();
    void bulletMissAction();

    // scoring
    void blockMatchAction();
    // A broken block's points (they set the pace), its coins and gauge points; then it breaks.
    void scoreAndBreak(CustomBlockSprite* block, int points);
    void flyOffAction(engine::Node* piece, CustomBlockSprite* block, float direction, int minimum, int range,
                      int heightBase);

    engine::Size _winSize;
    std::vector<engine::Ref<engine::Node>> _pausedTargets;
    int _savedAndroidState = 0;
    int _savedGameState = 0;
    float _blockInterval = 1.7f;
    int _characterNumber = 0;
    engine::ValueMap _characterData;
    std::string _bulletFramePrefix;
    engine::Vec2 _bulletStartPoint;
    float _bulletDelay = 0;
    engine::ValueMap _blockBreakData;
    CharacterState _characterState = Standing;
    bool _isDoubleAttack = false;
    bool _isAttackNormalEffect = false;
    int _normalLoopCount = 0;
    int _startCoin = 0;
    int _gameCoin = 0;
    int _score = 0;
    int _bestCombo = 0;
    int _combo = 0;
    int _nowBulletNumber = 0;
    bool _continueTouchOn = false;
    std::vector<int> _boosterOrder;
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;
    std::vector<engine::Ref<engine::ColorLayer>> _boosterEffectLayers;
    engine::Ref<engine::Sprite> _boosterSprite;
    engine::Ref<engine::Sprite> _characterSprite;
    std::array<int, 6> _wallNumbers{};
    std::vector<engine::Ref<CustomBlockSprite>> _blocks;
    std::vector<engine::Ref<engine::Sprite>> _bullets;
    engine::Ref<engine::Sprite> _tombSprite;
    engine::Ref<engine::ColorLayer> _gameLayer;
    engine::Ref<engine::ParallaxNode> _backgroundParallax;
    engine::Ref<engine::ParallaxNode> _bottomParallax;
    engine::Ref<UILayer> _uiLayer;
    int _coinPercent = 0;
    int _spPercent = 0;
    engine::Ref<engine::EventListenerTouch> _touchListener;
    engine::Ref<engine::EventListenerKeyboard> _keyListener;
};
