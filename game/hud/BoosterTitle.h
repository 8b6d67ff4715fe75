#pragma once

#include "engine/text/Label.h"

// The booster panel's title, on the real offer and on the tutorial's copy: red letters with a
// light rim, which small red letters on the slate panel need to stand out.
inline void styleBoosterTitle(engine::Label& title) {
    title.setTextColor({255, 0, 0, 255});
    title.enableOutline({253, 243, 213, 255}, 2);
}
