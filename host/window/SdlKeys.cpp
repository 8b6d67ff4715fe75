/*
 * Translates SDL key codes, controller buttons and stick positions into the few inputs the engine
 * knows. The functions keep no state: the two lookups return nullopt for input without a meaning
 * here, and the stick function gets its previous result back from the caller.
 */
#include "host/window/SdlKeys.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keycode.h>

#include <cstdlib>

namespace host {

std::optional<engine::KeyCode> keyFromSdl(int32_t sdlKeycode) {
    using engine::KeyCode;
    switch (sdlKeycode) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_MENU:
            return KeyCode::Menu;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_a:
            return KeyCode::A;
        case SDLK_d:
            return KeyCode::D;
        case SDLK_p:
            return KeyCode::P;
        default:
            return std::nullopt;
    }
}

std::optional<engine::KeyCode> keyFromControllerButton(int button) {
    using engine::KeyCode;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return KeyCode::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return KeyCode::Right;
        case SDL_CONTROLLER_BUTTON_X:
        case SDL_CONTROLLER_BUTTON_Y:
            return KeyCode::Space;
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::Enter;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyCode::P;
        default:
            return std::nullopt;
    }
}

// The caller must pass the last result as held, since between the two thresholds the answer
// depends on it.
int stickDirection(int held, int axisValue) {
    constexpr int kPush = 16000, kRest = 8000;  // of 32767
    // A full push decides alone, so a fast flick from 1 to a value of -20000 gives -1 without a 0
    // between.
    if (std::abs(axisValue) >= kPush) return axisValue < 0 ? -1 : 1;
    if (std::abs(axisValue) <= kRest) return 0;
    // Between the thresholds a direction lasts only on its own side: at 12000 a held 1 stays 1 and
    // a held 0 stays 0, while a held 1 at -12000 becomes 0.
    return held == (axisValue < 0 ? -1 : 1) ? held : 0;
}

}  // namespace host
