#pragma once

#include <functional>
#include <vector>

#include "core/Canvas.h"
#include "core/Shade.h"

namespace assetgen {

// Every soldier picture is 44 × 44 art pixels (176 × 176 on screen), standing on the bottom edge.
constexpr int kFigureSize = 44;

// A weapon is drawn along its own axis, from the butt (t = 0) to the muzzle (t = length); a part
// spans [t0, t1] along the axis and [o0, o1] across it (positive o is the right side when the
// weapon points up).
struct WeaponPart {
    double t0, t1, o0, o1;
    Ramp ramp;
};

struct WeaponSpec {
    std::vector<WeaponPart> parts;
    double length = 24;  // the muzzle
    double gripT = 4;    // where the front hand holds it
    double foreT = 10;   // where the back hand holds it
};

enum class Headgear {
    None,
    Helmet,
    Beret,
    Cap,
    Hood,
    Bandana,
    Hardhat,
    VisorHelmet,
    CowboyHat,
    OfficerCap,
    Robot,
    GasMask,
    Headset
};
enum class Build { Slim, Normal, Heavy };
enum class HairStyle { Short, Long, Spiky, Bald, Ponytail };
enum class Hold { Up, Diagonal, Lowered, Overhead, Shoulder, Aside };
enum class Eyes { Open, Closed, Dizzy, Focus, Visor };

struct Pose {
    int bob = 0;     // upper body up (+) or down (-)
    int crouch = 0;  // knees bent: the body sinks
    int lean = 0;    // upper body sideways
    int run = -1;    // running leg phase 0..5, -1 when standing
    Hold hold = Hold::Up;
    double gunX = 0, gunY = 0;  // weapon shift (recoil pulls it down)
    double tilt = 0;            // weapon axis tilt to the right, in radians
    bool flash = false;         // a muzzle flash drawn into the picture
    int glow = 0;               // 0..3 charge glow at the muzzle
    Eyes eyes = Eyes::Open;
    bool shout = false;
    int headShift = 0;              // head wobble sideways (dizzy)
    bool armUp = false;             // the free arm raised above the head
    double armUpX = 0, armUpY = 0;  // where the raised hand is, relative to the default
    bool noWeapon = false;
    int auraLevel = 0;  // 0 none, 1..3 glowing outline in the accent colour
    int jump = 0;       // whole figure lifted off the ground
    bool salute = false;
    int special = -1;  // special frame number, for soldiers whose gear changes during it
};

struct Look;
// Extra drawing a soldier adds to the common figure; `front` is false before the body is drawn.
using LookHook = std::function<void(Canvas& c, const Look& look, const Pose& pose, bool front)>;

struct Look {
    Color skin, hair, eye = {26, 22, 37};
    Ramp uniform, pants, boots, gear, headgear;
    Color gloves;
    Color accent;
    Headgear head = Headgear::Helmet;
    Build build = Build::Normal;
    HairStyle hairStyle = HairStyle::Short;
    WeaponSpec weapon;
    bool backpack = false;
    bool scarf = false;
    Color scarfColor;
    bool beard = false;
    LookHook hook;
};

// Where things ended up in a rendered picture (art pixels, y up from the bottom edge).
struct FigureInfo {
    PointF muzzle;   // tip of the weapon
    PointF headTop;  // top centre of the head
    PointF headCentre;
    PointF frontHand;
};

// Draws the soldier in the pose. The result is 44 × 44 art pixels with its outline.
Canvas renderFigure(const Look& look, const Pose& pose, FigureInfo* info = nullptr);

// Helpers for hooks: convert y-up art coordinates to canvas coordinates.
constexpr int kGroundRow = 42;  // feet stand on this row; the outline takes the row below

// The body's rows (y up): the legs reach up to the hip row, the torso stands on it.
constexpr int kHipRow = 10;
constexpr int kTorsoRows = 9;
// Hip and shoulder rows of a pose, for gear that moves with the body.
inline int hipRow(const Pose& p) {
    return kHipRow - p.crouch;
}
inline int shoulderRow(const Pose& p) {
    return hipRow(p) + kTorsoRows + p.bob;
}
// Canvas coordinates of the y-up art point (x, y).
inline PointF canvasPoint(double x, double y) {
    return {x, kGroundRow + 1 - y};
}
// Fills the pixel (x, y) given in y-up pixel indices.
inline void setPixelYUp(Canvas& c, int x, int y, Color col) {
    c.set(x, kGroundRow - y, col);
}
void fillRectYUp(Canvas& c, int x, int y, int w, int h, Color col);  // (x, y) = bottom-left pixel

// A part painted with the shared shading and a dark line against what lies behind it.
void paintShape(Canvas& dst, const Canvas& shape, const Ramp& ramp, bool line = true);

// Glow halo of a given colour around the picture's silhouette (for specials).
void addAura(Canvas& c, Color accent, int level);

}  // namespace assetgen
