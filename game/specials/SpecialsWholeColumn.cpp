// The whole-column specials of characters 7, 9 and 12: an effect marks or strikes the blocks
// without breaking them, then the break-all step clears the column in one frame. Characters 7
// and 9 shake the play field first; the HUD, which is not in it, stays still.

#include <algorithm>
#include <cstdlib>

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "game/data/GameAudio.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/gameplay/PlayField.h"
#include "game/specials/SpecialSteps.h"

using engine::Ref;
using engine::Vec2;
using namespace specials;

namespace {

// Plays three attacks as chains of timed actions, where a callback at the end of one step starts
// the next. For characters 7 and 9 a schedule method also compares the front of _bullets with the
// blocks while the missile or thrown object rises, and emptying that list ends the test. An empty
// column is detected before the missile, throw or beam starts, and that path goes to
// characterSpecialNewBlockAction instead of the break-all step. Characters 9 and 12 share their
// final step, character_9_SpecialActionD.
constexpr float kHitRectRaise = 12;

// Twice: right, left, further right, further left, home; 0.48 s in all, ending at the origin.
Steps playFieldShake() {
    Steps steps;
    // One round lasts 0.03 + 3 * 0.06 + 0.03 = 0.24 s. The targets are absolute, so the node being
    // shaken must rest at (0, 0); a layer placed elsewhere would jump there and stay.
    for (int i = 0; i < 2; ++i) {
        steps.push_back(engine::MoveTo::create(0.03f, {4, 0}));
        steps.push_back(engine::MoveTo::create(0.06f, {-4, 0}));
        steps.push_back(engine::MoveTo::create(0.06f, {6, 0}));
        steps.push_back(engine::MoveTo::create(0.06f, {-6, 0}));
        steps.push_back(engine::MoveTo::create(0.03f, {0, 0}));
    }
    return steps;
}

// The block's box with its lower edge raised, as every special's hit test sees it.
engine::Rect blockHitRect(const CustomBlockSprite& block) {
    engine::Rect box = block.getBoundingBox();
    // Raising the origin and cutting the height by the same amount leaves the top edge where it
    // was: a box from 100 to 212 becomes 112 to 212. Something rising from below must therefore be
    // 12 deep in the block before it counts as a hit.
    box.origin.y += kHitRectRaise;
    box.size.height -= kHitRectRaise;
    return box;
}

// Maps channels from 0..255 to 0..1, so 255 becomes 1.0 and 51 becomes 0.2. Dividing by a float
// matters, as integer division would turn all values below 255 into 0.
engine::Color4F opaque(engine::Color3B c) {
    return {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f,
            static_cast<float>(c.b) / 255.0f, 1};
}

}  // namespace

// ---- character 7: five lights, a missile through the column, a shake, all blocks at once

void GamePlayScene::character_7_SpecialActionA() {
    showCharacterPicture(specialPicture(7, 0));
    // Left edge of a character centred on the screen; the light positions are offsets from it, so
    // they follow the width of the current picture.
    const float a = _winSize.width / 2 - _characterSprite->getContentSize().width / 2;
    const Vec2 lights[5] = {
        {a + 36, PlayField::kFloorY + 92},  {a + 154, PlayField::kFloorY + 106},
        {a + 146, PlayField::kFloorY + 30}, {a + 34, PlayField::kFloorY + 4},
        {a + 88, PlayField::kFloorY + 52},
    };
    for (int j = 0; j < 5; ++j) {
        auto light = engine::Sprite::create(effectPicture(7, 0));
        light->setPosition(lights[j]);
        light->setScale(1.5f);
        light->setOpacity(0);
        _gameLayer->addChild(light, 2);
        // Builds a fresh action on each call, so that no two lights share one action object. Each
        // light shrinks from the 1.5 set above to 1 while it fades in.
        const auto lightUp = [] {
            return engine::Together::create({engine::FadeIn::create(0.1f), engine::ScaleTo::create(0.1f, 1)});
        };
        if (j < 4) {
            // The lights come on 0.1 s apart, at 0.86, 0.96, 1.06 and 1.16 s. The fifth continues
            // the series at 1.26 s, and the fourth has gone by 1.8 s.
            run(*light, {wait(0.86f + 0.1f * static_cast<float>(j)),
                         call([this] { sound_SpecialCh7_EF_A_CallFunc_0(); }), lightUp(), wait(0.4f),
                         engine::FadeOut::create(0.14f), removeItself(this)});
            continue;
        }
        // The fifth light rises and hands over to the missile.
        run(*light,
            {wait(1.26f), call([this] { sound_SpecialCh7_EF_A_CallFunc_0(); }), lightUp(), wait(1.2f),
             engine::MoveBy::create(0.4f, {0, 100}), wait(1.0f),
             engine::Together::create({engine::FadeOut::create(0.14f), engine::ScaleTo::create(0.14f, 1.5f)}),
             wait(0.4f),
             engine::CallFuncN::create([this](engine::Node* node) { character_7_SpecialActionB(node); })});
    }
}

