// The single-projectile specials of characters 0, 3, 6, 10, 13 and 14: each winds up in its
// own way and ends with one projectile that rises through the whole column to y 1336.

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

// Drives six attacks as chains of timed actions on sprites. Each step queues its animation and
// returns at once, and a callback late in that queue starts the next lettered step, so a chain
// that is cut short never reaches its launch. The chains all lead to launchSpecialProjectile,
// which enters the sprite in _bullets, sends it up and books characterSpecialNewBlockAction for
// after the flight. The steps share _characterSprite, _gameLayer and _bullets, and each character
// has to begin with its A step, since the later ones rely on the pictures and sprites set up
// before them.
constexpr float kProjectileRest = 1.0f;  // from the top to the replacement block

Ref<engine::Sprite> spriteAt(const std::string& picture, Vec2 anchor, Vec2 position) {
    auto sprite = engine::Sprite::create(picture);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    return sprite;
}

// Turns a raw pointer back into an owning reference, so that a callback can keep the sprite alive
// until it runs. The sprite must already be held by a Ref, because self() hands out the node's own
// shared pointer.
Ref<engine::Sprite> shared(engine::Sprite* sprite) {
    return std::static_pointer_cast<engine::Sprite>(sprite->self());
}

}  // namespace

// Common last stage of these specials. The sprite's x must be final on entry: the flight goes to
// kAboveTopY at whatever x the sprite has now. Loops, flight and closing step run side by side, so
// a loop must not move the sprite or it would compete with the flight.
void GamePlayScene::launchSpecialProjectile(const SpecialProjectile& projectile) {
    const Ref<engine::Sprite> sprite = projectile.sprite;
    // Only a new sprite is added and given its visibility here. One that is already on the layer,
    // such as character 10's orb, keeps its place, its z order and the actions it is running.
    if (!sprite->getParent()) {
        sprite->setVisible(projectile.shownAtOnce);
        _gameLayer->addChild(sprite, 3);
    }
    _bullets.push_back(sprite);
    for (const auto& loop : projectile.loops) sprite->runAction(loop);

    Steps flight;
    // With a lead the sprite is in _bullets and its loops already run while it waits at its
    // starting point. Without one the flight begins with the Show step.
    if (projectile.lead > 0) flight.push_back(wait(projectile.lead));
    flight.push_back(engine::Show::create());
    flight.push_back(
        engine::MoveTo::create(projectile.flight, {sprite->getPositionX(), PlayField::kAboveTopY}));
    run(*sprite, std::move(flight));
    // The closing step is timed separately from the flight, so the two durations have to agree.
    // Character 6 has a lead of 0.2 and a flight of 1.2, which gives 0.2 + 1.2 + 1.0 = 2.4 s; the
    // lambda's own Ref keeps the sprite valid until then, even if it has left the layer.
    runSpecialStep(projectile.lead + projectile.flight + kProjectileRest,
                   [this, sprite] { characterSpecialNewBlockAction(sprite.get(), true); });
    // The sound starts at launch and does not wait for the lead. It is optional, hence the test
    // before the call.
    if (projectile.sound) projectile.sound();
}

// ---- character 0

void GamePlayScene::character_0_SpecialActionA() {
    showCharacterPicture(specialPicture(0, 0));
    run(*_characterSprite, {wait(0.1f), animate(specialPictures(0, 0, 11), 0.12f), wait(0.06f),
                            call([this] { character_0_SpecialActionB(); })});
}

void GamePlayScene::character_0_SpecialActionB() {
    // The muzzle effect sits on the very point from which step C launches, so the projectile seems
    // to come out of it.
    auto muzzle = spriteAt(effectPicture(0, 0), {0.5f, 0.5f}, specialMuzzlePoint() + Vec2{0, 28});
    _gameLayer->addChild(muzzle, 2);
    // Step C is called from the muzzle's own queue, so the removal has to stay last: taking the
    // sprite off the layer earlier would end the queue before the launch.
    run(*muzzle, {animate(effectPictures(0, 1, 7), 0.08f),
                  engine::Together::create({engine::FadeOut::create(0.1f), engine::ScaleTo::create(0.1f, 0)}),
                  wait(0.2f), call([this] { character_0_SpecialActionC(); }), removeItself(this)});
    GameAudio::playEffect("Sound_Ch0_0.wav");
}

