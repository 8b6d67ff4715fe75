/*
 * Makes a button without pictures, whose content size alone catches the tap.
 */
#include "engine/ui/TapArea.h"

namespace engine {

Ref<TapArea> TapArea::create(Size size, Callback callback) {
    auto area = make<TapArea>();
    area->setContentSize(size);
    area->setCallback(std::move(callback));
    return area;
}

}  // namespace engine
