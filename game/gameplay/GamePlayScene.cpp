// The gameplay scene's frame: creation, data, stage, input routing, the HUD's delegate
// operations, pause and resume, the particle reaper and leaving the scene.

#include "game/gameplay/GamePlayScene.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Stage.h"
#include "engine/action/ActionManager.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/Plist.h"
#include "engine/data/Store.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"
#include "engine/time/Scheduler.h"
#include "game/app/Inspector.h"
#include "game/app/SceneFlow.h"
#include "game/data/GameAudio.h"
#include "game/data/GameData.h"
#include "game/data/InfoData.h"
#include "game/data/StoredKeys.h"
#include "game/gameplay/PlayField.h"
#include "game/gameplay/SoldierPictures.h"
#include "game/gameplay/StageStrips.h"
#include "game/hud/UILayer.h"

using engine::Ref;
using engine::Vec2;

// Runs one game as a state machine steered by two static values: _mGameState decides what touches
// do, _mAndroidState what the Back key does. init() reads the character and stage from InfoData,
// builds the layers from them, starts the schedules and plays an opening; the HUD then calls the
// delegate methods to start, pause, resume and end the game. A pause saves both values and a
// resume restores them. _gp_Self gives static callers the live scene. Listeners, schedules and
// paused targets are released on the way out, in sceneExitAction() and cleanup().
int GamePlayScene::_mGameState = 0;
int GamePlayScene::_mAndroidState = 0;
GamePlayScene* GamePlayScene::_gp_Self = nullptr;

namespace {

constexpr const char* kParticleReaperKey = "removeParticle_Schedule";
// Shared by the per-frame specials of the characters, so one unschedule call stops whichever was
// chosen.
constexpr const char* kSpecialScheduleKey = "characterSpecial_Schedule";
constexpr float kParticleReaperInterval = 2.0f;

nlohmann::json blockState(const CustomBlockSprite& block) {
    return {{"blockNumber", block.getBlockNumer()},
            {"capsuleColorNumber", block.getCapsuleColorNumber()},
            {"coinCount", block.getCoinCount()},
            {"spCount", block.getSpCount()},
            {"x", block.getPositionX()},
            {"y", block.getPositionY()}};
}

// Without a live scene the report holds just the two static states, since the counters and lists
// belong to the scene.
nlohmann::json gamePlayState() {
    const GamePlayScene* scene = GamePlayScene::_gp_Self;
    nlohmann::json out = {{"_mGameState", GamePlayScene::_mGameState},
                          {"_mAndroidState", GamePlayScene::_mAndroidState}};
    if (!scene) return out;
    nlohmann::json blocks = nlohmann::json::array();
    for (const auto& block : scene->blocks()) blocks.push_back(blockState(*block));
    nlohmann::json bullets = nlohmann::json::array();
    for (const auto& bullet : scene->bullets()) {
        bullets.push_back(
            {{"tag", bullet->getTag()}, {"x", bullet->getPositionX()}, {"y", bullet->getPositionY()}});
    }
    out.update({{"_characterState", static_cast<int>(scene->characterState())},
                {"_characterNumber", scene->characterNumber()},
                {"_score", scene->score()},
                {"_combo", scene->combo()},
                {"_bestCombo", scene->bestCombo()},
                {"_gameCoin", scene->gameCoin()},
                {"_startCoin", scene->startCoin()},
                {"_blockInterval", scene->blockInterval()},
                {"_coinPercent", scene->coinPercent()},
                {"_spPercent", scene->spPercent()},
                {"_nowBulletNumber", scene->nowBulletNumber()},
                {"_blocks", blocks},
                {"_bullets", bullets},
                {"_particles", scene->particles().size()}});
    return out;
}

}  // namespace

Ref<engine::Scene> GamePlayScene::createScene() {
    auto scene = engine::Scene::create();
    auto layer = engine::make<GamePlayScene>();
    if (!layer->init()) return nullptr;
    scene->addChild(layer);
    return scene;
}

