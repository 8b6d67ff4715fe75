/*
 * Builds four particle effects, each as a white texture plus a plist that describes how its
 * particles move, fade and change size. The settings are held in Emitter values, which toPlist
 * turns into XML, while spark and puff draw the textures. makeParticles stores both halves in the
 * AssetSet, and they are tied together by nothing but the texture's file name inside the plist.
 */
#include "Particles.h"

#include <cmath>
#include <string>

#include "core/Palette.h"
#include "core/Plist.h"

namespace assetgen {
namespace {

struct Rgba {
    // Channels run from 0 to 1, as the plist stores them, unlike the 0 to 255 of Color.
    double r, g, b, a;
};

// makeParticles fills this by position, without field names, so the field order is part of the
// contract: swapping two doubles here would still compile and silently change all four effects.
struct Emitter {
    int maxParticles;
    double duration;  // -1 emits forever
    double angle, angleVariance;
    double speed, speedVariance;
    double gravityX, gravityY;
    double life, lifeVariance;
    // Only the starting size varies. The finish variance is written as 0, so particles that start
    // at 18 ± 6 all shrink towards the same 4.
    double startSize, startSizeVariance, finishSize;
    Rgba start, startVariance, finish;
    double rotationStart, rotationEnd;
    // Half-extents of the area particles appear in: 40 and 4 spread them over a strip 80 wide and
    // 8 high.
    double sourceVarianceX, sourceVarianceY;
    bool additive;
};

// The emission rate is derived, not stored: maxParticles / life keeps a steady emitter near its
// limit, so life must not be 0. With 18 particles living 0.5 s that is 36 a second. A short burst
// stops well before the limit: 40 / 0.45 is about 89 a second, which over 0.1 s gives some 9
// particles. The radial and tangential settings are written as 0, and the additive flag picks the
// destination blend factor, 1 to add light or 771 for ordinary alpha blending.
std::string toPlist(const Emitter& e, const std::string& texture) {
    PlistDict d;
    d.integer("emitterType", 0)
        .integer("maxParticles", e.maxParticles)
        .real("duration", e.duration)
        .real("emissionRate", e.maxParticles / e.life)
        .real("angle", e.angle)
        .real("angleVariance", e.angleVariance)
        .real("speed", e.speed)
        .real("speedVariance", e.speedVariance)
        .real("gravityx", e.gravityX)
        .real("gravityy", e.gravityY)
        .real("radialAcceleration", 0)
        .real("radialAccelVariance", 0)
        .real("tangentialAcceleration", 0)
        .real("tangentialAccelVariance", 0)
        .real("particleLifespan", e.life)
        .real("particleLifespanVariance", e.lifeVariance)
        .real("startParticleSize", e.startSize)
        .real("startParticleSizeVariance", e.startSizeVariance)
        .real("finishParticleSize", e.finishSize)
        .real("finishParticleSizeVariance", 0)
        .real("startColorRed", e.start.r)
        .real("startColorGreen", e.start.g)
        .real("startColorBlue", e.start.b)
        .real("startColorAlpha", e.start.a)
        .real("startColorVarianceRed", e.startVariance.r)
        .real("startColorVarianceGreen", e.startVariance.g)
        .real("startColorVarianceBlue", e.startVariance.b)
        .real("startColorVarianceAlpha", e.startVariance.a)
        .real("finishColorRed", e.finish.r)
        .real("finishColorGreen", e.finish.g)
        .real("finishColorBlue", e.finish.b)
        .real("finishColorAlpha", e.finish.a)
        .real("finishColorVarianceRed", 0)
        .real("finishColorVarianceGreen", 0)
        .real("finishColorVarianceBlue", 0)
        .real("finishColorVarianceAlpha", 0)
        .real("rotationStart", e.rotationStart)
        .real("rotationStartVariance", 0)
        .real("rotationEnd", e.rotationEnd)
        .real("rotationEndVariance", 0)
        .real("sourcePositionVariancex", e.sourceVarianceX)
        .real("sourcePositionVariancey", e.sourceVarianceY)
        .real("sourcePositionx", 0)
        .real("sourcePositiony", 0)
        .real("maxRadius", 0)
        .real("maxRadiusVariance", 0)
        .real("minRadius", 0)
        .real("minRadiusVariance", 0)
        .real("rotatePerSecond", 0)
        .real("rotatePerSecondVariance", 0)
        .integer("blendFuncSource", 770)
        .integer("blendFuncDestination", e.additive ? 1 : 771)
        .str("textureFileName", texture);
    return d.toXml();
}

// Pixel-art puffs: concentric steps of alpha rather than a smooth blur.
Canvas puff(int size, Color c) {
    Canvas p(size, size);
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the pixel's centre to the middle, as a share of the radius. The half
            // pixel keeps the disc symmetric: at size 16 the corner gives 10.6 / 8 = 1.33 and is
            // skipped.
            const double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
            if (d > 1) continue;
            // At size 16, pixel (7, 7) lies at 0.09 and gets 255, (2, 7) at 0.69 gets 190 and (0,
            // 7) at 0.94 gets 110.
            const int a = d < 0.45 ? 255 : (d < 0.75 ? 190 : 110);
            p.set(x, y, c.withAlpha(a));
        }
    return p;
}

// A cross two pixels thick, since an 8-pixel side has no single middle row. The horizontal arms
// fade at their tips and the vertical ones keep one alpha.
Canvas spark() {
    Canvas p(8, 8);
    for (int k = 0; k < 8; ++k) {
        p.set(k, 3, Color{255, 255, 255, k == 0 || k == 7 ? 110 : 220});
        p.set(k, 4, Color{255, 255, 255, k == 0 || k == 7 ? 110 : 220});
        p.set(3, k, Color{255, 255, 255, 180});
        p.set(4, k, Color{255, 255, 255, 180});
    }
    // Drawn last so that the solid core covers the crossing of the arms, leaving two pixels of
    // each arm showing.
    p.rect(2, 2, 4, 4, pal::kWhite);
    return p;
}

}  // namespace

