/*
 * Turns the command line into an Options value or an error text. parseOptions walks the arguments
 * once and looks each name up first among the flags, which map to a bool field, then among the
 * value options, whose setter checks the text and stores it. A setter answers with an empty string
 * when it accepts the value, and otherwise with the words for the error. Options are checked
 * against each other only after the whole line is read, so their order does not matter there. The
 * first problem ends the parse, and no partly filled Options is handed out.
 */
#include "host/desktop/Options.h"

#include <cctype>
#include <functional>
#include <map>

#include "engine/base/Clock.h"
#include "host/headless/Numbers.h"

namespace host {
namespace {

// The limit for each side of --size; it also keeps the casts to int in parsePixelSize lossless.
constexpr int kMaxPixels = 16384;
constexpr int kMaxCharacter = 14;
// Lies outside 0 to kMaxCharacter, so it cannot be mistaken for a particular character's number.
constexpr int kRandomCharacter = 99;

// Splits at the first small "x": "640x1136" gives 640 and 1136. Text after a second "x" stays in
// the height part for parseInteger to judge. A side of zero or less, or above kMaxPixels, gives
// nullopt.
std::optional<PixelSize> parsePixelSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    const auto w = parseInteger(std::string_view(text).substr(0, x));
    const auto h = parseInteger(std::string_view(text).substr(x + 1));
    if (!w || !h || *w <= 0 || *h <= 0 || *w > kMaxPixels || *h > kMaxPixels) return std::nullopt;
    return PixelSize{int(*w), int(*h)};
}

bool endsWithPng(const std::string& file) {
    // Something must stand before the extension, so ".png" alone fails. The test also keeps size()
    // - 4 below from wrapping around on a shorter name.
    if (file.size() <= 4) return false;
    std::string ext = file.substr(file.size() - 4);
    // tolower is defined only for unsigned char values and EOF, hence the cast for bytes that are
    // negative as char. "shot.PNG" passes after this.
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

// Each option with a value: the check that turns the text into the field, or an error text
// that says what was expected.
using Setter = std::function<std::string(Options&, const std::string&)>;

// Built on the first call and shared from then on by parseOptions and optionNames. Names are
// matched whole, so an abbreviation is an unknown option. In a setter, "return {}" is the empty
// string that means success. A new entry also needs its lines in usageText and helpText, and one
// in firstHeadlessOnly if a window run must refuse it.
const std::map<std::string, Setter>& valueOptions() {
    static const std::map<std::string, Setter> table = {
        {"--assets",
         [](Options& o, const std::string& v) -> std::string {
             if (v.empty()) return "expected a folder";
             o.assets = v;
             return {};
         }},
        {"--data",
         [](Options& o, const std::string& v) -> std::string {
             if (v.empty()) return "expected a folder";
             o.data = v;
             return {};
         }},
        {"--lang",
         [](Options& o, const std::string& v) -> std::string {
             // The field itself carries the result of the check: an unknown code leaves it empty,
             // and that selects the error text.
             o.language = languageFromCode(v);
             return o.language ? "" : "expected en, ko, ja or ru";
         }},
        {"--size",
         [](Options& o, const std::string& v) -> std::string {
             o.size = parsePixelSize(v);
             return o.size ? "" : "expected WxH in pixels, e.g. 640x1136";
         }},
        {"--start",
         [](Options& o, const std::string& v) -> std::string {
             const auto scene = startSceneFromName(v);
             if (!scene) return "expected logo, title, intro, gameplay or demo";
             o.start = *scene;
             return {};
         }},
        {"--character",
         [](Options& o, const std::string& v) -> std::string {
             const auto n = parseInteger(v);
             // The range test and the 99 test must both fail for a refusal: 0, 14 and 99 pass,
             // while -1 and 15 do not.
             if (!n || ((*n < 0 || *n > kMaxCharacter) && *n != kRandomCharacter))
                 return "expected a character number 0 to 14, or 99 for a random one";
             o.character = int(*n);
             return {};
         }},
        {"--clock",
         [](Options& o, const std::string& v) -> std::string {
             // Stored before its range is known. A value out of range makes parseOptions fail, and
             // the Options holding it is dropped.
             o.clock = parseInteger(v);
             if (o.clock && *o.clock >= 0 && *o.clock <= engine::Clock::kLatestUnixSeconds) return {};
             return "expected Unix seconds from 0 to " + std::to_string(engine::Clock::kLatestUnixSeconds);
         }},
        {"--script",
         [](Options& o, const std::string& v) -> std::string {
             if (v.empty()) return "expected a script file";
             o.script = v;
             return {};
         }},
        {"--seconds",
         [](Options& o, const std::string& v) -> std::string {
             o.seconds = parseReal(v);
             // Both ends are allowed, so 0 is a valid length. A NaN would fail the comparisons and
             // be refused as well.
             if (o.seconds && *o.seconds >= 0 && *o.seconds <= kMostSeconds) return {};
             // The cast makes the message show a whole number; to_string on a double would add six
             // decimals.
             return "expected a number of seconds from 0 to " + std::to_string(int64_t(kMostSeconds));
         }},
        {"--games",
         [](Options& o, const std::string& v) -> std::string {
             const auto n = parseInteger(v);
             // The upper limit keeps the cast to int below lossless. Zero is refused; leaving the
             // option out is the way to ask for no limit.
             if (!n || *n <= 0 || *n > 1'000'000) return "expected a positive number of games";
             o.games = int(*n);
             return {};
         }},
        {"--screenshot",
         [](Options& o, const std::string& v) -> std::string {
             if (!endsWithPng(v)) return "expected a file name ending in .png";
             o.screenshot = v;
             return {};
         }},
        {"--frame-log",
         [](Options& o, const std::string& v) -> std::string {
             if (v.empty()) return "expected a file name";
             o.frameLog = v;
             return {};
         }},
        {"--dump",
         [](Options& o, const std::string& v) -> std::string {
             if (v.empty()) return "expected a file name";
             o.dump = v;
             return {};
         }},
    };
    return table;
}

// Each flag maps to a pointer to its member, so parseOptions can set it without a branch per flag.
// A flag can only turn its field on.
const std::map<std::string, bool Options::*>& flagOptions() {
    static const std::map<std::string, bool Options::*> table = {
        {"--headless", &Options::headless},
        {"--sound", &Options::sound},
        {"--autoplay", &Options::autoplay},
        {"--report-rss", &Options::reportRss},
        {"--help", &Options::help},
        {"--version", &Options::version},
        {"--fullscreen", &Options::fullscreen},
        {"--no-focus-pause", &Options::noFocusPause},
    };
    return table;
}

// Options that only make sense without a window, for the message when they come alone.
std::string firstHeadlessOnly(const Options& o) {
    // The order of these tests decides which option the message names: "--seconds 5 --script f"
    // reports --script. The optionals are tested for presence and not for value, so "--seconds 0"
    // counts as given. An empty result means that nothing here was used.
    if (o.clock) return "--clock";
    if (o.script) return "--script";
    if (o.seconds) return "--seconds";
    if (o.autoplay) return "--autoplay";
    if (o.games) return "--games";
    if (o.reportRss) return "--report-rss";
    if (o.screenshot) return "--screenshot";
    if (o.dump) return "--dump";
    if (o.sound) return "--sound";
    return {};
}

// An empty optional marks the failure; a successful parse returns the options with an empty
// message instead.
OptionsResult fail(std::string message) {
    return {std::nullopt, std::move(message)};
}

}  // namespace

// The match is exact and case-sensitive, so "Title" gives nullopt. The --start setter spells these
// names out in its error text, which has to change along with them.
std::optional<StartScene> startSceneFromName(const std::string& name) {
    static const std::map<std::string, StartScene> names = {{"logo", StartScene::Logo},
                                                            {"title", StartScene::Title},
                                                            {"intro", StartScene::Intro},
                                                            {"gameplay", StartScene::GamePlay},
                                                            {"demo", StartScene::Demo}};
    const auto it = names.find(name);
    if (it == names.end()) return std::nullopt;
    return it->second;
}

// Takes the whole code, unlike languageFromEnvironment, which looks at the first two letters of a
// locale: "ko_KR" is refused here.
std::optional<engine::Language> languageFromCode(const std::string& code) {
    static const std::map<std::string, engine::Language> codes = {{"en", engine::Language::English},
                                                                  {"ko", engine::Language::Korean},
                                                                  {"ja", engine::Language::Japanese},
                                                                  {"ru", engine::Language::Russian}};
    const auto it = codes.find(code);
    if (it == codes.end()) return std::nullopt;
    return it->second;
}

// Expects the arguments without the program's own name, which would normally be refused as an
// unexpected argument. When an option is repeated the last value stays, since each setter
// overwrites its field, but every value on the way must pass its check.
OptionsResult parseOptions(const std::vector<std::string>& args) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The one form with a single dash. It has to be caught before the next test, which refuses
        // whatever does not begin with two.
        if (arg == "-h") {
            options.help = true;
            continue;
        }

