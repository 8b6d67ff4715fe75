// The story intro: the opening, the typed story's layout and timeline, the stop and the
// falling walls, the skip and the Back key, and the hand-over of the stage to the game.

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/Stage.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/data/Store.h"
#include "engine/text/Label.h"
#include "game/app/SceneFlow.h"
#include "game/app/StartupData.h"
#include "game/data/GameData.h"
#include "game/data/InfoData.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/intro/IntroScene.h"
#include "game/intro/LabelTypingEffect.h"
#include "tests/support/GameHarness.h"

namespace {

// Drives the story intro one frame at a time through GameHarness and compares what it shows, plays
// and hands on with an expected timeline. A test starts the intro with the game data's story or a
// short one of its own, steps the clock, and reads the running scene through
// IntroScene::_Intro_Self together with the recorded sounds. That pointer is null once the game
// scene has taken over, so values needed for a comparison are copied first. Parameterised fixtures
// repeat the same checks per language, screen size and kind of skip.
constexpr double kFrame = GameHarness::kFrame;
// Events are only seen on frame boundaries, so one that falls between two frames shows up to a
// frame late; the extra 0.0001 s takes up rounding in the summed times.
constexpr double kTolerance = kFrame + 1e-4;
// A scene change lands at the start of the frame after the step that asked for it.
constexpr double kSceneChangeTolerance = 2 * kFrame + 1e-4;

// Story of sentences, each a list of lines, as "Intro_Text" / language holds it.
engine::ValueMap story(const std::vector<std::vector<std::string>>& sentences) {
    engine::ValueMap out;
    for (size_t s = 0; s < sentences.size(); ++s) {
        // Both levels are numbered from 0: {{"One"}, {"ab", "cd"}} becomes Sentence_0 with Line_0,
        // and Sentence_1 with Line_0 and Line_1.
        engine::ValueMap lines;
        for (size_t l = 0; l < sentences[s].size(); ++l)
            lines[engine::format("Line_%zu", l)] = sentences[s][l];
        out[engine::format("Sentence_%zu", s)] = lines;
    }
    return out;
}

// Counts code points by skipping UTF-8 continuation bytes, whose top two bits are 10. A Hangul
// syllable of three bytes therefore counts as 1. Spaces count too, which matches the one click and
// one interval spent per letter.
int letters(const std::string& utf8) {
    int count = 0;
    for (const unsigned char c : utf8) count += (c & 0xc0) != 0x80;
    return count;
}

class IntroTest : public ::testing::Test {
protected:
    // The harness takes its language and screen size at construction, so derived fixtures pass
    // them through here; the default keeps the class usable with plain TEST_F.
    explicit IntroTest(GameHarness::Options options = {}) : h(options) {}
    // Runs before the test body, so store values a test sets itself come after this, and they have
    // to be in place before launch().
    void SetUp() override { h.setPlayedBefore(); }

    void launch() {
        // A failed ASSERT leaves only this helper, not the calling test, and it needs the helper
        // to return void.
        h.launch(AppDelegate::FirstScene::Intro);
        ASSERT_NE(IntroScene::_Intro_Self, nullptr);
    }
    // The intro with a story of its own in place of the game data's English one.
    void launchWithStory(const std::vector<std::vector<std::string>>& sentences) {
        // The order matters: the data is loaded, a copy gets the new story and is set back, and
        // only then is the scene built. Only the "en" key is filled, so the harness has to run in
        // English.
        StartupData::setData();
        engine::ValueMap data = InfoData::dataSet();
        data["Intro_Text"] = engine::ValueMap{{"en", story(sentences)}};
        InfoData::getInstance()->setDataSet(data);
        h.stage().runScene(SceneFlow::introScene());
        ASSERT_NE(IntroScene::_Intro_Self, nullptr);
    }