GamePlayScene::GamePlayScene() : ColorLayer(engine::Color4B{0, 0, 0, 255}) {
    srand48(engine::Stage::current().clock().unixSeconds());
}

GamePlayScene::~GamePlayScene() {
    // A newer scene may have taken the pointer already, if it was built before this one is
    // destroyed; clearing it then would cut off the new one.
    if (_gp_Self == this) _gp_Self = nullptr;
}

bool GamePlayScene::init() {
    engine::Stage& stage = engine::Stage::current();
    _winSize = stage.getWinSize();
    setContentSize(_winSize);

    _keyListener = engine::EventListenerKeyboard::create();
    _keyListener->onKeyReleased = [this](engine::KeyCode key) { onKeyReleased(key); };
    stage.events().addListenerWithSceneGraphPriority(_keyListener, this);

    _gp_Self = this;
    Inspector::addSection("GamePlayScene", gamePlayState);

    // Order matters: settings() needs the character and wall numbers, and preloadPlayAssets() the
    // bullet prefix and frame counts, which setDatas() provides.
    setDatas();
    settings();
    preloadPlayAssets();
    setCharacterAnimationAction(Standing);

    scheduleUpdate();
    schedule(kParticleReaperKey, kParticleReaperInterval, [this](float dt) { removeParticle_Schedule(dt); });
    scheduleCharacterSpecial();

    // Fixed priority 1: the HUD's buttons see a touch before the play field does.
    _touchListener = engine::EventListenerTouch::create();
    _touchListener->onTouchBegan = [this](engine::Touch& touch) { return onTouchBegan(touch); };
    _touchListener->onTouchEnded = [this](engine::Touch& touch) { onTouchEnded(touch); };
    // Fixed-priority listeners are not tied to a node, so this one has to be removed by hand;
    // sceneExitAction() and cleanup() do so.
    stage.events().addListenerWithFixedPriority(_touchListener, 1);

    firstAction();
    return true;
}

// Takes over the character and walls that InfoData was given before the scene was made. A
// character without an entry is replaced by 0, number and data together, so pictures and values
// match.
void GamePlayScene::setDatas() {
    InfoData* info = InfoData::getInstance();
    _characterNumber = info->getGamePlayCharacterNumber();
    const engine::ValueMap* data =
        InfoData::isPlayableCharacter(_characterNumber) ? InfoData::characterData(_characterNumber) : nullptr;
    if (!data) {
        engine::logWarning(engine::format("the game data has no entry for character %d; playing character 0",
                                          _characterNumber));
        _characterNumber = 0;
        data = InfoData::characterData(0);
        if (!data) engine::logError("the game data has no entry for character 0");
    }
    // A copy, so later changes to the shared data do not reach a running game. With no entry at
    // all the map is empty and the fields read as 0 or empty text.
    _characterData = data ? *data : engine::ValueMap{};

    _bulletFramePrefix = engine::format("GP_GunBullet_%s_",
                                        GameData::field(_characterData, "BulletFileName").asString().c_str());
    // BulletPoint is an offset from the floor line, so the floor height is added to y.
    _bulletStartPoint = engine::pointFromString(GameData::field(_characterData, "BulletPoint").asString()) +
                        Vec2{0, PlayField::kFloorY};
    // The shot leaves when its animation frame is reached: 0.5 s over 5 frames with
    // BulletFrameNumber 2 gives 0.5 / 5 * 2 = 0.2 s. Without frames the delay is 0, which avoids a
    // division by zero.
    const int attackFrames = characterInt("Attack_ImageCount");
    _bulletDelay = attackFrames > 0
                       ? characterFloat("Attack_AnimationTime") / static_cast<float>(attackFrames) *
                             static_cast<float>(characterInt("BulletFrameNumber"))
                       : 0.0f;
    _blockBreakData = GameData::dictionary(InfoData::dataSet(), "BlockBreakDatas");
    _isDoubleAttack = GameData::field(_characterData, "isDouble_Attack").asBool();
    _isAttackNormalEffect = GameData::field(_characterData, "isAttackNormal_Effect").asBool();

    resetRunData();
    _particles.clear();
    _blocks.clear();
    _bullets.clear();
    for (int i = 0; i < 6; ++i) _wallNumbers[static_cast<size_t>(i)] = info->getWallNum(i);
}

