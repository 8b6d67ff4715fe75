#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Stage.h"
#include "host/session/StartScene.h"

namespace host {

// The command line, validated. Paths are kept as given (relative to the working folder).
struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::optional<std::filesystem::path> assets;
    std::optional<std::filesystem::path> data;
    std::optional<engine::Language> language;  // unset: headless runs English, the window follows the locale
    std::optional<PixelSize> size;
    StartScene start = StartScene::Logo;
    int character = -1;                             // -1: the stored choice
    std::optional<std::filesystem::path> frameLog;  // window only: each frame's times

    // Window only.
    bool fullscreen = false;
    bool noFocusPause = false;  // keep playing when the window loses focus

    // Headless only.
    std::optional<int64_t> clock;
    std::optional<std::filesystem::path> script;
    std::optional<double> seconds;
    bool autoplay = false;
    std::optional<int> games;
    bool reportRss = false;  // autoplay: resident memory on each game's line
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> dump;
    bool sound = false;
};

struct OptionsResult {
    std::optional<Options> options;
    std::string error;  // names the offending option when options is empty
};

// args excludes the program name.
OptionsResult parseOptions(const std::vector<std::string>& args);
// The synopsis, shown after a bad option.
std::string usageText();
// --help: the synopsis, every option with one line each, the controls and where data is kept.
std::string helpText();
// Every option the parser takes, for checking the help against.
std::vector<std::string> optionNames();

std::optional<StartScene> startSceneFromName(const std::string& name);
std::optional<engine::Language> languageFromCode(const std::string& code);

}  // namespace host