        // A search with rfind from position 0 can match only at the start, so this asks whether
        // the argument begins with "--".
        if (arg.rfind("--", 0) != 0) return fail("unexpected argument \"" + arg + "\"");

        const auto eq = arg.find('=');
        // Without a "=", eq is npos and substr returns the whole argument. The split is at the
        // first one, so "--data=a=b" has the value "a=b".
        const std::string name = arg.substr(0, eq);
        if (const auto flag = flagOptions().find(name); flag != flagOptions().end()) {
            if (eq != std::string::npos) return fail(name + ": takes no value");
            options.*(flag->second) = true;
            continue;
        }
        const auto option = valueOptions().find(name);
        if (option == valueOptions().end()) return fail("unknown option " + name);

        std::string value;
        if (eq != std::string::npos) {
            // Nothing after the "=" makes an empty value, not a missing one, and the setter judges
            // it: "--data=" fails with "expected a folder".
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            // Advances i so that the loop does not read the value as an option. The next argument
            // is taken whatever it looks like: "--data --sound" names a folder "--sound".
            value = args[++i];
        } else {
            return fail(name + ": missing value");
        }
        // This call both checks and stores.
        if (const std::string problem = option->second(options, value); !problem.empty())
            return fail(name + ": " + problem + ", got \"" + value + "\"");
    }

    // The checks from here on apply to --help and --version too: "--help --clock 5" fails because
    // --headless is absent.
    if (!options.headless) {
        if (const std::string lone = firstHeadlessOnly(options); !lone.empty())
            return fail(lone + ": only with --headless");
    } else {
        if (options.fullscreen) return fail("--fullscreen: only in a window, not with --headless");
        if (options.noFocusPause) return fail("--no-focus-pause: only in a window, not with --headless");
    }
    if (options.headless && options.frameLog) return fail("--frame-log: only in a window");
    // A window run with --games has already failed above, so this catches "--headless --games 3",
    // where the bot is not asked for.
    if (options.games && !options.autoplay) return fail("--games: only with --autoplay");
    if (options.reportRss && !options.autoplay) return fail("--report-rss: only with --autoplay");
    if (options.autoplay && options.script)
        return fail("--script: not with --autoplay, which plays by itself");
    return {std::move(options), {}};
}

