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
            _closed = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) _session.enterBackground();
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) _session.enterForeground();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || _touching) break;
            if (const auto p = letterbox().toDesign(pixel(e.button.x, e.button.y))) {
                _touching = true;
                stage.touchBegan(*p);
            }
            break;
        case SDL_MOUSEMOTION:
            if (_touching) stage.touchMoved(letterbox().toDesignClamped(pixel(e.motion.x, e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !_touching) break;
            _touching = false;
            stage.touchEnded(letterbox().toDesignClamped(pixel(e.button.x, e.button.y)));
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (const auto key = keyFromSdl(e.key.keysym.sym)) {
                stage.keyPressed(*key);
                shortcut(*key);
            }
            break;
        case SDL_KEYUP:
            if (const auto key = keyFromSdl(e.key.keysym.sym)) stage.keyReleased(*key);
            break;
        default:
            break;
    }
}

void WindowInput::shortcut(engine::KeyCode key) {
    if (_touching) return;
    engine::Stage& stage = _session.stage();
    if (const auto at = controls::shortcutTap(stage, key)) {
        stage.touchBegan(*at);
        stage.touchEnded(*at);
    }
}

Letterbox WindowInput::letterbox() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return Letterbox::fit({float(w), float(h)}, _session.stage().getVisibleSize());
}

}  // namespace host