void GamePlayScene::character_7_SpecialActionB(engine::Node* sprite) {
    sprite->removeFromParent();
    showCharacterPicture(specialPicture(7, 1));
    run(*_characterSprite, {wait(0.68f), call([this] { character_7_SpecialActionC(); })});
}

void GamePlayScene::character_7_SpecialActionC() {
    run(*_characterSprite, {animate(specialPictures(7, 1, 4), 0.096f)});

    const float a = _winSize.width / 2 - _characterSprite->getContentSize().width / 2;
    auto missile = engine::Sprite::createPixelArt(effectPicture(7, 1));
    missile->setAnchorPoint({0.5f, 0});
    // The anchor is in the middle of the lower edge, so half the width is added to put the
    // missile's left edge at a + 20. That anchor also makes the width flicker below spread evenly
    // to both sides.
    missile->setPosition(a + 20 + missile->getContentSize().width / 2, PlayField::kFloorY + 42);
    missile->setVisible(false);
    missile->setTag(0);  // the index of the next block to mark
    _gameLayer->addChild(missile, 3);
    // From here the schedule method can see the missile, even during the 0.12 s in which it is
    // still hidden. Its tag must therefore be set before this line.
    _bullets.push_back(missile);
    missile->runAction(engine::Forever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.012f, 1.2f, 1), engine::ScaleTo::create(0.012f, 1, 1)})));

    Steps flight{wait(0.12f), call([this] { sound_SpecialCh7_EF_B_CallFunc_0(); }), engine::Show::create(),
                 engine::MoveTo::create(1.0f, {missile->getPositionX(), PlayField::kAboveTopY})};
    // The choice is made once, at launch. With an empty column the special closes 1.0 s after the
    // flight, without shake or break; otherwise step D follows 0.5 s after it.
    if (_blocks.empty()) {
        flight.push_back(wait(1.0f));
        flight.push_back(engine::CallFuncN::create(
            [this](engine::Node* node) { characterSpecialNewBlockAction(node, true); }));
    } else {
        flight.push_back(wait(0.5f));
        flight.push_back(
            engine::CallFuncN::create([this](engine::Node* node) { character_7_SpecialActionD(node); }));
    }
    run(*missile, std::move(flight));
}

void GamePlayScene::character_7_SpecialAction_Schedule(float) {
    // Stays idle unless a special is in progress with both a missile and blocks. The two emptiness
    // tests also protect the front() call and the loop below.
    if (_mGameState != kPlaying || _characterState != Special || _blocks.empty() || _bullets.empty()) return;
    engine::Sprite& missile = *_bullets.front();
    const engine::Rect box = missile.getBoundingBox();
    // In column order, each block once; two blocks overlapped in one frame are both marked.
    for (size_t i = 0; i < _blocks.size(); ++i) {
        const CustomBlockSprite& block = *_blocks[i];
        // The tag admits only the next block in line, and raising it at once lets the following
        // block match in the same pass. With tag 2 and the missile over blocks 2 and 3, i = 2 sets
        // it to 3, then i = 3 matches and sets it to 4.
        if (missile.getTag() != static_cast<int>(i) || !blockHitRect(block).intersectsRect(box)) continue;
        missile.setTag(static_cast<int>(i) + 1);
        GameAudio::playEffect("Sound_Ch7_2.wav");
        auto burst = engine::ParticleSystem::create("Particle_Bullet.plist");
        // The tag and the sound are already done at this point, so an effect that cannot be
        // created costs only the particles and the block still counts as marked.
        if (!burst) continue;
        burst->setPosition(missile.getPositionX(), block.getPositionY() + block.getContentSize().height / 2);
        burst->setRotation(180);
        // Start and end colour are the same and additive blending is off, so the burst keeps one
        // colour instead of brightening where particles overlap.
        const engine::Color4F colour = opaque(_bulletColors[0]);
        burst->setStartColor(colour);
        burst->setEndColor(colour);
        burst->setBlendAdditive(false);
        burst->setAutoRemoveOnFinish(true);
        burst->setScale(2);
        _gameLayer->addChild(burst, 4);
        _particles.push_back(burst);
    }
}

