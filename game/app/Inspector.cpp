/*
 * Builds the JSON dump of the game's state from a fixed InfoData part and whatever sections are
 * registered at that moment. Sections live in one list shared by the functions here, and are
 * called afresh for each dump, so nothing is cached.
 */
#include "game/app/Inspector.h"

#include <utility>
#include <vector>

#include "engine/Stage.h"
#include "engine/scene/Node.h"
#include "game/data/InfoData.h"

namespace Inspector {
namespace {

struct NamedSection {
    std::string name;
    Section section;
};

// Created on first use, so a section can be registered during static initialisation of another
// source file.
std::vector<NamedSection>& sections() {
    static std::vector<NamedSection> all;
    return all;
}

nlohmann::json infoDataState() {
    return {{"InfoData",
             {{"_language", InfoData::_language},
              {"_characterNumber", InfoData::_characterNumber},
              {"_isSkip", InfoData::_isSkip},
              {"_wallNums", InfoData::_wallNums},
              {"_backgroundPX", InfoData::_backgroundPX},
              {"_bottomPX", InfoData::_bottomPX},
              {"_bottomNumber", InfoData::_bottomNumber},
              {"_isCharacterView", InfoData::_isCharacterView}}}};
}

}  // namespace

std::string runningSceneName() {
    const engine::Stage* stage = engine::Stage::currentOrNull();
    const engine::Node* top = stage ? stage->topLayer() : nullptr;
    return top ? top->typeName() : std::string();
}

nlohmann::json state() {
    nlohmann::json out = infoDataState();
    for (const NamedSection& s : sections()) {
        nlohmann::json part = s.section();
        // The merge is by top-level key and a later section wins: one that returns "InfoData"
        // replaces that whole object. A section must not add or remove sections while it runs, as
        // this loop is walking the same list.
        if (part.is_object()) out.update(part);
    }
    return out;
}

void addSection(const std::string& name, Section section) {
    for (NamedSection& s : sections()) {
        if (s.name == name) {
            // Replaced in place, which keeps the section's position in the merge order.
            s.section = std::move(section);
            return;
        }
    }
    sections().push_back({name, std::move(section)});
}

void removeSection(const std::string& name) {
    std::erase_if(sections(), [&](const NamedSection& s) { return s.name == name; });
}

}  // namespace Inspector