    // Usable only while the intro is alive; after the hand-over it would dereference null.
    IntroScene& intro() { return *IntroScene::_Intro_Self; }
    bool inGame() { return h.stage().topLayer() && h.stage().topLayer()->typeName() == "GamePlayScene"; }
    // Stops at the first frame that reaches t, less than a frame beyond it. The 1e-9 keeps clock
    // rounding from costing an extra frame when t lies on a frame boundary.
    void runUntilTime(double t) {
        while (h.time() < t - 1e-9) h.frames(1);
    }
    // Runs until the gameplay scene has taken over; the time it was first seen, or -1.
    double runUntilGame(double maxSeconds) {
        // The -1 of a timeout is outside what the callers accept, so a game that never starts
        // fails their time checks.
        return h.runUntil([&] { return inGame(); }, maxSeconds) ? h.time() : -1;
    }
    std::vector<double> soundTimes(const std::string& file) const {
        std::vector<double> out;
        for (const auto& s : h.sounds(file)) out.push_back(s.time);
        return out;
    }
    // Counts from the start of the recording, so a test interested in one input takes the count
    // before it and compares the difference.
    int audioCalls(const std::string& op) {
        int count = 0;
        for (const auto& call : h.audio().calls()) count += call.op == op;
        return count;
    }

    // Google Test builds a new fixture for each test, so the clock, the sounds and the audio calls
    // start afresh.
    GameHarness h;
};

// ---- the opening

TEST_F(IntroTest, SkippingBecomesPossibleWhenTheOpeningFadeEnds) {
    launch();
    EXPECT_EQ(h.stage().topLayer()->typeName(), "IntroScene");
    // The run begins at 0.4 s, and the checks stand on both sides of it: frame 23 comes before,
    // frame 25 after. Frame 24 falls right on the boundary and is passed over.
    h.frames(23);  // 0.383 s: still black, standing
    EXPECT_EQ(intro().characterState(), IntroScene::Standing);
    h.frames(2);  // 0.417 s: the run has begun
    EXPECT_EQ(intro().characterState(), IntroScene::Running);
    EXPECT_EQ(h.findAllByPicture("Particle_Run.plist").size(), 1u);
    // frames() is relative, so 16 more bring the count to 41; the single frame after that makes 42
    // / 60 = 0.7 s.
    h.frames(41 - 25);  // 0.683 s
    EXPECT_FALSE(intro().isSkipEnabled());
    h.frames(1);  // 0.7 s: the fade is over
    EXPECT_TRUE(intro().isSkipEnabled());
}

// ---- the story

TEST_F(IntroTest, TypesEverySentenceLineByLineWithItsLayoutAndTimeline) {
    // Sentence s has s + 1 lines, so offsets[s] is the layout for that line count. Up to five
    // lines are spread 56 apart around the centre, two of them at +28 and -28 for instance. Six
    // lines are beyond the spread layouts and are all expected at the centre.
    const std::vector<std::vector<std::string>> sentences = {{"One"},
                                                             {"ab", "cd"},
                                                             {"a", "b", "c"},
                                                             {"a", "b", "c", "d"},
                                                             {"a", "b", "c", "d", "e"},
                                                             {"a", "b", "c", "d", "e", "f"}};
    // Offsets from the text centre, by line count.
    const std::vector<std::vector<float>> offsets = {
        {0}, {28, -28}, {56, 0, -56}, {84, 28, -28, -84}, {112, 56, 0, -56, -112}, {0, 0, 0, 0, 0, 0}};
    launchWithStory(sentences);
    const float w = h.stage().getWinSize().width;
    const float hh = h.stage().getWinSize().height;

    // What was observed of one story line: the first frame it was on the layer, the first frame it
    // was no longer being typed, and the number of children beside it when it appeared, itself
    // included. A time of -1 means the event has not been seen.
    struct Seen {
        engine::Ref<engine::Label> label;  // kept so that a new line never shares an address
        double appeared = -1, typed = -1;
        size_t linesOnLayer = 0;
    };
    std::vector<Seen> seen;
    std::set<std::string> runFrames;
    double stopped = -1;
    // Polls after every single frame, so each recorded time is exact to a frame. If the run never
    // stops, the 120 s limit ends the loop and stopped stays -1, which fails the check further
    // down.
    while (stopped < 0 && h.time() < 120) {
        h.frames(1);
        for (const auto& child : intro().textLayer()->getChildren()) {
            auto label = std::dynamic_pointer_cast<engine::Label>(child);
            if (!label) continue;
            bool known = false;
            for (const Seen& s : seen) known = known || s.label == label;
            if (!known) seen.push_back({label, h.time(), -1, intro().textLayer()->getChildrenCount()});
        }
        for (Seen& s : seen) {
            if (s.typed < 0 && !LabelTypingEffect::isTyping(s.label.get())) s.typed = h.time();
        }
        // A set keeps distinct picture names, so more than one entry proves that the running
        // pictures change.
        if (intro().characterState() == IntroScene::Running)
            runFrames.insert(intro().characterSprite()->pictureName());
        // The character also stands during the opening, before 0.4 s; asking for a time past 1 s
        // keeps that from being taken for the end of the run.
        if (intro().characterState() == IntroScene::Standing && h.time() > 1) stopped = h.time();
    }

    size_t total = 0;
    for (const auto& s : sentences) total += s.size();
    // Has to be fatal, because the loop below indexes seen without a bounds check. The six
    // sentences give 1 + 2 + 3 + 4 + 5 + 6 = 21 lines.
    ASSERT_EQ(seen.size(), total);

    // The first line is due 1.5 s after the run begins at 0.4 s.
    double t = 0.4 + 1.5;
    size_t index = 0;
    for (size_t s = 0; s < sentences.size(); ++s) {
        // index runs on across sentences, since seen is one flat list in order of appearance.
        for (size_t l = 0; l < sentences[s].size(); ++l, ++index) {
            const Seen& line = seen[index];
            SCOPED_TRACE(engine::format("sentence %zu, line %zu", s, l));
            EXPECT_EQ(line.label->getString(), sentences[s][l]);
            EXPECT_NEAR(line.appeared, t, kTolerance);
            EXPECT_EQ(line.linesOnLayer, l + 1);  // the last sentence's lines are gone
            EXPECT_FLOAT_EQ(line.label->getPositionX(), w / 2);
            EXPECT_FLOAT_EQ(line.label->getPositionY(), hh / 2 + 240 + offsets[s][l]);
            EXPECT_EQ(line.label->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));
            EXPECT_EQ(line.label->getFontName(), "DungGeunMo.ttf");
            EXPECT_FLOAT_EQ(line.label->getFontSize(), 36);
            EXPECT_EQ(line.label->getColor(), (engine::Color3B{253, 243, 213}));
            EXPECT_NEAR(line.typed, line.appeared + 0.14 * letters(sentences[s][l]), kTolerance);
            // The typed line's callback comes from the typing timer, after the frame's
            // actions, so the wait it starts begins with the next frame: each step is timed
            // from the one before it, within a frame.
            const bool lastLine = l + 1 == sentences[s].size();
            // "One" appears at 1.9 and is typed by 1.9 + 3 * 0.14 = 2.32; as the last line of its
            // sentence it waits 2.9 s, so "ab" is due at 5.22. That is typed by 5.5, and "cd"
            // follows 0.1 s later at 5.6.
            t = line.typed + (lastLine ? 1.8 + 0.3 + 0.8 : 0.1);
        }
    }
    // After the last sentence the run stops with the ground's thud.
    EXPECT_NEAR(stopped, t, kTolerance);
    const auto thud = soundTimes("Sound_IntroBottom.wav");
    ASSERT_EQ(thud.size(), 1u);
    EXPECT_NEAR(thud[0], t, kTolerance);
    EXPECT_FALSE(intro().textLayer()->isVisible());
    EXPECT_EQ(runFrames.count("CharacterRun_0_0.png"), 1u);
    EXPECT_GT(runFrames.size(), 1u);  // the run is animated

