// The booster run: the character fires a bought number of shots by itself at its tier's
// rhythm, each breaking the one block that waits for it, under a fan of gathering rays and
// a pulse; then the column starts again.

#include <array>
#include <cstdlib>

#include "engine/action/Actions.h"
#include "engine/action/Animation.h"
#include "engine/action/Ease.h"
#include "engine/base/Log.h"
#include "engine/base/Saturating.h"
#include "game/data/GameAudio.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/hud/UILayer.h"

using engine::Ref;
using engine::Vec2;

namespace {

struct BoosterTier {
    float pause;   // before each shot
    float flight;  // of each bullet
    float speed;   // slows the two firing frames
};

constexpr std::array<BoosterTier, 4> kTiers{
    {{0.09f, 0.4f, 1.5f}, {0.05f, 0.3f, 1.4f}, {0.03f, 0.24f, 1.2f}, {0.02f, 0.1f, 1.1f}}};
constexpr BoosterTier kUnknownTier{0, 0, 1};

const BoosterTier& tierOf(int tier) {
    return tier >= 0 && tier < static_cast<int>(kTiers.size()) ? kTiers[static_cast<size_t>(tier)]
                                                               : kUnknownTier;
}

constexpr int kRayCount = 16;
constexpr float kRayHeight = 1160;
constexpr float kRayTipY = 1000;  // where the lit tip of a ray starts
constexpr float kRayTipHeight = 160;
constexpr float kSettledY = 1040;  // where the waiting block rests, and where its shot ends

Ref<engine::ColorLayer> makeRay(int i, Vec2 base) {
    const bool even = i % 2 == 0;
    const float width = even ? 16.0f : 12.0f;
    auto ray = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 0}, width, kRayHeight);
    // The lower-left corner sits on `base`; it turns and scales about its bottom centre.
    ray->setAnchorPoint({0.5f, 0});
    ray->setPosition(base.x + width / 2, base.y);
    ray->setRotation(static_cast<float>(i) * 22.5f);

    auto tip = engine::ColorLayer::create(engine::Color4B{0, 168, 255, 0}, width, kRayTipHeight);
    tip->setPosition(width / 2, kRayTipY);
    ray->addChild(tip);
    tip->runAction(engine::FadeTo::create(0.3f, even ? 200 : 160));
    return ray;
}

}  // namespace

void GamePlayScene::boosterStartAction_Delegate(int tier, int count) {
    _mAndroidState = kBackPausesBooster;
    _mGameState = kBoosterRun;

    _characterSprite->stopAllActions();
    _characterSprite->setTexture(characterPicture("Booster", 0));

    // The first shot is for the block already in place; each later block is made in the
    // colour of the shot that will find it.
    _boosterOrder.clear();
    if (count > 0) {
        _boosterOrder.push_back(_blocks.empty() ? static_cast<int>(lrand48() % 4)
                                                : _blocks.front()->getCapsuleColorNumber());
        for (int i = 1; i < count; ++i) _boosterOrder.push_back(static_cast<int>(lrand48() % 4));
    }
    GameAudio::playEffect("Sound_GatherGage.wav");

    const Vec2 centre{_winSize.width / 2, _characterSprite->getPositionY()};
    for (const auto& ray : _boosterEffectLayers) ray->removeFromParent();
    _boosterEffectLayers.clear();
    for (int i = 0; i < kRayCount; ++i) {
        auto ray = makeRay(i, centre + Vec2{0, 40});
        _gameLayer->addChild(ray, 4);
        ray->runAction(engine::Sequence::create({
            engine::EaseOut::create(engine::ScaleTo::create(0.6f, 0.2f, 0), 1.6f),
            engine::DelayTime::create(0.42f),
            engine::CallFuncN::create([this](engine::Node* node) {
                boosterEffectLayerAction_CallFunc_1(static_cast<engine::ColorLayer*>(node));
            }),
        }));
        _boosterEffectLayers.push_back(ray);
    }

    if (_boosterSprite) _boosterSprite->removeFromParent();
    _boosterSprite = engine::Sprite::createPixelArt("GP_BoosterEffect.png");
    _boosterSprite->setScale(0);
    _boosterSprite->setPosition(centre + Vec2{0, 44});
    _gameLayer->addChild(_boosterSprite, 4);

    const int attackFrames = characterInt("Attack_ImageCount");
    const float frameTime = attackFrames > 0
                                ? characterFloat("Attack_AnimationTime") / static_cast<float>(attackFrames) *
                                      1.2f * tierOf(tier).speed
                                : 0.0f;
    runAction(engine::Sequence::create({
        engine::DelayTime::create(0.7f),
        engine::DelayTime::create(0.3f),
        engine::CallFunc::create([this] { boosterEffectAction_CallFunc_0(); }),
        engine::CallFuncN::create([this, frameTime, tier, count](engine::Node* sender) {
            boosterActionA_CallFunc_1(sender, frameTime, tier, count, -1);
        }),
    }));
}

