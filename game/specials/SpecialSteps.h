#pragma once

// Small builders shared by the specials' staged animations, on top of the game's step
// vocabulary (game/app/Steps.h).

#include <functional>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/action/Animation.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/app/Steps.h"
#include "game/gameplay/GamePlayScene.h"

namespace specials {

using engine::Ref;
using steps::call;
using steps::run;
using steps::Steps;
using steps::wait;

// The character's own special pictures, "CharacterSpecial_N_K.png".
inline std::string specialPicture(int character, int frame) {
    return engine::format("CharacterSpecial_%d_%d.png", character, frame);
}

// The effect pictures of a special, "CharacterSpecialEF_N_K.png".
inline std::string effectPicture(int character, int frame) {
    return engine::format("CharacterSpecialEF_%d_%d.png", character, frame);
}

// Frames first … last of the character's special pictures, or of its effect pictures.
inline std::vector<std::string> specialPictures(int character, int first, int last) {
    std::vector<std::string> out;
    for (int k = first; k <= last; ++k) out.push_back(specialPicture(character, k));
    return out;
}

inline std::vector<std::string> effectPictures(int character, int first, int last) {
    std::vector<std::string> out;
    for (int k = first; k <= last; ++k) out.push_back(effectPicture(character, k));
    return out;
}

inline Ref<engine::Animate> animate(const std::vector<std::string>& pictures, float delay) {
    auto animation = engine::Animation::create();
    for (const std::string& picture : pictures) animation->addSpriteFrameWithFile(picture);
    animation->setDelayPerUnit(delay);
    return engine::Animate::create(animation);
}

// Frames taken from pictures whose textures are set to nearest-neighbour sampling.
inline Ref<engine::Animate> aliasedAnimate(const std::vector<std::string>& pictures, float delay) {
    auto animation = engine::Animation::create();
    for (const std::string& picture : pictures) {
        auto sprite = engine::Sprite::createPixelArt(picture);
        if (const auto& frame = sprite->getSpriteFrame()) animation->addSpriteFrame(frame);
    }
    animation->setDelayPerUnit(delay);
    return engine::Animate::create(animation);
}

inline Ref<engine::Forever> loop(const std::vector<std::string>& pictures, float delay) {
    return engine::Forever::create(animate(pictures, delay));
}

// Remove itself: the step that hands the node running it to the scene's remove_CallFunc_1.
inline Ref<engine::CallFuncN> removeItself(GamePlayScene* scene) {
    return engine::CallFuncN::create([scene](engine::Node* node) { scene->remove_CallFunc_1(node); });
}

// A sprite that trembles sideways about x for as long as it exists.
inline Ref<engine::Forever> shakeAbout(float x, float y) {
    return engine::Forever::create(engine::Sequence::create(
        {engine::MoveTo::create(0.02f, {x + 2, y}), engine::MoveTo::create(0.04f, {x - 2, y})}));
}

}  // namespace specials
