/*
 * Reads nested game data through references, without copying or inserting.
 */
#include "game/data/GameData.h"

namespace GameData {

const engine::Value& field(const engine::ValueMap& map, const std::string& key) {
    // Static, because the returned reference must outlive the call.
    static const engine::Value kNull;
    const auto it = map.find(key);
    return it == map.end() ? kNull : it->second;
}

const engine::ValueMap& dictionary(const engine::ValueMap& map, const std::string& key) {
    return field(map, key).asValueMap();
}

}  // namespace GameData
