#pragma once

#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/RecordingAudio.h"
#include "engine/base/Value.h"

namespace engine {
class Node;
class Stage;
}  // namespace engine

namespace host {

// One node and its subtree: type, name, tag, picture, pos, anchor, size, scale [x, y],
// rotation, opacity, visible, z, text (labels only) and children in drawing order.
nlohmann::json nodeToJson(const engine::Node& node);
nlohmann::json valueToJson(const engine::Value& value);

// The whole picture of a run: time, clock, frame, scene, the game's state, the store, the
// sound calls given, and the running scene's tree.
nlohmann::json makeDump(engine::Stage& stage, const std::vector<engine::RecordingAudio::Call>& sounds);

// Writes JSON to a file; false (logged) on failure.
bool writeJson(const std::filesystem::path& file, const nlohmann::json& json);

}  // namespace host
