// The page's entry points. main() reads the page's arguments and loads the saved game from
// the browser's storage; the game starts when it is loaded, and the browser then drives it
// one animation frame at a time.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "host/web/WebGame.h"

namespace {

// The one game of this page, which the browser's callbacks reach.
std::unique_ptr<host::WebGame> game;
host::WebOptions options;
std::unique_ptr<host::SavedData> loading;  // until the saved game is read

// clang-format off
EM_JS(void, showFailure, (const char* message), { Module.valcrestFailed(UTF8ToString(message)); });
EM_JS(void, announceStart, (), { Module.valcrestStarted(); });
EM_JS(void, consoleLog, (int level, const char* text), {
    const line = UTF8ToString(text);
    if (level == 2) console.error(line);
    else if (level == 1) console.warn(line);
    else console.log(line);
});
// clang-format on

void frame() {
    if (game) game->frame();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void valcrest_data_loaded(int ok) {
    if (!ok)
        std::fprintf(stderr,
                     "Valcrest: starting without the saved game: the browser's storage could not be read\n");
    loading.reset();
    std::string error;
    game = host::WebGame::create(options, error);
    if (!game) {
        showFailure(error.c_str());
        return;
    }
    announceStart();
    emscripten_set_main_loop(frame, 0, 0);
}

EMSCRIPTEN_KEEPALIVE void valcrest_write_back_ended(int ok) {
    if (game) game->savedData().writeBackEnded(ok != 0);
}

EMSCRIPTEN_KEEPALIVE int valcrest_saving() {
    return game && game->savedData().pending() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void valcrest_set_hidden(int hidden) {
    if (game) game->setHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void valcrest_back() {
    if (game) game->back();
}

EMSCRIPTEN_KEEPALIVE void valcrest_resize(int width, int height) {
    if (game) game->resize(width, height);
}

// The state as JSON; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* valcrest_dump() {
    static std::string text;
    text = game ? game->dump() : std::string("null");
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void valcrest_script(int id, const char* script) {
    if (game) game->queueScript(id, script);
}

// Frame intervals (ms) since the last call, as a JSON array; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* valcrest_frame_intervals() {
    static std::string text;
    text = "[";
    if (game)
        for (const float ms : game->takeFrameIntervals()) {
            char number[32];
            std::snprintf(number, sizeof number, "%s%.3f", text.size() > 1 ? "," : "", ms);
            text += number;
        }
    text += "]";
    return text.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    engine::setLogSink([](engine::LogLevel level, std::string_view message) {
        const int severity = level == engine::LogLevel::Error     ? 2
                             : level == engine::LogLevel::Warning ? 1
                                                                  : 0;
        consoleLog(severity, std::string(message).c_str());
    });
    std::string error;
    const auto parsed = host::parseWebOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        showFailure(error.c_str());
        return 1;
    }
    options = *parsed;
    // The saved game is read before the first frame; WebGame writes to the same folder.
    loading = std::make_unique<host::SavedData>(host::SavedData::folderFor(options.dataName));
    loading->load();
    return 0;
}
