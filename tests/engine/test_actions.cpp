/*
 * Steps a test stage by fixed frame lengths and compares frame numbers and node properties with
 * values worked out by hand. Timing is measured through callbacks that store stage.frameCount(),
 * which frameReaching predicts from the total time. Actions are started between frames or from
 * inside a callback, and the second case checks how the unused part of a frame is handed on. Later
 * tests cover easing, tags, pausing, and nodes or actions that disappear while they are being
 * stepped. Callbacks capture test locals by reference, so those locals must outlive the last step
 * that can fire them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/action/ActionManager.h"
#include "engine/action/Actions.h"
#include "engine/action/Animation.h"
#include "engine/action/Ease.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"

using namespace engine;
using enginetest::frameReaching;

namespace {

// The callback is the last step of the sequence, so it fires in the frame in which the last wait
// runs out. With no waits the sequence is the callback alone.
Ref<Sequence> waitsThen(const std::vector<float>& waits, std::function<void()> then) {
    std::vector<Ref<FiniteTimeAction>> steps;
    for (float w : waits) steps.push_back(DelayTime::create(w));
    steps.push_back(CallFunc::create(std::move(then)));
    return Sequence::create(std::move(steps));
}

// The parent and the returned reference both own the node, so a test that wants it destroyed must
// let go of both.
Ref<Node> childOf(Node& parent) {
    auto n = Node::create();
    parent.addChild(n);
    return n;
}

// The node's initializer needs the scene, which exists by then because the TestStage base is
// constructed before this member.
class ActionTest : public enginetest::StageFixture {
protected:
    Ref<Node> node = childOf(*scene);
    float step(int fps) const { return 1.0f / float(fps); }
};

class ActionTiming : public ActionTest, public ::testing::WithParamInterface<int> {};

TEST_P(ActionTiming, ChainOfWaitsLandsOnTheFrameItsTotalNames) {
    const int fps = GetParam();
    const std::vector<std::vector<float>> chains = {
        {0.5f, 0.25f, 0.25f},           {0.1f, 0.2f, 0.3f, 0.4f},
        {0.3f, 0.45f, 0.25f},           {0.07f, 0.07f, 0.07f, 0.07f, 0.07f},
        {1.0f / 3, 1.0f / 3, 1.0f / 3}, {0.0f, 0.35f, 0.0f}};
    for (const auto& chain : chains) {
        // Adding the floats as doubles keeps their rounding error: 0.1f + 0.2f + 0.3f + 0.4f comes
        // to slightly over 1, or 60.000001 frames at 60 fps. The small slack in frameReaching
        // keeps that at frame 60 instead of 61.
        double total = 0;
        for (float w : chain) total += w;
        // The chains share one stage whose count keeps growing, so each is measured from its own
        // start.
        const unsigned long start = stage.frameCount();
        unsigned long firedAt = 0;
        childOf(*scene)->runAction(waitsThen(chain, [&] { firedAt = stage.frameCount(); }));
        // Even at 60 fps, 200 frames are 3.3 seconds, well past the longest chain of about one
        // second. A callback that fails to fire leaves firedAt at 0 and fails the comparison
        // instead of hanging the test.
        framesUntil([&] { return firedAt != 0; }, 200, step(fps));
        EXPECT_EQ(long(firedAt - start), frameReaching(total, fps))
            << "total " << total << " at " << fps << " fps";
    }
}

TEST_P(ActionTiming, TimelineHoppingThroughCallStepsLandsLikeOneSequence) {
    const int fps = GetParam();
    auto b = childOf(*scene), c = childOf(*scene), d = childOf(*scene);
    unsigned long hopped = 0, single = 0, bStarted = 0, cStarted = 0;
    // a waits 0.3 and starts b, which waits 0.45 and starts c, which waits 0.25: 1.0 s in all.
    node->runAction(waitsThen({0.3f}, [&] {
        bStarted = stage.frameCount();
        b->runAction(waitsThen({0.45f}, [&] {
            cStarted = stage.frameCount();
            c->runAction(waitsThen({0.25f}, [&] { hopped = stage.frameCount(); }));
        }));
    }));
    d->runAction(waitsThen({0.3f, 0.45f, 0.25f}, [&] { single = stage.frameCount(); }));
    framesUntil([&] { return hopped && single; }, 200, step(fps));
    EXPECT_EQ(long(bStarted), frameReaching(0.3, fps));
    EXPECT_EQ(long(cStarted), frameReaching(0.75, fps));
    EXPECT_EQ(long(hopped), frameReaching(1.0, fps));
    EXPECT_EQ(hopped, single);
}

TEST_P(ActionTiming, HopOutOfASlowedSequenceGetsTheRestOfTheFrameInFrameTime) {
    const int fps = GetParam();
    auto b = childOf(*scene);
    unsigned long landed = 0;
    // 0.11 s of action time at half speed is 0.22 s; then 0.281 s at normal speed.
    node->runAction(Speed::create(
        waitsThen({0.11f}, [&] { b->runAction(waitsThen({0.281f}, [&] { landed = stage.frameCount(); })); }),
        0.5f));
    framesUntil([&] { return landed != 0; }, 200, step(fps));
    EXPECT_EQ(long(landed), frameReaching(0.501, fps));
}

// The rates make steps end both on and between frame boundaries: 0.1 s is 6 frames at 60 fps but
// 2.4 at 24.
INSTANTIATE_TEST_SUITE_P(FrameRates, ActionTiming, ::testing::Values(60, 30, 50, 24));

TEST_F(ActionTest, InstantStepsInOneFrameRunInOrder) {
    std::vector<std::pair<std::string, unsigned long>> log;
    auto note = [&](std::string what) {
        return CallFunc::create([&log, this, what] { log.emplace_back(what, stage.frameCount()); });
    };
    // The zero delay costs no frame, so c shares frame 1 with a and b. The half second counts from
    // the start of the sequence, which puts d on frame 30, and the instant steps after it follow
    // in that same frame.
    node->runAction(Sequence::create({note("a"), note("b"), DelayTime::create(0), note("c"),
                                      DelayTime::create(0.5f), note("d"), Place::create({5, 5}), note("e")}));
    frames(1);
    ASSERT_EQ(log.size(), 3u);
    frames(29);
    const std::vector<std::pair<std::string, unsigned long>> expected = {
        {"a", 1}, {"b", 1}, {"c", 1}, {"d", 30}, {"e", 30}};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
}

TEST_F(ActionTest, TogetherLastsAsLongAsItsLongestStep) {
    unsigned long done = 0;
    node->runAction(
        Sequence::create({Together::create({MoveBy::create(0.2f, {60, 0}), FadeOut::create(0.5f)}),
                          CallFunc::create([&] { done = stage.frameCount(); })}));
    // Six frames are 0.1 s, half of the move. It ends at frame 12 and must hold its place while
    // the fade, at half of 255 by frame 15, keeps the sequence waiting until frame 30.
    frames(6);
    EXPECT_NEAR(node->getPositionX(), 30, 0.01);
    frames(6);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
    frames(3);
    EXPECT_NEAR(node->getOpacity(), 128, 1);
    framesUntil([&] { return done != 0; }, 100);
    EXPECT_EQ(done, 30u);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionTest, RepeatRunsItsCountAndForeverKeepsGoingWithCarriedTime) {
    std::vector<unsigned long> ticks;
    unsigned long done = 0;
    node->runAction(
        Sequence::create({Repeat::create(waitsThen({0.1f}, [&] { ticks.push_back(stage.frameCount()); }), 3),
                          CallFunc::create([&] { done = stage.frameCount(); })}));
    int laps = 0;
    auto looper = childOf(*scene);
    looper->runAction(Forever::create(waitsThen({0.25f}, [&] { ++laps; })));
    // 0.008 s a lap: about two laps a frame, the rest carried into the next frame.
    auto spinner = childOf(*scene);
    // One second holds 125 laps of one degree. Dropping the rest of each frame would leave two
    // laps a frame, 120 degrees, which is outside the tolerance.
    spinner->runAction(Forever::create(RotateBy::create(0.008f, 1)));
    frames(60);
    EXPECT_EQ(ticks, (std::vector<unsigned long>{6, 12, 18}));
    EXPECT_EQ(done, 18u);
    EXPECT_EQ(laps, 4);
    EXPECT_NEAR(spinner->getRotation(), 125, 1);
    looper->stopAllActions();
    // Half a second more would add two laps if the looper were still running.
    frames(30);
    EXPECT_EQ(laps, 4);
}

TEST_F(ActionTest, SpeedCanChangeWhileRunning) {
    unsigned long done = 0;
    auto speed = Speed::create(waitsThen({1.0f}, [&] { done = stage.frameCount(); }), 1);
    node->runAction(speed);
    frames(30);
    speed->setSpeed(2);  // the remaining 0.5 s now take 0.25 s
    framesUntil([&] { return done != 0; }, 100);
    // Thirty frames at normal speed plus 0.25 s, or 15 frames, make 45.
    EXPECT_EQ(done, 45u);
}

TEST_F(ActionTest, EasingsKeepTheirEndpointsAndShapeTheMiddle) {
    struct Case {
        const char* name;
        std::function<Ref<FiniteTimeAction>(Ref<FiniteTimeAction>)> ease;
        float atQuarter, atHalf;  // progress
    };
    // With rate 2, ease in squares the progress (0.25 gives 0.0625) and ease out takes its root
    // (0.5). In-out squares the doubled progress and halves it: 0.5 * 0.5 / 2 = 0.125. The bounce
    // at a quarter is 7.5625 * 0.0625 = 0.47265625.
    const std::vector<Case> cases = {
        {"in", [](auto a) { return EaseIn::create(a, 2); }, 0.0625f, 0.25f},
        {"out", [](auto a) { return EaseOut::create(a, 2); }, 0.5f, 0.70710678f},
        {"in-out", [](auto a) { return EaseInOut::create(a, 2); }, 0.125f, 0.5f},
        {"bounce out", [](auto a) { return EaseBounceOut::create(a); }, 0.47265625f, 0.765625f},
    };
    for (const Case& c : cases) {
        auto n = childOf(*scene);
        n->setPosition(0, 0);
        n->runAction(c.ease(MoveTo::create(1.0f, {100, 0})));
        // A frame of zero length applies the starting progress without using up time, so the next
        // 15 frames end at exactly a quarter.
        frames(1, 0.0f);  // progress 0
        EXPECT_FLOAT_EQ(n->getPositionX(), 0) << c.name;
        frames(15);
        EXPECT_NEAR(n->getPositionX(), 100 * c.atQuarter, 0.5) << c.name;
        frames(15);
        EXPECT_NEAR(n->getPositionX(), 100 * c.atHalf, 0.5) << c.name;
        frames(30);
        EXPECT_FLOAT_EQ(n->getPositionX(), 100) << c.name;
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << c.name;
    }
    EXPECT_FLOAT_EQ(bounceOutTime(0), 0);
    EXPECT_FLOAT_EQ(bounceOutTime(1), 1);
}

TEST_F(ActionTest, IntervalActionsPassTheirMiddleAndReachTheirEnd) {
    using Values = std::vector<float>;
    auto position = [](const Node& n) { return Values{n.getPositionX(), n.getPositionY()}; };
    auto scale = [](const Node& n) { return Values{n.getScaleX(), n.getScaleY()}; };
    auto rotation = [](const Node& n) { return Values{n.getRotation()}; };
    auto opacity = [](const Node& n) { return Values{float(n.getOpacity())}; };
    struct Case {
        const char* name;
        std::function<void(Node&)> setup;
        Ref<Action> action;
        std::function<Values(const Node&)> read;
        Values middle, end;
    };
    // The middle values show the shape of each action. One jump is at its top halfway, so y is 10
    // + 80 = 90; two jumps have just landed between hops, leaving half of the -40. Scaling by 2
    // from 1.5 passes 2.25 on its way to 3. Turning from 170 to -170 goes 20 degrees through 180,
    // and the end must read -170, not 190.
    const std::vector<Case> cases = {
        {"move to",
         [](Node& n) { n.setPosition(10, 10); },
         MoveTo::create(0.5f, {100, 50}),
         position,
         {55, 30},
         {100, 50}},
        {"move by",
         [](Node& n) { n.setPosition(10, 10); },
         MoveBy::create(0.5f, {40, -20}),
         position,
         {30, 0},
         {50, -10}},
        {"jump by",
         [](Node& n) { n.setPosition(10, 10); },
         JumpBy::create(0.5f, {100, 0}, 80, 1),
         position,
         {60, 90},
         {110, 10}},
        {"two jumps",
         [](Node& n) { n.setPosition(0, 0); },
         JumpBy::create(0.5f, {0, -40}, 30, 2),
         position,
         {0, -20},
         {0, -40}},
        {"scale to", [](Node& n) { n.setScale(1); }, ScaleTo::create(0.5f, 2, 3), scale, {1.5f, 2}, {2, 3}},
        {"scale by",
         [](Node& n) { n.setScale(1.5f); },
         ScaleBy::create(0.5f, 2),
         scale,
         {2.25f, 2.25f},
         {3, 3}},
        {"rotate to, the short way",
         [](Node& n) { n.setRotation(170); },
         RotateTo::create(0.5f, -170),
         rotation,
         {180},
         {-170}},
        {"rotate by", [](Node& n) { n.setRotation(10); }, RotateBy::create(0.5f, 90), rotation, {55}, {100}},
        {"fade to", [](Node& n) { n.setOpacity(255); }, FadeTo::create(0.5f, 55), opacity, {155}, {55}},
        {"fade in", [](Node& n) { n.setOpacity(0); }, FadeIn::create(0.5f), opacity, {128}, {255}},
        {"fade out", [](Node& n) { n.setOpacity(255); }, FadeOut::create(0.5f), opacity, {128}, {0}},
        {"tint to",
         [](Node& n) {
             n.setColor({255, 255, 255});
         },
         TintTo::create(0.5f, {55, 0, 255}),
         [](const Node& n) {
             return Values{float(n.getColor().r), float(n.getColor().g), float(n.getColor().b)};
         },
         {155, 128, 255},
         {55, 0, 255}},
    };
    // Each case gets a fresh node, and its 0.5 s action is read after 15 and 30 frames.
    for (const Case& c : cases) {
        auto n = childOf(*scene);
        c.setup(*n);
        n->runAction(c.action);
        frames(15);
        const Values middle = c.read(*n);
        frames(15);
        const Values end = c.read(*n);
        for (size_t i = 0; i < c.end.size(); ++i) {
            // The middle may be off by one because colours and opacity are whole numbers (127.5 is
            // listed as 128). The end has to match the target itself.
            EXPECT_NEAR(middle[i], c.middle[i], 1.0) << c.name << " [" << i << "] in the middle";
            EXPECT_FLOAT_EQ(end[i], c.end[i]) << c.name << " [" << i << "] at the end";
        }
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << c.name;
    }
}

// Both actions run in the same frames and must add their own change to the position. If each wrote
// its start plus its offset, the later one would wipe out the other, giving (0, 50) or (100, 0).
TEST_F(ActionTest, RelativeMovesOnOneNodeAddUp) {
    node->runAction(MoveBy::create(0.5f, {100, 0}));
    node->runAction(JumpBy::create(0.5f, {0, 50}, 20, 1));
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    auto tagged = [](int tag) {
        auto a = DelayTime::create(1);
        a->setTag(tag);
        return a;
    };
    auto first = tagged(2);
    node->runAction(tagged(1));
    node->runAction(first);
    node->runAction(tagged(2));
    node->runAction(DelayTime::create(0.1f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 4u);
    // Two actions carry tag 2, and the lookup returns the one started first.
    EXPECT_EQ(node->getActionByTag(2), first.get());
    EXPECT_EQ(node->getActionByTag(3), nullptr);
    node->stopActionByTag(2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    // Stopping by tag took one action, the first; the second with that tag is still there until
    // stopAllActionsByTag.
    EXPECT_NE(node->getActionByTag(2), first.get());
    node->stopAllActionsByTag(2);
    EXPECT_EQ(node->getActionByTag(2), nullptr);
    frames(6);  // the untagged delay ends
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_NE(node->getActionByTag(1), nullptr);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, PausedNodeResumesWhereItStopped) {
    node->runAction(MoveBy::create(1, {60, 0}));
    frames(30);
    node->pause();
    // Paused frames do not count towards the move: it stays at 30, half of 60, and needs another
    // 30 frames after resuming.
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 0.01);
    node->resume();
    frames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
}

TEST_F(ActionTest, PauseAllRunningReturnsExactlyTheTargetsItPaused) {
    auto moving = childOf(*scene), alreadyPaused = childOf(*scene), idle = childOf(*scene);
    moving->runAction(MoveBy::create(1, {60, 0}));
    alreadyPaused->runAction(MoveBy::create(1, {60, 0}));
    alreadyPaused->pause();
    auto& actions = stage.actions();
    // The node paused by hand is left out of the list, so handing the list back to resume cannot
    // wake it. The idle node has no actions and is left out as well.
    const std::vector<Ref<Node>> paused = actions.pauseAllRunning();
    ASSERT_EQ(paused.size(), 1u);
    EXPECT_EQ(paused[0], moving);
    // Something started after the pause (a pause menu, say) runs.
    auto menu = childOf(*scene);
    menu->runAction(MoveBy::create(0.5f, {10, 0}));
    frames(30);
    EXPECT_FLOAT_EQ(moving->getPositionX(), 0);
    EXPECT_FLOAT_EQ(menu->getPositionX(), 10);
    actions.resume(paused);
    frames(30);
    EXPECT_NEAR(moving->getPositionX(), 30, 0.01);
    EXPECT_FLOAT_EQ(alreadyPaused->getPositionX(), 0);
    EXPECT_EQ(idle->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, CallStepsMayRemoveStopOrRestartWhatRunsThem) {
    bool ranAfterRemoval = false, ranAfterStop = false;
    auto removed = childOf(*scene);
    removed->runAction(
        Sequence::create({RemoveSelf::create(), CallFunc::create([&] { ranAfterRemoval = true; })}));
    auto stopped = childOf(*scene);
    // The callback stops the sequence that is calling it, and the step behind it must not run
    // although it is due in the same frame.
    stopped->runAction(Sequence::create({CallFunc::create([&] { stopped->stopAllActions(); }),
                                         CallFunc::create([&] { ranAfterStop = true; })}));
    // The last reference goes inside the step; later steps must not touch it.
    bool ranAfterDrop = false;
    auto dropped = childOf(*scene);
    WeakRef<Node> droppedWeak = dropped;
    dropped->runAction(
        Sequence::create({CallFunc::create([&] {
                              // The scene's reference goes first and the local one next, which
                              // destroys the node while its own sequence is still being stepped.
                              scene->removeChild(dropped.get(), false);
                              dropped.reset();
                          }),
                          DelayTime::create(0.1f), CallFunc::create([&] { ranAfterDrop = true; })}));
    // A step stops another node's action that comes later in the same frame.
    bool victimRan = false;
    auto killer = childOf(*scene), victim = childOf(*scene);
    // The killer's action was started first and runs first, so the victim's callback is gone
    // before its turn in frame 1.
    killer->runAction(CallFunc::create([&] { victim->stopAllActions(); }));
    victim->runAction(CallFunc::create([&] { victimRan = true; }));
    // A step runs its own sequence again: it restarts with the rest of the frame.
    std::vector<unsigned long> laps;
    auto again = childOf(*scene);
    // Declared before it is assigned so that the callback can name it; captured by reference, it
    // is the finished sequence by the time the callback runs.
    Ref<Sequence> lap;
    lap = waitsThen({0.1f}, [&] {
        laps.push_back(stage.frameCount());
        // The limit of three laps ends the restarts. Each lap of 0.1 s takes 6 frames, giving 6,
        // 12 and 18.
        if (laps.size() < 3) again->runAction(lap);
    });
    again->runAction(lap);

    frames(30);
    EXPECT_FALSE(ranAfterRemoval);
    EXPECT_EQ(removed->getParent(), nullptr);
    EXPECT_FALSE(ranAfterStop);
    EXPECT_TRUE(droppedWeak.expired());
    EXPECT_FALSE(ranAfterDrop);
    EXPECT_FALSE(victimRan);
    EXPECT_EQ(laps, (std::vector<unsigned long>{6, 12, 18}));
}

TEST_F(ActionTest, DroppingAFinishedActionMayDestroyTheNodeItHeld) {
    WeakRef<Node> weak;
    {
        // Busy, and owned only by the closure of an action that is about to finish.
        auto orphan = Node::create();
        weak = orphan;
        orphan->runAction(MoveBy::create(10, {1, 0}));
        orphan->runAction(DelayTime::create(10));
        orphan->schedule("t", 0.5f, [](float) {});
        // The closure's copy becomes the sole owner when the block ends. The node therefore dies
        // when the finished action is dropped, in the middle of a step and with two actions and a
        // timer of its own still registered.
        node->runAction(CallFunc::create([orphan] {}));
    }
    frames(1);
    EXPECT_TRUE(weak.expired());
    // One more frame checks that stepping goes on after the node's entries have vanished.
    frames(1);
}

TEST_F(ActionTest, DestroyedNodeTakesItsActionsWithIt) {
    bool fired = false;
    Node* raw;
    {
        auto doomed = Node::create();
        // Used as a lookup key after the node is gone and not dereferenced here.
        raw = doomed.get();
        doomed->runAction(waitsThen({0.1f}, [&] { fired = true; }));
        EXPECT_EQ(stage.actions().getNumberOfRunningActionsInTarget(raw), 1u);
    }
    // A running action does not keep its target alive: the node dies with its last reference and
    // its entry goes with it, so the callback cannot fire.
    EXPECT_EQ(stage.actions().getNumberOfRunningActionsInTarget(raw), 0u);
    frames(10);
    EXPECT_FALSE(fired);
}

TEST_F(ActionTest, CloneRunsIndependently) {
    auto pattern = Sequence::create({MoveBy::create(0.25f, {10, 0}), MoveBy::create(0.25f, {0, 10})});
    auto other = childOf(*scene);
    // The pattern itself is not run. Its clones start 15 frames apart, so after 30 frames one has
    // done both moves and the other just the first, at (10, 0).
    node->runAction(pattern->clone());
    frames(15);
    other->runAction(pattern->clone());
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 10, 1e-4);
    EXPECT_NEAR(other->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(other->getPositionY(), 0, 1e-4);
}

TEST_F(ActionTest, AnimateShowsEachFrameForItsDelayAndCanRestore) {
    auto frame = [](const char* name) {
        auto f =
            SpriteFrame::create(make<Texture>(2, 2, std::vector<uint8_t>(16, 255), name), Rect(0, 0, 2, 2));
        f->setName(name);
        return f;
    };
    const auto original = frame("original"), f0 = frame("f0"), f1 = frame("f1"), f2 = frame("f2");
    for (bool restore : {false, true}) {
        auto sprite = Sprite::createWithSpriteFrame(original);
        scene->addChild(sprite);
        auto animation = Animation::create({f0, f1, f2}, 0.1f);
        animation->setRestoreOriginalFrame(restore);
        sprite->runAction(Animate::create(animation));
        std::vector<std::string> shown;
        for (int i = 0; i < 20; ++i) {
            frames(1);
            shown.push_back(sprite->getSpriteFrame()->name());
        }
        // Frame k is shown from k * 0.1 s on: frames 6 and 12 (at 60 fps) change the picture.
        EXPECT_EQ(shown[0], "f0");
        // Entry i is read after frame i + 1, so shown[5] belongs to frame 6. The three pictures
        // last 0.3 s, or 18 frames, which makes shown[17] the first entry where restoring makes a
        // difference.
        EXPECT_EQ(shown[4], "f0");
        EXPECT_EQ(shown[5], "f1");
        EXPECT_EQ(shown[11], "f2");
        EXPECT_EQ(shown[16], "f2");
        EXPECT_EQ(shown[17], restore ? "original" : "f2");
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, AnimationSkipsPicturesThatCannotBeLoaded) {
    auto animation = Animation::create();
    // A picture that fails to load adds no frame, so the animation stays empty with a duration of
    // zero and no exception reaches the caller.
    animation->addSpriteFrameWithFile("no-such-picture.png");
    EXPECT_TRUE(animation->frames().empty());
    EXPECT_FLOAT_EQ(animation->getDuration(), 0);
}

}  // namespace