void GamePlayScene::character_7_SpecialActionD(engine::Node* missile) {
    missile->removeFromParent();
    _bullets.clear();  // the schedule falls idle for the shake and the break
    // The steps run on _gameLayer because the shake moves the layer itself. They take 1.0 + 0.48 +
    // 0.1 = 1.58 s, after which character_7_SpecialActionE is called.
    Steps steps{wait(1.0f), call([this] { sound_SpecialCh7_EF_C_CallFunc_0(); })};
    for (auto& step : playFieldShake()) steps.push_back(step);
    steps.push_back(wait(0.1f));
    steps.push_back(call([this] { character_7_SpecialActionE(); }));
    run(*_gameLayer, std::move(steps));
}

// ---- character 9: a spinning throw, a chain of explosions up the column, a shake, all at once

void GamePlayScene::character_9_SpecialActionA() {
    showCharacterPicture(specialPicture(9, 0));
    run(*_characterSprite, {wait(0.1f), animate(specialPictures(9, 0, 5), 0.2f), wait(0.6f),
                            call([this] { character_9_SpecialActionB(); })});
}

void GamePlayScene::character_9_SpecialActionB() {
    // Without blocks there is nothing to meet, so the throw is skipped and step E closes the
    // special.
    if (_blocks.empty()) {
        showCharacterPicture(specialPicture(9, 1));
        run(*_characterSprite, {wait(0.3f), call([this] { character_9_SpecialActionE(); })});
        return;
    }
    GameAudio::playEffect("Sound_Ch9_0.wav");
    showCharacterPicture(specialPicture(9, 6));
    run(*_characterSprite, {animate({specialPicture(9, 6), specialPicture(9, 0)}, 0.08f)});

    const float x = _winSize.width / 2 - _characterSprite->getContentSize().width / 2 + 128;
    auto object = engine::Sprite::create(effectPicture(9, 4));
    object->setPosition(x, PlayField::kFloorY + 76);
    _gameLayer->addChild(object, 3);
    _bullets.push_back(object);
    object->runAction(loop({effectPicture(9, 4), effectPicture(9, 5)}, 0.14f));
    // The spin, the picture loop and the flight run side by side. At 28 degrees every 0.03 s the
    // object turns about two and a half times a second.
    object->runAction(engine::Forever::create(engine::RotateBy::create(0.03f, -28)));
    // Meeting the column stops this flight. An object that gets to its end missed: the special
    // goes on as with an empty column instead of waiting for ever.
    run(*object, {engine::MoveTo::create(0.7f, {x - 16, _winSize.height + 120}),
                  engine::CallFuncN::create([this](engine::Node* node) {
                      attackBulletRemoveAction_CallFunc_1(node);
                      character_9_SpecialActionE();
                  })});
}

void GamePlayScene::character_9_SpecialAction_Schedule(float) {
    if (!specialHitsBottomBlock()) return;
    // The copy is needed because erasing the entry drops the list's own reference, and the object
    // is still used afterwards.
    const Ref<engine::Sprite> object = _bullets.front();
    _bullets.erase(_bullets.begin());
    // Stopping the actions cancels the callback at the end of the flight. Otherwise step E would
    // run as well as the explosion chain, and the special would end twice.
    object->stopAllActions();
    object->removeFromParent();

    const float w = _winSize.width;
    const size_t n = _blocks.size();
    for (size_t i = 0; i < n; ++i) {
        const CustomBlockSprite& block = *_blocks[i];
        // The lower limit of 1 keeps the modulo below from dividing by zero when a block reports
        // no width.
        const long bw = std::max(1L, static_cast<long>(block.getContentSize().width));
        const auto dx = static_cast<float>(lrand48() % bw);
        const auto dy = static_cast<float>(lrand48() % 112);
        auto explosion = engine::Sprite::create(effectPicture(9, 0));
        // Scatters each explosion across its block: with a width of 100, dx runs from 0 to 99, so
        // x lies between 50 left and 49 right of the centre.
        explosion->setPosition(w / 2 - static_cast<float>(bw) / 2 + dx, block.getPositionY() + dy);
        explosion->setVisible(false);
        _gameLayer->addChild(explosion, 3);
        // The delay grows with the index, so the explosions climb the column: block 0 goes off
        // after 0.04 s, block 1 after 0.12 s and block 4 after 0.36 s.
        Steps chain{wait(0.04f + 0.08f * static_cast<float>(i)),
                    call([this] { sound_SpecialCh9_EF_A_CallFunc_0(); }), engine::Show::create(),
                    animate(effectPictures(9, 0, 3), 0.05f)};
        // Exactly one explosion, the last, leads on to step C, and it is removed there. With a
        // single block the first is also the last, so the chain still continues.
        if (i + 1 == n) {
            chain.push_back(
                engine::CallFuncN::create([this](engine::Node* node) { character_9_SpecialActionC(node); }));
        } else {
            chain.push_back(removeItself(this));
        }
        run(*explosion, std::move(chain));
    }
}

