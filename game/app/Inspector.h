#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

// The game's own view of itself for dumps: the class of the running scene's game layer
// ("GamePlayScene", "TitleScene", ...) and the game's statics and live scene fields under
// their code names ("_mGameState", "_score", ...).
namespace Inspector {

std::string runningSceneName();
nlohmann::json state();

// Each part of the game registers what it has to show. A section returns a JSON object
// whose members are merged into state(), or null when it has nothing to show (its scene is
// not live). Registering a name again replaces that section; sections merge in the order
// of their first registration.
using Section = std::function<nlohmann::json()>;
void addSection(const std::string& name, Section section);
void removeSection(const std::string& name);

}  // namespace Inspector
