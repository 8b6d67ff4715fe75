/*
 * Drives a Session without a window, in frames of the fixed length kFrameSeconds. Waits, touches
 * and keys all pass through step, the one place that counts frames and holds them to the budget.
 * run hands script lines to execute one by one until a line fails or _stopped is set, and nothing
 * here clears that flag again. Screenshots and dumps take the stage as it stands and run no frame,
 * though a dump also marks the sound calls it has reported.
 */
#include "host/headless/HeadlessRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/Stage.h"
#include "engine/base/Log.h"
#include "engine/data/Store.h"
#include "engine/scene/Scene.h"
#include "host/headless/Dump.h"
#include "host/headless/NodeFinder.h"
#include "host/headless/Numbers.h"
#include "host/session/GameControls.h"
#include "host/session/Session.h"

namespace host {
namespace {

// Inherits from several lambdas and joins their call operators into one overload set, from which
// std::visit picks by command type. A command type that no lambda accepts does not compile.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Lets the lambda types be deduced from the braces in execute, where they could not be written
// out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Rounds to the nearest frame, so a quotient of 29.9999 gives 30 frames and not 29. Negative times
// give none, and so does less than half a frame.
int64_t framesFor(double seconds) {
    // Scripts and options are bounded; this keeps llround defined whatever the caller passes.
    return std::llround(std::clamp(seconds, 0.0, kMostSeconds) / HeadlessRunner::kFrameSeconds);
}

// The error is dropped on purpose: if the folder is still missing, the write that follows fails
// and is reported. A bare file name has no parent and needs nothing made.
void makeParentFolder(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
}

}  // namespace

// Without maxSeconds the budget stays empty and the number of frames has no limit.
HeadlessRunner::HeadlessRunner(Session& session, std::optional<double> maxSeconds) : _session(session) {
    if (maxSeconds) _frameBudget = framesFor(*maxSeconds);
}

// Runs up to the given number of frames and returns false once the run has stopped, so a caller
// can drop the rest of its action.
bool HeadlessRunner::step(int64_t frames) {
    engine::Stage& stage = _session.stage();
    for (int64_t i = 0; i < frames && !_stopped; ++i) {
        // Tested before a frame runs: a budget of 60 allows exactly 60 frames, and the run counts
        // as stopped only when a 61st is asked for.
        if (_frameBudget && _frames >= *_frameBudget) {
            _stopped = true;
            break;
        }
        // In the background the stage stands still, but the wall clock goes on, as on a phone.
        if (!stage.isAnimating()) stage.clock().advance(float(kFrameSeconds));
        stage.step(float(kFrameSeconds));
        ++_frames;
        // The frame in which the game asks to quit is still run whole and counted.
        if (stage.quitRequested()) _stopped = true;
    }
    return !_stopped;
}

// A caller may pass the largest int64_t to play until the budget runs out or the game quits.
void HeadlessRunner::runFor(int64_t frames) {
    step(frames);
}

bool HeadlessRunner::screenshot(const std::filesystem::path& file) {
    makeParentFolder(file);
    // A taker, when one is set, replaces the built-in capture entirely; the folder is made for
    // either.
    if (_screenshotTaker) return _screenshotTaker(file);
    return _capture.save(_session.stage(), file);
}

// Reports only the sound calls made since the previous dump, so calling it changes what the next
// one holds. With 5 calls logged at the first dump and 8 at the second, the second lists the last
// 3.
nlohmann::json HeadlessRunner::dumpJson() {
    std::vector<engine::RecordingAudio::Call> sounds;
    if (const auto* log = _session.soundLog()) {
        const auto& calls = log->calls();
        // If the log was cleared elsewhere and is now shorter than the mark, the list stays empty
        // instead of starting past the end.
        if (_soundsDumped < calls.size()) sounds.assign(calls.begin() + long(_soundsDumped), calls.end());
        _soundsDumped = calls.size();
    }
    return makeDump(_session.stage(), sounds);
}

bool HeadlessRunner::dump(const std::filesystem::path& file) {
    nlohmann::json json = dumpJson();
    makeParentFolder(file);
    return writeJson(file, json);
}

// Log and mark go back together. With the mark left at 8, a dump after 3 new calls would list none
// of them.
void HeadlessRunner::forgetSounds() {
    if (engine::RecordingAudio* log = _session.soundLog()) log->clear();
    _soundsDumped = 0;
}

RunOutcome HeadlessRunner::run(const std::vector<ScriptLine>& script) {
    for (const ScriptLine& line : script) {
        // Running out of frames or quitting ends the script without an error; the lines that
        // remain are skipped.
        if (_stopped) break;
        RunOutcome outcome = execute(line);
        if (outcome.status != 0) {
            outcome.message =
                "line " + std::to_string(line.number) + ": " + outcome.message + ": " + line.text;
            return outcome;
        }
    }
    return {};
}

// Carries out one line. Status 2 means that the command cannot apply at this point, 1 that
// something could not be written. A run that stops during the command still returns ok, and run
// notices it before the next line.
RunOutcome HeadlessRunner::execute(const ScriptLine& line) {
    engine::Stage& stage = _session.stage();
    const RunOutcome ok;
    // The frame between touch and release lets the game see the finger down, and the second lets
    // it react before the next command. If the run stops in the first, no release is sent.
    const auto tapAt = [&](engine::Vec2 at) {
        stage.touchBegan(at);
        if (step(1)) {
            stage.touchEnded(at);
            step(1);
        }
    };
    // Keys act as in the window: the key itself, and the tap its shortcut stands for.
    const auto press = [&](engine::KeyCode key) {
        // Press, shortcut and release all fall before the one frame, unlike a tap, whose touch and
        // release are a frame apart.
        stage.keyPressed(key);
        controls::applyShortcut(stage, key);
        stage.keyReleased(key);
        step(1);
    };

    return std::visit(Overloaded{
                          [&](const command::Wait& c) -> RunOutcome {
                              step(framesFor(c.seconds));
                              return ok;
                          },
                          [&](const command::Frames& c) -> RunOutcome {
                              step(c.count);
                              return ok;
                          },
                          [&](const command::Tap& c) -> RunOutcome {
                              tapAt(c.at);
                              return ok;
                          },
                          [&](const command::Down& c) -> RunOutcome {
                              // Down, Move and Up each run one frame, so a drag with three moves
                              // takes five. A Wait between Down and Up holds the finger.
                              stage.touchBegan(c.at);
                              step(1);
                              return ok;
                          },
                          [&](const command::Move& c) -> RunOutcome {
                              stage.touchMoved(c.at);
                              step(1);
                              return ok;
                          },
                          [&](const command::Up& c) -> RunOutcome {
                              stage.touchEnded(c.at);
                              step(1);
                              return ok;
                          },
                          [&](const command::Back&) -> RunOutcome {
                              press(engine::KeyCode::Back);
                              return ok;
                          },
                          [&](const command::Key& c) -> RunOutcome {
                              press(c.key);
                              return ok;
                          },
                          [&](const command::Clock& c) -> RunOutcome {
                              // Only a virtual clock can be set. No frame runs here, so the game
                              // meets the new time in its next step.
                              if (!stage.clock().isVirtual()) return {2, "the clock is the wall clock"};
                              stage.clock().set(c.unixSeconds);
                              return ok;
                          },
                          [&](const command::AdvanceClock& c) -> RunOutcome {
                              if (!stage.clock().isVirtual()) return {2, "the clock is the wall clock"};
                              stage.clock().advance(c.seconds);
                              return ok;
                          },
                          [&](const command::Background&) -> RunOutcome {
                              // No time passes in the command itself; a Wait after it is what lets
                              // the clock run on while the stage stands still.
                              _session.enterBackground();
                              return ok;
                          },
                          [&](const command::Foreground&) -> RunOutcome {
                              _session.enterForeground();
                              return ok;
                          },
                          [&](const command::Screenshot& c) -> RunOutcome {
                              if (!screenshot(c.file))
                                  return {1, "could not write the screenshot " + c.file.string()};
                              return ok;
                          },
                          [&](const command::Dump& c) -> RunOutcome {
                              if (!dump(c.file)) return {1, "could not write the dump " + c.file.string()};
                              return ok;
                          },
                          [&](const command::TapOn& c) -> RunOutcome {
                              // With no running scene the answer is the same as for a picture that
                              // is not found.
                              const engine::Scene* scene = stage.getRunningScene();
                              const engine::Node* node =
                                  scene ? findFrontMostShowing(*scene, c.picture) : nullptr;
                              if (!node) return {2, "no visible node shows \"" + c.picture + "\""};
                              // The centre is worked out before the tap begins, so the node itself
                              // is not needed once frames run and may go away.
                              tapAt(worldCentre(*node));
                              return ok;
                          },
                          [&](const command::Set& c) -> RunOutcome {
                              engine::Store& store = stage.store();
                              switch (c.type) {
                                  case command::Set::Type::Bool:
                                      store.setBool(c.key, c.boolValue);
                                      break;
                                  case command::Set::Type::Int:
                                      store.setInt(c.key, c.intValue);
                                      break;
                                  case command::Set::Type::String:
                                      store.setString(c.key, c.stringValue);
                                      break;
                              }
                              // Flushed at once, so that a failed write is reported against this
                              // line of the script.
                              if (!store.flush()) return {1, "could not write the store"};
                              return ok;
                          },
                          [&](const command::Gauge& c) -> RunOutcome {
                              // Looked up anew for each command. A hook that is not there and a
                              // hook that refuses the value give different messages.
                              const ScriptHooks::Hook* hook = _session.hooks().find("gauge");
                              if (!hook) return {2, "the game offers no gauge here"};
                              if (!(*hook)(c.value)) return {2, "the gauge cannot be set now"};
                              return ok;
                          },
                          [&](const command::Quit&) -> RunOutcome {
                              // Only ends the frames and the script: the runner can still take a
                              // screenshot or a dump afterwards.
                              _stopped = true;
                              return ok;
                          },
                      },
                      line.command);
}

}  // namespace host
