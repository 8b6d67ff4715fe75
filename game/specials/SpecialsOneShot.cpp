// The one-shot-per-block specials of characters 4, 11 and 5: each counts the column and fires
// exactly one shot per block, bottom block first. The shots of 4 and 11 are hit sprites named
// "TANG", the last one "TANG_END", left to the one-block-per-shot schedule; character 5 breaks
// the bottom block itself with each explosion.

#include <cstdlib>

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/data/Store.h"
#include "engine/scene/ColorLayer.h"
#include "game/data/GameAudio.h"
#include "game/data/StoredKeys.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/gameplay/PlayField.h"
#include "game/specials/SpecialSteps.h"

using engine::Ref;
using engine::Vec2;
using namespace specials;

namespace {

// Runs three specials that fire as many shots as the column has blocks. After a wind-up the blocks
// are counted once, and that number is handed from step to step, so blocks lost on the way do not
// change how many shots follow. Characters 4 and 11 queue their shots in _bullets, where the
// schedule uses up the front one on contact; the last shot ends the special, by its hit or at the
// end of its flight. Character 5 queues nothing and takes the bottom block out of _blocks itself.
// An empty column skips the shots and goes to the replacement block after a pause.
constexpr const char* kShotName = "TANG";
constexpr const char* kLastShotName = "TANG_END";
// The alpha of 0 lets the tint start out invisible; the fade in character_5_SpecialActionC brings
// it up to the opacity below.
constexpr engine::Color4B kCharacter5Tint{214, 163, 119, 0};
constexpr uint8_t kCharacter5TintOpacity = 120;

std::vector<std::string> muzzleFlashPictures() {
    std::vector<std::string> out;
    for (int k = 1; k <= 4; ++k) out.push_back(engine::format("CharacterAttack_Effect_%d.png", k));
    return out;
}

// -1 or +1 from a draw: +1 when it is odd.
int drawSide() {
    return lrand48() % 2 == 1 ? 1 : -1;
}

// The muzzle flash of characters 4 and 5, shown whatever the character's own muzzle effect
// setting says. The caller runs its sequence.
Ref<engine::Sprite> addMuzzleFlash(engine::Node& gameLayer, Vec2 muzzle) {
    auto flash = engine::Sprite::create("CharacterAttack_Effect_0.png");
    flash->setAnchorPoint({0.5f, 0});
    flash->setPosition(muzzle);
    gameLayer.addChild(flash, 2);
    return flash;
}

}  // namespace

// ---- character 4: a long wind-up in silence, then one shell every 0.738 s

void GamePlayScene::character_4_SpecialActionA() {
    engine::Stage& stage = engine::Stage::current();
    if (stage.store().getBool(StoredKeys::kSoundMusic)) stage.audio().stopMusic();  // back at the end
    showCharacterPicture(specialPicture(4, 0));
    run(*_characterSprite,
        {wait(0.1f), animate(specialPictures(4, 1, 5), 0.276f), animate(specialPictures(4, 6, 9), 0.072f),
         wait(0.5f), call([this] { character_4_SpecialActionB(); })});
}

void GamePlayScene::character_4_SpecialActionB() {
    showCharacterPicture(specialPicture(4, 10));
    auto sign = engine::Sprite::create(effectPicture(4, 0));
    sign->setAnchorPoint({0.5f, 0});
    sign->setPosition(_winSize.width / 2, PlayField::kFloorY + 92);
    sign->setScale(0);
    _gameLayer->addChild(sign, 3);
    // The sign pops up past its full size, settles, and shrinks to nothing after 1.24 s in all. It
    // is then handed on at scale 0, so the next step can change its picture unseen and let it pop
    // up again.
    run(*sign,
        {wait(0.1f), engine::ScaleTo::create(0.2f, 1.2f), engine::ScaleTo::create(0.04f, 1.0f), wait(0.8f),
         engine::ScaleTo::create(0.1f, 0), engine::CallFuncN::create([this](engine::Node* node) {
             character_4_SpecialActionC(static_cast<engine::Sprite*>(node));
         })});
    runSpecialStep(0.2f, [this] { sound_SpecialCh4_EF_A_CallFunc_0(); });
}

