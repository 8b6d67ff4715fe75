// The character's animation states; the state is also the gate for firing.

#include <cstdlib>

#include "engine/action/Actions.h"
#include "engine/action/Animation.h"
#include "engine/base/Log.h"
#include "engine/data/Plist.h"
#include "game/data/GameData.h"
#include "game/gameplay/GamePlayScene.h"

using engine::Ref;

namespace {

// The pattern must hold two integer places, character first and frame second: character 7 with a
// count of 3 loads the frames 7_0 to 7_2. The delay is per frame, so one pass lasts count times
// delay.
Ref<engine::Animation> framesAnimation(const std::string& pattern, int character, int count, float delay) {
    auto animation = engine::Animation::create();
    for (int i = 0; i < count; ++i)
        animation->addSpriteFrameWithFile(engine::format(pattern.c_str(), character, i));
    animation->setDelayPerUnit(delay);
    // Every frame is pixel art, not only the first one the sprite was made from.
    animation->setPixelArt();
    return animation;
}

// Standing loops before the next standing effect: 3 to 10.
int drawLoopCount() {
    return static_cast<int>(lrand48() % 8) + 3;
}

}  // namespace

// Stopping all actions first also cancels the old state's pending callbacks on the character.
// Child sprites survive a change to Running or Standing, while Attacking, Special and Stunned
// clear them.
void GamePlayScene::setCharacterAnimationAction(CharacterState state) {
    engine::Sprite& character = *_characterSprite;
    character.stopAllActions();
    // Handled apart and left early so that the flip is not reset below: an attack keeps the side
    // the character is facing.
    if (state == Attacking) {
        character.removeAllChildren();
        _characterState = Attacking;
        character.setTexture(characterPicture("Attack", 0));
        auto attack =
            framesAnimation("CharacterAttack_%d_%d.png", _characterNumber, characterInt("Attack_ImageCount"),
                            characterFloat("Attack_AnimationTime"));
        // Plays the frames once; the call at the end brings the character back to Standing.
        character.runAction(engine::Sequence::create(
            {engine::Animate::create(attack),
             engine::CallFunc::create([this] { characterStateChange_Attack_CallFunc_0(); })}));
        return;
    }
    character.setFlippedX(false);
    switch (state) {
        case Running: {
            _characterState = Running;
            character.setTexture(characterPicture("Run", 0));
            auto run = framesAnimation("CharacterRun_%d_%d.png", _characterNumber,
                                       characterInt("Run_ImageCount"), characterFloat("Run_AnimationTime"));
            character.runAction(engine::Forever::create(engine::Animate::create(run)));
            break;
        }
        case Standing: {
            _characterState = Standing;
            character.setTexture(characterPicture("Normal", 0));
            // Drawn anew on each entry to Standing, so a count left from an earlier stay is not
            // carried on.
            _normalLoopCount = drawLoopCount();
            auto stand =
                framesAnimation("CharacterNormal_%d_%d.png", _characterNumber,
                                characterInt("Normal_ImageCount"), characterFloat("Normal_AnimationTime"));
            // The effect check runs after every pass of the standing frames, not on a timer of its
            // own.
            character.runAction(engine::Forever::create(engine::Sequence::create(
                {engine::Animate::create(stand), engine::DelayTime::create(0.01f),
                 engine::CallFunc::create([this] { characterNormalAnimationEffect_CallFunc_0(); })})));
            break;
        }
        // Sets no picture and starts no action: the character stays on its last frame until
        // another state is set.
        case Special:
            character.removeAllChildren();
            _characterState = Special;
            break;
        case Stunned: {
            character.removeAllChildren();
            _characterState = Stunned;
            character.setTexture(engine::format("CharacterStern_%d.png", _characterNumber));
            auto stars = engine::Sprite::create("GP_Stern_0.png");
            stars->setAnchorPoint({0, 0});
            stars->setPosition(
                engine::pointFromString(GameData::field(_characterData, "SternAnimation_Point").asString()));
            character.addChild(stars);
            auto spin = engine::Animation::create();
            for (int i = 0; i < 6; ++i) spin->addSpriteFrameWithFile(engine::format("GP_Stern_%d.png", i));
            spin->setDelayPerUnit(0.1f);
            // Runs beside the timer below as a separate action, because an endless one would never
            // let a sequence go on. Six frames of 0.1 s make two full turns in the 1.2 s of the
            // stun.
            stars->runAction(engine::Forever::create(engine::Animate::create(spin)));
            // The timer belongs to the stars, not the character, so removing the stars also
            // cancels the end of the stun. showCrushedCharacter relies on this.
            stars->runAction(engine::Sequence::create(
                {engine::DelayTime::create(1.2f), engine::CallFuncN::create([this](engine::Node* node) {
                     characterSternEndAction_CallFunc_1(node);
                 })}));
            break;
        }
        // An unknown value still stops the animation and clears the flip, but leaves
        // _characterState as it was.
        default:
            break;  // not a state
    }
}

void GamePlayScene::characterStateChange_Attack_CallFunc_0() {
    // Goes back to Standing only if the attack is still the current state, so a late call cannot
    // override a newer one.
    if (_characterState == Attacking) setCharacterAnimationAction(Standing);
}

void GamePlayScene::characterSternEndAction_CallFunc_1(engine::Node* stars) {
    if (_characterState != Stunned) return;
    // The stars must be removed here, since the change to Standing does not clear child sprites.
    stars->removeFromParent();
    setCharacterAnimationAction(Standing);
}

// Counts down once per standing pass and plays the effect on the pass that finds zero. A draw of 3
// lets three passes go by and shows it after the fourth.
void GamePlayScene::characterNormalAnimationEffect_CallFunc_0() {
    if (_normalLoopCount != 0) {
        --_normalLoopCount;
        return;
    }
    auto effect = engine::Sprite::create("CharacterNormal_Effect_0.png");
    effect->setAnchorPoint({0, 0.5f});
    effect->setPosition(
        engine::pointFromString(GameData::field(_characterData, "Normal_Effect_Point").asString()));
    // As a child of the character, the effect plays over the standing loop without interrupting
    // it, and removes itself after 3 × 0.06 = 0.18 s.
    _characterSprite->addChild(effect);
    auto animation = engine::Animation::create();
    for (int i = 0; i < 3; ++i)
        animation->addSpriteFrameWithFile(engine::format("CharacterNormal_Effect_%d.png", i));
    animation->setDelayPerUnit(0.06f);
    effect->runAction(
        engine::Sequence::create({engine::Animate::create(animation), engine::RemoveSelf::create()}));
    _normalLoopCount = drawLoopCount();
}
