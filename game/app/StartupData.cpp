/*
 * Prepares the store, the game data and the block sprites in a fixed order. First-run values come
 * before InfoData, whose first getInstance() reads the stored character number.
 */
#include "game/app/StartupData.h"

#include "engine/Stage.h"
#include "engine/base/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/Plist.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/data/InfoData.h"
#include "game/data/StoredKeys.h"

namespace StartupData {

void setData() {
    engine::Stage& stage = engine::Stage::current();
    StoredKeys::writeFirstRunValues();
    InfoData* info = InfoData::getInstance();

    const auto path = stage.assets().find("GameData.plist");
    if (!path) stage.assets().reportMissing("GameData.plist");
    // Without the file the value stays null, so the type check below logs an error and the data
    // set becomes empty.
    const engine::Value data = path ? engine::readPlistFile(*path) : engine::Value();
    if (data.type() != engine::Value::Type::Map)
        engine::logError("\"GameData.plist\" could not be read as a dictionary");
    info->setDataSet(data.asValueMap());

    stage.spriteFrames().addSpriteFramesWithFile("BreakBlock_Images.plist");
}

}  // namespace StartupData