// Splits coins in two: _startCoin is the balance read from the store, _gameCoin the amount of this
// run, which starts at 0.
void GamePlayScene::resetRunData() {
    _mAndroidState = kBackIgnored;
    _mGameState = kPreparing;
    _characterState = Standing;
    _startCoin = engine::Stage::current().store().getInt(StoredKeys::kGameCoin);
    _gameCoin = 0;
    _score = 0;
    scoreDataSettings(0);
    _bestCombo = 0;
    _combo = 0;
}

void GamePlayScene::settings() {
    InfoData* info = InfoData::getInstance();
    const float w = _winSize.width;
    const float h = _winSize.height;

    _gameLayer = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 0}, w, h);
    addChild(_gameLayer, 0);

    _uiLayer = UILayer::create();
    if (_uiLayer) {
        _uiLayer->setDelegate(this);
        addChild(_uiLayer, 10);
    } else {
        engine::logError("the HUD could not be built");
    }

    // The stage goes on from where the intro left it.
    const StageStrips stage =
        StageStrips::build(*_gameLayer, info->getBottomNum(), info->getBackgroundAndBottom(true),
                           info->getBackgroundAndBottom(false));
    _backgroundParallax = stage.background;
    _bottomParallax = stage.bottom;

    _characterSprite = engine::Sprite::createPixelArt(characterPicture("Normal", 0));
    _characterSprite->setAnchorPoint({0.5f, 0});
    _characterSprite->setPosition(w / 2, PlayField::kFloorY);
    _gameLayer->addChild(_characterSprite, 1);

    for (int i = 0; i < 6; ++i) {
        auto wall = engine::Sprite::createPixelArt(
            engine::format("GP_Wall_%d_%d.png", i, _wallNumbers[static_cast<size_t>(i)]), 4);
        // Even numbers stand on the right, odd ones on the left, in three rows from i / 2: wall 3
        // is on the left in row 1. The anchor sits on the inner edge, so the gap between the sides
        // stays 176 wide whatever the picture's width.
        const bool right = i % 2 == 0;
        wall->setAnchorPoint({right ? 0.0f : 1.0f, 0});
        wall->setPosition(right ? w / 2 + 88 : w / 2 - 88, PlayField::kWallRowY[i / 2]);
        _gameLayer->addChild(wall, 0);
    }
}

