#pragma once

#include <functional>
#include <string>

#include "engine/scene/Sprite.h"

namespace engine {

// An item of a menu: a normal picture, a pressed picture (and optionally a disabled one),
// and a callback that gets the button. Opacity cascades to its pictures and captions.
class Button : public Node {
public:
    using Callback = std::function<void(Node* sender)>;

    static Ref<Button> create(const std::string& normalPicture, const std::string& pressedPicture,
                              Callback callback = {});
    static Ref<Button> create(const std::string& normalPicture, const std::string& pressedPicture,
                              const std::string& disabledPicture, Callback callback);
    // From sprites that are already made (they become the button's pictures).
    static Ref<Button> create(const Ref<Sprite>& normal, const Ref<Sprite>& pressed, Callback callback);
    Button();
    std::string typeName() const override { return "Button"; }
    std::string pictureName() const override;

    void setCallback(Callback cb) { _callback = std::move(cb); }
    void setEnabled(bool on);
    bool isEnabled() const { return _enabled; }
    bool isSelected() const { return _selected; }

    Sprite* getNormalImage() const { return _normal.get(); }
    Sprite* getSelectedImage() const { return _pressed.get(); }
    Sprite* getDisabledImage() const { return _disabled.get(); }
    void setNormalImage(const Ref<Sprite>& s);
    void setSelectedImage(const Ref<Sprite>& s);

    // Used by Menu.
    virtual void selected();
    virtual void unselected();
    virtual void activate();
    // Hit rectangle in the parent's space.
    virtual Rect rect() const { return getBoundingBox(); }

protected:
    void updateImages();

    Ref<Sprite> _normal, _pressed, _disabled;
    Callback _callback;
    bool _enabled = true, _selected = false;
};

}  // namespace engine
