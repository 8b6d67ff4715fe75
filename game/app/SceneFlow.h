#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

// The scenes the game moves between, made in one place so that each move names its goal.
namespace SceneFlow {

// The title screen.
engine::Ref<engine::Scene> titleScene();

// The story intro before a game from the title; it draws the character, hands its stage
// over and starts the game itself.
engine::Ref<engine::Scene> introScene();

// A game as after the story intro (skipped or played to its end): draws the character (or
// plays `character` when it is given), hands over a stage of random walls and ground, and
// makes the gameplay scene.
engine::Ref<engine::Scene> gamePlaySceneAfterIntro(bool introSkipped, int character = -1);

}  // namespace SceneFlow
