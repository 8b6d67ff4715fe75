#pragma once

#include <initializer_list>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

namespace engine {

class EventListenerTouch;

// Holds buttons. It claims and swallows a touch that lands on an enabled, visible button
// while the menu itself is enabled and visible (and every ancestor visible); the button
// shows pressed while the finger is on it and activates on release over it.
// A menu sits at (0, 0) with anchor (0, 0) unless moved; opacity cascades to its items.
class Menu : public Layer {
public:
    static Ref<Menu> create();
    static Ref<Menu> create(std::initializer_list<Ref<Button>> items);
    static Ref<Menu> createWithArray(const std::vector<Ref<Button>>& items);
    Menu();
    ~Menu() override;
    std::string typeName() const override { return "Menu"; }

    void addItem(const Ref<Button>& item);
    void setEnabled(bool on) { _enabled = on; }
    bool isEnabled() const { return _enabled; }

    void onEnter() override;
    void onExit() override;

private:
    Button* itemForTouch(Vec2 location) const;
    // The held button may have been removed meanwhile.
    bool isItem(const Button* button) const;

    bool _enabled = true;
    Button* _selected = nullptr;
    int _heldTouch = 0;  // the touch pressing an item (one at a time); 0 when none
    Ref<EventListenerTouch> _listener;
};

}  // namespace engine
