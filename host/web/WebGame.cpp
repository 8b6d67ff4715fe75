/*
 * Runs the game inside a browser page. The page's arguments become options, create sets up SDL,
 * the window and the session, and frame is then called once per animation frame to pass on input,
 * run queued scripts or step the game, and write changed saves back. Scripts and ordinary steps
 * share the same stage but not the same frame: a frame that runs scripts makes no step of its own.
 * A _lastFrame of zero means there is no earlier frame to measure from, and code that interrupts
 * real time resets it to that.
 */
#include "host/web/WebGame.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/render/PngFile.h"
#include "engine/scene/Scene.h"
#include "host/headless/Numbers.h"
#include "host/headless/Script.h"
#include "host/web/WebPlatformHost.h"

namespace host {
namespace {

// In seconds, so 50 ms. After a 300 ms hitch the game moves on by 50 ms instead of jumping the
// whole gap.
constexpr float kLongestFrame = 1.0f / 20;
// A page left open keeps only the recent sound calls for dumps.
constexpr size_t kSoundsKept = 4096;
// Once full, new intervals are dropped until takeFrameIntervals empties the list; at 60 frames a
// second that takes about 28 minutes.
constexpr size_t kIntervalsKept = 100000;

// clang-format off
EM_JS(void, reportScript, (int id, const char* json), { Module.valcrestScriptDone(id, UTF8ToString(json)); });
EM_JS(void, leavePage, (), { Module.valcrestQuit(); });
// clang-format on

}  // namespace

// The name becomes a folder under /saves, so separators and dots are refused: "a/b" and ".." both
// fail. The length is counted in bytes, and letters outside ASCII fail the range tests.
bool isSavedGameName(const std::string& name) {
    if (name.empty() || name.size() > 40) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

// An option that needs a value but comes last has none, so it falls through to the final branch
// and is reported as unknown. When an option is repeated the last one wins. The error text is set
// only when nothing is returned.
std::optional<WebOptions> parseWebOptions(const std::vector<std::string>& args, std::string& error) {
    WebOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--hold") {
            o.hold = true;
        } else if (a == "--data" && hasValue) {
            o.dataName = args[++i];
            if (!isSavedGameName(o.dataName)) {
                error = "data: a saved game's name is letters, digits, '-' and '_' (at most 40)";
                return std::nullopt;
            }
        } else if (a == "--clock" && hasValue) {
            o.clock = parseInteger(args[++i]);
            // Tests whether a number was parsed, not its value, so a clock of 0 is accepted.
            if (!o.clock) {
                error = "clock: a whole number of Unix seconds";
                return std::nullopt;
            }
        } else if (a == "--lang" && hasValue) {
            // Unlike the other options, an unlisted code is no error and gives English.
            const std::string code = args[++i];
            if (code == "ko")
                o.language = engine::Language::Korean;
            else if (code == "ja")
                o.language = engine::Language::Japanese;
            else if (code == "ru")
                o.language = engine::Language::Russian;
            else
                o.language = engine::Language::English;
        } else if (a == "--size" && hasValue) {
            int w = 0, h = 0;
            // Both numbers must be read, so "640" alone is refused. The smallest size taken is
            // 9x16, and neither side may exceed 16384.
            if (std::sscanf(args[++i].c_str(), "%dx%d", &w, &h) != 2 || w < 9 || h < 16 || w > 16384 ||
                h > 16384) {
                error = "size: WIDTHxHEIGHT in pixels";
                return std::nullopt;
            }
            o.screen = {w, h};
        } else {
            error = "unknown page argument " + a;
            return std::nullopt;
        }
    }
    return o;
}

WebGame::WebGame(const WebOptions& options, SDL_Window* window)
    : _options(options), _window(window), _saved(SavedData::folderFor(options.dataName)) {}

// Users go before what they use. The stage forgets the renderer first; the bot, runner and input
// go before the session they work on; the renderer goes before the window it draws to.
WebGame::~WebGame() {
    if (_session) _session->stage().setRenderer(nullptr);
    _bot.reset();
    _runner.reset();
    _input.reset();
    _session.reset();
    _renderer.reset();
    if (_window) SDL_DestroyWindow(_window);
}

