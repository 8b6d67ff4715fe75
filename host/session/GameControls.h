#pragma once

#include <optional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"

namespace engine {
class Button;
class Node;
class Stage;
}  // namespace engine

namespace host {

// Where a player's finger goes for each control of the game, read from the live scene.
// Every query answers nothing when that control cannot take a touch now (not on screen,
// disabled, another screen running), so a tap there is always one a player could make.
// Positions are design units.
namespace controls {

// The running scene's game layer by its class name ("TitleScene", "GamePlayScene", ...),
// or empty.
std::string screenName(const engine::Stage& stage);

// The play field, while a game is being played: reload is a touch on the left half, fire
// one on the right half, clear of the HUD's buttons.
std::optional<engine::Vec2> reloadPoint(const engine::Stage& stage);
std::optional<engine::Vec2> firePoint(const engine::Stage& stage);

std::optional<engine::Vec2> specialButton();  // only while it is lit
std::optional<engine::Vec2> pauseButton();
std::optional<engine::Vec2> resumeButton();
std::optional<engine::Vec2> boosterBuyButton();
std::optional<engine::Vec2> continueButton();
// A tap anywhere skips the game-over count-out while it runs.
std::optional<engine::Vec2> gameOverSkip(const engine::Stage& stage);
std::optional<engine::Vec2> replayButton();
std::optional<engine::Vec2> homeButton();
// A tap anywhere moves the tutorial on once its screen takes taps.
std::optional<engine::Vec2> tutorialTap(const engine::Stage& stage);

std::optional<engine::Vec2> titlePlayButton();
// A tap anywhere skips the story intro when it may be skipped.
std::optional<engine::Vec2> introSkip(const engine::Stage& stage);

// The character selection's previous and next buttons, and its play, select or unlock
// button (whichever is up), while the overlay takes taps.
std::optional<engine::Vec2> stripPrevious();
std::optional<engine::Vec2> stripNext();
std::optional<engine::Vec2> stripMainButton();

// The button a player presses to move on from this screen: resume, the tutorial's page,
// continue, the game-over skip, again, the intro's skip, the character strip's button or the
// title's play.
std::optional<engine::Vec2> mainButton(const engine::Stage& stage);

// The desktop's shortcuts, each as the tap it stands for; nothing for other keys or when that
// control is not there. During play: Left/A reload, Right/D fire, Space special, P pause.
// Elsewhere: Enter and Space the main button, Left/A and Right/D move the character strip,
// P resumes a paused game.
std::optional<engine::Vec2> shortcutTap(const engine::Stage& stage, engine::KeyCode key);

// Makes the shortcut's tap on the stage (both events, taken on the next frame). False when the
// key stands for nothing now. The window and the headless runner both press keys through here.
bool applyShortcut(engine::Stage& stage, engine::KeyCode key);

// True when the node and all its ancestors are visible and it belongs to a scene.
bool isShown(const engine::Node* node);
// True when a tap on the button would press it: shown, enabled, in an enabled menu.
bool isPressable(const engine::Button* button);

}  // namespace controls
}  // namespace host