void GamePlayScene::character_4_SpecialActionC(engine::Sprite* sign) {
    // The shells are counted now; the column cannot grow during a special.
    const int n = static_cast<int>(_blocks.size());
    const bool more = n > 0;

    // The aim lasts 0.54 + 2.51 + 0.1 = 3.15 s, and with shells to fire 0.3 s more, 3.45 s. The
    // sign's sequence below calls the first shot at 3.47 s, just after it.
    Steps aim{animate(specialPictures(4, 10, 12), 0.18f), wait(2.51f),
              animate({specialPicture(4, 13)}, 0.1f)};
    if (more) {
        aim.push_back(wait(0.2f));
        aim.push_back(animate({specialPicture(4, 14)}, 0.1f));
    }
    run(*_characterSprite, std::move(aim));

    sign->setTexture(effectPicture(4, 1));
    // Up to its disappearance the sign takes 2.07 s. With an empty column only 0.1 s follows, so
    // the next step comes at 2.17 s and cuts the aim short. The step is called before the sign
    // removes itself.
    run(*sign, {wait(0.58f), engine::ScaleTo::create(0.18f, 1.2f), engine::ScaleTo::create(0.03f, 1.0f),
                wait(1.2f), engine::ScaleTo::create(0.08f, 0), wait(more ? 1.4f : 0.1f),
                engine::CallFuncN::create(
                    [this, n, more](engine::Node* node) { character_4_SpecialActionD(node, n, more); }),
                removeItself(this)});
    runSpecialStep(0.45f, [this] { sound_SpecialCh4_EF_A_CallFunc_0(); });
}

// Fires one shell and passes on the number left. With three blocks it is called with 3, 2, 1 and
// 0: the first three calls fire, the one with 1 fires the last shell, and the one with 0 only
// lowers the gun. The flag more is false only when the column was empty from the start, and then
// the call with 0 must end the special itself.
void GamePlayScene::character_4_SpecialActionD(engine::Node*, int n, bool more) {
    if (n <= 0) {
        // Stops the firing pictures, or what is left of the aim, so that they cannot replace the
        // picture set next. After a shot this cannot cancel the end of the special, which waits on
        // the shell or on the scene.
        _characterSprite->stopAllActions();
        showCharacterPicture(specialPicture(4, 13));
        // With shells fired, the last one ends the special.
        if (!more) {
            run(*_characterSprite, {wait(1.0f), engine::CallFuncN::create([this](engine::Node* character) {
                                        characterSpecialNewBlockAction(character, false);
                                    })});
        }
        return;
    }
    const int m = n - 1;  // shells still to come after this one
    const bool last = m == 0;
    _characterSprite->stopAllActions();
    run(*_characterSprite, {animate(specialPictures(4, 14, 17), 0.08f)});

    const Vec2 muzzle = specialMuzzlePoint();
    auto shell = engine::Sprite::create(effectPicture(4, 2));
    shell->setAnchorPoint({0.5f, 0});
    shell->setPosition(muzzle + Vec2{0, 8});
    // The schedule decides by this name. A plain shot is removed as it hits; the last one is
    // hidden and kept for another second, after which it brings in the replacement block.
    shell->setName(last ? kLastShotName : kShotName);
    _gameLayer->addChild(shell, 3);
    // The list must stay in firing order, since only its front shot is tested against the bottom
    // block.
    _bullets.push_back(shell);
    shell->runAction(loop({effectPicture(4, 3), effectPicture(4, 2)}, 0.08f));
    // A shell that meets a block never gets to the end of this flight: the schedule stops it.
    // One that gets there missed, and must neither stay first in line nor leave the special
    // without its end.
    run(*shell, {engine::Show::create(), engine::MoveTo::create(1.2f, {muzzle.x, PlayField::kAboveTopY}),
                 engine::CallFuncN::create([this, last](engine::Node* node) {
                     if (last) {
                         characterSpecialNewBlockAction(node, true);
                     } else {
                         attackBulletRemoveAction_CallFunc_1(node);
                     }
                 })});

    auto flash = addMuzzleFlash(*_gameLayer, muzzle);
    // The flash is the clock of the volley: 0.01 + 4 x 0.007 + 0.7 gives the 0.738 s between
    // shells. After the last one the wait is shorter, so the gun is lowered 0.538 s after that
    // shot.
    run(*flash, {wait(0.01f), animate(muzzleFlashPictures(), 0.007f), engine::Hide::create(),
                 wait(last ? 0.5f : 0.7f), engine::CallFuncN::create([this, m](engine::Node* node) {
                     character_4_SpecialActionD(node, m, true);
                 }),
                 removeItself(this)});
    GameAudio::playEffect("Sound_Ch4_1.wav");
}

