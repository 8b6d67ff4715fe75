#pragma once

#include <string>
#include <string_view>

#include "Canvas.h"
#include "PixelFont.h"

namespace assetgen {

// The scripts the pixel font has no room for, drawn by 16-pixel faces: Hangul by unifont,
// Japanese by DotGothic16.
enum class Script { Korean, Japanese };

// One line in a 16-pixel face, one stored pixel per font pixel, styled like renderText (fill
// with its fade, outline, shadow; `scale` and `spacing` are ignored). Cropped to the lit rows.
Canvas renderFaceText(std::string_view utf8, Script script, const TextStyle& style);

}  // namespace assetgen
