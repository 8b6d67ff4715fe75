/*
 * Holds where a touch began, where it is and where it was one move earlier.
 */
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// One finger (or the mouse); locations are in design units.
class Touch {
public:
    Touch() = default;
    Touch(int id, Vec2 location) : _id(id), _location(location), _start(location), _previous(location) {}

    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getDelta() const { return _location - _previous; }
    // The delta covers the latest move only: from x 10 to 15 to 18 it is 3, not 8.
    void moveTo(Vec2 p) {
        _previous = _location;
        _location = p;
    }

private:
    int _id = 0;
    Vec2 _location, _start, _previous;
};

}  // namespace engine
