// Firing: the shot after a fire touch, the muzzle effect, the bullet's end, and the
// per-frame hit test of the oldest bullet against the bottom block with its miss.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/action/Animation.h"
#include "engine/base/Log.h"
#include "game/data/GameAudio.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/hud/UILayer.h"

using engine::Ref;
using engine::Vec2;

namespace {

constexpr float kBulletTopY = 1180;
// Half the width of the band around the screen's centre in which a shot must end.
constexpr float kShaftHalf = 88;
constexpr long kSpread = 25;  // the target lies within 24 units of the start x

engine::Color4F opaque(engine::Color3B c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1};
}

}  // namespace

// Fires one shot. The bullet's life then ends in one of two ways: it reaches the top and
// attackBulletRemoveAction_CallFunc_1 drops it, or bulletHitTest finds it on the bottom block
// first.
void GamePlayScene::attackBulletAction_CallFunc_0() {
    // A special that started during the attack delay has the list of bullets to itself.
    if (_mGameState != kPlaying || _characterState == Special) return;
    const ShotStart start = drawShotStart();
    if (start.otherGun) _characterSprite->setFlippedX(true);
    const Vec2 p = start.point;
    attackGunEffectAction(p);

    auto bullet =
        engine::Sprite::create(engine::format("%s%d.png", _bulletFramePrefix.c_str(), _nowBulletNumber));
    // The tag carries the colour number that bulletHitTest compares with the block's capsule.
    bullet->setTag(_nowBulletNumber);
    bullet->setPosition(p);
    bullet->setVisible(false);
    _gameLayer->addChild(bullet, 3);
    // New shots go to the back, so the front is the oldest bullet, the one that bulletHitTest
    // looks at.
    _bullets.push_back(bullet);
    if (_characterNumber == 7) {
        bullet->runAction(engine::Forever::create(engine::RotateBy::create(0.01f, -180)));
    }

    const Vec2 target = aimShot(*bullet, p, kBulletTopY);
    // The flight takes 0.7 s whatever its length, so a lower start makes a faster bullet.
    bullet->runAction(engine::Sequence::create({engine::Show::create(), engine::MoveTo::create(0.7f, target),
                                                engine::CallFuncN::create([this](engine::Node* node) {
                                                    attackBulletRemoveAction_CallFunc_1(node);
                                                })}));
    GameAudio::playEffect("Sound_Shoot.wav");
}

GamePlayScene::ShotStart GamePlayScene::drawShotStart() {
    const float w = _winSize.width;
    const float cw = _characterSprite->getContentSize().width;
    ShotStart start{_bulletStartPoint, false};
    // With a single gun the test short-circuits and uses up no random draw.
    if (!_isDoubleAttack || lrand48() % 2 == 1) {
        start.point.x = w / 2 - cw / 2 + start.point.x;  // measured from the character's left edge
    } else {
        start.otherGun = true;
        // The mirror image of the left gun: with w 720, cw 200 and a start point of 60, the left
        // gun fires from 320 and the other from 400.
        start.point.x = w / 2 + cw / 2 - start.point.x;
    }
    start.point.y += 28;
    return start;
}

Vec2 GamePlayScene::aimShot(engine::Sprite& bullet, Vec2 p, float targetY) {
    const float w = _winSize.width;
    const float low = w / 2 - kShaftHalf;
    const float high = w / 2 + kShaftHalf;
    float x = p.x;
    // Checks that some whole step from -24 to 24 ends strictly inside the band; without it the
    // loop below could run for ever. With w 720 the band is 272 to 448, so a start at 460 passes,
    // and just the steps -13 to -24 are accepted.
    if (p.x - (kSpread - 1) < high && p.x + (kSpread - 1) > low) {
        do {
            long d = lrand48() % kSpread;
            if (lrand48() % 2 == 0) d = -d;
            x = p.x + static_cast<float>(d);
        } while (!(low < x && x < high));
    } else {
        // No draw could reach the shaft from here (bad "BulletPoint"): aim just inside it.
        engine::logOnce(
            engine::LogLevel::Warning,
            engine::format("bullet start x %.1f is out of reach of the shaft", static_cast<double>(p.x)));
        x = std::clamp(p.x, low + 1, high - 1);
    }
    // The picture points up.
    bullet.setRotation(90.0f - std::atan2(targetY - p.y, x - p.x) * 180.0f / std::numbers::pi_v<float>);
    return {x, targetY};
}

void GamePlayScene::attackGunEffectAction(Vec2 point) {
    if (!_isAttackNormalEffect) return;
    auto effect = engine::Sprite::create("CharacterAttack_Effect_0.png");
    effect->setAnchorPoint({0.5f, 0});
    // Takes back the 28 units that drawShotStart added, so the flash stands at the start point
    // before it was raised.
    effect->setPosition(point.x, point.y - 28);
    _gameLayer->addChild(effect, 2);
    auto animation = engine::Animation::create();
    for (int i = 1; i <= 4; ++i)
        animation->addSpriteFrameWithFile(engine::format("CharacterAttack_Effect_%d.png", i));
    animation->setDelayPerUnit(0.007f);
    effect->runAction(
        engine::Sequence::create({engine::Animate::create(animation), engine::RemoveSelf::create()}));
}

void GamePlayScene::attackBulletRemoveAction_CallFunc_1(engine::Node* bullet) {
    // Searches by pointer, because the bullet that ends its flight need not be at the front of the
    // list.
    const auto it =
        std::find_if(_bullets.begin(), _bullets.end(), [&](const auto& b) { return b.get() == bullet; });
    if (it != _bullets.end()) _bullets.erase(it);
    bullet->removeFromParent();
}

void GamePlayScene::bulletHitTest() {
    if (_mGameState != kPlaying || _characterState == Special) return;
    if (_blocks.empty() || _bullets.empty()) return;
    CustomBlockSprite& block = *_blocks.front();
    engine::Sprite& bullet = *_bullets.front();
    engine::Rect blockBox = block.getBoundingBox();
    // The bottom 12 units do not count: a bullet must reach that far into the block to hit.
    blockBox.origin.y += 12;
    blockBox.size.height -= 12;
    if (!blockBox.intersectsRect(bullet.getBoundingBox())) return;
    if (block.getCapsuleColorNumber() == bullet.getTag()) {
        blockMatchAction();
    } else {
        bulletMissAction();
    }
}

void GamePlayScene::bulletMissAction() {
    GameAudio::playEffect("Sound_NotCapsule.wav");
    // Holds the bullet after the list lets go of it, as its position and tag are still read below.
    const Ref<engine::Sprite> bullet = _bullets.front();
    _bullets.erase(_bullets.begin());

    if (auto spray = engine::ParticleSystem::create("Particle_Bullet.plist")) {
        // _blocks must not be empty here; bulletHitTest has checked that.
        spray->setPosition(bullet->getPositionX(), _blocks.front()->getPositionY());
        spray->setRotation(180);
        // The mask keeps the index within 0 to 3, so a tag of 5 would take colour 1.
        const engine::Color4F colour = opaque(_bulletColors[static_cast<size_t>(bullet->getTag() & 3)]);
        spray->setStartColor(colour);
        spray->setEndColor(colour);
        spray->setBlendAdditive(false);
        spray->setAutoRemoveOnFinish(true);
        _gameLayer->addChild(spray, 4);
        _particles.push_back(spray);
    }
    setComboTimeEndAction_Delegate();
    UILayer::comboAction(false, _combo);
    bullet->removeFromParent();
    setCharacterAnimationAction(Stunned);
}
