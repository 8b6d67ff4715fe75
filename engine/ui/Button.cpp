/*
 * Keeps up to three sprites as children of one node and shows one of them, chosen from the enabled
 * and selected flags. The methods that change a flag or a picture end in updateImages(), so the
 * visible sprite follows the state.
 */
#include "engine/ui/Button.h"

namespace engine {

Button::Button() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

Ref<Button> Button::create(const std::string& normalPicture, const std::string& pressedPicture,
                           Callback callback) {
    return create(Sprite::create(normalPicture), Sprite::create(pressedPicture), std::move(callback));
}

Ref<Button> Button::create(const std::string& normalPicture, const std::string& pressedPicture,
                           const std::string& disabledPicture, Callback callback) {
    auto button = create(normalPicture, pressedPicture, std::move(callback));
    auto disabled = Sprite::create(disabledPicture);
    disabled->setAnchorPoint({0, 0});
    disabled->setPosition(0, 0);
    button->_disabled = disabled;
    button->addChild(disabled);
    // The disabled sprite was added after the last image update, so it has to be hidden here.
    button->updateImages();
    return button;
}

Ref<Button> Button::create(const Ref<Sprite>& normal, const Ref<Sprite>& pressed, Callback callback) {
    auto button = make<Button>();
    button->setNormalImage(normal);
    button->setSelectedImage(pressed);
    button->_callback = std::move(callback);
    return button;
}

std::string Button::pictureName() const {
    for (const Sprite* s : {_normal.get(), _pressed.get(), _disabled.get()}) {
        if (s && s->isVisible()) return s->pictureName();
    }
    return {};
}

void Button::setEnabled(bool on) {
    _enabled = on;
    updateImages();
}

namespace {

// Takes the old sprite out of the tree before the slot lets go of it. A null picture just leaves
// the slot empty.
void replacePicture(Node& button, Ref<Sprite>& slot, const Ref<Sprite>& picture) {
    if (slot) button.removeChild(slot.get());
    slot = picture;
    if (!picture) return;
    picture->setAnchorPoint({0, 0});
    picture->setPosition(0, 0);
    button.addChild(picture);
}

}  // namespace

void Button::setNormalImage(const Ref<Sprite>& s) {
    replacePicture(*this, _normal, s);
    // The normal picture alone gives the button its size; a null one leaves the old size standing.
    if (s) setContentSize(s->getContentSize());
    updateImages();
}

void Button::setSelectedImage(const Ref<Sprite>& s) {
    replacePicture(*this, _pressed, s);
    updateImages();
}

void Button::selected() {
    _selected = true;
    updateImages();
}

void Button::unselected() {
    _selected = false;
    updateImages();
}

void Button::activate() {
    if (!_enabled || !_callback) return;
    // The callback may remove this button or replace its callback.
    const Ref<Node> keep = weak_from_this().lock();
    // A copy, since replacing _callback from inside the call would destroy the function being run.
    const Callback callback = _callback;
    callback(this);
}

// Disabled comes before pressed, with normal as the fallback. A disabled button that is still
// selected but has no disabled sprite shows the pressed one.
void Button::updateImages() {
    Sprite* shown = _normal.get();
    if (!_enabled && _disabled)
        shown = _disabled.get();
    else if (_selected && _pressed)
        shown = _pressed.get();
    for (Sprite* s : {_normal.get(), _pressed.get(), _disabled.get()}) {
        if (s) s->setVisible(s == shown);
    }
}

}  // namespace engine
