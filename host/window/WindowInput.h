#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"
#include "host/window/Letterbox.h"

union SDL_Event;
struct SDL_Window;

namespace host {

class Session;

// Turns a window's events into the stage's input and the phone's lifecycle: the mouse (and
// a touch, as SDL's mouse emulation) is the finger, keys are keys plus the play shortcuts,
// minimising is the background. Used by the desktop window and the browser's canvas.
class WindowInput {
public:
    WindowInput(SDL_Window* window, Session& session) : _window(window), _session(session) {}

    bool closed() const { return _closed; }
    void handle(const SDL_Event& e);

private:
    // A play shortcut is the tap it stands for, made while the mouse is up.
    void shortcut(engine::KeyCode key);
    Letterbox letterbox() const;

    SDL_Window* _window;
    Session& _session;
    bool _touching = false;
    bool _closed = false;
};

}  // namespace host
