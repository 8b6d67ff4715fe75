/*
 * Checks the command line parser from both sides: lines it must accept, with the values they give,
 * and lines it must refuse with an error that names the culprit. Both are tables run through a
 * loop, so a new option or rule is covered by adding rows. The lists hold the arguments alone,
 * without the program's name.
 */
#include <gtest/gtest.h>

#include "host/desktop/Options.h"

using host::Options;
using host::parseOptions;
using host::PixelSize;
using host::StartScene;

namespace {

// A line to parse and the checks on its result, which run only if the line was accepted.
struct GoodLine {
    std::vector<std::string> args;
    std::function<void(const Options&)> check;
};

TEST(Options, AcceptsEveryOptionInBothSpellings) {
    // When an option is repeated the last one counts: title followed by intro starts the intro.
    const std::vector<GoodLine> cases = {
        {{},
         [](const Options& o) {
             EXPECT_FALSE(o.headless);
             EXPECT_EQ(o.start, StartScene::Logo);
             // -1 marks that no character was given. It can't be typed: the second table expects
             // "--character -1" to be refused.
             EXPECT_EQ(o.character, -1);
             EXPECT_FALSE(o.language);
         }},
        {{"--assets", "a", "--data=d"},
         [](const Options& o) {
             // The two spellings, value as the next argument and value after "=", may be mixed in
             // one line.
             EXPECT_EQ(o.assets->string(), "a");
             EXPECT_EQ(o.data->string(), "d");
         }},
        {{"--lang", "ko"}, [](const Options& o) { EXPECT_EQ(o.language, engine::Language::Korean); }},
        {{"--frame-log", "frames.txt"},
         [](const Options& o) { EXPECT_EQ(o.frameLog->string(), "frames.txt"); }},
        {{"--lang=ja"}, [](const Options& o) { EXPECT_EQ(o.language, engine::Language::Japanese); }},
        {{"--lang", "ru"}, [](const Options& o) { EXPECT_EQ(o.language, engine::Language::Russian); }},
        {{"--size", "1080x1920"},
         [](const Options& o) {
             EXPECT_EQ(o.size, (PixelSize{1080, 1920}));
         }},
        {{"--start", "gameplay", "--character", "14"},
         [](const Options& o) {
             EXPECT_EQ(o.start, StartScene::GamePlay);
             // 14 is the last number of the ordinary range, as 15 is refused in the second table.
             // 99 lies outside it and is accepted all the same.
             EXPECT_EQ(o.character, 14);
         }},
        {{"--start=demo"}, [](const Options& o) { EXPECT_EQ(o.start, StartScene::Demo); }},
        {{"--start", "title", "--start", "intro"},
         [](const Options& o) { EXPECT_EQ(o.start, StartScene::Intro); }},
        {{"--character", "99"}, [](const Options& o) { EXPECT_EQ(o.character, 99); }},
        {{"--headless", "--clock", "1800000000", "--script", "s.txt", "--seconds", "2.5", "--screenshot",
          "x.PNG", "--dump", "d.json", "--sound"},
         [](const Options& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.clock, 1'800'000'000);
             EXPECT_EQ(o.script->string(), "s.txt");
             EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
             // The ending is matched without regard to case, while the second table has shot.jpg
             // refused.
             EXPECT_EQ(o.screenshot->string(), "x.PNG");
             EXPECT_EQ(o.dump->string(), "d.json");
             EXPECT_TRUE(o.sound);
         }},
        {{"--headless", "--autoplay", "--games", "3"},
         [](const Options& o) {
             EXPECT_TRUE(o.autoplay);
             // --games needs --autoplay beside it, and a count of at least 1.
             EXPECT_EQ(o.games, 3);
         }},
        {{"--help"}, [](const Options& o) { EXPECT_TRUE(o.help); }},
    };
    for (const auto& c : cases) {
        const auto result = parseOptions(c.args);
        // ASSERT, because the next line reads the options, and reading an empty optional is
        // undefined.
        ASSERT_TRUE(result.options) << result.error;
        c.check(*result.options);
    }
}

TEST(Options, RejectsBadLinesNamingTheOption) {
    // Each row pairs a line with the text its error must contain. Apart from the one fault the
    // lines are well formed, so that a row tests a single rule: "0x1136" is a width of zero, "640
    // x1136" has a stray space, and "--headless=yes" gives a value to an option that takes none.
    // "nan" has a row of its own because comparisons with it are false, so a test for "less than
    // zero" alone would let it through.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"stray"}, "stray"},
        {{"--lang", "de"}, "--lang"},
        {{"--lang"}, "--lang"},
        {{"--size", "640"}, "--size"},
        {{"--size", "0x1136"}, "--size"},
        {{"--size", "-640x1136"}, "--size"},
        {{"--size", "640x1136x2"}, "--size"},
        {{"--size", "640 x1136"}, "--size"},
        {{"--start", "credits"}, "--start"},
        {{"--character", "15"}, "--character"},
        {{"--character", "-1"}, "--character"},
        {{"--character", "3a"}, "--character"},
        {{"--headless", "--clock", "soon"}, "--clock"},
        {{"--headless", "--clock", "-5"}, "--clock"},
        {{"--headless", "--seconds", "-1"}, "--seconds"},
        {{"--headless", "--seconds", "nan"}, "--seconds"},
        {{"--headless", "--screenshot", "shot.jpg"}, "--screenshot"},
        {{"--headless", "--games", "2"}, "--games"},
        {{"--headless", "--autoplay", "--games", "0"}, "--games"},
        {{"--headless=yes"}, "--headless"},
        // Options of headless runs alone: the window would ignore them silently.
        {{"--script", "s.txt"}, "--script"},
        {{"--clock", "1"}, "--clock"},
        {{"--dump", "d.json"}, "--dump"},
        {{"--sound"}, "--sound"},
        // The frame log is of a window's frames.
        {{"--headless", "--frame-log", "f.txt"}, "--frame-log"},
        {{"--frame-log", ""}, "--frame-log"},
    };
    for (const auto& [args, named] : cases) {
        const auto result = parseOptions(args);
        // EXPECT lets the loop go on, so one run reports each line that was wrongly accepted.
        EXPECT_FALSE(result.options) << named;
        EXPECT_NE(result.error.find(named), std::string::npos) << result.error;
    }
}

}  // namespace