// ---- character 11: one bullet every 0.5 s

void GamePlayScene::character_11_SpecialActionA() {
    showCharacterPicture(specialPicture(11, 0));
    run(*_characterSprite, {wait(0.6f), animate(specialPictures(11, 0, 4), 0.32f), wait(1.0f),
                            call([this] { character_11_SpecialActionB(); })});
}

void GamePlayScene::character_11_SpecialActionB() {
    showCharacterPicture(specialPicture(11, 5));
    run(*_characterSprite, {animate(specialPictures(11, 5, 7), 0.16f)});

    const engine::Size size = _characterSprite->getContentSize();
    // Starts without a picture of its own; the animation supplies the pictures after 0.1 s. As a
    // child of the character it is placed in the middle of that sprite, and its sequence leads on
    // to the count after 0.7 s.
    auto effect = engine::Sprite::create();
    effect->setPosition(size.width / 2, size.height / 2);
    _characterSprite->addChild(effect, 2);
    run(*effect,
        {wait(0.1f), animate(effectPictures(11, 0, 2), 0.1f), wait(0.3f),
         engine::CallFuncN::create([this](engine::Node* node) { character_11_SpecialActionC(node); })});
}

void GamePlayScene::character_11_SpecialActionC(engine::Node* effect) {
    effect->removeFromParent();
    const int n = static_cast<int>(_blocks.size());
    if (n > 0) {
        showCharacterPicture(specialPicture(11, 8));
        run(*_characterSprite, {wait(0.6f), engine::CallFuncN::create([this, n](engine::Node* character) {
                                    // The -1 stands for no bullet fired yet, so the first one gets
                                    // index 0.
                                    character_11_SpecialActionD(character, n, -1);
                                })});
        return;
    }
    showCharacterPicture(specialPicture(11, 0));
    run(*_characterSprite, {wait(1.0f), engine::CallFuncN::create([this](engine::Node* character) {
                                characterSpecialNewBlockAction(character, false);
                            })});
}

// Fires the bullet after last and calls itself again until total is reached. For three blocks the
// indexes are 0, 1 and 2, and the fourth call only puts the gun down: the end of the special
// belongs to the last bullet, which may still be flying.
void GamePlayScene::character_11_SpecialActionD(engine::Node*, int total, int last) {
    const int i = last + 1;
    if (i >= total) {
        showCharacterPicture(specialPicture(11, 0));
        return;
    }
    showCharacterPicture(specialPicture(11, 9));

    const Vec2 start = specialMuzzlePoint() + Vec2{0, 28};
    const bool isLast = i == total - 1;
    auto bullet = engine::Sprite::create(effectPicture(11, 3));
    bullet->setPosition(start);
    bullet->setTag(i);
    bullet->setVisible(false);
    bullet->setName(isLast ? kLastShotName : kShotName);
    _gameLayer->addChild(bullet, 3);
    _bullets.push_back(bullet);
    bullet->runAction(loop(effectPictures(11, 3, 7), 0.06f));
    // The last bullet ends the special by its hit or, having met nothing, by its flight. One that
    // missed leaves the line too, so that the bullets behind it are still tested.
    run(*bullet, {engine::Show::create(), engine::MoveTo::create(0.8f, {start.x, PlayField::kAboveTopY}),
                  wait(0.3f), engine::CallFuncN::create([this, isLast](engine::Node* node) {
                      if (isLast) {
                          characterSpecialNewBlockAction(node, true);
                      } else {
                          attackBulletRemoveAction_CallFunc_1(node);
                      }
                  })});

    attackGunEffectAction(start);
    // The two waits add up to the 0.5 s between bullets, with the change of picture after the
    // first 0.1 s.
    run(*_characterSprite, {wait(0.1f), call([this] { character_11_SpecialActionE(); }), wait(0.4f),
                            engine::CallFuncN::create([this, total, i](engine::Node* character) {
                                character_11_SpecialActionD(character, total, i);
                            })});
    GameAudio::playEffect("Sound_Ch11_0.wav");
}

