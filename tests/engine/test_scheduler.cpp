/*
 * Pins down the order and timing of actions, per-frame updates and timers. Each test registers
 * callbacks on nodes or on the stage's scheduler, advances the stage with frames(), and compares
 * what the callbacks noted: names, frame numbers or counts. The later tests change the
 * registrations from inside callbacks or drop nodes while they still have work scheduled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/action/Actions.h"
#include "engine/time/Scheduler.h"

using namespace engine;
using enginetest::frameReaching;

namespace {

// Writes its per-frame updates into a shared log.
class Ticker : public Node {
public:
    // Keeps a reference to the log, so no update may run after the log is gone.
    Ticker(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
    void update(float) override { _log.push_back(_name + " update"); }

private:
    std::vector<std::string>& _log;
    std::string _name;
};

class SchedulerTest : public enginetest::StageFixture {
protected:
    // Hands the node back so that a test can create, attach and keep it in one expression.
    Ref<Node> add(Ref<Node> n) {
        scene->addChild(n);
        return n;
    }
    // Runs while the fixture is being constructed, so the base class must have its scene ready by
    // the end of its own constructor.
    Ref<Node> node = add(Node::create());
};

TEST_F(SchedulerTest, ActionsThenUpdatesInRegistrationOrderThenTimers) {
    std::vector<std::string> log;
    auto a = add(make<Ticker>(log, "a")), b = add(make<Ticker>(log, "b"));
    // Registered in the reverse of the order they were added to the scene, so the expected "b
    // update" before "a update" can only come from registration order.
    b->scheduleUpdate();
    a->scheduleUpdate();
    // An interval of 0 means once per frame. The timers are set up before the actions here, yet
    // must run after them.
    a->schedule("tick", 0, [&](float) { log.push_back("a timer"); });
    stage.scheduler().scheduleGlobal("host", 0, [&](float) { log.push_back("global"); });
    a->runAction(CallFunc::create([&] { log.push_back("a action"); }));
    b->runAction(CallFunc::create([&] { log.push_back("b action"); }));
    frames(1);
    EXPECT_EQ(
        log, (std::vector<std::string>{"a action", "b action", "b update", "a update", "a timer", "global"}));
    // The global callback refers to the local log and belongs to no node, so it is taken off
    // before the log goes away.
    stage.scheduler().unscheduleGlobal("host");
}

TEST_F(SchedulerTest, TimerFiresOncePerElapsedIntervalWithTheIntervalAsDt) {
    for (float dt : {1.0f / 60, 1.0f / 30, 0.25f}) {
        std::vector<float> given;
        node->schedule("tick", 0.1f, [&](float d) { given.push_back(d); });
        // One second in frames: 60, 30 or 4. At 0.25 s a frame spans more than two intervals, so
        // the timer has to fire several times within it to reach 10.
        const int steps = int(std::lround(1.0 / dt));
        frames(steps, dt);
        EXPECT_EQ(given.size(), 10u) << "dt " << dt;
        for (float d : given) EXPECT_FLOAT_EQ(d, 0.1f);
        node->unschedule("tick");
    }
}

TEST_F(SchedulerTest, RepeatCountAndFirstDelay) {
    std::vector<unsigned long> at;
    // The 2 counts repeats after the first run, three runs in all; 0.5 s is 30 frames and 0.1 s is
    // 6.
    node->schedule("r", 0.1f, 2, 0.5f, [&](float) { at.push_back(stage.frameCount()); });
    std::vector<unsigned long> once;
    node->scheduleOnce("once", 0.25f, [&](float) { once.push_back(stage.frameCount()); });
    frames(120);
    EXPECT_EQ(at, (std::vector<unsigned long>{30, 36, 42}));  // first after 0.5 s, then two more
    EXPECT_EQ(once, (std::vector<unsigned long>{15}));
    EXPECT_FALSE(node->isScheduled("r"));
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(SchedulerTest, ScheduledByACallStepCountsOnlyTheRestOfThatFrame) {
    // At 30 fps a call step at 0.31 s falls 0.01 s into frame 10: runs every 0.05 s from
    // then are due at 0.36 s and 0.41 s, frames 11 and 13.
    std::vector<unsigned long> at;
    node->runAction(Sequence::create({DelayTime::create(0.31f), CallFunc::create([&] {
                                          // One repeat makes two runs, and the delay of -1 puts
                                          // the first a full interval after scheduling.
                                          node->schedule("typing", 0.05f, 1, -1,
                                                         [&](float) { at.push_back(stage.frameCount()); });
                                      })}));
    frames(20, 1.0f / 30);
    EXPECT_EQ(at, (std::vector<unsigned long>{unsigned(frameReaching(0.36, 30)),
                                              unsigned(frameReaching(0.41, 30))}));
    // Counting from the end of frame 10 would move the first run to frame 12, and counting from
    // its start would move the second to 12.
    EXPECT_EQ(at, (std::vector<unsigned long>{11, 13}));
}

TEST_F(SchedulerTest, ActionStartedByAnUpdateBeginsWithTheNextFrame) {
    unsigned long done = 0;
    bool started = false;
    node->schedule("starter", 0, [&](float) {
        // The timer keeps firing each frame, but the action must start only once.
        if (started) return;
        started = true;  // at the end of frame 1
        node->runAction(Sequence::create(
            {DelayTime::create(0.5f), CallFunc::create([&] { done = stage.frameCount(); })}));
    });
    frames(60);
    // Timers run after actions, so the 30 frames of delay are frames 2 to 31.
    EXPECT_EQ(done, 31u);
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleAndScheduleAnything) {
    std::vector<std::string> log;
    auto other = add(Node::create());
    // The callback goes on using its captures after unscheduling itself, so the scheduler must
    // keep it alive until it returns.
    node->schedule("self", 0, [&](float) {
        log.push_back("self");
        node->unschedule("self");
        other->unschedule("later");  // comes after this one in the same frame
        node->schedule("new", 0, [&](float) { log.push_back("new"); });
    });
    other->schedule("later", 0, [&](float) { log.push_back("later"); });
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"self"}));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"self", "new"}));
}

TEST_F(SchedulerTest, NodeRemovedByItsOwnTimerIsSafe) {
    int runs = 0;
    WeakRef<Node> weak = node;
    node->schedule("bye", 0, [&](float) {
        ++runs;
        node->removeFromParent();
        // The scene gave up its reference on the line above, so the node dies while its own timer
        // is still running.
        node.reset();  // the last reference
    });
    frames(3);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(SchedulerTest, DroppingAFinishedTimerMayDestroyTheNodeItHeld) {
    WeakRef<Node> weak;
    {
        auto orphan = Node::create();
        weak = orphan;
        orphan->schedule("a", 0.5f, [](float) {});
        orphan->schedule("b", 0, [](float) {});
        orphan->runAction(MoveBy::create(10, {1, 0}));
        // The captured copy becomes the orphan's only owner once this block ends. Dropping the
        // finished timer therefore destroys a node that has two timers and an action of its own,
        // in the middle of the scheduler's work.
        node->scheduleOnce("once", 0, [orphan](float) {});
    }
    frames(1);
    EXPECT_TRUE(weak.expired());
    frames(1);
}

TEST_F(SchedulerTest, PausedTargetsDoNotAdvance) {
    int runs = 0;
    node->schedule("t", 0.5f, [&](float) { ++runs; });
    frames(20);
    node->pause();
    // One second paused, twice the interval, so any time counted here would fire the timer.
    frames(60);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(stage.scheduler().isTargetPaused(node.get()));
    node->resume();
    frames(10);
    EXPECT_EQ(runs, 1);  // 20 + 10 frames of running time
}

TEST_F(SchedulerTest, RemovalCleansUpTheWholeSubtree) {
    int runs = 0;
    auto child = Node::create(), grandchild = Node::create();
    node->addChild(child);
    child->addChild(grandchild);
    grandchild->schedule("g", 0, [&](float) { ++runs; });
    child->scheduleUpdate();
    child->runAction(MoveBy::create(1, {10, 0}));
    frames(1);
    // The test still holds all three nodes, so the clean-up must come from the removal, not from
    // their destruction.
    node->removeFromParent();
    EXPECT_FALSE(grandchild->isScheduled("g"));
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    frames(5);
    EXPECT_EQ(runs, 1);
}

}  // namespace
