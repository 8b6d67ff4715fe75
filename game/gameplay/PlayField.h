#pragma once

// Heights in the portrait play field, in design units from the bottom of the screen.
namespace PlayField {

// Where the character stands: its feet, and the origin of everything it fires or shows.
inline constexpr float kFloorY = 320;

// Where shots that cross the whole column end: just out of sight above the top.
inline constexpr float kAboveTopY = 1336;

// The bottoms of the three rows of wall pieces, lowest first.
inline constexpr float kWallRowY[3] = {312, 588, 864};

}  // namespace PlayField