void GamePlayScene::character_11_SpecialActionE() {
    showCharacterPicture(specialPicture(11, 8));  // the gun alternates between 9 and 8
}

// ---- character 5: a tint, a lock-on marker on every block, then one explosion per block

void GamePlayScene::character_5_SpecialActionA() {
    _characterSprite->setLocalZOrder(2);  // in front of the tint
    showCharacterPicture(specialPicture(5, 0));
    run(*_characterSprite, {wait(0.1f), animate(specialPictures(5, 0, 4), 0.11f), wait(0.3f),
                            call([this] { character_5_SpecialActionB(); })});
}

void GamePlayScene::character_5_SpecialActionB() {
    showCharacterPicture(specialPicture(5, 5));
    run(*_characterSprite, {wait(0.4f), animate(specialPictures(5, 5, 6), 0.16f), wait(0.2f),
                            engine::CallFuncN::create(
                                [this](engine::Node* character) { character_5_SpecialActionC(character); })});
}

void GamePlayScene::character_5_SpecialActionC(engine::Node*) {
    auto tint = engine::ColorLayer::create(kCharacter5Tint, _winSize.width, _winSize.height);
    _gameLayer->addChild(tint, 1);
    run(*tint,
        {engine::FadeTo::create(0.24f, kCharacter5TintOpacity), wait(0.8f),
         engine::CallFuncN::create([this](engine::Node* node) { character_5_SpecialActionD(node, node); })});
}

// Marks the blocks one after another and leaves the tint up while the rings close. With an empty
// column there is no ring to wait for, so the next step is called at once.
void GamePlayScene::character_5_SpecialActionD(engine::Node*, engine::Node* tint) {
    if (_blocks.empty()) {
        character_5_SpecialActionE(nullptr, tint);
        return;
    }
    // The next step comes from a ring, long after the tint's own sequence is over, so the callback
    // holds a reference to keep the tint valid until then.
    const Ref<engine::Node> keepTint = tint->self();
    const size_t count = _blocks.size();
    for (size_t i = 0; i < count; ++i) {
        CustomBlockSprite& block = *_blocks[i];
        const Vec2 at{block.getContentSize().width / 2, 56};
        // The marker stays on its block until the block breaks.
        auto marker = engine::Sprite::createPixelArt("CharacterSpecial_5_EX_0_0.png");
        marker->setScale(4);
        marker->setPosition(at);
        block.addChild(marker, 10);

        auto ring = engine::Sprite::createPixelArt("CharacterSpecial_5_EX_0_1.png");
        ring->setScale(20);
        ring->setOpacity(0);
        ring->setPosition(at);
        block.addChild(ring, 10);
        // Ring i starts 0.06 s after the one before and closes within a second. With five blocks
        // the last ring starts at 0.24 s, is closed at 1.24 s and calls the next step at 2.24 s.
        // It alone carries that call, being the last to close; on every ring the step would run
        // once per block.
        Steps closeIn{
            wait(0.06f * static_cast<float>(i)), call([this] { sound_SpecialCh5_EF_A_CallFunc_0(); }),
            engine::Together::create({engine::FadeIn::create(0.12f), engine::ScaleTo::create(1.0f, 0)})};
        if (i + 1 == count) {
            closeIn.push_back(wait(1.0f));
            closeIn.push_back(engine::CallFuncN::create(
                [this, keepTint](engine::Node* node) { character_5_SpecialActionE(node, keepTint.get()); }));
        }
        run(*ring, std::move(closeIn));
    }
}

void GamePlayScene::character_5_SpecialActionE(engine::Node*, engine::Node* tint) {
    // Ends the raise made in character_5_SpecialActionA. The empty column passes through here as
    // well, so neither path leaves the character at 2.
    _characterSprite->setLocalZOrder(1);
    showCharacterPicture(specialPicture(5, 7));
    // The explosions are counted now.
    const int n = static_cast<int>(_blocks.size());
    // The explosions begin after 0.6 s, with the tint already faded out. The tint is still in
    // place when it calls them and removes itself right after.
    run(*tint,
        {wait(0.12f), engine::FadeOut::create(0.24f), wait(0.24f),
         engine::CallFuncN::create([this, n](engine::Node* node) { character_5_SpecialActionF(node, n); }),
         removeItself(this)});
}

