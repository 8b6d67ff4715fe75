/*
 * Builds weapon shapes as plain data, with no state, so the same accent gives the same spec. Every
 * function returns a list of parts followed by three numbers. A part is two rising pairs of
 * numbers and a colour ramp that runs from light through middle to dark. The first number after
 * the list equals the largest second number among the parts, so a change to the foremost part has
 * to be made in both places. The accent reaches a spec only through glass(), while the other
 * colours are fixed.
 */
#include "Weapons.h"

#include "core/Palette.h"

namespace assetgen::weapons {
namespace {

// Ramps used by several weapons: editing one recolours every spec that names it. Keep the order
// light, middle, dark, which glass() follows too.
const Ramp kGun{{120, 132, 156}, {78, 88, 110}, {50, 56, 74}};
const Ramp kGunDark{{84, 90, 110}, {54, 58, 76}, {36, 38, 52}};
const Ramp kSteelR{{150, 162, 184}, {100, 110, 132}, {66, 72, 92}};
const Ramp kWood{{186, 124, 78}, {140, 88, 54}, {96, 58, 40}};
const Ramp kOlive{{140, 150, 86}, {100, 110, 60}, {70, 76, 44}};
// Derives a full ramp from one colour, with the accent itself as the middle tone. An accent
// channel of 100 becomes 193 in the light tone (60% of the way to 255) and 65 in the dark one (35%
// of the way to 0). Alpha is unchanged.
Ramp glass(Color accent) {
    return {lighter(accent, 0.6), accent, darker(accent, 0.35)};
}

}  // namespace

WeaponSpec rifle(Color accent) {
    // Neighbouring parts share a unit or meet exactly: 0 to 5 overlaps 4 to 13, which ends where
    // 13 to 23 begins. The last part ends at 24, hence the 24 after the list.
    return {{{0, 5, -1, 1, kWood},
             {4, 13, -2, 1, kGun},
             {6, 9, -4, -2, kGunDark},
             {13, 23, -1, 1, kSteelR},
             {11, 13, 1, 2, glass(accent)},
             {23, 24, -1, 1, kGunDark}},
            24,
            4,
            11};
}

WeaponSpec beamCannon(Color accent) {
    // The two accent strips mirror each other, -5 to -4 and 4 to 5, and touch the edges of the -4
    // to 4 body. Move them together with it.
    return {{{0, 6, -3, 3, kGunDark},
             {5, 14, -4, 4, kGun},
             {7, 12, -5, -4, glass(accent)},
             {7, 12, 4, 5, glass(accent)},
             {14, 17, -3, 3, kGun},
             {17, 18, -2, 2, glass(accent)}},
            18,
            2,
            8};
}

WeaponSpec sniper(Color accent) {
    return {{{0, 6, -1, 1, kOlive},
             {5, 13, -1, 1, kGun},
             {7, 10, -3, -1, kGunDark},
             {9, 14, 1, 3, kGunDark},
             {13, 14, 1, 3, glass(accent)},
             {13, 27, 0, 1, kSteelR},
             {26, 27, -1, 1, kGunDark}},
            27,
            4,
            12};
}

WeaponSpec flamer(Color accent) {
    // The body's ramp is written in place because no other weapon uses it; the palette's rust is
    // its middle tone.
    return {{{0, 4, -2, 2, kGunDark},
             {3, 11, -2, 2, {{236, 130, 80}, pal::kRust, {130, 56, 40}}},
             {5, 9, -4, -2, kGun},
             {11, 19, -1, 1, kSteelR},
             {19, 21, -2, 2, kGunDark},
             {20, 21, -1, 1, glass(accent)}},
            21,
            3,
            9};
}

WeaponSpec shellCannon(Color accent) {
    // The part from -1 to 2 reaches behind zero, but the 24 after the list counts from zero, not
    // from that rear end.
    return {{{0, 24, -2, 2, kOlive},
             {-1, 2, -3, 3, kGunDark},
             {21, 24, -3, 3, kGunDark},
             {9, 13, 2, 5, kGun},
             {10, 12, 5, 6, glass(accent)}},
            24,
            8,
            14};
}

WeaponSpec pistol(Color accent) {
    // The accent covers 9 to 10, the front end of the 3 to 10 body, so a longer body needs the
    // accent moved as well.
    return {{{0, 4, -1, 1, kGunDark}, {3, 10, -1, 1, kGun}, {9, 10, -1, 1, glass(accent)}}, 10, 2, 2};
}

WeaponSpec rocketLauncher(Color accent) {
    // Parts are not sorted by position: the 23 after the list comes from the second part, not the
    // last.
    return {{{0, 22, -2, 2, {{122, 150, 110}, {84, 110, 76}, {58, 76, 54}}},
             {20, 23, -3, 3, kGunDark},
             {-1, 2, -3, 3, kGunDark},
             {6, 9, -5, -2, kGun},
             {12, 16, 2, 4, kGun},
             {13, 15, 4, 5, glass(accent)}},
            23,
            7,
            13};
}

WeaponSpec carbine(Color accent) {
    return {{{0, 4, -1, 1, kGunDark},
             {3, 12, -2, 1, kGun},
             {5, 8, -4, -2, kGunDark},
             {12, 20, -1, 1, kSteelR},
             {10, 12, 1, 2, glass(accent)}},
            20,
            3,
            10};
}

WeaponSpec machineGun(Color accent) {
    return {{{0, 5, -2, 1, kGunDark},
             {4, 15, -3, 2, kGun},
             {6, 10, -6, -3, kOlive},
             {15, 24, -1, 1, kSteelR},
             {16, 19, -2, 2, kGunDark},
             {12, 14, 2, 3, glass(accent)},
             {24, 25, -1, 1, kGunDark}},
            25,
            4,
            12};
}

WeaponSpec grenadeLauncher(Color accent) {
    return {{{0, 4, -1, 1, kWood},
             {3, 12, -2, 2, kGun},
             {7, 11, -4, -2, glass(accent)},
             {12, 19, -2, 2, kOlive},
             {19, 20, -2, 2, kGunDark}},
            20,
            3,
            10};
}

WeaponSpec gauntlet(Color accent) {
    return {{{0, 6, -2, 2, {{180, 150, 220}, {130, 96, 180}, {86, 60, 130}}},
             {5, 8, -3, 3, kGunDark},
             {8, 10, -2, 2, glass(accent)}},
            10,
            2,
            2};
}

WeaponSpec revolver(Color accent) {
    // The accent has the same second pair, -1 to 0, as the part it tips, so both must change
    // together.
    return {{{0, 3, -1, 1, kWood},
             {3, 6, -2, 1, kSteelR},
             {6, 11, -1, 0, kSteelR},
             {10, 11, -1, 0, glass(accent)}},
            11,
            2,
            2};
}

WeaponSpec toolGun(Color accent) {
    return {{{0, 4, -1, 1, kGunDark},
             {3, 11, -2, 2, {{250, 214, 110}, pal::kGold, pal::kGoldDark}},
             {5, 9, 2, 3, kGunDark},
             {11, 17, -1, 1, kSteelR},
             {17, 18, -2, 2, glass(accent)}},
            18,
            3,
            9};
}

WeaponSpec armCannon(Color accent) {
    return {{{0, 12, -2, 3, {{200, 206, 220}, {150, 158, 178}, {100, 108, 130}}},
             {4, 10, -3, -2, glass(accent)},
             {14, 17, -2, 2, kGunDark},
             {16, 17, -1, 1, glass(accent)}},
            17,
            3,
            3};
}

WeaponSpec compactBlaster(Color accent) {
    return {{{0, 4, -1, 1, kGunDark},
             {3, 11, -2, 2, {{240, 240, 246}, {200, 204, 216}, {140, 146, 164}}},
             {6, 9, 2, 3, glass(accent)},
             {11, 17, -1, 1, kSteelR},
             {17, 18, -1, 1, glass(accent)}},
            18,
            3,
            10};
}

}  // namespace assetgen::weapons
