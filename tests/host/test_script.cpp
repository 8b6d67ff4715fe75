/*
 * Checks the line format of scripted runs: a good line becomes one typed command, and one bad line
 * makes the whole parse fail without commands. Errors name a line by its place in the text, so
 * comments and blank lines count. Most good cases go through a helper that parses a single line
 * and hands back its command.
 */
#include <gtest/gtest.h>

#include "host/headless/Script.h"

namespace cmd = host::command;
using host::parseScript;

namespace {

// Parses one line that must be good and returns its command.
host::Command only(const std::string& line) {
    // The checks here do not stop the test, so an empty result still needs a return value. Quit
    // stands in, and std::get for another command then throws, which gtest reports as a failure.
    const auto result = parseScript(line);
    EXPECT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.lines.size(), 1u) << line;
    return result.lines.empty() ? host::Command{cmd::Quit{}} : result.lines.front().command;
}

TEST(Script, ParsesEveryCommand) {
    EXPECT_DOUBLE_EQ(std::get<cmd::Wait>(only("wait 1.25")).seconds, 1.25);
    EXPECT_EQ(std::get<cmd::Frames>(only("frames 7")).count, 7);
    EXPECT_EQ(std::get<cmd::Tap>(only("tap 160 -3.5")).at, (engine::Vec2{160, -3.5f}));
    EXPECT_EQ(std::get<cmd::Down>(only("down 1 2")).at, (engine::Vec2{1, 2}));
    EXPECT_EQ(std::get<cmd::Move>(only("move 3 4")).at, (engine::Vec2{3, 4}));
    EXPECT_EQ(std::get<cmd::Up>(only("up 5 6")).at, (engine::Vec2{5, 6}));
    EXPECT_TRUE(std::holds_alternative<cmd::Back>(only("back")));
    // One key name is capitalised and the next is not; both are accepted.
    EXPECT_EQ(std::get<cmd::Key>(only("key Space")).key, engine::KeyCode::Space);
    EXPECT_EQ(std::get<cmd::Key>(only("key back")).key, engine::KeyCode::Back);
    EXPECT_EQ(std::get<cmd::Clock>(only("clock 1800000000")).unixSeconds, 1'800'000'000);
    // The clock may go backwards, while a negative wait is refused further down.
    EXPECT_DOUBLE_EQ(std::get<cmd::AdvanceClock>(only("advance-clock -90")).seconds, -90);
    EXPECT_TRUE(std::holds_alternative<cmd::Background>(only("background")));
    EXPECT_TRUE(std::holds_alternative<cmd::Foreground>(only("foreground")));
    EXPECT_EQ(std::get<cmd::Screenshot>(only("screenshot out/a.png")).file, "out/a.png");
    EXPECT_EQ(std::get<cmd::Dump>(only("dump a.json")).file, "a.json");
    EXPECT_EQ(std::get<cmd::TapOn>(only("tap-on Title_StartButton_0.png")).picture,
              "Title_StartButton_0.png");
    EXPECT_DOUBLE_EQ(std::get<cmd::Gauge>(only("gauge 100")).value, 100);
    EXPECT_TRUE(std::holds_alternative<cmd::Quit>(only("quit")));
}

TEST(Script, SetTakesEachTypeAndKeepsInnerBlanksOfStrings) {
    const auto b = std::get<cmd::Set>(only("set SetSound_SFX bool false"));
    EXPECT_EQ(b.key, "SetSound_SFX");
    EXPECT_EQ(b.type, cmd::Set::Type::Bool);
    EXPECT_FALSE(b.boolValue);
    const auto i = std::get<cmd::Set>(only("set Coin int -2147483648"));
    EXPECT_EQ(i.type, cmd::Set::Type::Int);
    // Written as a subtraction because 2147483648 does not fit an int, so the plain literal would
    // have a wider type.
    EXPECT_EQ(i.intValue, -2147483647 - 1);
    // The blanks before the value and before the comment go; the two between 12 and 34 stay.
    const auto s = std::get<cmd::Set>(only("set GameTime string  12  34   # comment"));
    EXPECT_EQ(s.type, cmd::Set::Type::String);
    EXPECT_EQ(s.stringValue, "12  34");
    // A string may be left empty, whereas a bool without a value is an error.
    EXPECT_EQ(std::get<cmd::Set>(only("set Name string")).stringValue, "");
}

TEST(Script, SkipsCommentsAndBlankLinesButCountsThem) {
    const auto result =
        parseScript("# start\n\n  wait 1   # let the logo pass\r\nfile#name-is-not-a-comment 1\n");
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("line 4:"), std::string::npos) << result.error;

    const auto good = parseScript("# start\n\n  wait 1   # let the logo pass\r\ntap 1 2\n");
    ASSERT_TRUE(good.ok()) << good.error;
    ASSERT_EQ(good.lines.size(), 2u);
    EXPECT_EQ(good.lines[0].number, 3);
    // The kept text has lost its indent, its comment and the carriage return.
    EXPECT_EQ(good.lines[0].text, "wait 1");
    EXPECT_EQ(good.lines[1].number, 4);
    EXPECT_TRUE(parseScript("").ok());
}

TEST(Script, RejectsMalformedLinesWithTheirNumberAndText) {
    // Covers unknown words, missing and surplus arguments, and values of the wrong kind.
    // 2147483648 is one past the largest int, and inf reads as a number but is not a finite time.
    const std::vector<std::string> bad = {
        "jump 3",        "wait",          "wait -1",        "wait soon",      "wait 1 2",
        "frames 1.5",    "frames -2",     "tap 1",          "tap 1 2 3",      "tap x 2",
        "down 1",        "move",          "up a b",         "back now",       "key",
        "key escape",    "clock 1.5",     "clock",          "advance-clock",  "background 1",
        "foreground x",  "screenshot",    "screenshot a b", "dump",           "tap-on",
        "tap-on a b",    "set K",         "set K bool",     "set K bool yes", "set K int 2147483648",
        "set K int 1.5", "set K float 1", "gauge",          "gauge full",     "quit now",
        "wait inf",
    };
    for (const auto& line : bad) {
        // The bad line is third, between good ones, so the empty result below shows that the
        // earlier wait is discarded too.
        const auto result = parseScript("wait 1\n# note\n" + line + "\nwait 2\n");
        EXPECT_FALSE(result.ok()) << line;
        EXPECT_TRUE(result.lines.empty()) << line;
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(result.error.rfind("line 3: ", 0), 0u) << result.error;
        EXPECT_NE(result.error.find(line), std::string::npos) << result.error;
    }
}

}  // namespace