// Begins one explosion; n counts those still to come, this one included. The cycle runs from here
// through character_5_SpecialActionG to character_5_SpecialActionH, which comes back while any are
// left. Three blocks give calls with 3, 2 and 1. A call with 0 comes only from an empty column,
// because the last explosion ends the special by itself.
void GamePlayScene::character_5_SpecialActionF(engine::Node*, int n) {
    if (n <= 0) {
        run(*_characterSprite, {wait(1.0f), engine::CallFuncN::create([this](engine::Node* character) {
                                    characterSpecialNewBlockAction(character, false);
                                })});
        return;
    }
    const int m = n - 1;
    run(*_characterSprite,
        {animate({specialPicture(5, 7), specialPicture(5, 8), specialPicture(5, 7)}, 0.048f)});
    auto flash = addMuzzleFlash(*_gameLayer, specialMuzzlePoint());
    // The flash takes 0.03 + 4 x 0.005 + 0.03 = 0.08 s, the explosion another 0.08 s and the
    // return 0.01 s, so a block goes about every 0.17 s. The three recoil pictures above need
    // 0.144 s and are done before the next round.
    run(*flash,
        {wait(0.03f), call([this] { sound_SpecialCh5_EF_B_CallFunc_0(); }),
         animate(muzzleFlashPictures(), 0.005f), engine::Hide::create(), wait(0.03f),
         engine::CallFuncN::create([this, m](engine::Node* node) { character_5_SpecialActionG(node, m); }),
         removeItself(this)});
}

void GamePlayScene::character_5_SpecialActionG(engine::Node*, int m) {
    auto explosion = engine::Sprite::createPixelArt("CharacterSpecial_5_EX.png");
    explosion->setScale(0);
    if (lrand48() % 2 == 0) explosion->setFlippedX(true);
    if (lrand48() % 2 == 0) explosion->setFlippedY(true);
    const int s = drawSide();
    // Both offsets share one sign, so the explosion moves off centre either up and right or down
    // and left, by 0 to 8 each way. Draws of 5 and 2 with the side -1 give -5 and -2.
    const auto dx = static_cast<float>(lrand48() % 9 * s);
    const auto dy = static_cast<float>(lrand48() % 9 * s);
    // Aims at the block that is lowest now, at the same height of 56 as its marker. With no block
    // left, a fixed point in the middle of the screen's width is used, so the count can still run
    // out.
    const Vec2 bottom = _blocks.empty() ? Vec2{_winSize.width / 2, 1040} : _blocks.front()->getPosition();
    explosion->setPosition(bottom.x + dx, bottom.y + 56 + dy);
    _gameLayer->addChild(explosion, 3);
    // Width and height are drawn separately, from 10 to 14 times the picture, so the shape varies
    // too.
    const auto sx = static_cast<float>(lrand48() % 5 + 10);
    const auto sy = static_cast<float>(lrand48() % 5 + 10);
    run(*explosion,
        {engine::ScaleTo::create(0.08f, sx, sy),
         engine::CallFuncN::create([this, m](engine::Node* node) { character_5_SpecialActionH(node, m); })});
}

void GamePlayScene::character_5_SpecialActionH(engine::Node* explosion, int m) {
    explosion->removeFromParent();
    if (!_blocks.empty()) {
        // The next block gets no spikes: the rest of the column goes within a second.
        const Ref<CustomBlockSprite> block = _blocks.front();
        // The block leaves the list before it is broken, so the next explosion finds the one above
        // it at the front. The reference taken first keeps it valid once the list has let go.
        _blocks.erase(_blocks.begin());
        specialBlockBreakAction(block.get());
    }
    if (m > 0) {
        run(*_characterSprite, {wait(0.01f), engine::CallFuncN::create([this, m](engine::Node* character) {
                                    character_5_SpecialActionF(character, m);
                                })});
        return;
    }
    // After the last explosion the special ends from here. The wait runs on the character, because
    // the explosion and the flash are already removed by now.
    run(*_characterSprite, {wait(1.4f), engine::CallFuncN::create([this](engine::Node* character) {
                                characterSpecialNewBlockAction(character, false);
                            })});
}