// Pictures and particle files that play, breaks, the booster and the special show only
// later: read ahead, rather than in the frame that first shows them. A missing file is left
// to be reported where it is used. Other soldiers' pictures go first.
void GamePlayScene::preloadPlayAssets() {
    engine::Stage& stage = engine::Stage::current();
    releaseOtherSoldiers(stage.textures(), _characterNumber);
    std::vector<std::string> pictures = {"GP_BlockGasi.png",    "GP_Block_White.png", "GP_Coin.png",
                                         "GP_SpecialPoint.png", "GP_SpPoint.png",     "GP_Tomb.png",
                                         "GP_BoosterEffect.png"};
    for (int i = 0; i < 4; ++i) {
        pictures.push_back(engine::format("GP_Block_%d.png", i));
        pictures.push_back(engine::format("GP_BlockCapsule_%d.png", i));
        pictures.push_back(engine::format("GP_Coin_%d.png", i));
        pictures.push_back(engine::format("%s%d.png", _bulletFramePrefix.c_str(), i));
    }
    for (int i = 0; i < 6; ++i) pictures.push_back(engine::format("GP_Stern_%d.png", i));
    for (int i = 0; i < 3; ++i) pictures.push_back(engine::format("CharacterNormal_Effect_%d.png", i));
    for (int i = 0; i < 5; ++i) pictures.push_back(engine::format("CharacterAttack_Effect_%d.png", i));
    for (int i = 0; i < characterInt("Attack_ImageCount"); ++i)
        pictures.push_back(characterPicture("Attack", i));
    for (int i = 0; i < characterInt("Run_ImageCount"); ++i) pictures.push_back(characterPicture("Run", i));
    for (int i = 0; i < 2; ++i) pictures.push_back(characterPicture("Booster", i));
    pictures.push_back(engine::format("CharacterStern_%d.png", _characterNumber));
    // Spread over the frames of the game's start rather than all in the frame that builds it.
    for (const std::string& picture : pictures)
        if (stage.assets().find(picture)) stage.textures().queue(picture);
    queueSpecialPictures(stage.assets(), stage.textures(), _characterNumber);

    for (const char* particles : {"Particle_Bullet.plist", "Particle_Die.plist"})
        engine::ParticleSystem::preload(particles);
}

// The skip flag comes from setIntroData(), which has to run before this scene is created.
void GamePlayScene::firstAction() {
    if (InfoData::getInstance()->getIsIntroSkip()) {
        gameSkipStartAction();
    } else {
        gameStartAction();
    }
}

std::string GamePlayScene::characterPicture(const char* kind, int frame) const {
    return engine::format("Character%s_%d_%d.png", kind, _characterNumber, frame);
}

float GamePlayScene::characterFloat(const char* key) const {
    return GameData::field(_characterData, key).asFloat();
}

int GamePlayScene::characterInt(const char* key) const {
    return GameData::field(_characterData, key).asInt();
}

// ---- input

bool GamePlayScene::onTouchBegan(engine::Touch& touch) {
    // While playing, the left half asks the HUD for a gun change and the right half fires.
    // Returning true claims the touch; a refused one brings no onTouchEnded().
    if (_mGameState == kPlaying) {
        if (touch.getLocation().x < _winSize.width / 2) {
            if (_characterState == Special) return false;
            UILayer::gunBlockChangeAction();
            return true;
        }
        // One touch fires at most one shot, and only a standing character starts one.
        if (_characterState != Standing) return false;
        // The animation starts now, the bullet after _bulletDelay. Running the wait as an action
        // lets a pause hold the shot back.
        setCharacterAnimationAction(Attacking);
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(_bulletDelay),
             engine::CallFunc::create([this] { attackBulletAction_CallFunc_0(); })}));
        return true;
    }
    // Outside play, a touch counts just while the continue offer is open after death, where it
    // turns the HUD's continue speed on until the finger lifts.
    if (_continueTouchOn) {
        if (_mGameState != kDead) return false;
        UILayer::setContinueSpeedAction(true);
        return true;
    }
    return false;
}

// Ends the speed-up from onTouchBegan(). The state is tested again because it can change while the
// finger is down.
void GamePlayScene::onTouchEnded(engine::Touch&) {
    if (_continueTouchOn && _mGameState == kDead) UILayer::setContinueSpeedAction(false);
}

// Acts on release and looks at _mAndroidState alone, so code that changes what Back should do must
// set that value.
void GamePlayScene::onKeyReleased(engine::KeyCode key) {
    if (key != engine::KeyCode::Back) return;
    switch (_mAndroidState) {
        case kBackTurnsTutorial:
            UILayer::tutorialAction(true);
            break;
        case kBackClosesTutorial:
            UILayer::tutorialAction(false);
            break;
        // The three states do the same here but stay distinct, because resume puts back the one
        // that was saved.
        case kBackPausesBooster:
        case kBackPausesReady:
        case kBackPausesPlay:
            pauseAction_Delegate();
            break;
        case kBackResumes:
            UILayer::showPauseLayerAction(false);
            resumeGamePlayAction_Delegate();
            break;
        case kBackSpeedsContinue:
            UILayer::setContinueSpeedAction(true);
            break;
        case kBackSkipsCountOut:
            UILayer::gameOverActionEndAction();
            break;
        case kBackLeavesGameOver:
            UILayer::gameOverViewExitAction();
            break;
        default:
            break;
    }
}

