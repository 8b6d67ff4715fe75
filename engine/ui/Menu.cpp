/*
 * Turns touches into button presses through one listener, registered in onEnter() and removed in
 * onExit(). The pressed look follows the finger, and the release activates the button under it.
 * _selected is a plain pointer that can outlive its button, so later steps pass it through
 * isItem() before following it.
 */
#include "engine/ui/Menu.h"

#include <algorithm>

#include "engine/Stage.h"
#include "engine/input/EventDispatcher.h"

namespace engine {

Menu::Menu() : _listener(EventListenerTouch::create()) {
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch& touch) {
        // A second finger is refused while one is held, so _selected and _heldTouch describe a
        // single press.
        if (_heldTouch != 0 || !_enabled || !isVisible()) return false;
        for (const Node* p = getParent(); p; p = p->getParent()) {
            if (!p->isVisible()) return false;
        }
        _selected = itemForTouch(touch.getLocation());
        if (!_selected) return false;
        _selected->selected();
        _heldTouch = touch.getId();
        return true;
    };
    _listener->onTouchMoved = [this](Touch& touch) {
        Button* under = itemForTouch(touch.getLocation());
        // Has to come before unselected() below, which would otherwise follow the pointer of a
        // removed button.
        if (!isItem(_selected)) _selected = nullptr;
        if (under == _selected) return;
        if (_selected) _selected->unselected();
        _selected = under;
        if (_selected) _selected->selected();
    };
    _listener->onTouchEnded = [this](Touch& touch) {
        _heldTouch = 0;
        Button* held = isItem(_selected) ? _selected : nullptr;
        _selected = nullptr;
        if (!held) return;
        held->unselected();
        // Comes last, with the press already cleared, because the callback may destroy this menu.
        // A menu or button disabled during the press is not activated.
        if (_enabled && itemForTouch(touch.getLocation()) == held) held->activate();
    };
    _listener->onTouchCancelled = [this](Touch&) {
        _heldTouch = 0;
        if (isItem(_selected)) _selected->unselected();
        _selected = nullptr;
    };
}

Menu::~Menu() {
    // The listener's callbacks capture this menu, so the dispatcher must not go on calling them.
    if (Stage* stage = Stage::currentOrNull()) stage->events().removeListener(_listener.get());
}

Ref<Menu> Menu::create() {
    return make<Menu>();
}

Ref<Menu> Menu::create(std::initializer_list<Ref<Button>> items) {
    return createWithArray(std::vector<Ref<Button>>(items));
}

Ref<Menu> Menu::createWithArray(const std::vector<Ref<Button>>& items) {
    auto menu = make<Menu>();
    for (const auto& item : items) menu->addItem(item);
    return menu;
}

void Menu::addItem(const Ref<Button>& item) {
    if (item) addChild(item);
}

void Menu::onEnter() {
    Layer::onEnter();
    if (Stage* stage = Stage::currentOrNull()) {
        // Removed first, so that entering again cannot leave the listener registered twice.
        stage->events().removeListener(_listener.get());
        stage->events().addListenerWithSceneGraphPriority(_listener, this);
    }
}

void Menu::onExit() {
    if (Stage* stage = Stage::currentOrNull()) stage->events().removeListener(_listener.get());
    // A button left in mid-press would still look pressed when the menu comes back.
    if (isItem(_selected)) _selected->unselected();
    _selected = nullptr;
    _heldTouch = 0;  // its end will not reach a removed listener
    Layer::onExit();
}

// Button rectangles are in the menu's own space, so the touch is converted first. Only direct
// children are searched.
Button* Menu::itemForTouch(Vec2 location) const {
    const Vec2 local = convertToNodeSpace(location);
    const auto& items = sortedChildren();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {  // front-most first
        auto* button = dynamic_cast<Button*>(it->get());
        if (button && button->isVisible() && button->isEnabled() && button->rect().containsPoint(local))
            return button;
    }
    return nullptr;
}

// Compares addresses and never follows the pointer, so it may be asked about a button that is
// already destroyed.
bool Menu::isItem(const Button* button) const {
    if (!button) return false;
    const auto& kids = getChildren();
    return std::any_of(kids.begin(), kids.end(), [button](const auto& c) { return c.get() == button; });
}

}  // namespace engine