std::unique_ptr<WebGame> WebGame::create(const WebOptions& options, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL could not start: ") + SDL_GetError();
        return nullptr;
    }
    // Each finger arrives as its own touch; SDL's mouse copies of them would only be ignored.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_Window* window = SDL_CreateWindow("Valcrest", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          options.screen.width, options.screen.height, 0);
    if (!window) {
        error = std::string("no canvas to draw on: ") + SDL_GetError();
        return nullptr;
    }
    // From here the game owns the window, so when start fails, dropping the game also destroys the
    // window and whatever start had built.
    std::unique_ptr<WebGame> game(new WebGame(options, window));
    if (!game->start(error)) return nullptr;
    return game;
}

bool WebGame::start(std::string& error) {
    Session::Setup setup;
    setup.screen = _options.screen;
    setup.assetDir = "/assets";
    setup.dataDir = _saved.folder();
    setup.language = _options.language;
    // A clock argument gives a virtual clock starting at that second; without one the session runs
    // on real time.
    setup.virtualClock = _options.clock.has_value();
    setup.clockStart = _options.clock.value_or(0);
    // Sounds are played and recorded, so that dumps list them as on the desktop.
    setup.sound = Session::Sound::RecordAndPlay;
    setup.openBrowser = true;
    // Puts the browser's own opener in place of whatever the session supplied, before the services
    // reach the host.
    setup.makePlatform = [](const std::filesystem::path& dataDir, DesktopPlatformHost::Services services) {
        services.openBrowser = WebPlatformHost::openInNewTab;
        return std::make_shared<WebPlatformHost>(dataDir, std::move(services));
    };
    _session = std::make_unique<Session>(setup);

    // The session has to exist by now, as the renderer is sized from its stage.
    _renderer = engine::SdlRenderer::createForWindow(_window, _session->stage().getVisibleSize());
    if (!_renderer) {
        error = std::string("WebGL is not available: ") + SDL_GetError();
        return false;
    }
    _session->stage().setRenderer(_renderer.get());
    _input = std::make_unique<WindowInput>(_window, *_session);
    _runner = std::make_unique<HeadlessRunner>(*_session, std::nullopt);
    _runner->setScreenshotTaker([this](const std::filesystem::path& file) { return screenshot(file); });
    if (_options.autoplay) {
        Autoplay::Settings settings;
        _bot = std::make_unique<Autoplay>(_session->stage(), settings, [](const GameRecord& record) {
            engine::logInfo("autoplay: " + describe(record));
        });
    }
    // Launched last, so the first scene already finds the renderer, input and script runner in
    // place.
    if (!_session->launch()) {
        error = "the game did not start";
        return false;
    }
    return true;
}

void WebGame::frame() {
    const double now = emscripten_get_now();
    // The time is in milliseconds and goes in unclamped, so a long hitch shows up in the list at
    // its full length although the game's step is cut short.
    if (_lastFrame > 0 && _intervals.size() < kIntervalsKept) _intervals.push_back(float(now - _lastFrame));
    const float dt = _lastFrame > 0 ? std::min(float((now - _lastFrame) / 1000), kLongestFrame) : 0.0f;
    _lastFrame = now;

    SDL_Event event;
    while (SDL_PollEvent(&event)) _input->handle(event);

    // Scripts run even when the page is on hold or in the background; only the ordinary step is
    // held back.
    if (!_scripts.empty()) {
        std::vector<PendingScript> scripts;
        // Emptying the queue first lets a script that is queued during the run wait for the next
        // frame, and keeps the loop's list from changing under it.
        scripts.swap(_scripts);
        for (const PendingScript& s : scripts) runScript(s.id, s.text);
    } else if (!_options.hold && !_session->inBackground()) {
        if (_bot) {
            _bot->beforeFrame();
            // A stuck bot is logged and dropped, and the game goes on without it. The message must
            // be read before the reset.
            if (_bot->stuck()) {
                engine::logError("autoplay: " + *_bot->stuck());
                _bot.reset();
            }
        }
        _session->stage().step(dt);
    }

    if (const auto* log = _session->soundLog(); log && log->calls().size() > kSoundsKept)
        _runner->forgetSounds();
    // Comes after the step or scripts, so files they changed are seen in the same frame.
    _saved.writeBackIfChanged();
    // The flag makes this run once. Going to the background comes before the write-back, so that
    // what the game saves there is included.
    if (_session->stage().quitRequested() && !_quit) {
        // What quitting does elsewhere: the game saves as it goes to the background.
        _quit = true;
        _session->enterBackground();
        _saved.writeBackIfChanged();
        emscripten_cancel_main_loop();
        leavePage();
    }
}

