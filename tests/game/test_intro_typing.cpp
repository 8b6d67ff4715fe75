// The typing text effect: one letter per interval with a click each, the callback once at
// the end, restarts, the defaults of the short forms, and an empty text.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "game/intro/LabelTypingEffect.h"
#include "tests/support/GameHarness.h"

namespace {

// Exercises LabelTypingEffect on a single label in an otherwise empty scene. The fixture puts the
// label on the stage; a test calls typeMessage, steps the harness, and then judges progress by the
// opacity of the letters, the recorded click sounds and the moments the callback ran. Typing
// advances only while frames are run, so nothing changes between two steps. The cases cover
// ordinary texts, restarts, default arguments, empty texts and a label that is destroyed midway.
constexpr double kFrame = GameHarness::kFrame;
constexpr double kTolerance = kFrame + 1e-4;
// Differs from the white that the short forms fall back to, so a test can tell a colour that was
// passed on from the default.
const engine::Color3B kCream{253, 243, 213};
const engine::Color3B kWhite{255, 255, 255};

class TypingTest : public ::testing::Test {
protected:
    // The label starts with an empty text and is already in the running scene, so typeMessage
    // supplies the text and the following frames can advance it.
    void SetUp() override {
        h.setPlayedBefore();
        scene = engine::Scene::create();
        h.stage().runScene(scene);
        label = engine::Label::createWithTTF("", "DungGeunMo.ttf", 36);
        scene->addChild(label);
    }

    // Counts only fully opaque letters; one at a partial opacity would count neither here nor as
    // hidden in allHidden().
    int shown() const {
        int count = 0;
        for (int i = 0; i < label->getStringLength(); ++i) {
            if (label->getLetter(i)->getOpacity() == 255) ++count;
        }
        return count;
    }
    // Also true for an empty text, so callers check the length separately where it matters.
    bool allHidden() const {
        for (int i = 0; i < label->getStringLength(); ++i) {
            if (label->getLetter(i)->getOpacity() != 0) return false;
        }
        return true;
    }
    std::vector<double> clicks() const {
        std::vector<double> times;
        for (const auto& s : h.sounds(LabelTypingEffect::kClickSound)) times.push_back(s.time);
        return times;
    }
    // Runs until the label is no longer being typed; the time it ended, or -1.
    double runUntilTyped(double maxSeconds = 10) {
        // Watches the effect's own state and not a callback, so it also serves the forms that take
        // none.
        return h.runUntil([&] { return !LabelTypingEffect::isTyping(label.get()); }, maxSeconds) ? h.time()
                                                                                                 : -1;
    }

    // Declared first and therefore destroyed last, after the scene and label references below have
    // been released.
    GameHarness h;
    engine::Ref<engine::Scene> scene;
    engine::Ref<engine::Label> label;
};

struct TextCase {
    const char* name;
    std::string text;
    int letters;  // code points, spaces included
    bool effectsOn;
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class TypingText : public TypingTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TypingText, ShowsOneLetterPerIntervalAndCallsBackOnceAtTheEnd) {
    const TextCase& c = GetParam();
    // With the effects switched off the typing must keep its pace and only the clicks disappear.
    h.setStore("SetSound_SFX", c.effectsOn);
    const double start = h.time();
    std::vector<double> calls;
    LabelTypingEffect::typeMessage(label.get(), c.text, 0.14f, kCream, [&] { calls.push_back(h.time()); });

    // The whole text is laid out at once with its letters hidden, so the length is final before
    // the first frame.
    ASSERT_EQ(label->getStringLength(), c.letters);
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(allHidden());
    EXPECT_EQ(LabelTypingEffect::shownLetters(label.get()), 0);

    // A one-letter text is finished after 0.14 s and has no third interval to look into. For the
    // others 0.35 s lies midway between the second letter at 0.28 and the third at 0.42, clear of
    // rounding.
    if (c.letters > 2) {
        // Halfway through the third interval: exactly two letters, in the colour.
        h.run(0.14 * 2.5);
        EXPECT_EQ(shown(), 2);
        EXPECT_EQ(LabelTypingEffect::shownLetters(label.get()), 2);
        EXPECT_EQ(label->getLetter(1)->getColor(), kCream);
        EXPECT_TRUE(calls.empty());
    }

    const double end = runUntilTyped();
    // The end coincides with the last letter, with no interval after it: seven letters take 0.98
    // s.
    EXPECT_NEAR(end - start, 0.14 * c.letters, kTolerance);
    // An extra second gives a repeated callback time to show up before the calls are counted.
    h.run(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0] - start, 0.14 * c.letters, kTolerance);
    EXPECT_EQ(shown(), c.letters);

