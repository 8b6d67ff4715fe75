// The beam of character 1, the roaming target marker of character 2 and the burst of
// character 8. Their hit sprites break the column through the contact-break schedule.

#include <cstdlib>

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "game/data/GameAudio.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/gameplay/PlayField.h"
#include "game/specials/SpecialSteps.h"

using engine::Ref;
using engine::Vec2;
using namespace specials;

namespace {

// Stages the specials of characters 1, 2 and 8 as chains of lettered steps, where the last action
// of one step calls the next. A sprite breaks blocks only once it is in _bullets, because the
// contact-break schedule tests the front entry of that list against the bottom block. Pictures
// that are mere show, such as the charge, the marker and the casings, stay out of it. The beam and
// the burst reach characterSpecialNewBlockAction through a delayed step, and the projectile of
// character 2 is handed to launchSpecialProjectile. Delays on the scene, the character and the
// sprites run side by side, so their sums must keep matching.
constexpr int kLastBurstBullet = 20;
constexpr const char* kMuzzleFlashName = "SpecialEF";

Ref<engine::Sprite> spriteAt(const std::string& picture, Vec2 position) {
    auto sprite = engine::Sprite::create(picture);
    sprite->setPosition(position);
    return sprite;
}

}  // namespace

// ---- character 1: a beam grows upwards from the gun

void GamePlayScene::character_1_SpecialActionA() {
    showCharacterPicture(specialPicture(1, 0));
    run(*_characterSprite, {wait(0.1f), animate(specialPictures(1, 0, 9), 0.1f), wait(0.06f),
                            call([this] { character_1_SpecialActionB(); })});
}

void GamePlayScene::character_1_SpecialActionB() {
    const float x = _winSize.width / 2;
    const float y = _bulletStartPoint.y + 28;
    auto charge = spriteAt(effectPicture(1, 0), {x, y});
    _gameLayer->addChild(charge, 2);
    // The tremble is a separate endless action that changes only the position, so it runs beside
    // the sequence below, which changes picture, opacity and scale. It ends when the charge is
    // removed.
    charge->runAction(shakeAbout(x, y));
    // The beam starts 1.02 s after the charge appears: 8 pictures of 0.09 s make 0.72 s, then 0.1
    // s to shrink and 0.2 s of pause.
    run(*charge, {animate(effectPictures(1, 0, 7), 0.09f),
                  engine::Together::create({engine::FadeOut::create(0.1f), engine::ScaleTo::create(0.1f, 0)}),
                  wait(0.2f), call([this] { character_1_SpecialActionC(); }), removeItself(this)});
    GameAudio::playEffect("Sound_Ch1_0.wav");
}

void GamePlayScene::character_1_SpecialActionC() {
    const Vec2 foot{_winSize.width / 2, _bulletStartPoint.y + 18};

    auto beam = engine::Sprite::create("CharacterSpecialEF_1_Body.png");
    beam->setAnchorPoint({0.5f, 0});
    beam->setPosition(foot);
    beam->setScale(1, 0);
    _gameLayer->addChild(beam, 3);
    // From here on the schedule can break blocks with the beam. It stays in the list, even when
    // faded, until characterSpecialNewBlockAction takes it out.
    _bullets.push_back(beam);
    // Its box grows from the foot up, so it reaches the blocks bottom first.
    run(*beam,
        {engine::ScaleTo::create(0.5f, 1, 22),
         engine::Together::create({engine::ScaleTo::create(0.2f, 0, 22), engine::FadeOut::create(0.2f)})});

    auto base = engine::Sprite::create("CharacterSpecialEF_1_Bottom.png");
    // Anchored at its top edge, the base hangs below the point from which the beam rises. It waits
    // out the beam's 0.5 s of growth and then narrows together with it.
    base->setAnchorPoint({0.5f, 1});
    base->setPosition(foot);
    _gameLayer->addChild(base, 3);
    run(*base, {wait(0.5f), engine::Together::create(
                                {engine::ScaleTo::create(0.2f, 0, 1), engine::FadeOut::create(0.2f)})});

    // The beam is gone from view after 0.7 s, and 0.1 s more is left before clearing up. The step
    // runs on the scene and holds references to both sprites, so they stay valid until then.
    runSpecialStep(0.5f + 0.2f + 0.1f,
                   [this, beam, base] { character_1_SpecialActionD(beam.get(), base.get()); });
    GameAudio::playEffect("Sound_Ch1_1.wav");
}

void GamePlayScene::character_1_SpecialActionD(engine::Node* beam, engine::Node* base) {
    base->removeFromParent();
    showCharacterPicture(specialPicture(_characterNumber, 0));
    // The extra reference keeps the beam valid for the last second, after which it is removed both
    // from the list and from the layer.
    runSpecialStep(1.0f, [this, keep = beam->self()] { characterSpecialNewBlockAction(keep.get(), true); });
}

// ---- character 2: a target marker roams and locks, then one rising projectile

