// The combo display with its 4.3 s timer and the BONUS, and the special gauge with its
// button.

#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "tests/game/HudFixture.h"

namespace {

// Short-lived copies of the combo labels on the play layer.
size_t comboGhosts() {
    // Children that are not labels cast to null and drop out. The four lasting labels are excluded
    // by pointer, because a copy can carry the same text as its source and only its address tells
    // them apart.
    size_t n = 0;
    for (const auto& child : UILayer::_playLy->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child.get());
        if (label && label != UILayer::_comboTextTitle && label != UILayer::_comboText &&
            label != UILayer::_comboBonusText && label != UILayer::_scoreText)
            ++n;
    }
    return n;
}

// Copies of the gauge bar are found by picture name, and the real bar is left out by pointer. The
// && yields a bool, so a match adds 1 and anything else adds 0.
size_t barGhosts() {
    size_t n = 0;
    for (const auto& child : UILayer::_playLy->getChildren())
        n += child.get() != UILayer::_specialBar && child->pictureName() == "GP_SpecialButtonBar.png";
    return n;
}

// Both conditions are needed: a label can be visible yet faded to opacity 0, and the player would
// see nothing.
bool shown(const engine::Node* label) {
    return label->isVisible() && label->getOpacity() > 0;
}

}  // namespace

class HudCombo : public HudTest {
protected:
    // The build leaves the play layer hidden until the start sequence. Most tests here call the
    // HUD directly without that sequence, so the layer is shown by hand.
    void SetUp() override {
        HudTest::SetUp();
        UILayer::_playLy->setVisible(true);
    }

    // The countdown ends and play begins: the special button is live from then on.
    void playBegins() {
        startSequence();
        // Play starts 4.8 s into the sequence; the extra frame lets the step that crosses that
        // moment run. A failed ASSERT here returns from this helper only, not from the test that
        // called it.
        runFor(4.8 + kFrame);
        ASSERT_EQ(d.count("gameStart"), 1u);
    }

    void pressSpecial() {
        // The press goes through a real tap at the button's place on screen, so a disabled or
        // hidden button gets its chance to refuse it.
        const engine::Vec2 at = GameHarness::worldCenter(UILayer::_specialButton);
        h.tap(at.x, at.y);
    }
};

TEST_F(HudCombo, TheFirstBreakShowsNothingAndLaterOnesCount) {
    UILayer::comboAction(true, 0);
    h.frames(1);
    EXPECT_FALSE(UILayer::_isCombo);
    EXPECT_FALSE(UILayer::_comboText->isVisible());
    EXPECT_EQ(comboGhosts(), 0u);

    UILayer::comboAction(true, 1);
    runFor(0.1 + kFrame);
    EXPECT_TRUE(UILayer::_isCombo);
    EXPECT_EQ(UILayer::_comboText->getString(), "1");
    EXPECT_TRUE(shown(UILayer::_comboTextTitle));
    EXPECT_EQ(UILayer::_comboText->getOpacity(), 255);

    UILayer::comboAction(true, 2);
    EXPECT_EQ(UILayer::_comboText->getString(), "2");
}

TEST_F(HudCombo, TheChainTimesOut4Point3SecondsAfterItsLastBreakAndTellsTheSceneOnce) {
    UILayer::comboAction(true, 1);
    runFor(2.0);
    UILayer::comboAction(true, 2);  // renews the timer
    // The timer is measured from this second break, 2.0 s after the first. Had the timer not been
    // renewed, it would end 2.3 s after this point, and the zero count just before 4.3 s would
    // fail.
    const double last = h.time();

    runUntilTime(last + 4.3 - 2 * kFrame);
    EXPECT_EQ(d.count("comboTimeEnd"), 0u);
    EXPECT_TRUE(UILayer::_isCombo);

    runUntilTime(last + 4.3 + kFrame);
    ASSERT_EQ(d.count("comboTimeEnd"), 1u);
    EXPECT_NEAR(d.of("comboTimeEnd")[0].time - last, 4.3, kTolerance);
    EXPECT_FALSE(UILayer::_isCombo);

    // It shakes and is gone; nothing more reaches the scene.
    runFor(1.0);
    EXPECT_FALSE(UILayer::_comboText->isVisible());
    EXPECT_FALSE(UILayer::_comboTextTitle->isVisible());
    EXPECT_EQ(d.count("comboTimeEnd"), 1u);
}

TEST_F(HudCombo, BonusShowsFromTheNinthCountAndStaysWhileTheChainLasts) {
    // Counts 8 and 9 sit on either side of the threshold for the BONUS.
    UILayer::comboAction(true, 8);
    runFor(0.2);
    EXPECT_FALSE(UILayer::_comboBonusText->isVisible());

    UILayer::comboAction(true, 9);
    runFor(0.2);
    EXPECT_TRUE(shown(UILayer::_comboBonusText));
    EXPECT_FLOAT_EQ(UILayer::_comboBonusText->getRotation(), -12);

    UILayer::comboAction(true, 10);
    runFor(0.2);
    EXPECT_TRUE(shown(UILayer::_comboBonusText));

    // The end of the chain takes the BONUS with it, back at its tilt.
    UILayer::comboAction(false, 10);
    runFor(0.5);
    EXPECT_FALSE(UILayer::_comboBonusText->isVisible());
    EXPECT_FLOAT_EQ(UILayer::_comboBonusText->getRotation(), -12);
}