    // One click per letter of the whole story.
    int clicks = 0;
    // For this story the sum is 3 + 4 + 3 + 4 + 5 + 6 = 25 clicks.
    for (const auto& s : sentences)
        for (const auto& line : s) clicks += letters(line);
    EXPECT_EQ(soundTimes("Sound_IntroText.wav").size(), size_t(clicks));
}

// key is the entry under "Intro_Text" in the game data, while name only becomes the suffix of the
// test's name.
struct LanguageCase {
    const char* name;
    engine::Language language;
    const char* key;
    const char* font;
    float size;
    // Google Test finds this by argument lookup and prints the name in its messages instead of the
    // raw bytes of the struct.
    friend void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }
};

class IntroLanguage : public IntroTest, public ::testing::WithParamInterface<LanguageCase> {
protected:
    // GetParam() can be used this early because the parameter is set before the fixture is
    // constructed.
    IntroLanguage() : IntroTest(GameHarness::Options{.language = GetParam().language}) {}
};

TEST_P(IntroLanguage, TypesTheLanguagesTextInItsFont) {
    const LanguageCase& c = GetParam();
    launch();
    // The first line appears at 1.9 s, and even a one-letter line needs 0.14 + 0.1 s before the
    // next one, so at 2.0 s exactly one label is on the layer. Its getString() already holds the
    // whole line, although most letters are still hidden.
    runUntilTime(2.0);
    const auto& lines = intro().textLayer()->getChildren();
    ASSERT_EQ(lines.size(), 1u);
    const auto* label = dynamic_cast<const engine::Label*>(lines[0].get());
    ASSERT_NE(label, nullptr);
    // The expected text is read from the game data itself, so rewording the story does not break
    // this test.
    const engine::ValueMap& text = GameData::dictionary(InfoData::dataSet(), "Intro_Text");
    const engine::ValueMap& sentence = GameData::dictionary(GameData::dictionary(text, c.key), "Sentence_0");
    const std::string expected = GameData::field(sentence, "Line_0").asString();
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(label->getString(), expected);
    EXPECT_EQ(label->getFontName(), c.font);
    EXPECT_FLOAT_EQ(label->getFontSize(), c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, IntroLanguage,
    ::testing::Values(LanguageCase{"English", engine::Language::English, "en", "DungGeunMo.ttf", 36},
                      LanguageCase{"Korean", engine::Language::Korean, "kr", "DungGeunMo.ttf", 36},
                      LanguageCase{"Japanese", engine::Language::Japanese, "jp",
                                   "irohamaru-mikami-Medium.ttf", 26},
                      LanguageCase{"Russian", engine::Language::Russian, "ru", "DungGeunMo.ttf", 36}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the walls and the hand-over

struct ScreenCase {
    const char* name;
    engine::Size pixels;
    friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
};

class IntroScreen : public IntroTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // Expected positions below come from getWinSize(), not from these pixels, so one test body
    // serves both screens.
    IntroScreen() : IntroTest(GameHarness::Options{.screenPixels = GetParam().pixels}) {}
};

TEST_P(IntroScreen, DropsTheWallsAndHandsTheSamePictureToTheGame) {
    launchWithStory({{"ab"}});
    // The story ends with the ground's thud; the walls' timeline counts from there.
    ASSERT_TRUE(h.runUntil([&] { return !h.sounds("Sound_IntroBottom.wav").empty(); }, 10));
    // Later times count from the recorded thud, which keeps the frame error of the story part out
    // of them.
    const double stop = soundTimes("Sound_IntroBottom.wav")[0];
    // With two letters the thud is due at 1.9 + 0.28 + 2.9 = 5.08 s.
    EXPECT_NEAR(stop, 1.9 + 0.28 + 1.8 + 0.3 + 0.8, kTolerance);
    // For a stop at 5.08 the drop starts at 6.96. The pieces then land in pairs, 0.4 s apart
    // within a pair and 1 s from pair to pair: 7.66 and 8.06, 8.66 and 9.06, 9.66 and 10.06.
    const double drop = stop + 0.48 + 0.2 + 1.2;
    const double landed[6] = {drop + 0.7, drop + 1.1, drop + 1.7, drop + 2.1, drop + 2.7, drop + 3.1};
    const float w = h.stage().getWinSize().width;

    // Copied now, because the intro is gone by the time the game's walls are compared with these
    // numbers.
    const std::array<int, 6> walls = intro().wallNumbers();
    const int bottom = intro().bottomNumber();
    ASSERT_GE(bottom, 0);
    ASSERT_LE(bottom, 2);
    const int character = intro().characterNumber();

    // Just after the hand-over, before the scene changes: everything has come to rest.
    const double handOver = landed[5] + 0.3 + 0.2;
    // The scene changes 0.52 s after the hand-over, so 0.1 s into that gap everything is at rest
    // and the intro can still be read.
    runUntilTime(handOver + 0.1);
    ASSERT_FALSE(inGame());
    EXPECT_FALSE(intro().isSkipEnabled());
    EXPECT_FALSE(InfoData::getInstance()->getIsIntroSkip());
    const float backgroundX = intro().backgroundParallax()->getPositionX();
    const float bottomX = intro().bottomParallax()->getPositionX();
    // The strips stopped part-way, so the hand-over of their place is not trivially 0.
    EXPECT_LT(backgroundX, 0);
    EXPECT_LT(bottomX, 0);
    EXPECT_EQ(intro().gameLayer()->getPosition(), (engine::Vec2{0, 0}));
    std::vector<engine::Vec2> pieces;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const auto found = h.findAllByPicture(engine::format("GP_Wall_%d_%d.png", i, walls[size_t(i)]));
        ASSERT_EQ(found.size(), 1u);
        // Even pieces stand right of the middle and are anchored at their left edge, odd ones
        // mirror them. The integer division i / 2 gives the row: pieces 4 and 5 are in row 2, at y
        // = 312 + 552 = 864.
        const bool right = i % 2 == 0;
        EXPECT_EQ(found[0]->getPosition(),
                  (engine::Vec2{right ? w / 2 + 88 : w / 2 - 88, 312.0f + 276 * (i / 2)}));
        EXPECT_EQ(found[0]->getAnchorPoint(), (engine::Vec2{right ? 0.0f : 1.0f, 0}));
        EXPECT_FLOAT_EQ(found[0]->getScale(), 4);
        // Kept in world space, so the comparison with the game does not depend on which node each
        // scene hangs its pieces from.
        pieces.push_back(found[0]->convertToWorldSpace({0, 0}));
    }

    const auto landings = soundTimes("Sound_IntroBlock.wav");
    ASSERT_EQ(landings.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(landings[size_t(i)], landed[i], kTolerance) << i;
    // The mark pops up after the stop, changes once on its own and once when piece 2 lands.
    const auto pops = soundTimes("Sound_ChPopEf.wav");
    ASSERT_EQ(pops.size(), 3u);
    // For a stop at 5.08 the three pops are due at 5.68, 7.88 and 8.79, which is also the order
    // they are recorded in.
    EXPECT_NEAR(pops[0], stop + 0.6, kTolerance);
    EXPECT_NEAR(pops[1], stop + 1.9 + 0.9, kTolerance);
    EXPECT_NEAR(pops[2], landed[2] + 0.03 + 0.1, kTolerance);

    const double started = runUntilGame(2);
    EXPECT_NEAR(started, handOver + 0.52, kSceneChangeTolerance);
    EXPECT_EQ(IntroScene::_Intro_Self, nullptr);

    // The game shows the same stage: walls, ground, strip positions, character.
    ASSERT_NE(h.game(), nullptr);
    EXPECT_EQ(h.game()->characterNumber(), character);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const auto found = h.findAllByPicture(engine::format("GP_Wall_%d_%d.png", i, walls[size_t(i)]));
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->convertToWorldSpace({0, 0}), pieces[size_t(i)]);
        EXPECT_FLOAT_EQ(found[0]->getScale(), 4);
    }
    EXPECT_EQ(h.findAllByPicture(engine::format("GP_Bottom_%d.png", bottom)).size(), 3u);
    const auto strips = h.findAllByType("ParallaxNode");
    ASSERT_EQ(strips.size(), 2u);
    // The comparison relies on the search listing the background strip before the ground strip.
    EXPECT_FLOAT_EQ(strips[0]->getPositionX(), backgroundX);
    EXPECT_FLOAT_EQ(strips[1]->getPositionX(), bottomX);
    // Played to its end: the first block drops in from above.
    ASSERT_FALSE(h.game()->blocks().empty());
    // 1040 is the height at which the first block is already in place after a skip; anything above
    // it means the block is still to fall.
    EXPECT_GT(h.game()->blocks().front()->getPositionY(), 1040);
}

