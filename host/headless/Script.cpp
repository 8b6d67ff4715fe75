/*
 * Turns the text of a headless script into a list of typed commands, or into one error for the
 * first bad line. parseScript cuts the text into lines, removes comments and outer blanks, splits
 * off the command name and looks it up in the parser table, whose entry checks the arguments and
 * builds the command. Nothing is carried out here, and file names are stored without touching the
 * disk. The intermediate pieces are views into the caller's text, so whatever outlives parsing is
 * copied into the result.
 */
#include "host/headless/Script.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/text/Utf8.h"
#include "host/headless/Numbers.h"

namespace host {
namespace {

bool isBlank(char c) {
    // isspace is undefined for negative values, which a plain char may hold for the bytes of
    // non-ASCII text; the cast keeps the argument in range.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A '#' that starts a word begins a comment.
std::string_view withoutComment(std::string_view line) {
    // "tap 1 2 # here" is cut before the '#', while "dump a#1.json" stays whole because its '#'
    // follows a letter. String values are cut too: "set k string a #b" stores "a".
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || isBlank(line[i - 1]))) return line.substr(0, i);
    return line;
}

struct Word {
    std::string_view text;
    size_t offset;  // in the line, so that `set ... string` can take the rest of it
};

std::vector<Word> splitWords(std::string_view line) {
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        // Trailing blanks bring i to the end with start equal to it, so no empty word is added.
        if (i > start) words.push_back({line.substr(start, i - start), start});
    }
    return words;
}

// What a command's parser sees: its arguments and the line they came from.
struct Args {
    std::string_view line;
    std::vector<Word> words;  // without the command name
    size_t size() const { return words.size(); }
    // Neither this nor restFrom checks the index, so a parser must compare size() first.
    std::string_view operator[](size_t i) const { return words[i].text; }
    // Offsets count from the start of the line, so removing the command name from words does not
    // shift them. In "set k string a  b" the value is word 2 at offset 13, and the result keeps
    // both inner blanks.
    std::string_view restFrom(size_t i) const { return trim(line.substr(words[i].offset)); }
};

// A parsed command, or the problem with the line.
struct Parsed {
    // Empty exactly when the line was refused; parseScript tests this, not the problem text.
    std::optional<Command> command;
    std::string problem;
};

Parsed bad(std::string problem) {
    return {std::nullopt, std::move(problem)};
}

Parsed usage(const char* form) {
    return bad(std::string("expected \"") + form + "\"");
}

// Needs two arguments, which pointCommand has already checked. One bad coordinate rejects the
// pair.
std::optional<engine::Vec2> point(const Args& a) {
    const auto x = parseReal(a[0]), y = parseReal(a[1]);
    if (!x || !y) return std::nullopt;
    return engine::Vec2{float(*x), float(*y)};
}

// T must be a command whose sole member is a Vec2, so that the same braces build a tap, down, move
// or up.
template <class T>
Parsed pointCommand(const Args& a, const char* form) {
    if (a.size() != 2) return usage(form);
    const auto p = point(a);
    if (!p) return bad(std::string("coordinates must be numbers in \"") + form + "\"");
    return {T{*p}, {}};
}

// Extra words are refused rather than ignored, so "quit now" rejects the script.
template <class T>
Parsed bareCommand(const Args& a, const char* name) {
    if (a.size() != 0) return bad(std::string(name) + " takes no arguments");
    return {T{}, {}};
}

