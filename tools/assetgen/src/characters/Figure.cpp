/*
 * Paints one soldier picture from a Look, which holds the colours and gear, and a Pose, which
 * holds the stance. renderFigure is the way in: layout and placeWeapon turn the pose into shared
 * coordinates, then the draw functions paint from back to front onto one canvas. Body parts are
 * built as masks on a fresh canvas and handed to paintShape with a ramp. Heights are kept y-up
 * from the ground until boxUp, canvasPoint or setPixelYUp flips them. The order of the draw calls
 * decides what covers what, with outline, muzzle effects, halo and jump coming last.
 */
#include "Figure.h"

#include <algorithm>
#include <cmath>

#include "core/Palette.h"

namespace assetgen {
namespace {

// Marks the pixels that belong to a mask; the colours come from the ramp that goes with it to
// paintShape.
const Color kOn{255, 255, 255};

struct Dir {
    double x, y;
};

// Works in y-up coordinates, so a positive angle swings an upright axis to the right: (0, 1)
// turned by 0.5 becomes about (0.48, 0.88).
Dir rotate(Dir d, double a) {  // clockwise on screen
    const double c = std::cos(a), s = std::sin(a);
    return {d.x * c + d.y * s, -d.x * s + d.y * c};
}

// The vector must not be zero, since its length is the divisor. The callers pass fixed non-zero
// pairs, such as (0.55, 0.85), which becomes about (0.54, 0.84).
Dir normalized(double x, double y) {
    const double l = std::hypot(x, y);
    return {x / l, y / l};
}

// Darkens the three steps by the same amount, which sets the far arm and leg apart from the near
// ones while keeping their shading.
Ramp dim(const Ramp& r, double t) {
    return {darker(r.hi, t), darker(r.mid, t), darker(r.lo, t)};
}

// A thick segment in y-up coordinates drawn into a fresh shape.
Canvas limb(PointF a, PointF b, double radius) {
    Canvas s(kFigureSize, kFigureSize);
    const PointF ca = canvasPoint(a.x, a.y), cb = canvasPoint(b.x, b.y);
    s.thickLine(ca.x, ca.y, cb.x, cb.y, radius, kOn);
    return s;
}

Canvas blob(double cx, double cy, double r) {
    Canvas s(kFigureSize, kFigureSize);
    const PointF p = canvasPoint(cx, cy);
    s.disc(p.x, p.y, r, kOn);
    return s;
}

// Box with its bottom-left pixel at (x, y), counted up from the ground. The canvas wants the top
// row, hence y + h - 1: a box at y = 10 with h = 10 covers canvas rows 23 to 32.
Canvas boxUp(int x, int y, int w, int h, int radius = 0) {
    Canvas s(kFigureSize, kFigureSize);
    if (radius > 0)
        s.roundRect(x, kGroundRow - (y + h - 1), w, h, radius, kOn);
    else
        s.rect(x, kGroundRow - (y + h - 1), w, h, kOn);
    return s;
}

// Size of the head box. Hair and headgear are placed by offsets from its corner, so a new size
// means checking those offsets too.
constexpr int kHeadW = 12, kHeadH = 11;

// Coordinates worked out once per picture and shared by the draw functions, so that torso, limbs,
// head and weapon move together when the pose shifts.
struct Body {
    int x0, x1;    // torso columns
    int hip;       // top row of the legs
    int torsoTop;  // top row of the torso
    int hx0, hy0;  // head box bottom-left (11 × 10)
    double cx;     // body centre
    PointF frontShoulder, backShoulder;
};

// Turns build and pose into coordinates. The three builds are 10, 12 and 14 columns wide, all
// centred on 21, so the head sits in the same place whatever the build.
Body layout(const Look& look, const Pose& pose) {
    Body b{};
    switch (look.build) {
        case Build::Slim:
            b.x0 = 16, b.x1 = 25;
            break;
        case Build::Normal:
            b.x0 = 15, b.x1 = 26;
            break;
        case Build::Heavy:
            b.x0 = 14, b.x1 = 27;
            break;
    }
    // Lean goes into the torso columns before anything is derived from them, so hips, feet,
    // shoulders, head and weapon grip follow it.
    b.x0 += pose.lean;
    b.x1 += pose.lean;
    b.hip = hipRow(pose);
    b.torsoTop = shoulderRow(pose);
    // x1 is the last column inside the torso, so the centre needs the + 1: columns 15 to 26 give
    // (15 + 26 + 1) / 2 = 21.
    b.cx = (b.x0 + b.x1 + 1) / 2.0;
    b.hx0 = static_cast<int>(std::floor(b.cx)) - 6 + pose.headShift;
    // The head starts on the torso's top row and overlaps it by one row, which leaves no gap at
    // the neck. Standing, that is row 10 + 9 = 19.
    b.hy0 = b.torsoTop;
    b.frontShoulder = {b.x1 - 1.0, b.torsoTop - 1.5};
    b.backShoulder = {b.x0 + 2.5, b.torsoTop - 1.5};
    return b;
}

// Places two feet, bends a knee between each foot and its hip, and paints the far leg first so
// that the near one covers it.
void drawLegs(Canvas& c, const Look& look, const Pose& pose, const Body& b) {
    struct Foot {
        double x, y;
    };
    const double backHip = b.x0 + 2.5, frontHip = b.x1 - 2.5;
    Foot back{b.x0 + 2.0, 1.0}, front{b.x1 - 1.0, 1.0};
    if (pose.run >= 0) {
        // Foot offset from the hip and height above the ground for the six running phases. Phases
        // 0 and 1 are on the ground in front, and phase 3 is furthest back and lifted by 2.
        static const double dx[6] = {4, 2, -1, -3, -1, 2};
        static const double lift[6] = {0, 0, 1, 2, 2, 1};
        // The feet are half a cycle apart. In phase 0 the front foot is 4 ahead on the ground,
        // while the back foot uses entry 3: 3 behind, 1 more for the far side, and lifted by 2.
        const int a = pose.run % 6, d = (pose.run + 3) % 6;
        front = {frontHip + dx[a], 1.0 + lift[a]};
        back = {backHip + dx[d] - 1, 1.0 + lift[d]};
    }
    auto leg = [&](double hipX, Foot f, const Ramp& ramp, const Ramp& boot) {
        const double hy = b.hip + 0.5;
        // The knee is halfway between hip and foot, pushed forward by 0.5 and by another 0.8 per
        // step of crouch. Standing with the normal build, the front knee comes to (24.75, 6.75).
        PointF knee{(hipX + f.x) / 2 + 0.5 + pose.crouch * 0.8, (hy + f.y + 2) / 2};
        Canvas s = limb({hipX, hy}, knee, 1.8);
        // Thigh and shin are joined in one mask before painting, so that no dividing line is drawn
        // across the knee.
        s.blit(limb(knee, {f.x, f.y + 1.5}, 1.7), 0, 0);
        paintShape(c, s, ramp);
        const int fx = static_cast<int>(std::floor(f.x)) - 1, fy = static_cast<int>(std::floor(f.y)) - 1;
        Canvas boots = boxUp(fx, std::max(0, fy), 5, 3, 0);
        // One lower column in front gives the boot a toe, pointing right like the face.
        boots.blit(boxUp(fx + 5, std::max(0, fy), 1, 2), 0, 0);
        paintShape(c, boots, boot);
    };
    leg(backHip, back, dim(look.pants, 0.25), dim(look.boots, 0.2));
    leg(frontHip, front, look.pants, look.boots);
}

void drawTorso(Canvas& c, const Look& look, const Pose& pose, const Body& b) {
    // Both rows are included, so a standing torso is 19 - 10 + 1 = 10 rows. Crouching moves both
    // rows and keeps the height, whereas a bob of -1 shortens it to 9.
    const int h = b.torsoTop - b.hip + 1;
    Canvas t = boxUp(b.x0, b.hip, b.x1 - b.x0 + 1, h, 2);
    paintShape(c, t, look.uniform);
    // belt
    for (int x = b.x0; x <= b.x1; ++x) {
        setPixelYUp(c, x, b.hip + 1, look.gear.lo);
        setPixelYUp(c, x, b.hip + 2, look.gear.mid);
    }
    // The buckle overwrites two belt pixels, so it has to come after the belt loop.
    setPixelYUp(c, static_cast<int>(b.cx) + 1, b.hip + 1, pal::kGold);
    setPixelYUp(c, static_cast<int>(b.cx) + 1, b.hip + 2, pal::kGold);
    // strap across the chest
    for (int k = 0; k < h - 3; ++k) setPixelYUp(c, b.x0 + 2 + k, b.hip + 3 + k, look.gear.lo);
    // collar
    setPixelYUp(c, static_cast<int>(b.cx) + 2, b.torsoTop, look.uniform.lo);
    (void)pose;
}

// Layers skin, hair, ear and face in that order. The face looks right: hair fills the left columns
// and the eyes sit at offsets 7 and 10 from the box's left edge.
void drawHead(Canvas& c, const Look& look, const Pose& pose, const Body& b) {
    const int x0 = b.hx0, y0 = b.hy0;
    Canvas head = boxUp(x0, y0, kHeadW, kHeadH, 4);
    paintShape(c, head, {lighter(look.skin, 0.2), look.skin, darker(look.skin, 0.18)});
    // hair at the back and on top
    if (look.hairStyle != HairStyle::Bald) {
        Canvas hair(kFigureSize, kFigureSize);
        // The hair pieces overlap and are collected in one mask, so they are shaded as a single
        // shape. It is painted without the dividing line, unlike the head under it.
        hair.blit(boxUp(x0, y0 + 4, 4, kHeadH - 4, 2), 0, 0);
        hair.blit(boxUp(x0, y0 + 7, kHeadW, 4, 3), 0, 0);
        hair.blit(boxUp(x0 + 5, y0 + 6, 4, 2), 0, 0);
        if (look.hairStyle == HairStyle::Long) hair.blit(boxUp(x0 - 1, y0 - 1, 5, 9, 2), 0, 0);
        if (look.hairStyle == HairStyle::Ponytail) hair.blit(boxUp(x0 - 4, y0 + 2, 5, 4, 2), 0, 0);
        if (look.hairStyle == HairStyle::Spiky)
            for (int k = 0; k < 4; ++k) hair.blit(boxUp(x0 + 1 + k * 3, y0 + kHeadH, 2, 1 + (k % 2)), 0, 0);
        paintShape(c, hair, rampOf(look.hair), false);
    }
    // ear
    fillRectYUp(c, x0 + 3, y0 + 3, 2, 2, darker(look.skin, 0.2));
    setPixelYUp(c, x0 + 3, y0 + 4, darker(look.skin, 0.35));
    // face, three-quarter view looking right
    const Color eye = look.eye;
    const int ey = y0 + 3;
    const int e1 = x0 + 7, e2 = x0 + 10;
    // The eyes are drawn even when the headgear will cover them. Visor draws none.
    switch (pose.eyes) {
        case Eyes::Open:
            fillRectYUp(c, e1, ey, 1, 2, eye);
            fillRectYUp(c, e2, ey, 1, 2, eye);
            setPixelYUp(c, e2, ey + 1, lighter(eye, 0.55));
            break;
        case Eyes::Focus:
            fillRectYUp(c, e1, ey, 1, 1, eye);
            fillRectYUp(c, e2, ey, 1, 1, eye);
            fillRectYUp(c, e1 - 1, ey + 1, 2, 1, darker(look.hair, 0.2));
            fillRectYUp(c, e2, ey + 1, 2, 1, darker(look.hair, 0.2));
            break;
        case Eyes::Closed:
            fillRectYUp(c, e1 - 1, ey, 2, 1, eye);
            fillRectYUp(c, e2, ey, 2, 1, eye);
            break;
        case Eyes::Dizzy:
            // Three pixels make a small V for each eye, in columns 6 to 8 and 9 to 11 of the head
            // box.
            for (int x : {e1 - 1, e2 - 1}) {
                setPixelYUp(c, x, ey + 1, eye);
                setPixelYUp(c, x + 1, ey, eye);
                setPixelYUp(c, x + 2, ey + 1, eye);
            }
            break;
        case Eyes::Visor:
            break;
    }
    // cheek
    setPixelYUp(c, e2 - 1, ey - 1, mix(look.skin, Color{230, 110, 110}, 0.35));
    if (pose.shout || pose.eyes == Eyes::Dizzy) {
        fillRectYUp(c, x0 + 8, y0 + 1, 2, 1, darker(look.skin, 0.6));
    } else {
        setPixelYUp(c, x0 + 9, y0 + 1, darker(look.skin, 0.35));
    }
    // The beard runs over the mouth row, so the mouth is put back afterwards as one darker pixel.
    if (look.beard) {
        for (int x = x0 + 4; x <= x0 + 11; ++x) setPixelYUp(c, x, y0 + 1, look.hair);
        for (int x = x0 + 5; x <= x0 + 10; ++x) setPixelYUp(c, x, y0, look.hair);
        setPixelYUp(c, x0 + 9, y0 + 1, darker(look.hair, 0.4));
    }
}

// Builds the hat's outline in the mask s or in a box of its own, paints it over the finished head,
// then adds badges and highlights. Those details must follow paintShape, or the painted shape
// would cover them.
void drawHeadgear(Canvas& c, const Look& look, const Pose& pose, const Body& b) {
    const int x0 = b.hx0, y0 = b.hy0;
    const Ramp& r = look.headgear;
    const Ramp glass{lighter(look.accent, 0.55), look.accent, darker(look.accent, 0.35)};
    Canvas s(kFigureSize, kFigureSize);
    // Adds the part of an ellipse that lies at or above minY, which gives hats a flat lower edge.
    // Pixel centres are tested: the helmet, with centre y0 + 7 and height 5.6, fills rows y0 + 7
    // to y0 + 12.
    auto dome = [&](double cx, double cy, double rx, double ry, int minY) {
        for (int y = minY; y < minY + 14; ++y)
            for (int x = x0 - 4; x < x0 + 17; ++x) {
                const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy <= 1) setPixelYUp(s, x, y, kOn);
            }
    };
    switch (look.head) {
        case Headgear::None:
            return;
        case Headgear::Helmet:
            dome(x0 + 6, y0 + 7, 7.2, 5.6, y0 + 7);
            s.blit(boxUp(x0 - 1, y0 + 6, 15, 2), 0, 0);
            paintShape(c, s, r);
            for (int y = y0 + 1; y <= y0 + 5; ++y) setPixelYUp(c, x0 + 4, y, look.gear.lo);
            setPixelYUp(c, x0 + 3, y0 + 10, r.lo);
            setPixelYUp(c, x0 + 8, y0 + 11, r.lo);
            setPixelYUp(c, x0 + 9, y0 + 9, r.lo);
            setPixelYUp(c, x0 + 5, y0 + 9, r.hi);
            return;
        case Headgear::Beret:
            dome(x0 + 5, y0 + 9, 7.2, 3.2, y0 + 8);
            paintShape(c, s, r);
            fillRectYUp(c, x0 + 9, y0 + 9, 2, 2, look.accent);
            setPixelYUp(c, x0 + 9, y0 + 10, lighter(look.accent, 0.5));
            return;
        case Headgear::Cap:
            dome(x0 + 6, y0 + 8, 6.8, 4.4, y0 + 8);
            s.blit(boxUp(x0 + 9, y0 + 7, 6, 2, 1), 0, 0);
            paintShape(c, s, r);
            fillRectYUp(c, x0 + 6, y0 + 10, 2, 1, look.accent);
            return;
        case Headgear::Hood: {
            // The hood is one pixel larger than the head on each side. The face box is then cut
            // out and reaches the hood's right edge, so the opening is seen from the side.
            Canvas hood = boxUp(x0 - 1, y0 - 1, kHeadW + 2, kHeadH + 2, 5);
            const Canvas face = boxUp(x0 + 5, y0, 8, 8, 2);
            for (int y = 0; y < kFigureSize; ++y)
                for (int x = 0; x < kFigureSize; ++x)
                    if (face.opaque(x, y)) hood.set(x, y, kClear);
            // Calls paintPart directly to leave out the dividing line; the loop below colours just
            // the left and top edge of the opening instead.
            paintPart(c, hood, r, std::nullopt);
            // the rim of the hood opening
            for (int y = 0; y < kFigureSize; ++y)
                for (int x = 0; x < kFigureSize; ++x)
                    if (face.opaque(x, y) && (!face.opaque(x - 1, y) || !face.opaque(x, y - 1)))
                        c.set(x, y, r.lo);
            return;
        }
        case Headgear::Bandana:
            s.blit(boxUp(x0, y0 + 7, kHeadW, 2), 0, 0);
            s.blit(boxUp(x0 - 3, y0 + 5, 4, 2), 0, 0);
            s.blit(boxUp(x0 - 4, y0 + 3, 2, 2), 0, 0);
            paintShape(c, s, r);
            return;
        case Headgear::Hardhat:
            dome(x0 + 6, y0 + 8, 6.8, 5.2, y0 + 8);
            s.blit(boxUp(x0 - 2, y0 + 7, 16, 2, 1), 0, 0);
            paintShape(c, s, r);
            fillRectYUp(c, x0 + 6, y0 + 9, 1, 4, r.hi);
            fillRectYUp(c, x0 + 10, y0 + 9, 2, 2, pal::kCream);
            return;
        case Headgear::VisorHelmet: {
            // Covers the whole head box with a pixel to spare, so hair and eyes painted earlier
            // vanish behind it.
            Canvas helm = boxUp(x0 - 1, y0 - 1, kHeadW + 2, kHeadH + 2, 5);
            paintShape(c, helm, r);
            paintShape(c, boxUp(x0 + 5, y0 + 2, 8, 4, 1), glass);
            fillRectYUp(c, x0 + 7, y0 + 4, 2, 1, pal::kWhite);
            fillRectYUp(c, x0 + 1, y0 + 3, 3, 3, r.lo);
            setPixelYUp(c, x0 + 2, y0 + 4, look.accent);
            return;
        }
        case Headgear::CowboyHat:
            dome(x0 + 6, y0 + 10, 4.8, 3.8, y0 + 9);
            s.blit(boxUp(x0 - 3, y0 + 8, 19, 2, 1), 0, 0);
            paintShape(c, s, r);
            for (int x = x0 + 2; x <= x0 + 10; ++x) setPixelYUp(c, x, y0 + 10, look.accent);
            return;
        case Headgear::OfficerCap:
            dome(x0 + 5.5, y0 + 10, 7.4, 3.2, y0 + 9);
            s.blit(boxUp(x0, y0 + 8, kHeadW, 2), 0, 0);
            s.blit(boxUp(x0 + 9, y0 + 7, 5, 1), 0, 0);
            paintShape(c, s, r);
            for (int x = x0; x <= x0 + 11; ++x) setPixelYUp(c, x, y0 + 8, look.accent);
            fillRectYUp(c, x0 + 8, y0 + 10, 2, 2, pal::kGold);
            return;
        case Headgear::Robot: {
            paintShape(c, boxUp(x0 - 1, y0 - 1, kHeadW + 2, kHeadH + 1, 3), r);
            paintShape(c, boxUp(x0 + 5, y0 + 3, 8, 3, 1), glass, false);
            fillRectYUp(c, x0 + 6, y0 + 4, 6, 1, lighter(look.accent, 0.6));
            fillRectYUp(c, x0 + 1, y0 + 1, 3, 1, r.lo);
            fillRectYUp(c, x0 + 1, y0 + 3, 3, 1, r.lo);
            fillRectYUp(c, x0 + 7, y0 + 1, 4, 1, r.lo);
            fillRectYUp(c, x0 + 2, y0 + kHeadH, 1, 3, r.lo);
            setPixelYUp(c, x0 + 2, y0 + kHeadH + 3, look.accent);
            return;
        }
        case Headgear::GasMask: {
            paintShape(c, boxUp(x0 - 1, y0 - 1, kHeadW + 2, kHeadH + 1, 4), r);
            paintShape(c, blob(x0 + 7.5, y0 + 5.5, 1.8), glass);
            paintShape(c, blob(x0 + 10.8, y0 + 5.5, 1.6), glass);
            paintShape(c, boxUp(x0 + 8, y0, 5, 3, 1), rampOf(pal::kSlate));
            fillRectYUp(c, x0 + 9, y0 + 1, 2, 1, pal::kSteelLight);
            return;
        }
        case Headgear::Headset:
            s.blit(boxUp(x0 + 1, y0 + kHeadH, 10, 1), 0, 0);
            s.blit(boxUp(x0 + 2, y0 + 2, 3, 5, 1), 0, 0);
            paintShape(c, s, r);
            setPixelYUp(c, x0 + 3, y0 + 4, look.accent);
            fillRectYUp(c, x0 + 5, y0 + 2, 4, 1, r.lo);
            setPixelYUp(c, x0 + 9, y0 + 2, look.accent);
            return;
    }
    (void)pose;
}

struct WeaponPlacement {
    PointF grip;
    Dir dir;
};

// Picks grip point and direction from the hold, then applies the pose's tilt and shift. Overhead
// and Shoulder follow the bob through torsoTop, Up and Diagonal add it themselves, and Lowered and
// Aside hang from the hip without it.
WeaponPlacement placeWeapon(const Pose& pose, const Body& b) {
    WeaponPlacement w{};
    switch (pose.hold) {
        case Hold::Up:
            w = {{b.x1 + 4.0, b.hip + 4.0 + pose.bob}, {0, 1}};
            break;
        case Hold::Diagonal:
            w = {{b.x1 + 1.0, b.hip + 4.0 + pose.bob}, normalized(0.55, 0.85)};
            break;
        case Hold::Lowered:
            w = {{b.x1 + 1.5, b.hip + 2.5}, normalized(0.8, -0.55)};
            break;
        case Hold::Overhead:
            w = {{b.cx + 0.5, b.torsoTop + 9.0}, {0, 1}};
            break;
        case Hold::Shoulder:
            w = {{b.x1 + 1.0, b.torsoTop + 1.0}, normalized(0.12, 1)};
            break;
        case Hold::Aside:
            w = {{b.x1 + 1.5, b.hip + 3.0}, normalized(0.25, -1)};
            break;
    }
    // The tilt turns the weapon about its grip, and the shift moves the grip without turning it,
    // so the order of these steps does not matter.
    w.dir = rotate(w.dir, pose.tilt);
    w.grip.x += pose.gunX;
    w.grip.y += pose.gunY;
    return w;
}

// Converts weapon coordinates to picture coordinates. At t = gripT and o = 0 the result is the
// grip itself. With the default spec held upright at (30, 14), the muzzle at t = 24 is 20 higher,
// at (30, 34).
PointF along(const WeaponPlacement& w, const WeaponSpec& spec, double t, double o) {
    // The axis turned a quarter clockwise: for a weapon pointing up, (0, 1) gives (1, 0), so
    // positive o is to the right.
    const Dir n{w.dir.y, -w.dir.x};
    return {w.grip.x + w.dir.x * (t - spec.gripT) + n.x * o, w.grip.y + w.dir.y * (t - spec.gripT) + n.y * o};
}

// Each part becomes a four-cornered polygon, so it can be drawn at any angle. Parts are painted in
// list order, and later ones cover earlier ones.
void drawWeapon(Canvas& c, const Look& look, const WeaponPlacement& w) {
    for (const auto& part : look.weapon.parts) {
        Canvas s(kFigureSize, kFigureSize);
        std::vector<PointF> poly;
        // The corners go round the rectangle in order; swapping two would make the polygon cross
        // itself.
        for (auto [t, o] :
             {std::pair{part.t0, part.o0}, {part.t1, part.o0}, {part.t1, part.o1}, {part.t0, part.o1}}) {
            const PointF p = along(w, look.weapon, t, o);
            poly.push_back(canvasPoint(p.x, p.y));
        }
        s.polygon(poly, kOn);
        paintShape(c, s, part.ramp);
    }
}

// Two columns of flame that rise straight up from the muzzle whatever the weapon's angle. With
// size 3 they are 5 rows tall, the top two in the outer colours, and side sparks are added.
void drawFlash(Canvas& c, PointF m, int size) {
    const Color core{255, 250, 210}, mid{255, 206, 80}, edge{250, 120, 40};
    const int x = static_cast<int>(std::floor(m.x)), y = static_cast<int>(std::floor(m.y));
    for (int k = 0; k < size + 2; ++k) {
        setPixelYUp(c, x - 1, y + k, k < size ? mid : edge);
        setPixelYUp(c, x, y + k, k < size ? core : mid);
    }
    setPixelYUp(c, x - 2, y + 1, edge);
    setPixelYUp(c, x + 1, y + 1, edge);
    if (size > 2) {
        setPixelYUp(c, x - 3, y + 2, edge);
        setPixelYUp(c, x + 2, y + 2, edge);
        setPixelYUp(c, x - 2, y + 2, mid);
        setPixelYUp(c, x + 1, y + 2, mid);
    }
}

// A tinted disc with a smaller white one inside, centred one pixel above the muzzle. Level 1 gives
// radii 2.1 and 1.1, level 3 gives 3.9 and 2.1.
void drawGlow(Canvas& c, PointF m, int level, Color accent) {
    const PointF p = canvasPoint(m.x, m.y + 1);
    Canvas g(kFigureSize, kFigureSize);
    g.disc(p.x, p.y, 1.2 + level * 0.9, lighter(accent, 0.3));
    g.disc(p.x, p.y, 0.6 + level * 0.5, pal::kWhite);
    c.blit(g, 0, 0);
}

}  // namespace

