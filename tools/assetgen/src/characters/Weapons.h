/*
 * Declares the weapon builders. Each needs nothing but an accent colour and returns its spec by
 * value, so a caller can adjust the result without affecting later calls.
 */
#pragma once

#include "Figure.h"

namespace assetgen::weapons {

WeaponSpec rifle(Color accent);
WeaponSpec beamCannon(Color accent);
WeaponSpec sniper(Color accent);
WeaponSpec flamer(Color accent);
WeaponSpec shellCannon(Color accent);
WeaponSpec pistol(Color accent);
WeaponSpec rocketLauncher(Color accent);
WeaponSpec carbine(Color accent);
WeaponSpec machineGun(Color accent);
WeaponSpec grenadeLauncher(Color accent);
WeaponSpec gauntlet(Color accent);
WeaponSpec revolver(Color accent);
WeaponSpec toolGun(Color accent);
WeaponSpec armCannon(Color accent);
WeaponSpec compactBlaster(Color accent);

}  // namespace assetgen::weapons