// Press and release are sent together, so the key is never left held down.
void WebGame::back() {
    engine::Stage& stage = _session->stage();
    stage.keyPressed(engine::KeyCode::Back);
    stage.keyReleased(engine::KeyCode::Back);
}

void WebGame::setHidden(bool hidden) {
    if (hidden) {
        // The page may never come back: save as a phone does, and write it out now, as no
        // animation frame runs while the page is hidden.
        _session->enterBackground();
        _saved.writeBackIfChanged();
    } else {
        _session->enterForeground();
        _lastFrame = 0;  // the time away is not a frame
    }
}

// A zero or negative size is ignored and the window keeps the one it had.
void WebGame::resize(int pixelWidth, int pixelHeight) {
    if (pixelWidth > 0 && pixelHeight > 0) SDL_SetWindowSize(_window, pixelWidth, pixelHeight);
}

// Compact JSON. Bytes that are not valid UTF-8 are replaced, where the default would throw.
std::string WebGame::dump() {
    return _runner->dumpJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Only queues the script. It runs in the next frame, after those queued before it, and its result
// is reported under the same id.
void WebGame::queueScript(int id, std::string text) {
    _scripts.push_back({id, std::move(text)});
}

std::vector<float> WebGame::takeFrameIntervals() {
    std::vector<float> taken;
    taken.swap(_intervals);
    return taken;
}

bool WebGame::screenshot(const std::filesystem::path& file) {
    // The canvas's own pixels: drawn by WebGL, read back before the browser shows them.
    engine::Stage& stage = _session->stage();
    // Draws the current scene again without stepping it, so taking a picture does not advance the
    // game. With no running scene the picture is plain black.
    _renderer->beginFrame({0, 0, 0, 255});
    if (engine::Scene* scene = stage.getRunningScene())
        scene->visit(*_renderer, engine::AffineTransform::identity());
    int w = 0, h = 0;
    // Must come before endFrame, while the drawn frame can still be read.
    const std::vector<uint8_t> pixels = _renderer->readPixels(w, h);
    _renderer->endFrame();
    return !pixels.empty() && engine::writePngFile(file, pixels.data(), w, h);
}

void WebGame::runScript(int id, const std::string& text) {
    nlohmann::json result;
    const ScriptResult parsed = parseScript(text);
    if (!parsed.ok()) {
        // A script that does not parse runs no line at all, and its result has no file list.
        result = {{"status", 2}, {"message", parsed.error}};
    } else {
        // Gathered from the script's text before it runs, so the list names the files it asks for,
        // even if the run ends before writing them.
        auto files = nlohmann::json::array();
        for (const ScriptLine& line : parsed.lines) {
            if (const auto* s = std::get_if<command::Screenshot>(&line.command))
                files.push_back(std::filesystem::absolute(s->file).string());
            if (const auto* d = std::get_if<command::Dump>(&line.command))
                files.push_back(std::filesystem::absolute(d->file).string());
        }
        const RunOutcome outcome = _runner->run(parsed.lines);
        result = {{"status", outcome.status}, {"message", outcome.message}, {"files", files}};
    }
    // Real-time frames go on from here, not from before the script.
    _lastFrame = 0;
    // The dumped string is a temporary that lives until this call returns, and the page's side
    // copies it into a JavaScript string within the call.
    reportScript(id, result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

}  // namespace host