void fillRectYUp(Canvas& c, int x, int y, int w, int h, Color col) {
    c.rect(x, kGroundRow - (y + h - 1), w, h, col);
}

void paintShape(Canvas& dst, const Canvas& shape, const Ramp& ramp, bool line) {
    paintPart(dst, shape, ramp, line ? std::optional<Color>(pal::kOutline) : std::nullopt);
}

// Grows the silhouette by one outline pass per level and colours just the pixels that were gained.
// Zero or less leaves the picture as it is.
void addAura(Canvas& c, Color accent, int level) {
    if (level <= 0) return;
    Canvas ring = c;
    // Flattens the picture to a plain mask. It is kept unchanged as ring, so that the grown copy
    // can be compared with it.
    ring.map([](int, int, Color p) { return p.a ? Color{255, 255, 255} : kClear; });
    Canvas grown = ring;
    for (int i = 0; i < level; ++i) grown.outline(kOn, i % 2 == 1);
    Canvas out(c.width(), c.height());
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (grown.opaque(x, y) && !ring.opaque(x, y)) {
                // Pixels that touch the silhouette on one of four sides get the bright colour;
                // those further out get the half-transparent accent.
                const bool inner = ring.opaque(x - 1, y) || ring.opaque(x + 1, y) || ring.opaque(x, y - 1) ||
                                   ring.opaque(x, y + 1);
                out.set(x, y, inner ? lighter(accent, 0.3) : accent.withAlpha(170));
            }
    out.blit(c, 0, 0);
    c = out;
}