std::optional<bool> boolFromText(std::string_view text) {
    // The comparison is case-sensitive: "True" is refused.
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

Parsed parseSet(const Args& a) {
    const char* form = "set KEY bool|int|string VALUE";
    // Two arguments are enough for the string type alone: "set k string" stores an empty string,
    // while "set k int" gets the usage message.
    if (a.size() < 2 || (a.size() < 3 && a[1] != "string")) return usage(form);
    command::Set set;
    set.key = std::string(a[0]);
    if (!engine::isValidUtf8(set.key)) return bad("the key is not valid UTF-8");
    if (a[1] == "bool") {
        if (a.size() != 3) return usage(form);
        const auto b = boolFromText(a[2]);
        if (!b) return bad("a bool is true or false");
        set.type = command::Set::Type::Bool;
        set.boolValue = *b;
    } else if (a[1] == "int") {
        if (a.size() != 3) return usage(form);
        const auto n = parseInteger(a[2]);
        // The parser works in 64 bits, so 2147483648 arrives here as a valid number and must be
        // refused before the narrowing to int.
        if (!n || *n < std::numeric_limits<int32_t>::min() || *n > std::numeric_limits<int32_t>::max())
            return bad("an int is a whole number that fits 32 bits");
        set.type = command::Set::Type::Int;
        set.intValue = int(*n);
    } else if (a[1] == "string") {
        // The rest of the line, inner blanks kept; nothing at all is the empty string.
        set.stringValue = a.size() > 2 ? std::string(a.restFrom(2)) : std::string();
        // The store would refuse it; better the script stops here, naming the line.
        if (!engine::isValidUtf8(set.stringValue)) return bad("the text is not valid UTF-8");
    } else {
        return bad("the type is bool, int or string");
    }
    return {set, {}};
}

using CommandParser = std::function<Parsed(const Args&)>;

// Built on the first call and shared by later ones. The keys are views of string literals, which
// last as long as the program.
const std::map<std::string_view, CommandParser>& parsers() {
    static const std::map<std::string_view, CommandParser> table = {
        {"wait",
         [](const Args& a) {
             if (a.size() != 1) return usage("wait SECONDS");
             const auto s = parseReal(a[0]);
             if (!s || *s < 0 || *s > kMostSeconds)
                 return bad(engine::format("seconds must be a number from 0 to %.0f", kMostSeconds));
             // Parsed is spelled out because a lambda without a declared return type needs the
             // same type from each return, and usage() and bad() give Parsed.
             return Parsed{command::Wait{*s}, {}};
         }},
        {"frames",
         [](const Args& a) {
             if (a.size() != 1) return usage("frames N");
             const auto n = parseInteger(a[0]);
             if (!n || *n < 0) return bad("frames must be a whole number >= 0");
             return Parsed{command::Frames{*n}, {}};
         }},
        {"tap", [](const Args& a) { return pointCommand<command::Tap>(a, "tap X Y"); }},
        {"down", [](const Args& a) { return pointCommand<command::Down>(a, "down X Y"); }},
        {"move", [](const Args& a) { return pointCommand<command::Move>(a, "move X Y"); }},
        {"up", [](const Args& a) { return pointCommand<command::Up>(a, "up X Y"); }},
        {"back", [](const Args& a) { return bareCommand<command::Back>(a, "back"); }},
        {"key",
         [](const Args& a) {
             if (a.size() != 1) return usage("key NAME");
             const auto key = keyFromName(a[0]);
             if (!key) return bad("unknown key (back, menu, left, right, up, down, space, enter, a, d, p)");
             // The name is kept as typed, so "LEFT" stays "LEFT" even though the lookup ignores
             // case.
             return Parsed{command::Key{*key, std::string(a[0])}, {}};
         }},
        {"clock",
         [](const Args& a) {
             if (a.size() != 1) return usage("clock UNIX_SECONDS");
             const auto t = parseInteger(a[0]);
             if (!t || *t < 0 || *t > engine::Clock::kLatestUnixSeconds)
                 return bad(engine::format("the clock is a whole number of Unix seconds from 0 to %lld",
                                           static_cast<long long>(engine::Clock::kLatestUnixSeconds)));
             return Parsed{command::Clock{*t}, {}};
         }},
        {"advance-clock",
         [](const Args& a) {
             if (a.size() != 1) return usage("advance-clock SECONDS");
             const auto s = parseReal(a[0]);
             // The bound is on the size of the step, so -3600 is as acceptable as 3600.
             if (!s || std::abs(*s) > double(engine::Clock::kLatestUnixSeconds))
                 return bad("seconds must be a number no further than the clock's range");
             return Parsed{command::AdvanceClock{*s}, {}};
         }},
        {"background", [](const Args& a) { return bareCommand<command::Background>(a, "background"); }},
        {"foreground", [](const Args& a) { return bareCommand<command::Foreground>(a, "foreground"); }},
        {"screenshot",
         [](const Args& a) {
             // A file name is a single word: a path containing a blank counts as two arguments and
             // gets the usage message.
             if (a.size() != 1) return usage("screenshot FILE");
             return Parsed{command::Screenshot{std::string(a[0])}, {}};
         }},
        {"dump",
         [](const Args& a) {
             if (a.size() != 1) return usage("dump FILE");
             return Parsed{command::Dump{std::string(a[0])}, {}};
         }},
        {"tap-on",
         [](const Args& a) {
             if (a.size() != 1) return usage("tap-on PICTURE");
             return Parsed{command::TapOn{std::string(a[0])}, {}};
         }},
        {"set", parseSet},
        {"gauge",
         [](const Args& a) {
             if (a.size() != 1) return usage("gauge P");
             const auto p = parseReal(a[0]);
             if (!p) return bad("the gauge value must be a number");
             return Parsed{command::Gauge{*p}, {}};
         }},
        {"quit", [](const Args& a) { return bareCommand<command::Quit>(a, "quit"); }},
    };
    return table;
}

}  // namespace

