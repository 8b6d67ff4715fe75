/*
 * Turns the state of a stage into one JSON document and writes it to a file. makeDump reads the
 * clock, store and running scene from the stage but is handed the sound calls, so its caller
 * decides which of them to report. nodeToJson and valueToJson call themselves for child nodes and
 * nested values. Positions, sizes and times are rounded by tidy, while numbers from the store keep
 * their full precision.
 */
#include "host/headless/Dump.h"

#include <cmath>

#include "engine/Stage.h"
#include "engine/base/Log.h"
#include "engine/data/AtomicFile.h"
#include "engine/data/Store.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/text/LetterLabel.h"
#include "game/app/Inspector.h"

namespace host {
namespace {

// Floats printed to three places: 0.1f reads 0.1, not 0.10000000149.
double tidy(double v) {
    // 0.1f times 1000 is about 100.0000015, which rounds to 100 and gives 0.1.
    const double r = std::round(v * 1000) / 1000;
    // A small negative such as -0.0004 rounds to minus zero, which equals 0 and would otherwise be
    // printed as -0.0.
    return r == 0 ? 0.0 : r;
}

nlohmann::json pair(double a, double b) {
    return nlohmann::json::array({tidy(a), tidy(b)});
}

}  // namespace

nlohmann::json valueToJson(const engine::Value& value) {
    using Type = engine::Value::Type;
    switch (value.type()) {
        case Type::Null:
            return nullptr;
        case Type::Bool:
            return value.asBool();
        case Type::Int:
            return value.asInt64();
        case Type::Double:
            return value.asDouble();
        case Type::String:
            return value.asString();
        case Type::Vector: {
            auto list = nlohmann::json::array();
            for (const auto& v : value.asValueVector()) list.push_back(valueToJson(v));
            return list;
        }
        case Type::Map: {
            auto map = nlohmann::json::object();
            for (const auto& [k, v] : value.asValueMap()) map[k] = valueToJson(v);
            return map;
        }
    }
    // Reached only by a type outside the cases above.
    return nullptr;
}

nlohmann::json nodeToJson(const engine::Node& node) {
    // nlohmann::json keeps an object's keys sorted, so the order of these assignments does not
    // show in the file.
    nlohmann::json j;
    j["type"] = node.typeName();
    j["name"] = node.getName();
    j["tag"] = node.getTag();
    j["picture"] = node.pictureName();
    j["pos"] = pair(node.getPositionX(), node.getPositionY());
    j["anchor"] = pair(node.getAnchorPoint().x, node.getAnchorPoint().y);
    j["size"] = pair(node.getContentSize().width, node.getContentSize().height);
    j["scale"] = pair(node.getScaleX(), node.getScaleY());
    j["rotation"] = tidy(node.getRotation());
    j["opacity"] = node.getOpacity();
    j["visible"] = node.isVisible();
    j["z"] = node.getLocalZOrder();
    // Other nodes get no "text" key at all, which tells them from a label with empty text.
    if (const auto* label = dynamic_cast<const engine::LetterLabel*>(&node)) j["text"] = label->getString();
    auto children = nlohmann::json::array();
    for (const auto& child : node.sortedChildren()) children.push_back(nodeToJson(*child));
    j["children"] = std::move(children);
    return j;
}

nlohmann::json makeDump(engine::Stage& stage, const std::vector<engine::RecordingAudio::Call>& sounds) {
    nlohmann::json dump;
    dump["time"] = tidy(stage.time());
    dump["frame"] = stage.frameCount();
    dump["clock"] = stage.clock().unixSeconds();

    std::string scene = Inspector::runningSceneName();
    // Without a name from the Inspector the top layer's type stands in; with no layer either, the
    // scene is an empty string.
    if (scene.empty() && stage.topLayer()) scene = stage.topLayer()->typeName();
    dump["scene"] = scene;
    dump["state"] = Inspector::state();

    auto store = nlohmann::json::object();
    for (const auto& [key, value] : stage.store().values()) store[key] = valueToJson(value);
    dump["store"] = std::move(store);

    auto calls = nlohmann::json::array();
    for (const auto& call : sounds) {
        nlohmann::json c{{"time", tidy(call.time)}, {"op", call.op}};
        // An empty file and a zero value are left out. The test comes before rounding, so a value
        // of 0.0004 is still written, as 0.0.
        if (!call.file.empty()) c["file"] = call.file;
        if (call.value != 0) c["value"] = tidy(call.value);
        calls.push_back(std::move(c));
    }
    dump["sounds"] = std::move(calls);

    const engine::Scene* running = stage.getRunningScene();
    // The key is present even when no scene is running, with null as its value.
    dump["tree"] = running ? nodeToJson(*running) : nlohmann::json(nullptr);
    return dump;
}

bool writeJson(const std::filesystem::path& file, const nlohmann::json& json) {
    // Replace invalid UTF-8 instead of throwing: a node name is the game's, not ours.
    return engine::writeFileAtomically(
        file, json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

}  // namespace host
