/*
 * Feeds SDL events to the session's stage as touches and keys, and to the session as changes
 * between background and foreground. Positions go through a letterbox computed from the current
 * window size, and a touch begins only inside the design area. Keyboard, controller buttons and
 * stick share press() and release(), so they act alike; a press also tries a shortcut, which is
 * held back while a touch is down. The mouse flag, the finger map and the controller map carry
 * state from one event to the next.
 */
#include "host/window/WindowInput.h"

#include <SDL2/SDL.h>

#include "engine/Stage.h"
#include "host/session/GameControls.h"
#include "host/session/Session.h"
#include "host/window/SdlKeys.h"

namespace host {
namespace {

engine::Vec2 pixel(int x, int y) {
    return {float(x), float(y)};
}

}  // namespace

void WindowInput::handle(const SDL_Event& e) {
    engine::Stage& stage = _session.stage();
    switch (e.type) {
        case SDL_QUIT:
            // Only recorded here; the owner of the window learns of it through closed().
            _closed = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) _session.enterBackground();
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) _session.enterForeground();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && _settings.pauseOnFocusLoss)
                _session.pauseRunningGame();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A touch screen's own mouse copies of touches: the fingers are handled below.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button != SDL_BUTTON_LEFT || _touching) break;
            // A press on the bars leaves _touching false, so the motion and release that follow it
            // are ignored too.
            if (const auto p = letterbox().toDesign(pixel(e.button.x, e.button.y))) {
                _touching = true;
                stage.touchBegan(*p);
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // Clamped, so a drag that leaves the design area goes on along its edge instead of
            // breaking off.
            if (_touching) stage.touchMoved(letterbox().toDesignClamped(pixel(e.motion.x, e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button != SDL_BUTTON_LEFT || !_touching) break;
            _touching = false;
            stage.touchEnded(letterbox().toDesignClamped(pixel(e.button.x, e.button.y)));
            break;
        case SDL_FINGERDOWN:
            // A finger already in the map keeps its number and does not begin a second touch.
            if (_fingers.count(e.tfinger.fingerId)) break;
            if (const auto p = letterbox().toDesign(fingerPixel(e.tfinger.x, e.tfinger.y))) {
                // Numbers start at 1, clear of kMouseFinger, and go up with each accepted touch,
                // so a new touch does not take the number of one still down.
                const int finger = _nextFinger++;
                _fingers[e.tfinger.fingerId] = finger;
                stage.touchBegan(*p, finger);
            }
            break;
        case SDL_FINGERMOTION:
            // A finger that came down on the bars has no entry, so its movement is dropped.
            if (const auto it = _fingers.find(e.tfinger.fingerId); it != _fingers.end())
                stage.touchMoved(letterbox().toDesignClamped(fingerPixel(e.tfinger.x, e.tfinger.y)),
                                 it->second);
            break;
        case SDL_FINGERUP:
            if (const auto it = _fingers.find(e.tfinger.fingerId); it != _fingers.end()) {
                stage.touchEnded(letterbox().toDesignClamped(fingerPixel(e.tfinger.x, e.tfinger.y)),
                                 it->second);
                // Erased only after touchEnded, which still reads the stage's number through the
                // iterator.
                _fingers.erase(it);
            }
            break;
        case SDL_KEYDOWN:
            // SDL repeats a held key; only the first press counts, or its shortcut would fire
            // again and again.
            if (e.key.repeat) break;
            // Tested before the key lookup, because Return also maps to Enter and Alt+Enter would
            // otherwise reach the game as a press.
            if (_settings.fullscreenKeys &&
                (e.key.keysym.sym == SDLK_F11 ||
                 (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0))) {
                toggleFullscreen();
                break;
            }
            if (const auto key = keyFromSdl(e.key.keysym.sym)) press(*key);
            break;
        case SDL_KEYUP:
            if (const auto key = keyFromSdl(e.key.keysym.sym)) release(*key);
            break;
        case SDL_CONTROLLERDEVICEADDED: {
            // In this event SDL's which is a device index; in the other controller events it is
            // the instance id, which is the map's key.
            const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
            if (id < 0 || _controllers.count(id)) break;
            // The entry is made only once the device has opened, so the map holds no controller
            // without a handle.
            if (SDL_GameController* device = SDL_GameControllerOpen(e.cdevice.which))
                _controllers[id].device.reset(device);
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            // Erasing the entry also closes the device, through ControllerClose.
            _controllers.erase(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (!_controllers.count(e.cbutton.which)) break;
            if (const auto key = keyFromControllerButton(e.cbutton.button)) press(*key);
            break;
        case SDL_CONTROLLERBUTTONUP:
            if (!_controllers.count(e.cbutton.which)) break;
            if (const auto key = keyFromControllerButton(e.cbutton.button)) release(*key);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (const auto it = _controllers.find(e.caxis.which);
                it != _controllers.end() && e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                stickMoved(it->second, e.caxis.value);
            break;
        default:
            break;
    }
}

void WindowInput::press(engine::KeyCode key) {
    _session.stage().keyPressed(key);
    shortcut(key);
}

void WindowInput::release(engine::KeyCode key) {
    _session.stage().keyReleased(key);
}

void WindowInput::shortcut(engine::KeyCode key) {
    if (_touching || !_fingers.empty()) return;
    controls::applyShortcut(_session.stage(), key);
}

void WindowInput::stickMoved(Controller& controller, int value) {
    using engine::KeyCode;
    const int direction = stickDirection(controller.stick, value);
    if (direction == controller.stick) return;
    // The old direction is released before the new one is pressed, so Left and Right are not held
    // together: a jump from 1 to -1 releases Right, then presses Left.
    if (controller.stick != 0) release(controller.stick < 0 ? KeyCode::Left : KeyCode::Right);
    controller.stick = direction;
    if (direction != 0) press(direction < 0 ? KeyCode::Left : KeyCode::Right);
}

void WindowInput::toggleFullscreen() {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the test recognises both kinds of
    // fullscreen.
    const bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
    // The desktop's own mode: no mode switch, and the renderer letterboxes the picture.
    SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

engine::Vec2 WindowInput::fingerPixel(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    // In a window 640 wide, an x of 0.5 becomes 320, the same units as mouse positions.
    return {x * float(w), y * float(h)};
}

// Computed afresh for each position, so a resize or a changed design size needs no notice. With a
// 1000x1136 window and a 640x1136 design the scale is 1 and the side bars are 180 wide, so pixel x
// 500 is design x 320.
Letterbox WindowInput::letterbox() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return Letterbox::fit({float(w), float(h)}, _session.stage().getVisibleSize());
}

}  // namespace host
