#pragma once

// Moves on the title scene and its overlays for game tests.

#include <stdexcept>
#include <string>

#include "engine/Stage.h"
#include "engine/scene/Node.h"
#include "game/screens/CharactersLayer.h"
#include "game/screens/OptionLayer.h"
#include "game/screens/TitleScene.h"
#include "tests/support/GameHarness.h"

namespace front {

// A frame of tolerance for the moment of a step.
inline constexpr double kTolerance = GameHarness::kFrame + 1e-6;

// Runs whole frames until the simulated clock reaches t.
inline void runTo(GameHarness& h, double t) {
    while (h.time() < t - 1e-9) h.frames(1);
}

// The type name of the scene's top layer, or "" when nothing runs.
inline std::string topLayer(GameHarness& h) {
    const engine::Node* top = h.stage().topLayer();
    return top ? top->typeName() : "";
}

// Seconds from the title's creation to the end of its slide-in (black fade 1.2 s, title
// bounce 1.02 s, slide 0.6 s).
inline constexpr double kTitleShown = 2.82;

inline void tapNode(GameHarness& h, const engine::Node* node) {
    const engine::Vec2 at = GameHarness::worldCenter(node);
    h.tap(at.x, at.y);
}

// Down at `from`, `steps` moves of equal size to `to`, up; one frame each.
inline void drag(GameHarness& h, engine::Vec2 from, engine::Vec2 to, int steps) {
    h.touchDown(from.x, from.y);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        h.stage().touchMoved(from + (to - from) * t);
        h.frames(1);
    }
    h.touchUp(to.x, to.y);
}

inline void runUntilOrThrow(GameHarness& h, const std::function<bool()>& done, double maxSeconds,
                            const char* what) {
    if (!h.runUntil(done, maxSeconds)) throw std::runtime_error(what);
}

// Launches at the title and waits until its interface has slid in (Back state 1).
inline void showTitle(GameHarness& h) {
    h.launch(AppDelegate::FirstScene::Title);
    runUntilOrThrow(
        h, [] { return TitleScene::_mAndroidState == TitleScene::kBackQuits; }, 5,
        "the title did not finish its opening");
}

inline engine::Button* titleButton(int row, size_t index) {
    const auto& menus = row == 0 ? TitleScene::_topMenus : TitleScene::_bottompMenus;
    return static_cast<engine::Button*>(menus.at(index)->getChildren().front().get());
}
inline engine::Button* playButton() {
    return titleButton(1, 0);
}
inline engine::Button* rankButton() {
    return titleButton(1, 1);
}
inline engine::Button* charactersButton() {
    return titleButton(1, 2);
}
inline engine::Button* optionsButton() {
    return titleButton(0, 0);
}

// From the shown title: opens an overlay with its button and waits until it is fully open.
inline void openCharacters(GameHarness& h) {
    tapNode(h, charactersButton());
    runUntilOrThrow(
        h, [] { return TitleScene::_mAndroidState == TitleScene::kBackClosesCharacters; }, 2,
        "the character selection did not open");
}
inline void openOptions(GameHarness& h) {
    tapNode(h, optionsButton());
    runUntilOrThrow(
        h, [] { return TitleScene::_mAndroidState == TitleScene::kBackClosesOptions; }, 2,
        "the options did not open");
}

}  // namespace front