void GamePlayScene::character_2_SpecialActionA() {
    showCharacterPicture(specialPicture(2, 0));
    run(*_characterSprite, {wait(0.1f), animate(specialPictures(2, 0, 6), 0.14f), wait(0.2f),
                            call([this] { character_2_SpecialActionB(); })});
    // Takes the place of the common opening sound, which specialAction_Delegate skips for
    // character 2.
    runSpecialStep(0.1f, [this] { sound_SpecialCh2_EF_A_CallFunc_0(); });
}

void GamePlayScene::character_2_SpecialActionB() {
    showCharacterPicture(specialPicture(2, 7));
    const Vec2 m = specialMuzzlePoint();
    const float w = _gameLayer->getContentSize().width;

    auto marker = spriteAt(effectPicture(2, 1), m);
    marker->setOpacity(0);
    _gameLayer->addChild(marker, 2);
    const engine::Size size = marker->getContentSize();
    struct Arm {
        Vec2 scale, anchor, position;
    };
    // One small picture is stretched into four arms. Each is anchored on the side that faces the
    // marker, so scaling lengthens it outwards only, and as children the arms follow the marker as
    // it moves and scales.
    const Arm arms[] = {
        {{1, 1000}, {0.5f, 0}, {size.width / 2, size.height}},     // up
        {{1, 1000}, {0.5f, 1}, {size.width / 2, 0}},               // down
        {{2000, 2000}, {1, 0.5f}, {0, size.height / 2}},           // left
        {{2000, 2000}, {0, 0.5f}, {size.width, size.height / 2}},  // right
    };
    for (const Arm& a : arms) {
        auto arm = engine::Sprite::createPixelArt(effectPicture(2, 0));
        arm->setScale(a.scale.x, a.scale.y);
        arm->setAnchorPoint(a.anchor);
        arm->setPosition(a.position);
        arm->setOpacity(0);
        marker->addChild(arm, 0);
        arm->runAction(engine::FadeIn::create(0.3f));
    }
    // Counted from the start, the marker reaches its stops at 0.3, 0.8, 1.6 and 2.1 s, and the
    // next step follows at 2.4 s. The marker is passed along from step to step and never enters
    // _bullets, so it breaks nothing.
    run(*marker, {engine::Together::create(
                      {engine::FadeIn::create(0.3f), engine::MoveTo::create(0.3f, {m.x, m.y + 32})}),
                  wait(0.2f), engine::MoveTo::create(0.3f, {w / 4 + 32, 680}), wait(0.2f),
                  engine::MoveTo::create(0.6f, {3 * w / 4 - 32, 720}), wait(0.2f),
                  engine::MoveTo::create(0.3f, {m.x, 1024}), wait(0.3f),
                  engine::CallFuncN::create([this](engine::Node* node) {
                      character_2_SpecialActionC(static_cast<engine::Sprite*>(node));
                  })});
    // These times are the ends of the second, third and fourth moves above: 0.3 + 0.2 + 0.3 = 0.8,
    // then 0.2 + 0.6 more, then 0.2 + 0.3 more. If a move or a pause changes, they must change
    // too.
    for (const float at : {0.8f, 1.6f, 2.1f})
        runSpecialStep(at, [this] { sound_SpecialCh2_EF_B_CallFunc_0(); });
}

void GamePlayScene::character_2_SpecialActionC(engine::Sprite* marker) {
    marker->setTexture(effectPicture(2, 2));
    run(*marker, {engine::ScaleTo::create(0.04f, 0.8f), wait(0.4f),
                  engine::CallFuncN::create([this](engine::Node* node) {
                      character_2_SpecialActionD(static_cast<engine::Sprite*>(node));
                  })});
    sound_SpecialCh2_EF_B_CallFunc_0();
}

void GamePlayScene::character_2_SpecialActionD(engine::Sprite* marker) {
    marker->setTexture(effectPicture(2, 3));
    run(*marker, {engine::ScaleTo::create(0.08f, 1.2f), engine::ScaleTo::create(0.04f, 1.0f), wait(0.6f),
                  engine::CallFuncN::create([this](engine::Node* node) {
                      character_2_SpecialActionE(static_cast<engine::Sprite*>(node));
                  })});
    // Sounds as the marker settles at its normal size, after 0.08 s of growing and 0.04 s of
    // shrinking.
    runSpecialStep(0.12f, [this] { sound_SpecialCh2_EF_B_CallFunc_0(); });
}

void GamePlayScene::character_2_SpecialActionE(engine::Sprite* marker) {
    // The arms get a fade of their own, as long as the marker's, and leave the layer with it when
    // it removes itself.
    for (const auto& arm : marker->getChildren()) arm->runAction(engine::FadeOut::create(0.2f));
    run(*marker, {engine::FadeOut::create(0.2f), wait(0.1f), call([this] { character_2_SpecialActionF(); }),
                  removeItself(this)});
}

void GamePlayScene::character_2_SpecialActionF() {
    run(*_characterSprite,
        {animate(specialPictures(2, 8, 10), 0.06f), wait(0.3f), animate({specialPicture(2, 0)}, 0.01f)});
    launchSpecialProjectile({
        .sprite = spriteAt(effectPicture(2, 4), specialMuzzlePoint() + Vec2{0, 28}),
        .sound = [] { GameAudio::playEffect("Sound_Ch2_2.wav"); },
    });
}

