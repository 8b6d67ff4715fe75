#pragma once

#include <string>

#include "engine/base/Value.h"

// Lookups into the parsed game data that never insert: a missing key reads as a null value
// (which converts to 0, "" or an empty dictionary).
namespace GameData {

const engine::Value& field(const engine::ValueMap& map, const std::string& key);
const engine::ValueMap& dictionary(const engine::ValueMap& map, const std::string& key);

}  // namespace GameData