std::optional<engine::KeyCode> keyFromName(std::string_view name) {
    using engine::KeyCode;
    static const std::map<std::string_view, KeyCode> names = {
        {"back", KeyCode::Back},   {"menu", KeyCode::Menu},   {"left", KeyCode::Left},
        {"right", KeyCode::Right}, {"up", KeyCode::Up},       {"down", KeyCode::Down},
        {"space", KeyCode::Space}, {"enter", KeyCode::Enter}, {"a", KeyCode::A},
        {"d", KeyCode::D},         {"p", KeyCode::P},
    };
    // The table holds lower-case names, so "Enter" has to be lowered before it can be found.
    std::string lower(name);
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    const auto it = names.find(lower);
    if (it == names.end()) return std::nullopt;
    return it->second;
}

ScriptResult parseScript(std::string_view text) {
    ScriptResult result;
    // Some editors start UTF-8 text with a byte-order mark; it is not part of the first command.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int number = 0;
    // The <= allows a pass with pos at the very end, so empty text or text ending in a newline
    // yields one last empty line, which is skipped. pos then becomes size + 1 and the loop ends.
    for (size_t pos = 0; pos <= text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so that messages give the line's
        // place in the file.
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        const std::string_view line = trim(withoutComment(raw));
        if (line.empty()) continue;
        // The line is not empty and has no outer blanks, so there is at least one word and front()
        // is valid.
        std::vector<Word> words = splitWords(line);
        const std::string_view name = words.front().text;
        // name views the script text, not the vector, so it stays valid after this erase.
        words.erase(words.begin());

        const auto parser = parsers().find(name);
        // An unknown name becomes an ordinary refusal and takes the same error path as bad
        // arguments.
        const Parsed parsed = parser == parsers().end() ? bad("unknown command \"" + std::string(name) + "\"")
                                                        : parser->second(Args{line, std::move(words)});
        if (!parsed.command) {
            // Commands parsed so far are dropped, so a failed result carries no lines that could
            // be run by mistake.
            result.lines.clear();
            result.error =
                "line " + std::to_string(number) + ": " + parsed.problem + ": " + std::string(trim(raw));
            return result;
        }
        result.lines.push_back({number, std::string(line), *parsed.command});
    }
    return result;
}

}  // namespace host