void makeParticles(AssetSet& out) {
    // Sprayed back down the shaft by a bullet of the wrong colour (tinted by the game).
    const Emitter bullet{40, 0.1, 90,           55,           280,          90, 0,   -700, 0.45, 0.15, 18,
                         6,  4,   {1, 1, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 0}, 0,  180, 6,    4,    true};
    // Burst when the soldier is crushed.
    const Emitter die{70,
                      0.15,
                      90,
                      180,
                      240,
                      110,
                      0,
                      -260,
                      0.9,
                      0.3,
                      26,
                      10,
                      6,
                      {1, 0.92, 0.7, 1},
                      {0, 0.08, 0.2, 0},
                      {0.85, 0.25, 0.25, 0},
                      0,
                      90,
                      12,
                      12,
                      false};
    // Dust kicked up behind the running soldier.
    const Emitter run{18,
                      -1,
                      165,
                      20,
                      45,
                      18,
                      0,
                      40,
                      0.5,
                      0.2,
                      14,
                      4,
                      26,
                      {0.9, 0.84, 0.76, 0.8},
                      {0.04, 0.04, 0.04, 0.1},
                      {0.8, 0.75, 0.7, 0},
                      0,
                      0,
                      6,
                      2,
                      false};
    // Dust where a wall piece lands.
    const Emitter wall{45,
                       0.2,
                       45,
                       35,
                       130,
                       50,
                       0,
                       40,
                       0.65,
                       0.2,
                       20,
                       8,
                       34,
                       {0.86, 0.8, 0.74, 0.9},
                       {0.05, 0.05, 0.05, 0.1},
                       {0.78, 0.74, 0.7, 0},
                       0,
                       0,
                       40,
                       4,
                       false};
    // The textures are white so that the colours in the plists decide the tint.
    out.addPicture("Particle_Bullet.png", "particles", spark(), 1);
    out.addPicture("Particle_Die.png", "particles", puff(16, pal::kWhite), 1);
    out.addPicture("Particle_Run.png", "particles", puff(12, pal::kWhite), 1);
    out.addPicture("Particle_Wall.png", "particles", puff(16, pal::kWhite), 1);
    // The name given to toPlist must match the picture stored above, as the plist refers to its
    // texture by that name.
    out.addText("Particle_Bullet.plist", toPlist(bullet, "Particle_Bullet.png"));
    out.addText("Particle_Die.plist", toPlist(die, "Particle_Die.png"));
    out.addText("Particle_Run.plist", toPlist(run, "Particle_Run.png"));
    out.addText("Particle_Wall.plist", toPlist(wall, "Particle_Wall.png"));
}

}  // namespace assetgen
