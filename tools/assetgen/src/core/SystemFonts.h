#pragma once

// The system's font files the generator copies or draws with; the build finds their folders.

#ifndef VALCREST_UNIFONT_DIR
#define VALCREST_UNIFONT_DIR "/usr/share/fonts/opentype/unifont"
#endif
#ifndef VALCREST_DOTGOTHIC_DIR
#define VALCREST_DOTGOTHIC_DIR "/usr/share/fonts/truetype/dotgothic16"
#endif

namespace assetgen {

inline constexpr const char* kUnifontFile = VALCREST_UNIFONT_DIR "/unifont.otf";
inline constexpr const char* kDotGothicFile = VALCREST_DOTGOTHIC_DIR "/DotGothic16-Regular.ttf";

}  // namespace assetgen
