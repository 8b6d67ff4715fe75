/*
 * Turns the state of the game's live widgets into points to tap. The queries look at the static
 * pointers of the HUD, title, intro and character screens, and answer with a button's centre, the
 * screen's centre or a spot on the play field, or with nothing. shortcutTap picks a query by key
 * and by whether a game is being played, and applyShortcut sends its point to the stage as a
 * touch. Nothing is cached here, so an answer holds only for the moment it is asked and must be
 * asked for again once the stage has moved on.
 */
#include "host/session/GameControls.h"

#include "engine/Stage.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/hud/UILayer.h"
#include "game/intro/IntroScene.h"
#include "game/screens/CharactersLayer.h"
#include "game/screens/TitleScene.h"
#include "host/headless/NodeFinder.h"

namespace host::controls {
namespace {

// Play touches land halfway up the screen: the HUD's buttons sit at the edges and the
// bottom, and the booster panel on the right below this height.
constexpr float kPlayTouchHeight = 0.6f;

std::optional<engine::Vec2> centreIfPressable(const engine::Button* button) {
    if (!isPressable(button)) return std::nullopt;
    return worldCentre(*button);
}

engine::Vec2 screenCentre(const engine::Stage& stage) {
    const engine::Size size = stage.getWinSize();
    return {size.width / 2, size.height / 2};
}

// All three conditions are needed. The game state is a static member, so by itself it cannot tell
// whether the play scene is the layer on top.
bool playing(const engine::Stage& stage) {
    return screenName(stage) == "GamePlayScene" && GamePlayScene::_gp_Self &&
           GamePlayScene::_mGameState == GamePlayScene::kPlaying;
}

// Null for a missing menu, an empty one, or a first child that is not a button. The empty test
// must come before front(), which is undefined on an empty list.
const engine::Button* firstItem(const engine::Node* menu) {
    if (!menu || menu->getChildren().empty()) return nullptr;
    return dynamic_cast<const engine::Button*>(menu->getChildren().front().get());
}

}  // namespace

std::string screenName(const engine::Stage& stage) {
    const engine::Node* layer = stage.topLayer();
    return layer ? layer->typeName() : std::string{};
}

// Climbs to the root, giving up at the first hidden node, so a visible button in a hidden layer is
// not shown. The root must be a Scene: for a layer that has been taken out of its scene the climb
// ends at the layer itself, the cast gives null and the answer is false.
bool isShown(const engine::Node* node) {
    if (!node) return false;
    const engine::Node* top = node;
    for (const engine::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        top = n;
    }
    return dynamic_cast<const engine::Scene*>(top) != nullptr;
}

// The menu has to be the button's direct parent. A button without a parent, or wrapped in some
// other node, is not pressable even when it is visible and enabled.
bool isPressable(const engine::Button* button) {
    if (!button || !button->isEnabled() || !isShown(button)) return false;
    const auto* menu = dynamic_cast<const engine::Menu*>(button->getParent());
    return menu && menu->isEnabled();
}

// With a design size of 640 by 1136 this is (160, 681.6), and firePoint is (480, 681.6): the
// middle of the left and of the right half, at the same height.
std::optional<engine::Vec2> reloadPoint(const engine::Stage& stage) {
    if (!playing(stage)) return std::nullopt;
    const engine::Size size = stage.getWinSize();
    return engine::Vec2{size.width / 4, size.height * kPlayTouchHeight};
}

std::optional<engine::Vec2> firePoint(const engine::Stage& stage) {
    if (!playing(stage)) return std::nullopt;
    const engine::Size size = stage.getWinSize();
    return engine::Vec2{size.width * 3 / 4, size.height * kPlayTouchHeight};
}

// A full gauge is not enough, as the button must also be shown and enabled. At 99.5 percent the
// answer is still nothing.
std::optional<engine::Vec2> specialButton() {
    if (!UILayer::_specialGage || UILayer::_specialGage->getPercentage() < 100) return std::nullopt;
    return centreIfPressable(UILayer::_specialButton);
}

std::optional<engine::Vec2> pauseButton() {
    return centreIfPressable(UILayer::_pauseBt);
}

std::optional<engine::Vec2> resumeButton() {
    return centreIfPressable(UILayer::_resumeBt);
}

// Looks only at the first item of the first booster menu; the others have no query here.
std::optional<engine::Vec2> boosterBuyButton() {
    if (UILayer::_boostMenus.empty()) return std::nullopt;
    return centreIfPressable(firstItem(UILayer::_boostMenus.front().get()));
}

std::optional<engine::Vec2> continueButton() {
    return centreIfPressable(UILayer::_continueCoinBt_C);
}

// Differs from the button queries: the menu's enabled flag and the item's visibility decide, while
// the item's own enabled flag is not looked at. The answer is the middle of the screen, not the
// item's centre.
std::optional<engine::Vec2> gameOverSkip(const engine::Stage& stage) {
    const engine::Menu* skip = UILayer::_gameoverActionEnd;
    if (!skip || !skip->isEnabled() || !isShown(firstItem(skip))) return std::nullopt;
    return screenCentre(stage);
}

std::optional<engine::Vec2> replayButton() {
    return centreIfPressable(UILayer::_gameoverRePlayBt);
}

std::optional<engine::Vec2> homeButton() {
    return centreIfPressable(UILayer::_gameoverHomeBt);
}

// Children that are not menus become null in the cast, and firstItem passes the null on. A menu
// counts only when its first item is a TapArea, so other menus on the tutorial layer do not draw a
// tap.
std::optional<engine::Vec2> tutorialTap(const engine::Stage& stage) {
    if (!UILayer::_tutorialLy) return std::nullopt;
    for (const auto& child : UILayer::_tutorialLy->getChildren()) {
        const auto* menu = dynamic_cast<const engine::Menu*>(child.get());
        const engine::Button* item = firstItem(menu);
        if (item && item->typeName() == "TapArea" && isPressable(item)) return screenCentre(stage);
    }
    return std::nullopt;
}

std::optional<engine::Vec2> titlePlayButton() {
    if (!TitleScene::_main_Self || TitleScene::_bottompMenus.empty()) return std::nullopt;
    return centreIfPressable(firstItem(TitleScene::_bottompMenus.front()));
}

// The order of the tests matters: canSkip is reached only once the intro pointer is known not to
// be null.
std::optional<engine::Vec2> introSkip(const engine::Stage& stage) {
    if (screenName(stage) != "IntroScene" || !IntroScene::_Intro_Self || !IntroScene::_Intro_Self->canSkip())
        return std::nullopt;
    return screenCentre(stage);
}

// The overlay's pointer is tested first because the button is a static member that isPressable
// follows; the same holds for the next two queries.
std::optional<engine::Vec2> stripPrevious() {
    if (!CharactersLayer::_chLy_Self) return std::nullopt;
    return centreIfPressable(CharactersLayer::_leftBt);
}

std::optional<engine::Vec2> stripNext() {
    if (!CharactersLayer::_chLy_Self) return std::nullopt;
    return centreIfPressable(CharactersLayer::_rightBt);
}

// Takes the first of the three that can be pressed, so play wins over select, and select over
// unlock.
std::optional<engine::Vec2> stripMainButton() {
    if (!CharactersLayer::_chLy_Self) return std::nullopt;
    for (const engine::Button* button :
         {CharactersLayer::_playBt, CharactersLayer::_selectBt, CharactersLayer::_purchaseBt})
        if (const auto at = centreIfPressable(button)) return at;
    return std::nullopt;
}

// The list is built before the loop starts, so all eight queries run on each call, even when the
// first has an answer. The home button is not among them, so Space and Enter never press it.
std::optional<engine::Vec2> mainButton(const engine::Stage& stage) {
    // At most one of these takes taps at a time; the order only settles overlaps while
    // one screen hands over to the next.
    for (const auto& candidate : {resumeButton(), tutorialTap(stage), continueButton(), gameOverSkip(stage),
                                  replayButton(), introSkip(stage), stripMainButton(), titlePlayButton()})
        if (candidate) return candidate;
    return std::nullopt;
}

// Play state is read once, so a key has one meaning per call. P asks only for the pause button
// during play and only for the resume button otherwise, and Enter does nothing during play.
std::optional<engine::Vec2> shortcutTap(const engine::Stage& stage, engine::KeyCode key) {
    using engine::KeyCode;
    const bool inPlay = playing(stage);
    switch (key) {
        case KeyCode::Left:
        case KeyCode::A:
            return inPlay ? reloadPoint(stage) : stripPrevious();
        case KeyCode::Right:
        case KeyCode::D:
            return inPlay ? firePoint(stage) : stripNext();
        case KeyCode::Space:
            return inPlay ? specialButton() : mainButton(stage);
        case KeyCode::Enter:
            return inPlay ? std::nullopt : mainButton(stage);
        case KeyCode::P:
            return inPlay ? pauseButton() : resumeButton();
        default:
            return std::nullopt;
    }
}

// Both events carry the same point, so the touch is a tap without movement. When there is no point
// the stage gets no event at all.
bool applyShortcut(engine::Stage& stage, engine::KeyCode key) {
    const auto at = shortcutTap(stage, key);
    if (!at) return false;
    stage.touchBegan(*at);
    stage.touchEnded(*at);
    return true;
}

}  // namespace host::controls
