#pragma once

#include "Color.h"

// The shared palette: every picture draws from these, so the game reads as one world.
namespace assetgen::pal {

constexpr Color kOutline{26, 22, 37};
constexpr Color kInk{44, 38, 58};
constexpr Color kSlateDark{40, 48, 66};
constexpr Color kSlate{62, 74, 98};
constexpr Color kSlateLight{98, 116, 146};
constexpr Color kSteel{148, 166, 188};
constexpr Color kSteelLight{204, 216, 228};
constexpr Color kWhite{250, 250, 246};
constexpr Color kCream{253, 243, 213};
constexpr Color kPlum{88, 44, 86};
constexpr Color kWine{146, 52, 72};
constexpr Color kRust{196, 92, 58};
constexpr Color kSand{232, 184, 114};
constexpr Color kGold{250, 202, 72};
constexpr Color kGoldDark{196, 132, 30};
constexpr Color kLime{168, 226, 96};
constexpr Color kGrass{64, 150, 82};
constexpr Color kPine{34, 92, 70};
constexpr Color kNavy{36, 46, 102};
constexpr Color kSky{70, 120, 206};
constexpr Color kCyan{100, 214, 236};
constexpr Color kBrown{110, 72, 50};
constexpr Color kBrownLight{160, 110, 70};
constexpr Color kStone{120, 112, 118};

// Skin tones.
constexpr Color kSkinLight{244, 204, 166};
constexpr Color kSkinMid{206, 146, 104};
constexpr Color kSkinDark{134, 86, 60};

// The four capsule and bullet colours, exactly as the game tints them.
constexpr Color kCapsule[4] = {{255, 55, 55}, {255, 138, 0}, {61, 150, 0}, {0, 96, 255}};

}  // namespace assetgen::pal
