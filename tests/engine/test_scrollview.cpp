/*
 * Drives a ScrollView with touches and frames on a test stage and checks where its content ends
 * up. The fixture puts a 200 x 100 window over a 1000 x 100 strip, so offsets run from 0 down to
 * -800 as the strip moves left. A recorder set as the delegate counts scroll notices and keeps the
 * state seen at each end call, while a second listener counts touches the view lets through.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/ScrollView.h"

using namespace engine;
using enginetest::TraceRenderer;

namespace {

struct Recorder : ScrollViewDelegate {
    void scrollViewDidScroll(ScrollView*) override { ++scrolled; }
    void scrollViewScrollEnd(ScrollView* v) override {
        // State is copied before onEnd runs, because that hook may start a new move and change
        // both values.
        ends.push_back(v->getContentOffset());
        animatingAtEnd.push_back(v->isAnimating());
        if (onEnd) onEnd(v);
    }
    int scrolled = 0;
    std::vector<Vec2> ends;
    std::vector<bool> animatingAtEnd;
    std::function<void(ScrollView*)> onEnd;
};

class ScrollViewTest : public enginetest::StageFixture {
protected:
    ScrollViewTest() {
        content = Node::create();
        content->setContentSize({1000, 100});
        view = ScrollView::create({200, 100}, content);
        view->setDirection(ScrollView::Direction::Horizontal);
        view->setPosition(50, 500);  // the window covers x 50..250, y 500..600
        view->setDelegate(&recorder);
        scene->addChild(view);
        behind = EventListenerTouch::create();
        behind->onTouchBegan = [this](Touch&) {
            ++reachedBehind;
            return false;
        };
        stage.events().addListenerWithFixedPriority(behind, 1);
    }
    // Members are destroyed before the base fixture, whose scene still has the view as a child, so
    // the view must drop its pointer to recorder first.
    ~ScrollViewTest() override { view->setDelegate(nullptr); }

    // Finger down at `from`, one move a frame by `step`, then up where it is.
    void drag(Vec2 from, Vec2 step, int moves) {
        stage.touchBegan(from);
        frames(1);
        Vec2 at = from;
        for (int i = 0; i < moves; ++i) {
            at += step;
            stage.touchMoved(at);
            frames(1);
        }
        stage.touchEnded(at);
        frames(1);
    }
    float x() const { return view->getContentOffset().x; }

    Recorder recorder;
    Ref<Node> content;
    Ref<ScrollView> view;
    Ref<EventListenerTouch> behind;
    int reachedBehind = 0;
};

TEST_F(ScrollViewTest, BoundsComeFromTheContentAndTheWindow) {
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    // Window minus content: 200 - 1000 = -800 across and 100 - 100 = 0 vertically.
    EXPECT_EQ(view->minContainerOffset(), Vec2(-800, 0));
}

TEST_F(ScrollViewTest, OffsetMovesAtOnceOrOverTimeAndEveryChangeIsNotified) {
    view->setContentOffset({-100, 0});
    EXPECT_FLOAT_EQ(x(), -100);
    EXPECT_EQ(recorder.scrolled, 1);
    view->setContentOffset({-300, 0}, 0.2f);
    // The whole move takes 12 frames, so 6 of them cover half the way: -100 - 200 / 2 = -200.
    frames(6);
    EXPECT_NEAR(x(), -200, 0.01);
    frames(6);
    EXPECT_FLOAT_EQ(x(), -300);
    frames(10);
    // One notice for the jump and one for each of the 12 moving frames; the 10 idle frames add
    // none.
    EXPECT_EQ(recorder.scrolled, 1 + 12);
    EXPECT_TRUE(recorder.ends.empty());  // only a glide after a drag ends with the end call
}

TEST_F(ScrollViewTest, NewMoveReplacesThePreviousOne) {
    view->setContentOffset({-300, 0}, 0.2f);
    frames(6);
    view->setContentOffset({0, 0}, 0.1f);
    frames(6);
    EXPECT_FLOAT_EQ(x(), 0);
    // Were the first move still running, these frames would pull x back towards -300.
    frames(20);
    EXPECT_FLOAT_EQ(x(), 0);
}

TEST_F(ScrollViewTest, DragMovesAlongItsDirectionThenGlidesAndEndsInsideTheBounds) {
    drag({150, 550}, {-20, 30}, 5);
    EXPECT_EQ(reachedBehind, 0);  // the view took the touch
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0);
    EXPECT_LT(x(), -100);  // the drag, and the glide has begun
    const int scrolledAtRelease = recorder.scrolled;
    EXPECT_TRUE(view->isAnimating());
    framesUntil([&] { return !recorder.ends.empty(); }, 600);
    ASSERT_EQ(recorder.ends.size(), 1u);
    EXPECT_GT(recorder.scrolled, scrolledAtRelease);
    // The finger covered 100, so the glide has to add more than another 100.
    EXPECT_LT(recorder.ends[0].x, -200);
    EXPECT_GE(recorder.ends[0].x, -800);
    EXPECT_FALSE(recorder.animatingAtEnd[0]);
    frames(60);
    EXPECT_EQ(recorder.ends.size(), 1u);
}

TEST_F(ScrollViewTest, GlideFollowsTheFingersLastStepModestlyAndNotAFingerHeldStill) {
    // One quick swipe of 300 points within a step glides a short way on, not the strip's length.
    stage.touchBegan({240, 550});
    stage.touchMoved({140, 550});
    // The finger leaves the window, which starts at x 50, yet the view keeps following it: 240 to
    // -60 moves the strip by -300.
    stage.touchMoved({-60, 550});
    stage.touchEnded({-60, 550});
    frames(1);
    EXPECT_LE(x(), -300);
    framesUntil([&] { return !recorder.ends.empty(); }, 600);
    ASSERT_EQ(recorder.ends.size(), 1u);
    EXPECT_LT(recorder.ends[0].x, -300);
    EXPECT_GT(recorder.ends[0].x, -300 - 400);

    // Dragged, then held still before lifting: the content stays where the finger left it.
    stage.touchBegan({100, 550});
    frames(1);
    stage.touchMoved({80, 550});
    frames(1);
    stage.touchMoved({60, 550});
    // Ten frames without a move let the last step's speed die out. Even after the longest first
    // glide allowed above, the strip is at -700 - 40 = -740, short of the -800 edge, so no return
    // from an edge can disturb the check.
    frames(10);
    const float held = x();
    stage.touchEnded({60, 550});
    framesUntil([&] { return recorder.ends.size() == 2; }, 600);
    ASSERT_EQ(recorder.ends.size(), 2u);
    EXPECT_NEAR(recorder.ends[1].x, held, 2);
}

TEST_F(ScrollViewTest, ContentPastAnEdgeComesBackBeforeTheEndIsTold) {
    drag({150, 550}, {20, 0}, 3);  // pulls the content right, past its left edge
    EXPECT_GT(x(), 0);
    framesUntil([&] { return !recorder.ends.empty(); }, 600);
    ASSERT_EQ(recorder.ends.size(), 1u);
    // An end told at release would have recorded a positive offset here.
    EXPECT_EQ(recorder.ends[0], Vec2(0, 0));
    EXPECT_FLOAT_EQ(x(), 0);
}

TEST_F(ScrollViewTest, EndCallbackCanStartASnapButRequestsDuringTheGlideAreIgnored) {
    // Works only if the glide no longer counts as running when the end is told; otherwise this
    // request would be dropped like the one below.
    recorder.onEnd = [](ScrollView* v) { v->setContentOffset({-500, 0}, 0.2f); };
    drag({150, 550}, {-10, 0}, 3);
    ASSERT_TRUE(view->isAnimating());
    const float gliding = x();
    view->setContentOffset({-700, 0});  // ignored: the view's own glide is running
    EXPECT_FLOAT_EQ(x(), gliding);
    framesUntil([&] { return !recorder.ends.empty(); }, 600);
    frames(12);
    EXPECT_FLOAT_EQ(x(), -500);
}

TEST_F(ScrollViewTest, TouchOffLetsTouchesPassAndScrollingOffHoldsTheContent) {
    view->setTouchEnabled(false);
    drag({150, 550}, {-20, 0}, 3);
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_EQ(reachedBehind, 1);
    view->setTouchEnabled(true);
    view->setScrollEnabled(false);
    drag({150, 550}, {-20, 0}, 3);
    frames(30);
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_EQ(reachedBehind, 1);  // still taken by the view
    EXPECT_EQ(recorder.scrolled, 0);
    EXPECT_TRUE(recorder.ends.empty());
    drag({10, 10}, {-20, 0}, 1);  // outside the window
    EXPECT_EQ(reachedBehind, 2);
}

TEST_F(ScrollViewTest, VerticalViewMovesOnlyUpAndDown) {
    content->setContentSize({200, 400});
    view->setDirection(ScrollView::Direction::Vertical);
    view->setContentOffset({0, -300});
    drag({150, 550}, {-15, 20}, 4);
    EXPECT_FLOAT_EQ(x(), 0);
    // The drag starts at the lower bound, 100 - 400 = -300, and four steps of 20 bring it to -220;
    // the limit of -221 leaves a point for rounding.
    EXPECT_GT(view->getContentOffset().y, -300 + 79);
}

TEST_F(ScrollViewTest, ClipsToItsWindowInWorldSpaceAroundItsContent) {
    // As in a pixel-art frame drawn at scale 4.
    auto frame = Node::create();
    frame->setPosition(10, 20);
    frame->setScale(4);
    // The fixture's own reference keeps the view alive while it is between parents.
    view->removeFromParent();
    view->setViewSize({12, 45});
    view->setPosition(14, 30);
    frame->addChild(view);
    scene->addChild(frame);
    struct Inside : Node {
        void draw(Renderer& r, const AffineTransform&) override {
            static_cast<TraceRenderer&>(r).note("content");
        }
    };
    content->addChild(make<Inside>());
    TraceRenderer r;
    scene->visit(r, AffineTransform::identity());
    EXPECT_EQ(r.calls, (std::vector<std::string>{"clip", "content", "unclip"}));
    ASSERT_EQ(r.clips.size(), 1u);
    // Local values times the frame's scale, plus its position: 10 + 14 * 4 = 66, 20 + 30 * 4 =
    // 140, 12 * 4 = 48, 45 * 4 = 180.
    EXPECT_EQ(r.clips[0], Rect(66, 140, 48, 180));
}

}  // namespace
