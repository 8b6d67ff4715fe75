#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Stage.h"
#include "engine/render/SdlRenderer.h"
#include "host/autoplay/Autoplay.h"
#include "host/headless/HeadlessRunner.h"
#include "host/session/Session.h"
#include "host/web/SavedData.h"
#include "host/window/WindowInput.h"

namespace host {

// What the page asks for, from its address (see the README's browser section).
struct WebOptions {
    std::string dataName = "valcrest";  // the saved game's name (?data=)
    std::optional<int64_t> clock;       // a virtual clock from here (?clock=)
    bool autoplay = false;              // the bot plays (?autoplay=1)
    bool hold = false;                  // frames run only in scripts (?hold=1)
    engine::Language language = engine::Language::English;
    PixelSize screen{640, 1136};  // the canvas in device pixels
};

// The page's arguments ("--data", "NAME", ...) as the page passes them; nullopt and a message
// for anything it does not know.
std::optional<WebOptions> parseWebOptions(const std::vector<std::string>& args, std::string& error);
// A saved game's name is a folder name: letters, digits, '-' and '_', at most 40 of them.
bool isSavedGameName(const std::string& name);

// The game in a canvas: the browser calls frame() once per animation frame; the engine steps
// by the measured time as in the desktop window (or by fixed frames while a test script runs).
class WebGame {
public:
    static std::unique_ptr<WebGame> create(const WebOptions& options, std::string& error);
    ~WebGame();

    void frame();
    void setHidden(bool hidden);
    // The phone's Back key, pressed and released.
    void back();
    void resize(int pixelWidth, int pixelHeight);

    std::string dump();
    // Runs at the next frame; the page hears the outcome through Module.valcrestScriptDone(id, json).
    void queueScript(int id, std::string text);
    // Frame intervals in milliseconds since the last call.
    std::vector<float> takeFrameIntervals();

    SavedData& savedData() { return _saved; }

private:
    WebGame(const WebOptions& options, SDL_Window* window);
    bool start(std::string& error);
    void runScript(int id, const std::string& text);
    bool screenshot(const std::filesystem::path& file);

    WebOptions _options;
    SDL_Window* _window;
    SavedData _saved;
    std::unique_ptr<Session> _session;
    std::unique_ptr<engine::SdlRenderer> _renderer;
    std::unique_ptr<WindowInput> _input;
    std::unique_ptr<HeadlessRunner> _runner;  // scripts, dumps and screenshots
    std::unique_ptr<Autoplay> _bot;
    struct PendingScript {
        int id;
        std::string text;
    };
    std::vector<PendingScript> _scripts;
    std::vector<float> _intervals;
    double _lastFrame = 0;  // milliseconds, 0 before the first frame
    bool _quit = false;
};

}  // namespace host
