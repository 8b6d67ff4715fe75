// After the column has crushed the character: the burst, the tomb and the shake, the hand-over
// to the HUD, and the two ways on from there inside this scene: a continue with a fresh
// column, and a new game with a new HUD.

#include "engine/action/Actions.h"
#include "engine/action/Animation.h"
#include "engine/base/Log.h"
#include "engine/data/Plist.h"
#include "engine/scene/Texture.h"
#include "game/data/GameAudio.h"
#include "game/data/GameData.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/hud/UILayer.h"

using engine::Ref;
using engine::Vec2;

namespace {

constexpr float kSettledY = 1040;

void removeAndForget(Ref<engine::Sprite>& node) {
    if (!node) return;
    node->removeFromParent();
    node = nullptr;
}

Ref<engine::ParticleSystem> deathBurst(Vec2 at) {
    auto burst = engine::ParticleSystem::create("Particle_Die.plist");
    if (!burst) return nullptr;
    burst->setPosition(at);
    burst->setBlendAdditive(false);
    burst->setAutoRemoveOnFinish(true);
    burst->setPixelArt();
    burst->setScale(0.7f);
    return burst;
}

// The tomb pops up from the character and lands on it.
Ref<engine::Sequence> tombDrop(float x, float characterY) {
    return engine::Sequence::create({
        engine::DelayTime::create(0.06f),
        engine::Together::create({engine::FadeIn::create(0.08f), engine::ScaleTo::create(0.08f, 4.8f),
                                  engine::MoveTo::create(0.08f, {x, characterY + 98})}),
        engine::DelayTime::create(0.01f),
        engine::ScaleTo::create(0.05f, 4.0f),
        engine::MoveTo::create(0.08f, {x, characterY + 36}),
    });
}

// How flat the crushed soldier lies, and that he lies in front of the column and the tomb:
// a player sees at once what hit him.
constexpr float kCrushedScaleX = 1.25f;
constexpr float kCrushedScaleY = 0.4f;
constexpr int kCrushedZ = 5;
constexpr int kCharacterZ = 1;

std::vector<Ref<engine::FiniteTimeAction>> shakeSteps() {
    return {engine::MoveTo::create(0.03f, {0, -4}), engine::MoveTo::create(0.06f, {0, 4}),
            engine::MoveTo::create(0.06f, {0, -6}), engine::MoveTo::create(0.06f, {0, 6}),
            engine::MoveTo::create(0.03f, {0, 0})};
}

}  // namespace

void GamePlayScene::gameOverActionA_CallFuncc_0() {
    GameAudio::playEffect("Sound_Die.wav");
    _gameLayer->stopAllActions();
    _gameLayer->setPosition(0, 0);
    _characterSprite->stopAllActions();
    showCrushedCharacter();

    const Vec2 character = _characterSprite->getPosition();
    if (auto burst = deathBurst({character.x, character.y - 4})) {
        _gameLayer->addChild(burst, 4);
        _particles.push_back(burst);
    }

    const float x = _winSize.width / 2;
    _tombSprite = engine::Sprite::createPixelArt("GP_Tomb.png");
    _tombSprite->setScale(0);
    _tombSprite->setOpacity(0);
    _tombSprite->setPosition(x, character.y + 40);
    _gameLayer->addChild(_tombSprite, 4);
    _tombSprite->runAction(tombDrop(x, character.y));

    auto steps = shakeSteps();
    steps.push_back(engine::DelayTime::create(1.45f));
    steps.push_back(engine::CallFunc::create([this] { gameOverActionB_CallFuncc_0(); }));
    _gameLayer->runAction(engine::Sequence::create(steps));
}

// No animation runs on the soldier while he is dead: he lies squashed and dizzy where the
// column hit him. A stun's stars go too, so their end cannot stand him up again.
void GamePlayScene::showCrushedCharacter() {
    _characterSprite->removeAllChildren();
    _characterSprite->setTexture(engine::format("CharacterStern_%d.png", _characterNumber));
    _characterSprite->setScale(kCrushedScaleX, kCrushedScaleY);
    _characterSprite->setLocalZOrder(kCrushedZ);

    auto stars = engine::Sprite::create("GP_Stern_0.png");
    if (!stars) return;
    stars->setName("CrushedStars");
    stars->setAnchorPoint({0, 0});
    // The point is the standing head's top; squashed with him, it lands on his flattened head,
    // while the stars themselves keep their size.
    stars->setPosition(
        engine::pointFromString(GameData::field(_characterData, "SternAnimation_Point").asString()));
    stars->setScale(1 / kCrushedScaleX, 1 / kCrushedScaleY);
    _characterSprite->addChild(stars);
    auto spin = engine::Animation::create();
    for (int i = 0; i < 6; ++i) spin->addSpriteFrameWithFile(engine::format("GP_Stern_%d.png", i));
    spin->setDelayPerUnit(0.1f);
    stars->runAction(engine::Forever::create(engine::Animate::create(spin)));
}

void GamePlayScene::standCharacterUp() {
    _characterSprite->stopAllActions();
    _characterSprite->removeAllChildren();
    _characterSprite->setFlippedX(false);
    _characterSprite->setScale(1);
    _characterSprite->setLocalZOrder(kCharacterZ);
    setCharacterAnimationAction(Standing);
}

void GamePlayScene::gameOverActionB_CallFuncc_0() {
    UILayer::onGameOverStartActionB(_startCoin, _gameCoin, _bestCombo);
}

// ---- continue

void GamePlayScene::setContinueReGameAction_Delegate() {
    continueAction_CallFunc_0();
}

void GamePlayScene::continueAction_CallFunc_0() {
    _gameLayer->stopAllActions();
    _gameLayer->setPosition(0, 0);
    removeAndForget(_tombSprite);

    standCharacterUp();

    // The column starts again with one block; score, coins and pace carry over.
    auto block = makeBlock(true);
    for (const auto& old : _blocks) old->removeFromParent();
    _blocks.clear();
    addToColumn(block, kSettledY);

    UILayer::setContinueGameAction();
}

// ---- play again

void GamePlayScene::gameRestartAction_Delegate() {
    auto fade = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 0}, _winSize.width, _winSize.height);
    addChild(fade, 99);
    fade->runAction(engine::Sequence::create({
        engine::FadeIn::create(0.3f),
        engine::CallFuncN::create([this](engine::Node* layer) { gameRestartAction_CallFunc_1(layer); }),
    }));
}

void GamePlayScene::gameRestartAction_CallFunc_1(engine::Node* fadeLayer) {
    resetRunData();

    removeAndForget(_tombSprite);
    standCharacterUp();

    for (const auto& block : _blocks) block->removeFromParent();
    for (const auto& bullet : _bullets) bullet->removeFromParent();
    _blocks.clear();
    _bullets.clear();

    // The new HUD takes over the HUD statics before the old one goes.
    if (_uiLayer) _uiLayer->removeFromParent();
    _uiLayer = UILayer::create();
    if (_uiLayer) {
        _uiLayer->setDelegate(this);
        addChild(_uiLayer, 10);
    }

    fadeLayer->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.3f),
        engine::CallFunc::create([this] { gameSkipStartAction(); }),
        engine::RemoveSelf::create(),
    }));
}