INSTANTIATE_TEST_SUITE_P(Screens, IntroScreen,
                         ::testing::Values(ScreenCase{"Design", {640, 1136}},
                                           ScreenCase{"TallPhone", {1080, 2340}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IntroTest, TheGameDataStoryRunsToItsEndAndStartsTheGame) {
    launch();
    const engine::ValueMap& en =
        GameData::dictionary(GameData::dictionary(InfoData::dataSet(), "Intro_Text"), "en");
    ASSERT_FALSE(en.empty());
    double t = 1.9;
    int lineCount = 0;
    // Keys are built from the index, so the data must number its sentences and lines from 0
    // without gaps.
    for (size_t s = 0; s < en.size(); ++s) {
        const engine::ValueMap& lines = GameData::dictionary(en, engine::format("Sentence_%zu", s));
        ASSERT_FALSE(lines.empty()) << s;
        lineCount += int(lines.size());
        for (size_t l = 0; l < lines.size(); ++l) {
            t += 0.14 * letters(GameData::field(lines, engine::format("Line_%zu", l)).asString());
            t += l + 1 < lines.size() ? 0.1 : 1.8 + 0.3 + 0.8;
        }
    }
    // After the last sentence the fixed part takes 6 s: 1.88 until the walls drop, 3.1 until the
    // sixth piece lands, 0.5 until the hand-over and 0.52 until the scene changes.
    const double end = t + 0.48 + 0.2 + 1.2 + 3.1 + 0.3 + 0.2 + 0.52;
    const double started = runUntilGame(end + 5);
    // Each typed line may hand on up to a frame late (its callback comes from a timer).
    EXPECT_GE(started, end - kTolerance);
    // The lateness adds up over the lines: a story of 20 lines may start the game 20 frames, or a
    // third of a second, later than the ideal sum.
    EXPECT_LE(started, end + double(lineCount) * kFrame + kSceneChangeTolerance);
    EXPECT_FALSE(InfoData::getInstance()->getIsIntroSkip());
}

// ---- the skip

enum class Input { Tap, Back };

// at is the time of the input in seconds from the launch; skips is the expected outcome and
// selects which half of the test runs.
struct SkipCase {
    const char* name;
    bool tutorialDone;
    double at;
    Input input;
    bool skips;
    friend void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }
};

class IntroSkip : public IntroTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(IntroSkip, SkipsOnlyOnceTheTutorialIsDoneAndTheOpeningHasEnded) {
    const SkipCase& c = GetParam();
    h.setStore("TUTORIAL", c.tutorialDone);
    launch();
    runUntilTime(c.at);
    // The strips move while the character runs, so their places are read right before the input
    // and later compared with what the game was given.
    const float backgroundX = intro().backgroundParallax()->getPositionX();
    const float bottomX = intro().bottomParallax()->getPositionX();
    const int stopsBefore = audioCalls("stopMusic");
    const double skipped = h.time();
    if (c.input == Input::Tap) {
        h.tap(320, 300);
    } else {
        h.back();
    }

    if (!c.skips) {
        // A skip takes about 0.5 s to reach the game, so 1.5 s without one shows that the input
        // was ignored and not merely slow.
        h.run(1.5);
        EXPECT_FALSE(inGame());
        EXPECT_TRUE(h.sounds("Sound_BackButton.wav").empty());
        EXPECT_EQ(audioCalls("stopMusic"), stopsBefore);
        EXPECT_EQ(h.findAllByType("ColorLayer").size(), 1u);  // the stage layer only: no fade
        return;
    }
    EXPECT_FALSE(intro().isSkipEnabled());
    EXPECT_TRUE(InfoData::getInstance()->getIsIntroSkip());
    EXPECT_FLOAT_EQ(InfoData::getInstance()->getBackgroundAndBottom(true), backgroundX);
    EXPECT_FLOAT_EQ(InfoData::getInstance()->getBackgroundAndBottom(false), bottomX);
    // A touch plays the back sound and stops the music; the Back key does neither.
    EXPECT_EQ(h.sounds("Sound_BackButton.wav").size(), c.input == Input::Tap ? 1u : 0u);
    EXPECT_EQ(audioCalls("stopMusic") - stopsBefore, c.input == Input::Tap ? 1 : 0);

    const double started = runUntilGame(3);
    // The skip's own path is short: 0.3 + 0.2 s after the input, however much of the story is
    // left.
    EXPECT_NEAR(started, skipped + 0.3 + 0.2, kSceneChangeTolerance);
    ASSERT_NE(h.game(), nullptr);
    // Skipped: the game starts with its first block in place, on the strips where they were.
    ASSERT_EQ(h.game()->blocks().size(), 1u);
    EXPECT_FLOAT_EQ(h.game()->blocks().front()->getPositionY(), 1040);
    const auto strips = h.findAllByType("ParallaxNode");
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_FLOAT_EQ(strips[0]->getPositionX(), backgroundX);
    EXPECT_FLOAT_EQ(strips[1]->getPositionX(), bottomX);
}

INSTANTIATE_TEST_SUITE_P(Cases, IntroSkip,
                         ::testing::Values(SkipCase{"TapAfterTheOpening", true, 3.0, Input::Tap, true},
                                           SkipCase{"BackAfterTheOpening", true, 3.0, Input::Back, true},
                                           SkipCase{"TapDuringTheOpening", true, 0.6, Input::Tap, false},
                                           SkipCase{"BackDuringTheOpening", true, 0.6, Input::Back, false},
                                           SkipCase{"TapBeforeTheTutorial", false, 3.0, Input::Tap, false},
                                           SkipCase{"BackBeforeTheTutorial", false, 3.0, Input::Back, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IntroTest, ASecondSkipDoesNothing) {
    launch();
    runUntilTime(2.0);
    h.tap(320, 300);
    const float handedX = InfoData::getInstance()->getBackgroundAndBottom(true);
    // Short enough that the first skip is still under way and the intro is there to receive the
    // second tap and the Back key.
    h.run(0.1);
    h.tap(100, 900);
    h.back();
    EXPECT_EQ(h.sounds("Sound_BackButton.wav").size(), 1u);
    EXPECT_EQ(audioCalls("stopMusic"), 1);
    EXPECT_FLOAT_EQ(InfoData::getInstance()->getBackgroundAndBottom(true), handedX);
    EXPECT_EQ(h.findAllByType("ColorLayer").size(), 2u);  // the stage layer and one fade

    // Collects the distinct game scenes seen on any frame. The skip brings the game at about 2.5
    // s, and watching until 4 s would reveal a second scene change replacing the first scene.
    std::set<const GamePlayScene*> games;
    while (h.time() < 4) {
        h.frames(1);
        if (h.game()) games.insert(h.game());
    }
    EXPECT_EQ(games.size(), 1u);
}

TEST_F(IntroTest, ASkipJustBeforeTheStoryEndsStaysASkip) {
    launchWithStory({{"ab"}});
    // The sixth landing comes 0.5 s before the hand-over, so this tap falls into the last stretch
    // in which a skip is still accepted.
    ASSERT_TRUE(h.runUntil([&] { return h.sounds("Sound_IntroBlock.wav").size() == 6; }, 20));
    ASSERT_TRUE(intro().isSkipEnabled());
    h.tap(320, 300);

    std::set<const GamePlayScene*> games;
    // Without the tap the story would have changed the scene at about 11.1 s, so running to 14 s
    // shows that this ending does not start a second game.
    while (h.time() < 14) {
        h.frames(1);
        if (h.game()) games.insert(h.game());
    }
    EXPECT_EQ(games.size(), 1u);
    EXPECT_TRUE(InfoData::getInstance()->getIsIntroSkip());
    ASSERT_NE(h.game(), nullptr);
    EXPECT_FLOAT_EQ(h.game()->blocks().front()->getPositionY(), 1040);
}

// ---- the character

TEST_F(IntroTest, DrawsTheRandomCharacterOnceAndTheGamePlaysIt) {
    // With 99 stored the intro draws the character itself. Characters 3 and 7 are opened here, and
    // 0 is accepted without being opened.
    h.setStore("Chracter_Number", 99);
    h.setStore("Chracter_Open_3", true);
    h.setStore("Chracter_Open_7", true);
    launch();
    const int drawn = intro().characterNumber();
    EXPECT_TRUE(drawn == 0 || drawn == 3 || drawn == 7) << drawn;
    EXPECT_EQ(intro().characterSprite()->pictureName(), engine::format("CharacterNormal_%d_0.png", drawn));
    runUntilTime(1.0);
    // rfind with position 0 can match only at the very start, so a result of 0 means the name
    // begins with this prefix, whatever the frame number after it.
    EXPECT_EQ(intro().characterSprite()->pictureName().rfind(engine::format("CharacterRun_%d_", drawn), 0),
              0u);
    h.tap(320, 300);
    ASSERT_GE(runUntilGame(2), 0);
    EXPECT_EQ(h.game()->characterNumber(), drawn);
    // The drawn number reaches the game without being written over the stored 99.
    EXPECT_EQ(h.store().getInt("Chracter_Number"), 99);
}

}  // namespace