// ---- HUD delegate

void GamePlayScene::setSound_MusicOn_Delegate() {
    // Tests the saved state because _mGameState reads kPaused during a pause. Music that character
    // 4's special has stopped stays off.
    const bool musicStoppedBySpecial = _characterState == Special && _characterNumber == 4;
    if (_savedGameState == kPlaying && !musicStoppedBySpecial)
        GameAudio::playBackgroundMusic(GameAudio::kMusicVolumePlay);
}

void GamePlayScene::tutorialEndCharacterAnimationAction_Delegate() {
    setCharacterAnimationAction(Standing);
}

// Opens the game to touches by setting kPlaying and starts a wait of _blockInterval seconds that
// ends in one block advance. The tag lets that sequence be found among the scene's actions.
void GamePlayScene::gameStartAction_Delegate() {
    GameAudio::playBackgroundMusic(GameAudio::kMusicVolumePlay);
    _mAndroidState = kBackPausesPlay;
    _mGameState = kPlaying;
    auto advance =
        engine::Sequence::create({engine::DelayTime::create(_blockInterval),
                                  engine::CallFunc::create([this] { blocksChangeAction_CallFunc_0(); })});
    advance->setTag(kBlockAdvanceTag);
    runAction(advance);
}

void GamePlayScene::coinResultChangeAction_Delegate(int coins) {
    _startCoin = coins;
}

void GamePlayScene::nowGunBulletNumberChangeAction_Delegate(int number) {
    _nowBulletNumber = number;
}

void GamePlayScene::continueActionFlag_Delegate(bool on) {
    _mAndroidState = on ? kBackSpeedsContinue : kBackIgnored;
    _continueTouchOn = on;
}

// Routes the HUD's value to one of two counters: true replaces the balance, false the run's coins.
// The value is a new total, not an amount to add.
void GamePlayScene::continueCoinChange_Delegate(bool isBalance, int value) {
    if (isBalance) {
        _startCoin = value;
    } else {
        _gameCoin = value;
    }
}

void GamePlayScene::pauseAction_Delegate() {
    engine::Stage& stage = engine::Stage::current();
    // Call this just once per pause: a second call would save kBackResumes and kPaused, and
    // resuming would then leave the game paused.
    _savedAndroidState = _mAndroidState;
    _mAndroidState = kBackResumes;
    _savedGameState = _mGameState;
    _mGameState = kPaused;
    // Keeps the targets this call stopped, so that resume wakes those again. The pause layer is
    // shown afterwards, so what it starts comes after the freeze.
    _pausedTargets = stage.actions().pauseAllRunning();
    // Holds update(), the particle reaper and the special's schedule, which pausing the actions
    // does not reach.
    stage.scheduler().pauseTarget(this);
    UILayer::showPauseLayerAction(true);
}

void GamePlayScene::resumeGamePlayAction_Delegate() {
    engine::Stage& stage = engine::Stage::current();
    stage.actions().resume(_pausedTargets);
    _pausedTargets.clear();
    stage.scheduler().resumeTarget(this);
    _mAndroidState = _savedAndroidState;
    _mGameState = _savedGameState;
}

void GamePlayScene::setComboTimeEndAction_Delegate() {
    // A counter of 5 is recorded as 4. With the counter at 0 the candidate is -1, which cannot
    // replace a best of 0 or more.
    _bestCombo = std::max(_bestCombo, _combo - 1);
    _combo = 0;
}