TEST_F(HudCombo, EachBreakLeavesGhostsForAFifthOfASecond) {
    UILayer::comboAction(true, 3);
    EXPECT_EQ(comboGhosts(), 2u);
    UILayer::comboAction(true, 9);
    // No time passes between the two calls, so the two ghosts of count 3 are still there when
    // count 9 adds its three: 2 + 3 = 5.
    EXPECT_EQ(comboGhosts(), 5u);  // title, number and BONUS
    runFor(0.2 + kFrame);
    EXPECT_EQ(comboGhosts(), 0u);
}

TEST_F(HudCombo, AMissEndsTheDisplayAtOnceWithoutTellingTheScene) {
    UILayer::comboAction(true, 4);
    runFor(1.0);
    UILayer::comboAction(false, 4);
    EXPECT_FALSE(UILayer::_isCombo);
    runFor(0.4);
    EXPECT_FALSE(UILayer::_comboText->isVisible());
    EXPECT_FLOAT_EQ(UILayer::_comboText->getRotation(), 0);

    runFor(5.0);  // the cancelled timer never fires
    EXPECT_EQ(d.count("comboTimeEnd"), 0u);
}

TEST_F(HudCombo, AMissWithNothingOnScreenDoesNothing) {
    UILayer::comboAction(false, 0);
    runFor(0.5);
    EXPECT_FALSE(UILayer::_comboText->isVisible());
    // A shake started on a hidden label would not show up in the visibility check, so the running
    // actions are counted as well.
    EXPECT_EQ(UILayer::_comboText->getNumberOfRunningActions(), 0u);
}

TEST_F(HudCombo, TheGaugeFillsToFullThenIgnoresMorePoints) {
    UILayer::setSpecialGageAction(95);
    EXPECT_FLOAT_EQ(UILayer::_specialGage->getPercentage(), 95);
    EXPECT_FALSE(UILayer::_specialButton->isVisible());
    EXPECT_EQ(barGhosts(), 1u);

    // The argument is an amount to add, not a target: 95 + 10 would be 105, and the gauge stops at
    // 100.
    UILayer::setSpecialGageAction(10);
    EXPECT_FLOAT_EQ(UILayer::_specialGage->getPercentage(), 100);
    runFor(0.2 + kFrame);
    EXPECT_TRUE(UILayer::_specialButton->isVisible());
    EXPECT_EQ(UILayer::_specialButton->getOpacity(), 255);
    EXPECT_EQ(barGhosts(), 0u);

    // A full gauge returns without a new ghost, so the count stays 0 right after the call, with no
    // frame run in between.
    UILayer::setSpecialGageAction(10);
    EXPECT_FLOAT_EQ(UILayer::_specialGage->getPercentage(), 100);
    EXPECT_EQ(barGhosts(), 0u);
}

TEST_F(HudCombo, TheSpecialButtonStartsTheSpecialOnlyOncePlayHasBegun) {
    UILayer::setSpecialGageAction(100);
    // This wait lets the button appear, as in the gauge test, so the tap that follows is refused
    // because the button is disabled and not because it is still hidden.
    runFor(0.3);
    pressSpecial();
    EXPECT_EQ(d.count("special"), 0u);  // still disabled during the countdown

    playBegins();
    pressSpecial();
    EXPECT_EQ(d.count("special"), 1u);
    EXPECT_FLOAT_EQ(UILayer::_specialGage->getPercentage(), 0);
    EXPECT_FALSE(UILayer::_specialButton->isVisible());

    pressSpecial();  // hidden now
    EXPECT_EQ(d.count("special"), 1u);
}

TEST_F(HudCombo, ASpecialFreezesTheChainUntilItEndsThenGivesItAFreshTimer) {
    playBegins();
    UILayer::setSpecialGageAction(100);
    UILayer::comboAction(true, 5);
    runFor(1.0);

    pressSpecial();
    ASSERT_EQ(d.count("special"), 1u);
    // With the second before the press, 9 s have passed since the last break, well past the 4.3 s
    // limit, so a timer still running would have reported by now.
    runFor(8.0);  // longer than a chain lasts
    EXPECT_EQ(d.count("comboTimeEnd"), 0u);
    EXPECT_TRUE(UILayer::_comboText->isVisible());
    EXPECT_EQ(UILayer::_comboText->getOpacity(), 255);

    UILayer::specialEndAction();
    const double end = h.time();
    // The timer after a special is 4.2 s, not 4.3 s. Resuming the old one would leave 4.3 - 1.0 =
    // 3.3 s, so the measured time shows that a new one was started.
    runUntilTime(end + 4.2 + kFrame);
    ASSERT_EQ(d.count("comboTimeEnd"), 1u);
    EXPECT_NEAR(d.of("comboTimeEnd")[0].time - end, 4.2, kTolerance);
}

TEST_F(HudCombo, ASpecialEndWithoutAChainStartsNoTimer) {
    UILayer::specialEndAction();
    // Longer than the 4.2 s timer, so one started by mistake would have reported.
    runFor(5.0);
    EXPECT_EQ(d.count("comboTimeEnd"), 0u);
}
