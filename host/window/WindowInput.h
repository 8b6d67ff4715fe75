#pragma once

#include <SDL2/SDL_touch.h>

#include <map>

#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"
#include "host/window/Letterbox.h"

union SDL_Event;
struct SDL_Window;

namespace host {

class Session;

// Turns a window's events into the stage's input and the phone's lifecycle: the mouse is a
// finger, each finger on a touch screen its own (so two thumbs play at once), keys are keys
// plus the play shortcuts, minimising is the background. Used by the desktop window and the
// browser's canvas.
class WindowInput {
public:
    WindowInput(SDL_Window* window, Session& session) : _window(window), _session(session) {}

    bool closed() const { return _closed; }
    void handle(const SDL_Event& e);

private:
    // A play shortcut is the tap it stands for, made while the mouse is up.
    void shortcut(engine::KeyCode key);
    Letterbox letterbox() const;
    engine::Vec2 fingerPixel(float x, float y) const;  // SDL gives fingers in 0..1 of the window

    static constexpr int kMouseFinger = 0;

    SDL_Window* _window;
    Session& _session;
    bool _touching = false;                // the mouse button is down on the game
    std::map<SDL_FingerID, int> _fingers;  // fingers down, and the stage's number for each
    int _nextFinger = kMouseFinger + 1;
    bool _closed = false;
};

}  // namespace host
