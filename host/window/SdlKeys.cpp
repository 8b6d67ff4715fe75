#include "host/window/SdlKeys.h"

#include <SDL2/SDL_keycode.h>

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

}  // namespace host
