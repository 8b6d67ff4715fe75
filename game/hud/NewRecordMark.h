#pragma once

#include "engine/text/Label.h"

// The tilted "NEW" beside a record, on the game-over view and in the share picture: gold with a
// dark rim, a size larger than its 32-point letters, so it reads as a badge and its tilted
// edges stay clean.
inline void styleNewRecordMark(engine::Label& mark) {
    mark.setTextColor({250, 202, 72, 255});
    mark.enableOutline({26, 22, 37, 255}, 3);
    mark.setScale(1.3f);
}
