/*
 * Turns the command line into one run of the game and an exit status. runProgram answers help and
 * version first, then settles the script, the assets and the data folder before a Session is made,
 * so a wrong argument ends the run before the game starts. It fills in the part of Session::Setup
 * that both ways of playing share; runHeadless or the window branch adds the rest. The temporary
 * folder and the folder lock are locals of runProgram, so they last until the chosen runner has
 * returned.
 */
#include "host/desktop/Program.h"

#include <cstdio>
#include <ctime>
#include <limits>

#include "engine/base/Log.h"
#include "engine/data/FileRead.h"
#include "engine/data/FolderLock.h"
#include "host/autoplay/Autoplay.h"
#include "host/desktop/Folders.h"
#include "host/desktop/Options.h"
#include "host/desktop/WindowRunner.h"
#include "host/headless/HeadlessRunner.h"
#include "host/headless/Script.h"
#include "host/session/Session.h"

namespace host {
namespace {

// runHeadless compares the outcomes of autoplay and of a script with kOk and passes other statuses
// on as the exit status, so those runners must number their results the same way.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Hands back the status it was given, so that a caller can report and leave in one statement.
int complain(int status, const std::string& message) {
    std::fprintf(stderr, "valcrest: %s\n", message.c_str());
    return status;
}

int runHeadless(const Options& options, Session::Setup setup, const std::vector<ScriptLine>& script) {
    setup.screen = options.size.value_or(PixelSize{640, 1136});
    setup.language = options.language.value_or(engine::Language::English);
    setup.virtualClock = true;
    // Without --clock the virtual clock starts at the present time, so only runs given the same
    // --clock start alike.
    setup.clockStart = options.clock.value_or(int64_t(std::time(nullptr)));
    setup.sound = options.sound ? Session::Sound::RecordAndPlay : Session::Sound::Record;
    setup.openBrowser = false;

    Autoplay::Settings bot;
    bot.games = options.games;
    // Keeps -1 when no character was asked for, even where setup.character becomes 0 below.
    bot.character = options.character;
    bot.reportResident = options.reportRss;
    // The bot's round of characters begins with character 0.
    if (options.autoplay && setup.start == StartScene::GamePlay && setup.character < 0) setup.character = 0;

    Session session(setup);
    if (!session.launch()) return complain(kFailed, "the game did not start");

    // The seconds become a budget of frames for the whole run, so they also cut short a script or
    // the bot.
    HeadlessRunner runner(session, options.seconds);
    if (options.autoplay) {
        const AutoplayOutcome outcome = runAutoplay(session, runner, bot, stdout);
        if (outcome.status != kOk) return complain(outcome.status, outcome.message);
    } else if (options.script) {
        const RunOutcome outcome = runner.run(script);
        if (outcome.status != kOk)
            return complain(outcome.status, options.script->string() + " " + outcome.message);
    } else {
        // Without a script: --seconds of play, or one frame so that the first scene is shown.
        runner.runFor(options.seconds ? std::numeric_limits<int64_t>::max() : 1);
    }
    // Both files show the state after the last frame. A script or bot that failed has returned
    // above and leaves neither.
    if (options.screenshot && !runner.screenshot(*options.screenshot))
        return complain(kFailed, "could not write the screenshot " + options.screenshot->string());
    if (options.dump && !runner.dump(*options.dump))
        return complain(kFailed, "could not write the dump " + options.dump->string());
    return kOk;
}

}  // namespace

int runProgram(const std::vector<std::string>& args) {
    const OptionsResult parsed = parseOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "valcrest: %s\n%s", parsed.error.c_str(), usageText().c_str());
        return kUsage;
    }
    const Options& options = *parsed.options;
    if (options.help) {
        std::fputs(helpText().c_str(), stdout);
        return kOk;
    }
    if (options.version) {
        std::printf("valcrest %s\n", VALCREST_VERSION);
        return kOk;
    }

    // The whole script is checked before anything starts.
    std::vector<ScriptLine> script;
    // The two problems with a message of their own are tested before ok(), which catches whatever
    // else kept the file from being read.
    if (options.script) {
        const engine::FileRead text = engine::readRegularFile(*options.script, kMostScriptBytes);
        if (text.problem == engine::FileRead::Problem::TooLarge)
            return complain(kUsage, "--script: " + text.message + ", the most a script may be");
        if (text.problem == engine::FileRead::Problem::NotRegular)
            return complain(kUsage, "--script: " + text.message + ", not a script file");
        if (!text.ok()) return complain(kUsage, "--script: cannot read " + text.message);
        ScriptResult result = parseScript(text.bytes);
        if (!result.ok()) return complain(kUsage, options.script->string() + " " + result.error);
        script = std::move(result.lines);
    }

    // With an error code, is_directory answers false instead of throwing when the path cannot be
    // examined. create_directories sets or clears the same variable again below.
    std::error_code ec;
    if (options.assets && !std::filesystem::is_directory(*options.assets, ec))
        return complain(kUsage, "--assets: no folder " + options.assets->string());
    Session::Setup setup;
    setup.assetDir = chooseAssetDir(options.assets, executableDir(),
                                    BuildTree{VALCREST_BUILD_ROOT, VALCREST_BUILD_ASSET_DIR});
    if (setup.assetDir.empty())
        return complain(
            kFailed, "no assets found beside the program (assets/ or ../share/valcrest); give --assets DIR");
    // A folder that exists may still be the wrong one, so the missing markers are listed by name.
    // The first goes in bare and later ones after a comma: "a", then "a, b".
    if (const auto missing = missingAssetMarkers(setup.assetDir); !missing.empty()) {
        std::string names;
        for (const auto& name : missing) names += (names.empty() ? "" : ", ") + name;
        return complain(kFailed,
                        setup.assetDir.string() + " does not hold the game's assets (no " + names + ")");
    }

    // A headless run is a test or a tool: it never writes the player's saved game unless told.
    std::optional<TemporaryFolder> scratch;
    // scratch is declared outside the branch so that its folder outlives the session. The lock,
    // declared later, is destroyed first and so lets go before the folder is removed.
    std::optional<std::filesystem::path> dataDir;
    if (options.headless && !options.data) {
        scratch.emplace("valcrest-data");
        if (scratch->path().empty()) return complain(kFailed, "cannot make a temporary data folder");
        dataDir = scratch->path();
        engine::logInfo("No --data: this run keeps its data in a fresh folder, " + dataDir->string() +
                        ", removed at the end");
    } else {
        dataDir = chooseDataDir(options.data, processEnvironment());
    }
    if (!dataDir) return complain(kUsage, "no data folder: give --data, or set XDG_DATA_HOME or HOME");
    // The folder has to exist before the lock is tried in it. Failing to create it only gives a
    // warning, and the run goes on.
    std::filesystem::create_directories(*dataDir, ec);
    if (ec) engine::logWarning("Cannot create the data folder " + dataDir->string() + ": " + ec.message());
    // One program per data folder: two would each save over the other's progress.
    const engine::FolderLock lock(*dataDir);
    // Another program holding the folder ends the run; a lock that could not be had for some other
    // reason does not.
    if (lock.inUse()) return complain(kFailed, lock.problem());
    if (!lock.held()) engine::logWarning(lock.problem() + "; going on without the lock");

    setup.dataDir = *dataDir;
    setup.start = options.start;
    setup.character = options.character;

    // Everything below is for the window alone. runHeadless completes its own copy of setup.
    if (options.headless) return runHeadless(options, setup, script);

    setup.language = options.language.value_or(languageFromEnvironment(processEnvironment()));
    setup.virtualClock = false;
    setup.sound = Session::Sound::Play;
    setup.openBrowser = true;
    WindowSettings window;
    window.size = options.size;
    window.fullscreen = options.fullscreen;
    // The option is worded the other way round from the setting: noFocusPause left false gives
    // pauseOnFocusLoss true.
    window.pauseOnFocusLoss = !options.noFocusPause;
    WindowExtras extras;
    extras.frameLog = options.frameLog;
    return runWindow(setup, window, extras);
}

}  // namespace host
