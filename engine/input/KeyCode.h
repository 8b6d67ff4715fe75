#pragma once

namespace engine {

enum class KeyCode {
    Unknown,
    Back,  // Android's back; Escape and Backspace on desktop
    Menu,
    Left,
    Right,
    Up,
    Down,
    Space,
    Enter,
    A,
    D,
    P,
};

}  // namespace engine
