#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"

namespace host {

// The commands of a headless script, one per line. Coordinates are design units. What each
// does when run is HeadlessRunner's business (and the README's table).
namespace command {
struct Wait {
    double seconds;
};
struct Frames {
    int64_t count;
};
struct Tap {
    engine::Vec2 at;
};
struct Down {
    engine::Vec2 at;
};
struct Move {
    engine::Vec2 at;
};
struct Up {
    engine::Vec2 at;
};
struct Back {};
struct Key {
    engine::KeyCode key;
    std::string name;
};
struct Clock {
    int64_t unixSeconds;
};
struct AdvanceClock {
    double seconds;
};
struct Background {};
struct Foreground {};
struct Screenshot {
    std::filesystem::path file;
};
struct Dump {
    std::filesystem::path file;
};
struct TapOn {
    std::string picture;
};
struct Set {
    enum class Type { Bool, Int, String };
    std::string key;
    Type type = Type::String;
    bool boolValue = false;
    int intValue = 0;
    std::string stringValue;
};
struct Gauge {
    double value;
};
struct Quit {};
}  // namespace command

using Command = std::variant<command::Wait, command::Frames, command::Tap, command::Down, command::Move,
                             command::Up, command::Back, command::Key, command::Clock, command::AdvanceClock,
                             command::Background, command::Foreground, command::Screenshot, command::Dump,
                             command::TapOn, command::Set, command::Gauge, command::Quit>;

struct ScriptLine {
    int number = 0;    // 1-based line in the file
    std::string text;  // as written, for messages
    Command command;
};

struct ScriptResult {
    std::vector<ScriptLine> lines;
    std::string error;  // "line N: <problem>: <text>" when parsing failed
    bool ok() const { return error.empty(); }
};

// A script is a page of commands; a file far larger is not one.
inline constexpr uint64_t kMostScriptBytes = uint64_t{1} << 20;

// The whole script is parsed before anything runs: one bad line rejects it.
// Blank lines and comments (from a '#' at the start of a word to the end of the line) are skipped.
ScriptResult parseScript(std::string_view text);

// Key names for `key NAME`: back, menu, left, right, up, down, space, enter, a, d, p.
std::optional<engine::KeyCode> keyFromName(std::string_view name);

}  // namespace host
