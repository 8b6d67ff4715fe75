#pragma once

#include <string>

#include <nlohmann/json.hpp>

// The game's own view of itself for dumps: the class of the running scene's game layer
// ("GamePlayScene", "TitleScene", ...) and the game's statics and live scene fields under
// their code names ("_mGameState", "_score", ...).
namespace Inspector {

std::string runningSceneName();
nlohmann::json state();

}  // namespace Inspector