    const std::vector<double> times = clicks();
    ASSERT_EQ(times.size(), c.effectsOn ? size_t(c.letters) : 0u);
    // The first letter waits a full interval too, so click k, counted from 0, is due at 0.14 * (k
    // + 1).
    for (size_t k = 0; k < times.size(); ++k) EXPECT_NEAR(times[k] - start, 0.14 * double(k + 1), kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Texts, TypingText,
                         ::testing::Values(TextCase{"Latin", "Hold on", 7, true},
                                           TextCase{"EffectsOff", "Hold on", 7, false},
                                           TextCase{"Hangul", "병사, 잘 들어라.", 10, true},
                                           TextCase{"OneLetter", "!", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TypingTest, RetypingRestartsFromTheFirstLetterAndOnlyTheNewCallbackRuns) {
    int firstCalls = 0, secondCalls = 0;
    LabelTypingEffect::typeMessage(label.get(), "First line", 0.14f, kCream, [&] { ++firstCalls; });
    // 0.49 s lies between the third letter at 0.42 and the fourth at 0.56.
    h.run(0.14 * 3.5);
    ASSERT_EQ(shown(), 3);

    const double restart = h.time();
    LabelTypingEffect::typeMessage(label.get(), "Second", 0.14f, kCream, [&] { ++secondCalls; });
    EXPECT_EQ(label->getString(), "Second");
    EXPECT_TRUE(allHidden());
    EXPECT_EQ(LabelTypingEffect::shownLetters(label.get()), 0);

    const double end = runUntilTyped();
    EXPECT_NEAR(end - restart, 0.14 * 6, kTolerance);
    h.run(2);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
    // Three letters of the abandoned text and six of the new one; a surviving old timer would add
    // more.
    EXPECT_EQ(clicks().size(), 3u + 6u);
}

TEST_F(TypingTest, TheCallbackMayTypeTheSameLabelAgain) {
    std::vector<std::string> done;
    // "ab" ends at 0.2 s and its callback starts "cde", which ends at 0.5 s. The effect must be
    // done with the first text before it calls back, or its clean-up would take the newly started
    // one away.
    LabelTypingEffect::typeMessage(label.get(), "ab", 0.1f, kCream, [&] {
        done.push_back(label->getString());
        LabelTypingEffect::typeMessage(label.get(), "cde", 0.1f, kCream,
                                       [&] { done.push_back(label->getString()); });
    });
    h.run(1);
    EXPECT_EQ(done, (std::vector<std::string>{"ab", "cde"}));
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(clicks().size(), 5u);
}

// start wraps one short form of typeMessage; interval and colour are what that form should end up
// using, given or by default.
struct FormCase {
    const char* name;
    std::function<void(engine::Label*)> start;
    double interval;
    engine::Color3B colour;
    friend void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }
};

class TypingForm : public TypingTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(TypingForm, FillsInTheDefaults) {
    const FormCase& c = GetParam();
    const double start = h.time();
    c.start(label.get());
    const double end = runUntilTyped();
    // Each form types "abcd", so the default of 0.02 s ends after 0.08 s and an interval of 0.1 s
    // after 0.4 s, far enough apart for the tolerance to separate them.
    EXPECT_NEAR(end - start, c.interval * 4, kTolerance);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(label->getLetter(i)->getColor(), c.colour) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, TypingForm,
    ::testing::Values(
        FormCase{"TextOnly", [](engine::Label* l) { LabelTypingEffect::typeMessage(l, "abcd"); }, 0.02,
                 kWhite},
        FormCase{"Colour", [](engine::Label* l) { LabelTypingEffect::typeMessage(l, "abcd", kCream); }, 0.02,
                 kCream},
        FormCase{"Interval", [](engine::Label* l) { LabelTypingEffect::typeMessage(l, "abcd", 0.1f); }, 0.1,
                 kWhite},
        FormCase{"IntervalAndColour",
                 [](engine::Label* l) { LabelTypingEffect::typeMessage(l, "abcd", 0.1f, kCream); }, 0.1,
                 kCream},
        FormCase{"IntervalAndCallback",
                 [](engine::Label* l) { LabelTypingEffect::typeMessage(l, "abcd", 0.1f, [] {}); }, 0.1,
                 kWhite}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TypingTest, AnEmptyTextCallsBackOnTheNextFrameWithoutAClick) {
    int calls = 0;
    unsigned long calledAt = 0;
    // Frames are counted instead of seconds, because the rule is exactly one frame of delay,
    // whatever the interval passed in.
    const unsigned long startedAt = h.stage().frameCount();
    LabelTypingEffect::typeMessage(label.get(), "", 0.14f, kCream, [&] {
        ++calls;
        calledAt = h.stage().frameCount();
    });
    EXPECT_EQ(calls, 0);  // never inside the call itself
    EXPECT_TRUE(LabelTypingEffect::isTyping(label.get()));
    h.frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledAt, startedAt + 1);
    EXPECT_FALSE(LabelTypingEffect::isTyping(label.get()));
    // 30 frames are half a second, more than three intervals of 0.14 s, so a timer left running
    // would call back again.
    h.frames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(clicks().empty());
}

TEST_F(TypingTest, AnEmptyTextStartedByAnActionStepStillWaitsForTheNextFrame) {
    unsigned long startedAt = 0, calledAt = 0;
    int calls = 0;
    label->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.05f), engine::CallFunc::create([&] {
                                      startedAt = h.stage().frameCount();
                                      LabelTypingEffect::typeMessage(label.get(), "", 0.14f, [&] {
                                          ++calls;
                                          calledAt = h.stage().frameCount();
                                      });
                                  })}));
    h.run(0.5);
    // 0 means the action step never ran, which would leave the comparison below without meaning.
    ASSERT_NE(startedAt, 0u);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledAt, startedAt + 1);
}

TEST_F(TypingTest, ALabelThatGoesAwayWhileTypingTakesItsStepWithIt) {
    int calls = 0;
    LabelTypingEffect::typeMessage(label.get(), "Gone soon", 0.14f, kCream, [&] { ++calls; });
    // Two letters, at 0.14 and 0.28 s, have been typed by now, so the typing is cut off midway.
    h.run(0.3);
    const size_t clicksBefore = clicks().size();
    // Kept only as a key for the last question; the label behind it is gone by then, so it must
    // not be dereferenced.
    const engine::Label* address = label.get();
    // Both owners have to let go: the scene through removeFromParent and the fixture through
    // reset. With either left, the label would live on.
    label->removeFromParent();
    label.reset();
    h.run(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(clicks().size(), clicksBefore);
    EXPECT_FALSE(LabelTypingEffect::isTyping(address));
}

}  // namespace