void GamePlayScene::boosterEffectLayerAction_CallFunc_1(engine::ColorLayer* ray) {
    if (!ray->getChildren().empty()) {
        engine::Node& tip = *ray->getChildren().front();
        tip.setColor({252, 241, 0});
        tip.setOpacity(120);
        tip.setPositionY(tip.getPositionY() - 40);
    }
    ray->runAction(engine::Forever::create(engine::Sequence::create({
        engine::EaseOut::create(engine::ScaleTo::create(0.2f, 0.3f, 0.15f), 1.6f),
        engine::EaseOut::create(engine::ScaleTo::create(0.2f, 0.3f, 0), 1.6f),
    })));
}

void GamePlayScene::boosterEffectAction_CallFunc_0() {
    if (!_boosterSprite) return;
    _boosterSprite->runAction(engine::Forever::create(engine::Sequence::create({
        engine::EaseIn::create(
            engine::Together::create({engine::FadeTo::create(0.2f, 120), engine::ScaleTo::create(0.2f, 26)}),
            1.6f),
        engine::CallFuncN::create([](engine::Node* pulse) {
            pulse->setScale(0);
            pulse->setOpacity(255);
        }),
    })));
}

void GamePlayScene::boosterActionA_CallFunc_1(engine::Node* sender, float frameTime, int tier, int count,
                                              int index) {
    if (index + 1 >= count) {
        // Every shot is on its way; the last arrival ends the run. A run without shots
        // (nothing bought) has no arrival to wait for.
        if (count <= 0) boosterEndAction();
        return;
    }
    const ShotStart start = drawShotStart();
    auto frames = engine::Animation::create();
    for (int frame = 0; frame < 2; ++frame)
        frames->addSpriteFrameWithFile(characterPicture("Booster", frame));
    frames->setDelayPerUnit(frameTime);
    _characterSprite->runAction(engine::Sequence::create({
        engine::DelayTime::create(tierOf(tier).pause),
        engine::FlipX::create(start.otherGun),
        engine::Animate::create(frames),
        engine::CallFunc::create([this, sender, frameTime, tier, count, index, p = start.point] {
            boosterActionB_CallFunc_1(sender, frameTime, tier, count, index + 1, p);
        }),
    }));
}

void GamePlayScene::boosterActionB_CallFunc_1(engine::Node* sender, float frameTime, int tier, int count,
                                              int index, Vec2 p) {
    attackGunEffectAction(p);

    const int colour = _boosterOrder.at(static_cast<size_t>(index));
    auto bullet = engine::Sprite::create(engine::format("%s%d.png", _bulletFramePrefix.c_str(), colour));
    bullet->setTag(colour);
    bullet->setPosition(p);
    // Not in _bullets: the hit test never sees a booster shot; its arrival breaks the block.
    _gameLayer->addChild(bullet, 3);
    if (_characterNumber == 7) {
        bullet->runAction(engine::Forever::create(engine::RotateBy::create(0.01f, -180)));
    }
    const Vec2 target = aimShot(*bullet, p, kSettledY);
    bullet->runAction(engine::Sequence::create({
        engine::MoveTo::create(tierOf(tier).flight, target),
        engine::CallFuncN::create([this, tier, count, index](engine::Node* node) {
            boosterActionC_CallFunc_1(node, tier, count, index);
        }),
    }));
    GameAudio::playEffect("Sound_Shoot.wav");

    // The next shot does not wait for this one to land.
    boosterActionA_CallFunc_1(sender, frameTime, tier, count, index);
}

void GamePlayScene::boosterActionC_CallFunc_1(engine::Node* bullet, int, int count, int index) {
    bullet->removeFromParent();

    if (!_blocks.empty()) {
        const Ref<CustomBlockSprite> block = _blocks.front();
        block->setLocalZOrder(2);
        block->stopAllActions();
        _score = engine::saturatingAdd(_score, 1);
        UILayer::setScoreChange(_score);
        blockBreakAction(block.get());
        _blocks.erase(_blocks.begin());
    }

    if (index + 1 >= count) {
        boosterEndAction();
        return;
    }

    const int colour = _boosterOrder.at(static_cast<size_t>(index + 1));
    const int picture = static_cast<int>(lrand48() % 4);
    auto block = buildBlock(picture, colour);
    addSpikes(block.get());
    const float x = _winSize.width / 2;
    block->setAnchorPoint({0.5f, 0});
    block->setPosition(x, blockEntryY());
    _gameLayer->addChild(block, 1);
    _blocks.push_back(block);
    block->runAction(engine::MoveTo::create(0.06f, {x, kSettledY}));
}

void GamePlayScene::boosterEndAction() {
    for (const auto& ray : _boosterEffectLayers) ray->removeFromParent();
    _boosterEffectLayers.clear();
    if (_boosterSprite) _boosterSprite->removeFromParent();
    _boosterSprite = nullptr;
    setCharacterAnimationAction(Standing);
    _boosterOrder.clear();
    _blocks.clear();
    gameStartAction();  // still in the booster state: the short settle, without the mark
}
