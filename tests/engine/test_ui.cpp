/*
 * Drives menus through the stage's touch input and checks who gets a touch and when a callback
 * runs. A fixture builds one menu with one button, and a listener behind them counts the touches
 * that get past. Raw touchBegan, touchMoved and touchEnded calls wait for the next frame, so the
 * tests run one before looking at the result; tap needs no further frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/action/Actions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Texture.h"
#include "engine/ui/Menu.h"
#include "engine/ui/TapArea.h"

using namespace engine;

namespace {

// Makes an opaque picture: four bytes of 255 for each pixel. The name comes back from pictureName,
// which is how the tests tell the button's two states apart.
Ref<Sprite> picture(const std::string& name, int w = 100, int h = 40) {
    return Sprite::createWithTexture(make<Texture>(w, h, std::vector<uint8_t>(size_t(w * h * 4), 255), name));
}

class MenuTest : public enginetest::StageFixture {
protected:
    MenuTest() {
        menu = Menu::create();
        item = Button::create(picture("b_0.png"), picture("b_1.png"), [this](Node* sender) {
            ++activations;
            lastSender = sender;
        });
        item->setPosition(200, 300);  // centred: covers x 150..250, y 280..320
        menu->addItem(item);
        scene->addChild(menu);
        // Behind everything: tells whether a touch got past the menu.
        behind = EventListenerTouch::create();
        // Returning false claims nothing; the listener only counts.
        behind->onTouchBegan = [this](Touch&) {
            ++reachedBehind;
            return false;
        };
        stage.events().addListenerWithFixedPriority(behind, 1);
    }

    Ref<Menu> menu;
    Ref<Button> item;
    Ref<EventListenerTouch> behind;
    int activations = 0, reachedBehind = 0;
    Node* lastSender = nullptr;
};

TEST_F(MenuTest, ItemShowsPressedWhileHeldAndActivatesOnReleaseOverIt) {
    stage.touchBegan({200, 300});
    frames(1);
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(item->pictureName(), "b_1.png");
    EXPECT_EQ(reachedBehind, 0);  // claimed and swallowed
    EXPECT_EQ(activations, 0);
    stage.touchMoved({240, 310});
    stage.touchEnded({240, 310});
    frames(1);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(lastSender, item.get());
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(item->pictureName(), "b_0.png");
}

TEST_F(MenuTest, SlidingOffReleasesThePressAndReleasingOutsideDoesNothing) {
    stage.touchBegan({200, 300});
    stage.touchMoved({400, 300});
    frames(1);
    EXPECT_FALSE(item->isSelected());
    stage.touchMoved({210, 300});
    frames(1);
    EXPECT_TRUE(item->isSelected());
    // No move goes before this release, so its own position, not the last move over the button,
    // has to decide.
    stage.touchEnded({400, 600});
    frames(1);
    EXPECT_EQ(activations, 0);
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, TouchGoesPastAMenuThatCannotTakeIt) {
    // Calling a case with true blocks the menu and with false undoes it, so the cases do not build
    // on each other. The fixture's own reference keeps the menu alive while it is out of the
    // scene.
    const std::vector<std::pair<const char*, std::function<void(bool)>>> cases = {
        {"item disabled", [this](bool on) { item->setEnabled(!on); }},
        {"item hidden", [this](bool on) { item->setVisible(!on); }},
        {"menu disabled", [this](bool on) { menu->setEnabled(!on); }},
        {"menu hidden", [this](bool on) { menu->setVisible(!on); }},
        {"an ancestor hidden", [this](bool on) { scene->setVisible(!on); }},
        {"menu paused", [this](bool on) { on ? menu->pause() : menu->resume(); }},
        {"menu out of the scene", [this](bool on) { on ? menu->removeFromParent() : scene->addChild(menu); }},
    };
    for (const auto& [name, blocked] : cases) {
        reachedBehind = 0;
        blocked(true);
        tap({200, 300});
        EXPECT_EQ(activations, 0) << name;
        EXPECT_EQ(reachedBehind, 1) << name;
        blocked(false);
    }
    tap({200, 300});
    EXPECT_EQ(activations, 1);
    tap({10, 10});  // a menu claims only touches on its items
    // One from the last case and one from this tap; the tap on the button was claimed.
    EXPECT_EQ(reachedBehind, 2);
}

TEST_F(MenuTest, FrontMostItemWins) {
    int top = 0;
    auto over = Button::create(picture("o_0.png"), picture("o_1.png"), [&](Node*) { ++top; });
    over->setPosition(220, 300);
    menu->addChild(over, 1);
    // Both buttons cover x 230: the first spans 150 to 250, the second 170 to 270.
    tap({230, 300});
    EXPECT_EQ(top, 1);
    EXPECT_EQ(activations, 0);
}

TEST_F(MenuTest, ASecondFingerCannotTakeOverAHeldItem) {
    stage.touchBegan({200, 300}, 1);
    stage.touchBegan({210, 300}, 2);  // goes past the menu, which holds the first finger
    // Lifting the finger that holds nothing must not activate the button, though it is over it.
    stage.touchEnded({210, 300}, 2);
    frames(1);
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(reachedBehind, 1);
    stage.touchEnded({200, 300}, 1);
    frames(1);
    EXPECT_EQ(activations, 1);
    stage.touchBegan({200, 300}, 2);  // free again
    stage.touchEnded({200, 300}, 2);
    frames(1);
    EXPECT_EQ(activations, 2);
}

TEST_F(MenuTest, OpacityCascadesThroughMenuAndButtonToPicturesAndCaptions) {
    auto caption = Node::create();
    item->addChild(caption);
    menu->setOpacity(128);
    EXPECT_EQ(item->getDisplayedOpacity(), 128);
    EXPECT_EQ(item->getNormalImage()->getDisplayedOpacity(), 128);
    EXPECT_EQ(caption->getDisplayedOpacity(), 128);
    menu->setOpacity(255);
    item->setOpacity(0);
    EXPECT_EQ(item->getSelectedImage()->getDisplayedOpacity(), 0);
    EXPECT_EQ(caption->getDisplayedOpacity(), 0);
    item->setOpacity(255);
    menu->runAction(FadeOut::create(0.5f));
    frames(15);
    // Half of a 0.5 s fade is 15 frames, which leaves 255 / 2 = 127.5, hence the tolerance of 1.
    EXPECT_NEAR(caption->getDisplayedOpacity(), 128, 1);
}

TEST_F(MenuTest, CallbackMayTearDownTheMenu) {
    item->setCallback([this](Node*) {
        ++activations;
        // After these three lines the fixture and the scene hold neither menu nor button, while
        // the button's own callback is still running.
        menu->removeFromParent();
        menu.reset();
        item.reset();
    });
    tap({200, 300});
    EXPECT_EQ(activations, 1);
    tap({200, 300});
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(reachedBehind, 1);
}

TEST_F(MenuTest, TapAreaIsAnInvisibleButton) {
    int taps = 0;
    auto area = TapArea::create({60, 60}, [&](Node*) { ++taps; });
    area->setAnchorPoint({0, 0});
    area->setPosition(400, 400);
    menu->addItem(area);
    // With its anchor in the corner the area covers 400 to 460 both ways, so this tap hits and the
    // one at x 470 misses.
    tap({430, 430});
    tap({470, 430});
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(area->pictureName().empty());
}

}  // namespace