void GamePlayScene::character_0_SpecialActionC() {
    // The character's closing animation and the launch start together; neither waits for the
    // other.
    run(*_characterSprite,
        {animate(specialPictures(0, 12, 14), 0.06f), wait(0.3f), animate(specialPictures(0, 15, 17), 0.18f)});
    launchSpecialProjectile({
        .sprite = spriteAt(effectPicture(0, 8), {0.5f, 0.5f}, specialMuzzlePoint() + Vec2{0, 28}),
        .sound = [] { GameAudio::playEffect("Sound_Ch0_1.wav"); },
    });
}

// ---- character 3

void GamePlayScene::character_3_SpecialActionA() {
    showCharacterPicture(specialPicture(3, 0));
    run(*_characterSprite, {wait(0.1f), animate(specialPictures(3, 0, 7), 0.112f), wait(0.08f),
                            animate({specialPicture(3, 8)}, 0.014f), wait(0.06f),
                            call([this] { character_3_SpecialActionB(); })});
}

void GamePlayScene::character_3_SpecialActionB() {
    GameAudio::playEffect("Sound_Ch3_0.wav");
    const Vec2 at = specialMuzzlePoint() + Vec2{0, 28};
    auto muzzle = spriteAt(effectPicture(3, 0), {0.5f, 0.5f}, at);
    _gameLayer->addChild(muzzle, 2);
    // The shake is an action of its own beside the queue below. It gets the muzzle's resting
    // point, so the effect trembles around the place where it was put.
    muzzle->runAction(shakeAbout(at.x, at.y));
    run(*muzzle, {animate(effectPictures(3, 0, 6), 0.09f), wait(0.2f),
                  call([this] { character_3_SpecialActionC(); }), removeItself(this)});
}

void GamePlayScene::character_3_SpecialActionC() {
    run(*_characterSprite,
        {animate(specialPictures(3, 9, 11), 0.06f), wait(0.3f), animate({specialPicture(3, 0)}, 0.02f)});
    // The anchor is at the lower edge here, so the offset of 8 places the projectile's foot, not
    // its middle. The loop opens with picture 8 because the sprite already shows picture 7. With
    // no lead given and a flight of 0.6, the closing step comes 1.6 s after launch if the lead is
    // zero.
    launchSpecialProjectile({
        .sprite = spriteAt(effectPicture(3, 7), {0.5f, 0}, specialMuzzlePoint() + Vec2{0, 8}),
        .shownAtOnce = true,
        .loops = {loop({effectPicture(3, 8), effectPicture(3, 7)}, 0.04f)},
        .flight = 0.6f,
        .sound = [] { GameAudio::playEffect("Sound_Ch3_1.wav"); },
    });
}

// ---- character 6

void GamePlayScene::character_6_SpecialActionA() {
    const float w = _winSize.width;
    showCharacterPicture(specialPicture(6, 0));
    run(*_characterSprite, {wait(0.1f), animate(specialPictures(6, 0, 1), 0.1f)});

    // This sprite starts without a picture and gets its first one from the animation. Its queue,
    // not the character's short one, sets the pace: step B begins when the effect has played and
    // the 0.3 s pause is over.
    auto launch = engine::Sprite::create();
    launch->setScale(6);
    launch->setAnchorPoint({0.5f, 0});
    launch->setPosition(w / 2, PlayField::kFloorY + 4);
    _gameLayer->addChild(launch, 2);
    run(*launch, {wait(0.13f), call([this] { sound_SpecialCh6_EF_A_CallFunc_0(); }),
                  aliasedAnimate(effectPictures(6, 0, 6), 0.084f), wait(0.3f),
                  call([this] { sound_SpecialCh6_EF_B_CallFunc_0(); }),
                  call([this] { character_6_SpecialActionB(); }), removeItself(this)});
}

void GamePlayScene::character_6_SpecialActionB() {
    showCharacterPicture(specialPicture(6, 2));
    auto blast = engine::Sprite::createPixelArt(effectPicture(6, 7));
    blast->setScale(4);
    blast->setAnchorPoint({0.5f, 0});
    blast->setPosition(_characterSprite->getPosition());
    _gameLayer->addChild(blast, 0);  // behind the character
    // The loop never ends by itself, so it cannot call the next step. The scene runs the 0.9 s
    // timer instead, and the lambda holds a Ref to the blast so that step C still has a valid node
    // to remove.
    blast->runAction(engine::Forever::create(aliasedAnimate(effectPictures(6, 7, 10), 0.1f)));
    run(*this, {wait(0.9f), engine::CallFuncN::create([this, blast](engine::Node* scene) {
                    character_6_SpecialActionC(scene, blast.get());
                })});
}