void GamePlayScene::character_9_SpecialActionC(engine::Node* explosion) {
    explosion->removeFromParent();
    _bullets.clear();
    // Same timing as character 7's shake: 1.58 s from here to character_9_SpecialActionD.
    Steps steps{wait(1.0f), call([this] { sound_SpecialCh7_EF_C_CallFunc_0(); })};
    for (auto& step : playFieldShake()) steps.push_back(step);
    steps.push_back(wait(0.1f));
    steps.push_back(call([this] { character_9_SpecialActionD(); }));
    run(*_gameLayer, std::move(steps));
}

// Closing step for an empty column or a missed throw. The calls that hand over a projectile pass
// true to characterSpecialNewBlockAction; here, as in character 12's empty case, the node is the
// character sprite and the flag is false.
void GamePlayScene::character_9_SpecialActionE() {
    showCharacterPicture(specialPicture(9, 0));
    run(*_characterSprite, {wait(1.0f), engine::CallFuncN::create([this](engine::Node* character) {
                                characterSpecialNewBlockAction(character, false);
                            })});
}

// ---- character 12: a device beside the character fires a widening beam

void GamePlayScene::character_12_SpecialActionA() {
    showCharacterPicture(specialPicture(12, 0));
    run(*_characterSprite, {wait(0.6f), animate(specialPictures(12, 0, 4), 0.4f), wait(0.3f),
                            call([this] { character_12_SpecialActionB(); })});
}

void GamePlayScene::character_12_SpecialActionB() {
    run(*_characterSprite, {wait(0.1f), animate(specialPictures(12, 5, 11), 0.08f), wait(0.5f),
                            call([this] { character_12_SpecialActionC(); })});
}

void GamePlayScene::character_12_SpecialActionC() {
    // This test comes before the device exists, so the empty case has nothing to clean up and just
    // closes after 1.0 s.
    if (_blocks.empty()) {
        run(*_characterSprite, {wait(1.0f), engine::CallFuncN::create([this](engine::Node* character) {
                                    characterSpecialNewBlockAction(character, false);
                                })});
        return;
    }
    showCharacterPicture(specialPicture(12, 12));
    const float x = _winSize.width / 2 - _characterSprite->getContentSize().width / 2 + 80;
    auto device = engine::Sprite::create(effectPicture(12, 0));
    device->setPosition(x, PlayField::kFloorY + 108 + 28);
    // Starts fully transparent: the device stays unseen for 0.8 s, fades in over 0.2 s and reaches
    // step D after 1.0 s.
    device->setOpacity(0);
    _gameLayer->addChild(device, 3);
    run(*device,
        {wait(0.8f), engine::FadeIn::create(0.2f),
         engine::CallFuncN::create([this](engine::Node* node) { character_12_SpecialActionD(node); })});
}

void GamePlayScene::character_12_SpecialActionD(engine::Node* device) {
    runSpecialStep(0.01f, [this] { sound_SpecialCh12_EF_A_CallFunc_0(); });
    run(*device,
        {animate(effectPictures(12, 0, 5), 0.07f),
         engine::CallFuncN::create([this](engine::Node* node) { character_12_SpecialActionE(node); })});
}

void GamePlayScene::character_12_SpecialActionE(engine::Node* device) {
    auto beam = engine::Sprite::createPixelArt(effectPicture(12, 6));
    // A height of zero hides the beam until it grows. As its anchor is at the lower edge, it
    // shoots upward from a fixed foot.
    beam->setScale(1, 0);
    beam->setAnchorPoint({0.5f, 0});
    // These coordinates are relative to the device, because the beam is its child. That link also
    // lets the callback below find the device through getParent().
    beam->setPosition(38, 26);
    device->addChild(beam, 0);
    // First the beam stretches to 30 times its height, then it widens to 12 times its width while
    // fading. Step F follows after 0.1 + 0.3 + 0.2 + 0.08 + 0.16 = 0.84 s.
    run(*beam,
        {wait(0.1f), call([this] { sound_SpecialCh12_EF_B_CallFunc_0(); }),
         engine::ScaleTo::create(0.3f, 1, 30), wait(0.2f),
         engine::Together::create({engine::ScaleTo::create(0.08f, 12, 30), engine::FadeOut::create(0.08f)}),
         wait(0.16f), engine::CallFuncN::create([this](engine::Node* node) {
             character_12_SpecialActionF(node, node->getParent());
         })});
}

void GamePlayScene::character_12_SpecialActionF(engine::Node*, engine::Node* device) {
    device->removeFromParent();  // with the beam
    showCharacterPicture(specialPicture(12, 0));
    // The beam breaks nothing itself: the column goes all at once, 1.3 s after it has gone.
    run(*_gameLayer, {wait(1.3f), call([this] { character_9_SpecialActionD(); })});
}
