#pragma once

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_touch.h>

#include <map>
#include <memory>

#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"
#include "host/window/Letterbox.h"

union SDL_Event;
struct SDL_Window;

namespace host {

class Session;

// Turns a window's events into the stage's input and the phone's lifecycle: the mouse is a
// finger, each finger on a touch screen its own (so two thumbs play at once), keys and game
// controllers are keys plus the shortcuts, minimising is the background. Used by the desktop
// window and the browser's canvas.
class WindowInput {
public:
    struct Settings {
        bool fullscreenKeys = false;    // F11 and Alt+Enter toggle fullscreen
        bool pauseOnFocusLoss = false;  // a game being played pauses when the window loses focus
    };

    WindowInput(SDL_Window* window, Session& session) : WindowInput(window, session, Settings{}) {}
    WindowInput(SDL_Window* window, Session& session, Settings settings)
        : _window(window), _session(session), _settings(settings) {}

    bool closed() const { return _closed; }
    void handle(const SDL_Event& e);
    size_t controllers() const { return _controllers.size(); }

private:
    struct ControllerClose {
        void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
    };
    struct Controller {
        std::unique_ptr<SDL_GameController, ControllerClose> device;
        int stick = 0;  // where the left stick is held: -1 left, 0 centre, 1 right
    };

    void press(engine::KeyCode key);
    void release(engine::KeyCode key);
    // A shortcut is the tap it stands for, made while no finger or mouse button is down.
    void shortcut(engine::KeyCode key);
    void stickMoved(Controller& controller, int value);
    void toggleFullscreen();
    Letterbox letterbox() const;
    engine::Vec2 fingerPixel(float x, float y) const;  // SDL gives fingers in 0..1 of the window

    static constexpr int kMouseFinger = 0;

    SDL_Window* _window;
    Session& _session;
    Settings _settings;
    bool _touching = false;                // the mouse button is down on the game
    std::map<SDL_FingerID, int> _fingers;  // fingers down, and the stage's number for each
    int _nextFinger = kMouseFinger + 1;
    std::map<SDL_JoystickID, Controller> _controllers;
    bool _closed = false;
};

}  // namespace host