// Lists the value options first and then the flags, each group sorted by name because std::map
// iterates in key order. "-h" is in neither table and so does not appear.
std::vector<std::string> optionNames() {
    std::vector<std::string> names;
    for (const auto& [name, setter] : valueOptions()) names.push_back(name);
    for (const auto& [name, field] : flagOptions()) names.push_back(name);
    return names;
}

// Written by hand, not built from the tables. helpText appends directly to it, so the last line
// must keep its newline.
std::string usageText() {
    return "usage: valcrest [--assets DIR] [--data DIR] [--lang en|ko|ja|ru] [--size WxH]\n"
           "                [--start logo|title|intro|gameplay|demo] [--character N]\n"
           "                [--fullscreen] [--no-focus-pause] [--frame-log FILE]\n"
           "       valcrest --headless [same options but the window's] [--clock UNIX_SECONDS]\n"
           "                [--script FILE] [--seconds S] [--autoplay [--games N] [--report-rss]]\n"
           "                [--screenshot FILE.png] [--dump FILE.json] [--sound]\n"
           "       valcrest --help | --version\n";
}

// The limits and defaults are spelled out as text: "0 to 14" and "99" repeat kMaxCharacter and
// kRandomCharacter, and the folder orders repeat chooseAssetDir and chooseDataDir. A change in one
// of those needs the same change here.
std::string helpText() {
    return usageText() +
           "\n"
           "Valcrest, a portrait arcade shooter: reload to the colour of the bottom block's capsule\n"
           "and shoot it away before the spikes reach the soldier.\n"
           "\n"
           "Options:\n"
           "  --assets DIR          the asset folder (default: assets beside the program, else\n"
           "                        ../share/valcrest from it, else the build's own)\n"
           "  --data DIR            the folder for the saved game (see below)\n"
           "  --lang en|ko|ja|ru    the language (default: the locale in a window, English headless)\n"
           "  --size WxH            the screen in pixels (default: 9:16 fitted to the display;\n"
           "                        640x1136 headless)\n"
           "  --start SCENE         the first scene: logo (default), title, intro, gameplay or demo\n"
           "  --character N         the soldier for --start gameplay: 0 to 14, or 99 for a random\n"
           "                        unlocked one\n"
           "  --fullscreen          start fullscreen (F11 or Alt+Enter toggles)\n"
           "  --no-focus-pause      keep playing when the window loses focus\n"
           "  --frame-log FILE      write each frame's timings to FILE\n"
           "  --headless            no window: fixed 1/60 s frames, a virtual clock, sounds recorded\n"
           "  --clock T             headless: the virtual clock's start in Unix seconds (default: now)\n"
           "  --script FILE         headless: the commands to run (see the README)\n"
           "  --seconds S           headless: stop after S simulated seconds\n"
           "  --autoplay            headless: a bot plays and prints a line per game\n"
           "  --games N             autoplay: stop after N games (default: until --seconds, or on)\n"
           "  --report-rss          autoplay: resident memory on each game's line\n"
           "  --screenshot FILE.png headless: save the screen after the run\n"
           "  --dump FILE.json      headless: write the state as JSON after the run\n"
           "  --sound               headless: play the sound for real too\n"
           "  --help                this text (also -h)\n"
           "  --version             the program's version\n"
           "\n"
           "Controls:\n"
           "  mouse (left button), touch   your finger: in play the left half reloads, the right\n"
           "                               half fires\n"
           "  Left or A / Right or D       reload / fire; on the character strip, previous / next\n"
           "  Space                        the special in play; elsewhere as Enter\n"
           "  Enter                        the screen's main button: play, skip, next page,\n"
           "                               continue, again, resume\n"
           "  P                            pause and resume\n"
           "  Escape or Backspace          Back (Back on the title quits)\n"
           "  F11 or Alt+Enter             fullscreen on and off\n"
           "  game controller              d-pad or left stick left and L reload, right and R fire,\n"
           "                               X or Y the special, A the main button, B Back, Start pause\n"
           "\n"
           "Data: the saved game lives in --data, else $XDG_DATA_HOME/valcrest, else\n"
           "~/.local/share/valcrest. Headless runs without --data use a fresh temporary folder,\n"
           "removed at the end, so they never touch the player's saved game.\n"
           "\n"
           "Exit status: 0 done, 1 something could not be done (no window, no assets, a file not\n"
           "written), 2 a bad option or script.\n";
}

}  // namespace host