// The first parameter is the scene that ran the timer and is not needed; the second is the blast
// from step B, which is taken away before the projectile appears.
void GamePlayScene::character_6_SpecialActionC(engine::Node*, engine::Node* sprite) {
    sprite->removeFromParent();
    showCharacterPicture(specialPicture(6, 3));
    run(*_characterSprite, {animate(specialPictures(6, 3, 6), 0.08f)});

    auto projectile =
        spriteAt(effectPicture(6, 11), {0.5f, 0}, {_winSize.width / 2 + 8, PlayField::kFloorY + 72});
    projectile->setPixelArt();
    // The projectile flickers in width as it rises.
    auto flicker = engine::Forever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.012f, 1, 1), engine::ScaleTo::create(0.012f, 0.75f, 1)}));
    // Picture loop, width flicker and flight change different properties, so all three can run at
    // once. The 0.2 s lead lets the character's frames begin before the projectile moves.
    launchSpecialProjectile({
        .sprite = projectile,
        .loops = {engine::Forever::create(aliasedAnimate(effectPictures(6, 11, 12), 0.08f)), flicker},
        .lead = 0.2f,
        .flight = 1.2f,
        .sound = [this] { sound_SpecialCh6_EF_C_CallFunc_0(); },
    });
}

// ---- character 10: an orb charges above the character's head, then rises

void GamePlayScene::character_10_SpecialActionA() {
    showCharacterPicture(specialPicture(10, 0));
    run(*_characterSprite, {wait(1.2f), animate(specialPictures(10, 0, 1), 0.01f),
                            call([this] { character_10_SpecialActionB(); })});
}

void GamePlayScene::character_10_SpecialActionB() {
    const float ch = _characterSprite->getContentSize().height;
    // The orb's lower edge is placed 40 below the top of the character's current picture, measured
    // from the floor: a picture 200 high puts it at kFloorY + 160. The height is read now, so the
    // picture on show at this moment decides it.
    auto orb =
        spriteAt(effectPicture(10, 0), {0.5f, 0}, {_winSize.width / 2 - 16, PlayField::kFloorY + ch - 40});
    _gameLayer->addChild(orb, 3);
    // The pulse swings the opacity between 100 and full and is never stopped in steps C to F, so
    // it carries on during the flight.
    orb->runAction(engine::Forever::create(
        engine::Sequence::create({engine::FadeTo::create(0.08f, 100), engine::FadeIn::create(0.08f)})));
    run(*_characterSprite, {animate(specialPictures(10, 1, 2), 0.01f), wait(0.15f),
                            engine::CallFuncN::create([this, orb](engine::Node* character) {
                                character_10_SpecialActionC(character, orb.get());
                            })});
    GameAudio::playEffect("Sound_Ch10_0.wav");
}

// Steps C to F hand the same orb along. Each gets a raw pointer that is valid during the call,
// because the calling lambda holds a Ref, and wraps it with shared() again before its own wait
// begins.
void GamePlayScene::character_10_SpecialActionC(engine::Node*, engine::Sprite* orb) {
    orb->setTexture(effectPicture(10, 1));
    run(*_characterSprite, {animate(specialPictures(10, 2, 3), 0.01f), wait(0.15f),
                            engine::CallFuncN::create([this, keep = shared(orb)](engine::Node* character) {
                                character_10_SpecialActionD(character, keep.get());
                            })});
    GameAudio::playEffect("Sound_Ch10_0.wav");
}

void GamePlayScene::character_10_SpecialActionD(engine::Node*, engine::Sprite* orb) {
    showCharacterPicture(specialPicture(10, 4));
    run(*_characterSprite,
        {wait(0.6f), engine::CallFuncN::create([this, keep = shared(orb)](engine::Node* character) {
             character_10_SpecialActionE(character, keep.get());
         })});
}

void GamePlayScene::character_10_SpecialActionE(engine::Node*, engine::Sprite* orb) {
    showCharacterPicture(specialPicture(10, 5));
    run(*_characterSprite, {wait(0.1f), animate(specialPictures(10, 5, 6), 0.01f),
                            engine::CallFuncN::create([this, keep = shared(orb)](engine::Node* character) {
                                character_10_SpecialActionF(character, keep.get());
                            })});
}

// The orb is launched from where it charged instead of being replaced by a new sprite, so
// launchSpecialProjectile finds a parent and skips the adding.
void GamePlayScene::character_10_SpecialActionF(engine::Node*, engine::Sprite* orb) {
    orb->setTexture(effectPicture(10, 2));  // it keeps its pulse
    launchSpecialProjectile({
        .sprite = shared(orb),
        .shownAtOnce = true,
        .loops = {loop(effectPictures(10, 2, 4), 0.1f)},
        .sound = [] { GameAudio::playEffect("Sound_Ch10_1.wav"); },
    });
}

