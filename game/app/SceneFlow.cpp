/*
 * Makes the destination scenes behind plain functions, so callers need no scene class. The third
 * also prepares InfoData: the character first, then the stage data, and the gameplay scene last,
 * because that scene reads both while it is being created.
 */
#include "game/app/SceneFlow.h"

#include <array>
#include <cstdlib>

#include "engine/Stage.h"
#include "engine/base/Log.h"
#include "game/data/InfoData.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/intro/IntroScene.h"
#include "game/screens/TitleScene.h"

namespace SceneFlow {

engine::Ref<engine::Scene> titleScene() {
    return TitleScene::createScene();
}

engine::Ref<engine::Scene> introScene() {
    return IntroScene::createScene();
}

engine::Ref<engine::Scene> gamePlaySceneAfterIntro(bool introSkipped, int character) {
    InfoData* info = InfoData::getInstance();
    // The intro seeds at its construction, draws the character, then the walls and ground.
    srand48(engine::Stage::current().clock().unixSeconds());
    if (character == InfoData::kRandomCharacter) {
        info->setGamePlayCharacterNumber(info->drawRandomCharacter());
    } else if (character >= 0) {
        info->setGamePlayCharacterNumber(character);
    } else {
        // Called for its side effect: it sets the coming game's character from the stored choice.
        info->getIntroCharacterNumber();
    }
    std::array<int, 6> walls{};
    // A wall takes picture 0 or 1, the ground 0 to 2.
    for (int& wall : walls) wall = static_cast<int>(lrand48() % 2);
    const int bottom = static_cast<int>(lrand48() % 3);
    info->setIntroData(introSkipped, walls, 0, 0, bottom);
    return GamePlayScene::createScene();
}

}  // namespace SceneFlow
