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
            // A touch screen's own mouse copies of touches: the fingers are handled below.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button != SDL_BUTTON_LEFT || _touching) break;
            if (const auto p = letterbox().toDesign(pixel(e.button.x, e.button.y))) {
                _touching = true;
                stage.touchBegan(*p);
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (_touching) stage.touchMoved(letterbox().toDesignClamped(pixel(e.motion.x, e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button != SDL_BUTTON_LEFT || !_touching) break;
            _touching = false;
            stage.touchEnded(letterbox().toDesignClamped(pixel(e.button.x, e.button.y)));
            break;
        case SDL_FINGERDOWN:
            if (_fingers.count(e.tfinger.fingerId)) break;
            if (const auto p = letterbox().toDesign(fingerPixel(e.tfinger.x, e.tfinger.y))) {
                const int finger = _nextFinger++;
                _fingers[e.tfinger.fingerId] = finger;
                stage.touchBegan(*p, finger);
            }
            break;
        case SDL_FINGERMOTION:
            if (const auto it = _fingers.find(e.tfinger.fingerId); it != _fingers.end())
                stage.touchMoved(letterbox().toDesignClamped(fingerPixel(e.tfinger.x, e.tfinger.y)),
                                 it->second);
            break;
        case SDL_FINGERUP:
            if (const auto it = _fingers.find(e.tfinger.fingerId); it != _fingers.end()) {
                stage.touchEnded(letterbox().toDesignClamped(fingerPixel(e.tfinger.x, e.tfinger.y)),
                                 it->second);
                _fingers.erase(it);
            }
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
    if (_touching || !_fingers.empty()) return;
    engine::Stage& stage = _session.stage();
    if (const auto at = controls::shortcutTap(stage, key)) {
        stage.touchBegan(*at);
        stage.touchEnded(*at);
    }
}

engine::Vec2 WindowInput::fingerPixel(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {x * float(w), y * float(h)};
}

Letterbox WindowInput::letterbox() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return Letterbox::fit({float(w), float(h)}, _session.stage().getVisibleSize());
}

}  // namespace host