// ---- character 13

void GamePlayScene::character_13_SpecialActionA() {
    showCharacterPicture(specialPicture(13, 0));
    // The list spells out pictures 0 to 2 two times over, which makes one animation play the cycle
    // twice and keeps the call to step B a single step after it.
    const std::vector<std::string> twice{specialPicture(13, 0), specialPicture(13, 1), specialPicture(13, 2),
                                         specialPicture(13, 0), specialPicture(13, 1), specialPicture(13, 2)};
    run(*_characterSprite,
        {wait(0.1f), animate(twice, 0.12f), wait(0.06f), call([this] { character_13_SpecialActionB(); })});
}

void GamePlayScene::character_13_SpecialActionB() {
    GameAudio::playEffect("Sound_Ch13_0.wav");
    showCharacterPicture(specialPicture(13, 3));
    run(*_characterSprite,
        {animate(specialPictures(13, 3, 9), 0.09f), call([this] { character_13_SpecialActionC(); })});
}

void GamePlayScene::character_13_SpecialActionC() {
    showCharacterPicture(specialPicture(13, 10));
    std::vector<std::string> flashes;
    // Six rounds give twelve frames, 11, 10, 11, 10 and so on. The list starts with 11 because 10
    // is already showing, and it ends on 10, the picture it began with.
    for (int i = 0; i < 6; ++i) {
        flashes.push_back(specialPicture(13, 11));
        flashes.push_back(specialPicture(13, 10));
    }
    run(*_characterSprite, {animate(flashes, 0.09f), call([this] { character_13_SpecialActionD(); })});
}

void GamePlayScene::character_13_SpecialActionD() {
    showCharacterPicture(specialPicture(13, 12));
    // The launch below does not wait for this: the projectile is already under way when the
    // character changes picture after 0.3 s.
    run(*_characterSprite, {wait(0.3f), animate({specialPicture(13, 13)}, 0.04f)});
    launchSpecialProjectile({
        .sprite = spriteAt(effectPicture(13, 0), {0.5f, 0.5f}, specialMuzzlePoint() + Vec2{0, 28}),
        .loops = {loop(effectPictures(13, 0, 3), 0.09f)},
        .sound = [] { GameAudio::playEffect("Sound_Ch0_1.wav"); },
    });
}

// ---- character 14: a companion fires instead of the character

void GamePlayScene::character_14_SpecialActionA() {
    showCharacterPicture(specialPicture(14, 0));
    // The character keeps the last of these frames until the special ends.
    run(*_characterSprite, {wait(0.1f), animate(specialPictures(14, 0, 2), 0.05f), wait(0.2f),
                            call([this] { character_14_SpecialActionB(); })});
}

void GamePlayScene::character_14_SpecialActionB() {
    const float cw = _characterSprite->getContentSize().width;
    auto companion = spriteAt(effectPicture(14, 0), {0.5f, 0},
                              {_winSize.width / 2 - cw / 2 + 90, PlayField::kFloorY + 104});
    // Opacity zero has to be set before the sprite is added, so that the fade-in starts from
    // nothing and the companion does not flash up first.
    companion->setOpacity(0);
    _gameLayer->addChild(companion, 3);
    run(*companion, {engine::FadeIn::create(0.3f), wait(0.2f), animate(effectPictures(14, 0, 6), 0.1f),
                     engine::CallFuncN::create([this](engine::Node* node) {
                         character_14_SpecialActionC(static_cast<engine::Sprite*>(node));
                     })});
}

void GamePlayScene::character_14_SpecialActionC(engine::Sprite* companion) {
    companion->setTexture(effectPicture(14, 4));
    run(*companion, {animate({effectPicture(14, 4), effectPicture(14, 6)}, 0.02f), wait(0.2f),
                     engine::FadeOut::create(0.2f), engine::CallFuncN::create([this](engine::Node* node) {
                         character_14_SpecialActionD(node);
                     })});
    // The projectile starts 76 above the companion's lower edge, that is at kFloorY + 104 + 76 =
    // kFloorY + 180. It becomes a child of _gameLayer, not of the companion, so the companion's
    // fade and removal leave it untouched.
    const Vec2 from = companion->getPosition() + Vec2{0, 76};
    launchSpecialProjectile({
        .sprite = spriteAt(effectPicture(14, 7), {0.5f, 0}, from),
        .sound = [] { GameAudio::playEffect("Sound_Ch14_0.wav"); },
    });
}

void GamePlayScene::character_14_SpecialActionD(engine::Node* node) {
    node->removeFromParent();
}
