#pragma once

#include "engine/ui/Button.h"

namespace engine {

// An invisible menu item: a rectangle that calls back when tapped.
class TapArea : public Button {
public:
    static Ref<TapArea> create(Size size, Callback callback);
    std::string typeName() const override { return "TapArea"; }
};

}  // namespace engine