void GamePlayScene::gameEndSceneChangeAction_Delegate() {
    // Stops schedules and touches before the change, so the old scene gets no further ticks or
    // taps.
    sceneExitAction();
    engine::Stage& stage = engine::Stage::current();
    stage.events().removeListener(_keyListener.get());
    stage.replaceScene(SceneFlow::titleScene());
}

// Translates the HUD's index: 2 gives kBackClosesTutorial, 5 gives kBackPausesReady. An index
// outside the table leaves the state as it was.
void GamePlayScene::setAndroidKeyState_Delegate(int key) {
    // indexed by the HUD's BackKey
    static constexpr int kStates[] = {kBackIgnored,       kBackTurnsTutorial,  kBackClosesTutorial,
                                      kBackSkipsCountOut, kBackLeavesGameOver, kBackPausesReady};
    if (key >= 0 && key < static_cast<int>(std::size(kStates))) _mAndroidState = kStates[key];
}

// ---- background, schedules, leaving

void GamePlayScene::applicationGamePlayForegroundCheckAction() {
    if (_mGameState != kPlaying || !_gp_Self) return;
    GamePlayScene* self = _gp_Self;
    // Pauses from an action instead of at once, so the pause happens in the scene's own action
    // step. An already paused game fails the kPlaying test above and is not paused twice.
    self->runAction(engine::CallFunc::create([self] { self->pauseAction_Delegate(); }));
}

void GamePlayScene::removeParticle_Schedule(float) {
    // Takes at most one system per call, so three finished ones need three ticks, about 6 s. A
    // system must have stopped emitting and have no particles left, otherwise visible ones would
    // vanish.
    const auto done = std::find_if(_particles.begin(), _particles.end(), [](const auto& particle) {
        return !particle->isActive() && particle->getParticleCount() == 0;
    });
    if (done == _particles.end()) return;
    (*done)->removeFromParent();
    // Erased after removal from the parent, because the list's reference keeps the system alive
    // until then.
    _particles.erase(done);
}

void GamePlayScene::update(float) {
    bulletHitTest();
}

void GamePlayScene::scheduleCharacterSpecial() {
    // Maps the character to the schedule of its special; interval 0 calls it once per frame.
    switch (_characterNumber) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 6:
        case 8:
        case 10:
        case 13:
        case 14:
            schedule(kSpecialScheduleKey, 0,
                     [this](float dt) { character_0_1_2_3_6_8_10_13_14_SpecialAction_Schedule(dt); });
            break;
        case 4:
        case 11:
            schedule(kSpecialScheduleKey, 0, [this](float dt) { character_4_11_SpecialAction_Schedule(dt); });
            break;
        case 7:
            schedule(kSpecialScheduleKey, 0, [this](float dt) { character_7_SpecialAction_Schedule(dt); });
            break;
        case 9:
            schedule(kSpecialScheduleKey, 0, [this](float dt) { character_9_SpecialAction_Schedule(dt); });
            break;
        default:
            break;  // 5 and 12 need no schedule
    }
}

void GamePlayScene::unscheduleCharacterSpecial() {
    unschedule(kSpecialScheduleKey);
}

void GamePlayScene::onEnter() {
    ColorLayer::onEnter();
    // The scene before is gone now, and with it what it showed of another soldier.
    releaseOtherSoldiers(engine::Stage::current().textures(), _characterNumber);
}

void GamePlayScene::cleanup() {
    ColorLayer::cleanup();
    _pausedTargets.clear();  // it can hold this scene itself
    // The stage may already be gone during teardown, hence the query that can return null.
    engine::Stage* stage = engine::Stage::currentOrNull();
    if (stage && _touchListener) stage->events().removeListener(_touchListener.get());
}

void GamePlayScene::sceneExitAction() {
    unscheduleUpdate();
    unschedule(kParticleReaperKey);
    unscheduleCharacterSpecial();
    engine::Stage::current().events().removeListener(_touchListener.get());
}