// Draws in strict back-to-front order. info may be null; when given, it receives positions for
// placing things on the picture.
Canvas renderFigure(const Look& look, const Pose& pose, FigureInfo* info) {
    Canvas c(kFigureSize, kFigureSize);
    const Body b = layout(look, pose);
    const WeaponPlacement w = placeWeapon(pose, b);
    const bool weapon = !pose.noWeapon && !look.weapon.parts.empty();
    const PointF frontHand =
        weapon ? along(w, look.weapon, look.weapon.gripT, -0.5) : PointF{b.x1 + 1.5, b.hip + 3.0};
    // The far hand holds the weapon at foreT, or hangs near the hip when there is none.
    PointF backHand =
        weapon ? along(w, look.weapon, look.weapon.foreT, -0.5) : PointF{b.x0 + 1.0, b.hip + 2.5};
    // A raised arm lets go of the weapon. With the normal build standing and no offset, the hand
    // is at (21 - 2, 19 + 13) = (19, 32).
    if (pose.armUp) backHand = {b.cx - 2 + pose.armUpX, b.hy0 + 13 + pose.armUpY};

    // First of two calls. What the hook paints now ends up behind the body.
    if (look.hook) look.hook(c, look, pose, false);
    const Ramp sleeveBack = dim(look.uniform, 0.22);
    // the back arm sits behind the body unless it is raised
    if (!pose.armUp) {
        paintShape(c, limb(b.backShoulder, backHand, 1.7), sleeveBack);
        paintShape(c, blob(backHand.x, backHand.y, 1.3), rampOf(darker(look.gloves, 0.15)));
    }
    drawLegs(c, look, pose, b);
    drawTorso(c, look, pose, b);
    if (look.scarf) {
        Canvas s = boxUp(b.x0 + 1, b.torsoTop - 1, b.x1 - b.x0 - 1, 2, 1);
        s.blit(boxUp(b.x0 - 2, b.torsoTop - 3, 3, 2), 0, 0);
        paintShape(c, s, rampOf(look.scarfColor));
    }
    drawHead(c, look, pose, b);
    drawHeadgear(c, look, pose, b);
    if (pose.armUp) {
        paintShape(c, limb(b.backShoulder, backHand, 1.7), sleeveBack);
        paintShape(c, blob(backHand.x, backHand.y, 1.3), rampOf(look.gloves));
    }
    // Worked out even without a weapon, because info reports it in either case.
    PointF muzzle = along(w, look.weapon, look.weapon.length, 0);
    if (weapon) drawWeapon(c, look, w);
    // front arm over the weapon
    if (pose.salute) {
        // For a salute the near hand goes to the brow and the weapon is still drawn, held by the
        // far hand.
        const PointF brow{b.hx0 + 9.5, b.hy0 + 7.0};
        paintShape(c, limb(b.frontShoulder, brow, 1.7), look.uniform);
        paintShape(c, blob(brow.x, brow.y, 1.3), rampOf(look.gloves));
    } else {
        paintShape(c, limb(b.frontShoulder, frontHand, 1.75), look.uniform);
        paintShape(c, blob(frontHand.x, frontHand.y, 1.3), rampOf(look.gloves));
    }
    // Paints the far hand again over the weapon, so that it seems to grip it; its arm was painted
    // behind the body.
    if (weapon && !pose.armUp) paintShape(c, blob(backHand.x, backHand.y, 1.2), rampOf(look.gloves));
    // The second hook call comes before the outline, so gear in front is enclosed by the same dark
    // line as the body.
    if (look.hook) look.hook(c, look, pose, true);
    c.outline(pal::kOutline);
    // Flash and glow come after the outline so that they get no dark edge, and before the halo so
    // that it surrounds them as well.
    if (weapon && pose.flash) drawFlash(c, muzzle, 3);
    if (weapon && pose.glow > 0) drawGlow(c, muzzle, pose.glow, look.accent);
    addAura(c, look.accent, pose.auraLevel);
    if (pose.jump > 0) {
        Canvas lifted(kFigureSize, kFigureSize);
        // Canvas rows count downwards, so a jump is a negative shift. The muzzle was measured
        // before it and has to be raised by the same amount.
        lifted.blit(c, 0, -pose.jump);
        c = lifted;
        muzzle.y += pose.jump;
    }
    if (info) {
        info->muzzle = muzzle;
        info->headTop = {b.hx0 + 5.5, b.hy0 + 10.0 + pose.jump};
        info->headCentre = {b.hx0 + 5.5, b.hy0 + 5.0 + pose.jump};
        info->frontHand = frontHand;
    }
    return c;
}

}  // namespace assetgen