// ---- character 8: a burst of 21 bullets; only the first breaks blocks

void GamePlayScene::character_8_SpecialActionA() {
    showCharacterPicture(specialPicture(8, 0));
    run(*_characterSprite, {wait(0.1f), animate(specialPictures(8, 0, 6), 0.1f), wait(0.1f),
                            call([this] { character_8_SpecialActionB(); })});
}

void GamePlayScene::character_8_SpecialActionB() {
    showCharacterPicture(specialPicture(8, 7));
    if (!_blocks.empty()) {
        run(*_characterSprite, {wait(0.6f), call([this] { character_8_SpecialActionC(); })});
        return;
    }
    // Nothing to shoot at: straight to the replacement block.
    showCharacterPicture(specialPicture(8, 0));
    // The sender is the character here, so it must not be removed: hence the false.
    run(*_characterSprite, {wait(1.0f), engine::CallFuncN::create([this](engine::Node* character) {
                                characterSpecialNewBlockAction(character, false);
                            })});
}

void GamePlayScene::character_8_SpecialActionC() {
    auto flash = engine::Sprite::create(effectPicture(8, 1));
    flash->setPosition(_bulletStartPoint.x - 2, _bulletStartPoint.y - PlayField::kFloorY + 12);
    _characterSprite->addChild(flash, 0, kMuzzleFlashName);
    flash->runAction(loop(effectPictures(8, 1, 3), 0.1f));
    // The number passed is that of the bullet before, so -1 makes the first bullet number 0.
    character_8_SpecialActionD(nullptr, -1);
}

// Fires bullet n + 1 and calls itself again 0.12 s later. The numbers run from 0 to 20, so the
// last bullet leaves 2.4 s after the first, and the call that reaches 21 only puts the gun down.
// The special is ended by the last bullet, not here.
void GamePlayScene::character_8_SpecialActionD(engine::Node*, int n) {
    n = n + 1;
    if (n > kLastBurstBullet) {
        showCharacterPicture(specialPicture(8, 0));
        _characterSprite->removeChildByName(kMuzzleFlashName);
        return;
    }
    GameAudio::playEffect("Sound_Ch8_0.wav");
    showCharacterPicture(specialPicture(8, 8));
    const Vec2 m = specialMuzzlePoint();
    const float cw = _characterSprite->getContentSize().width;

    auto bullet = spriteAt(effectPicture(8, 0), m + Vec2{0, 28});
    bullet->setTag(n);
    bullet->setVisible(false);
    _gameLayer->addChild(bullet, 3);
    // The first bullet stays at the front for the whole burst, and the schedule looks no further
    // than the front. Taking spent bullets out one by one would let the later ones break blocks as
    // well.
    _bullets.push_back(bullet);
    const long right = lrand48() % 12;
    const long left = lrand48() % 12;
    // The difference of two draws from 0 to 11 spreads the shots by at most 11 to either side,
    // more often near the middle. Draws of 7 and 10 aim 3 to the left.
    const float targetX = m.x + static_cast<float>(right - left);
    run(*bullet, {engine::Show::create(), engine::MoveTo::create(0.52f, {targetX, PlayField::kAboveTopY})});
    runSpecialStep(0.52f + 0.3f, [this, bullet] { character_8_SpecialActionE(bullet.get()); });

    auto casing = spriteAt(effectPicture(8, 4), {_winSize.width / 2 - cw / 2 + 70, 388});
    _gameLayer->addChild(casing, 2);
    // The casing flies 32 to 49 to the left, rises 24 to 47 and lands 68 lower.
    const float throwX = -static_cast<float>(lrand48() % 18 + 32);
    const float throwHeight = static_cast<float>(lrand48() % 24 + 24);
    run(*casing,
        {engine::Together::create({engine::JumpBy::create(0.2f, {throwX, -68}, throwHeight, 1),
                                   engine::FadeOut::create(0.3f), engine::RotateTo::create(0.2f, -90)}),
         wait(0.1f), removeItself(this)});

    run(*_characterSprite, {wait(0.06f), call([this] { character_8_SpecialActionF(); }), wait(0.06f),
                            engine::CallFuncN::create([this, n](engine::Node* character) {
                                character_8_SpecialActionD(character, n);
                            })});
}

void GamePlayScene::character_8_SpecialActionF() {
    showCharacterPicture(specialPicture(8, 7));  // the gun alternates with every bullet
}

void GamePlayScene::character_8_SpecialActionE(engine::Node* bullet) {
    // A spent bullet stays in the list, above the column, until the last one clears it.
    if (bullet->getTag() == kLastBurstBullet) {
        // Emptying the list at once drops the spent bullets before the replacement block is asked
        // for a second later. The last bullet gets here 0.82 s after it was fired.
        _bullets.clear();
        run(*_characterSprite, {wait(1.0f), engine::CallFuncN::create([this](engine::Node* character) {
                                    characterSpecialNewBlockAction(character, false);
                                })});
    }
    bullet->removeFromParent();
}
