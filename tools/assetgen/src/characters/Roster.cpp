/*
 * Holds the table of fifteen soldiers and turns a soldier plus a frame number into a finished
 * picture. makeRoster fills in colours, weapon, optional gear hook and a function that poses each
 * special frame; roster builds that table once and shares it. The pose functions start from the
 * soldier's own hold and weapon shift, mostly through standingPose, and renderCharacter passes the
 * result to renderFigure. The frame number of a special travels in Pose::special, which is how the
 * gear hooks know what to show. characterPoints renders three poses just to read off where muzzle
 * and head ended up.
 */
#include "Roster.h"

#include <algorithm>
#include <cmath>

#include "Weapons.h"
#include "core/Palette.h"

namespace assetgen {
namespace {

const Color kOn{255, 255, 255};

// Mask for a gear piece with its bottom-left pixel at (x, y), counted up from the ground. The
// conversion matches fillRectYUp, so masks and details laid over them line up.
Canvas shapeUp(int x, int y, int w, int h, int radius = 0) {
    Canvas s(kFigureSize, kFigureSize);
    if (radius)
        s.roundRect(x, kGroundRow - (y + h - 1), w, h, radius, kOn);
    else
        s.rect(x, kGroundRow - (y + h - 1), w, h, kOn);
    return s;
}

// --- gear drawn on top of or behind the common figure ---------------------------------------

void fuelTanks(Canvas& c, const Look&, const Pose& p, bool front) {
    // renderFigure calls a hook twice per picture. Gear worn on the back is painted in the first
    // call, so the body covers its inner edge.
    if (front) return;
    // The tanks follow crouch and bob through this row. Their columns, 10 to 15, are fixed and
    // suit the heavy build, whose torso starts at column 14; another build would need other
    // numbers.
    const int y = hipRow(p) + p.bob;
    paintShape(c, shapeUp(10, y + 1, 4, 11, 2), Ramp{{250, 170, 110}, pal::kRust, {130, 56, 40}});
    paintShape(c, shapeUp(13, y + 2, 3, 10, 1), Ramp{{250, 170, 110}, pal::kRust, {130, 56, 40}});
    setPixelYUp(c, 11, y + 10, pal::kWhite);
    fillRectYUp(c, 10, y + 12, 2, 1, pal::kSteel);
}

// Pod with two tubes on the back. Standing, it covers columns 4 to 15 and rows 8 to 24, so it
// stands out to the left of the body and above the shoulders.
void missilePod(Canvas& c, const Look& look, const Pose& p, bool front) {
    if (front) return;
    const int y = hipRow(p) - 2 + p.bob;
    // Poses outside a special keep special at -1, and frame 0 of the special is closed as well, so
    // the hatch opens with frame 1.
    const bool open = p.special >= 1;
    paintShape(c, shapeUp(4, y, 12, 17, 2), look.gear);
    // two missile tubes; the hatch slides open in the special
    for (int k = 0; k < 2; ++k) {
        // Tubes of four columns each start at 6 and 11, which leaves one column of pod between
        // them.
        const int tx = 6 + k * 5;
        paintShape(c, shapeUp(tx, y + 3, 4, 12, 1), rampOf(pal::kSlateDark));
        if (open) {
            // The missile tips are painted after the tubes and reach one row above them, up to the
            // hatch row.
            fillRectYUp(c, tx + 1, y + 12, 2, 4, pal::kCapsule[0]);
            setPixelYUp(c, tx + 1, y + 15, pal::kWhite);
        }
    }
    fillRectYUp(c, 4, y + 16, 12, 1, open ? pal::kCapsule[0] : look.gear.hi);
    fillRectYUp(c, 5, y + 1, 2, 1, look.accent);
    fillRectYUp(c, 13, y + 1, 2, 1, look.accent);
}

// Belt of rounds across the chest, painted in the second hook call so that it lies over the torso.
void ammoBelt(Canvas& c, const Look&, const Pose& p, bool front) {
    if (!front) return;
    const int y = hipRow(p) + p.bob;
    // Goes one column right and one row down per round, with a darker pixel below each. Standing,
    // it runs from (16, 19) at the shoulder to (24, 11) near the hip.
    for (int k = 0; k < 9; ++k) {
        setPixelYUp(c, 16 + k, y + 9 - k, pal::kGold);
        setPixelYUp(c, 16 + k, y + 8 - k, pal::kGoldDark);
    }
}

// Three grenades on the chest, and a larger one at the raised hand while the throw is being
// prepared.
void grenadeVest(Canvas& c, const Look& look, const Pose& p, bool front) {
    if (!front) return;
    const int y = hipRow(p) + p.bob;
    for (int k = 0; k < 3; ++k) {
        paintShape(c, shapeUp(17 + k * 3, y + 3, 2, 3, 1), rampOf(pal::kGrass), false);
        setPixelYUp(c, 17 + k * 3, y + 5, pal::kLime);
    }
    // a grenade ready in the raised hand
    if (p.special >= 1 && p.special <= 5) {
        // Repeats the raised-hand position from renderFigure, shifted 1.5 left and 1.5 up so that
        // the grenade sits above the palm. In frame 1 the hand is at (18, 29) and the grenade at
        // (16.5, 30.5). If the hand formula changes there, change it here too.
        const PointF h{19.0 - 2 + p.armUpX + 0.5, shoulderRow(p) + 13 + p.armUpY + 1.5};
        Canvas g(kFigureSize, kFigureSize);
        const PointF q = canvasPoint(h.x, h.y);
        g.disc(q.x, q.y, 2.0, kOn);
        paintShape(c, g, rampOf(pal::kGrass));
        setPixelYUp(c, static_cast<int>(h.x), static_cast<int>(h.y) + 2, look.accent);
    }
}

// The coat is painted behind the body and the second revolver in front of it, so both hook calls
// do work here.
void drifterCoat(Canvas& c, const Look& look, const Pose& p, bool front) {
    if (front) {
        // the second revolver in the back hand
        if (p.special != 1) {
            const int y = hipRow(p) + p.bob;
            paintShape(c, shapeUp(14, y + 1, 2, 4), rampOf(pal::kSteel));
        }
        return;
    }
    const int y = hipRow(p);
    Canvas coat(kFigureSize, kFigureSize);
    // The top edge moves with hip and bob while the hem stays at rows 2 and 3, so the coat
    // stretches instead of sliding over the ground.
    coat.polygon({canvasPoint(14, y + 8 + p.bob), canvasPoint(21, y + 8 + p.bob), canvasPoint(20, 2),
                  canvasPoint(12, 3)},
                 kOn);
    paintShape(
        c, coat,
        Ramp{lighter(look.uniform.mid, 0.1), darker(look.uniform.mid, 0.1), darker(look.uniform.mid, 0.3)});
}

// Coat skirt behind the legs, buttons and epaulette in front.
void officerCoat(Canvas& c, const Look& look, const Pose& p, bool front) {
    if (front) {
        // Buttons and epaulette include the bob because they sit on the torso; the skirt below
        // leaves it out and follows just the crouch.
        const int y = hipRow(p) + p.bob;
        for (int k = 0; k < 3; ++k) setPixelYUp(c, 22, y + 3 + k * 2, pal::kGold);
        // epaulette
        fillRectYUp(c, 24, shoulderRow(p), 3, 1, pal::kGold);
        return;
    }
    const int y = hipRow(p);
    Canvas coat(kFigureSize, kFigureSize);
    // Widens from columns 14 to 26 at the waist to 13 to 27 at row 3, so its edges show on both
    // sides of the legs.
    coat.polygon({canvasPoint(14, y + 4), canvasPoint(26, y + 4), canvasPoint(27, 3), canvasPoint(13, 3)},
                 kOn);
    paintShape(c, coat, look.uniform);
}

// Backpack with antenna behind the body, and a remote in the raised hand from special frame 4 on.
void engineerPack(Canvas& c, const Look& look, const Pose& p, bool front) {
    if (front) {
        // the remote in the raised hand while the device works
        if (p.special >= 4) {
            const int y = shoulderRow(p);
            // Follows the raised hand of renderFigure, one column to its left. This soldier's pose
            // uses whole numbers for the arm, so the casts lose nothing: crouched by 2 with
            // offsets 2 and -3, the remote is at column 20, rows 27 to 29.
            fillRectYUp(c, 18 + static_cast<int>(p.armUpX), y + 13 + static_cast<int>(p.armUpY), 2, 3,
                        pal::kSlateDark);
            // The lamp on top changes colour between odd and even frames, so it blinks as the
            // special plays.
            setPixelYUp(c, 18 + static_cast<int>(p.armUpX), y + 16 + static_cast<int>(p.armUpY),
                        p.special % 2 ? pal::kCapsule[0] : look.accent);
        }
        return;
    }
    const int y = hipRow(p) + p.bob;
    paintShape(c, shapeUp(10, y + 1, 6, 10, 1), rampOf(pal::kSlate));
    fillRectYUp(c, 11, y + 7, 4, 1, pal::kGold);
    // antenna
    fillRectYUp(c, 11, y + 11, 1, 7, pal::kSlateDark);
    setPixelYUp(c, 11, y + 18, look.accent);
}

// Sparks above the raised hand in special frames 2 to 5.
void psiGlow(Canvas& c, const Look& look, const Pose& p, bool front) {
    if (!front || p.special < 2 || p.special > 5) return;
    // energy rising from the raised hand towards the orb
    const int hx = 17 + static_cast<int>(p.armUpX), hy = shoulderRow(p) + 14 + static_cast<int>(p.armUpY);
    // Only steps with the same parity as the frame are drawn. Frame 2 lights steps 0, 2 and 4,
    // frame 3 lights 1, 3 and 5, so the sparks seem to climb. Frame 5 has eight steps and lights
    // four of them.
    for (int k = 0; k < 3 + p.special; ++k)
        if ((k + p.special) % 2 == 0)
            setPixelYUp(c, hx + (k % 3 == 1 ? 1 : 0), hy + k, lighter(look.accent, 0.4));
}

// Dock for the drone. It fills columns 11 to 15, right behind the slim build's torso, which starts
// at column 16.
void droneBase(Canvas& c, const Look& look, const Pose& p, bool front) {
    if (front) return;
    const int y = hipRow(p) + p.bob;
    paintShape(c, shapeUp(11, y + 2, 5, 8, 2), rampOf(pal::kSlateLight));
    setPixelYUp(c, 13, y + 6, look.accent);
}

// --- special frames -------------------------------------------------------------------------

Pose charge(Pose p, int glow, int aura) {
    p.glow = glow;
    p.auraLevel = aura;
    p.eyes = Eyes::Focus;
    return p;
}

// Three steps of a shot: 0 fires with flash and open mouth, 1 is the hardest kick, and any other
// phase settles. The shifts are added to the pose's own gunY, so a weapon that is carried higher
// still drops by the same amount.
Pose recoil(Pose p, int phase) {
    p.eyes = Eyes::Focus;
    if (phase == 0) {
        p.flash = true;
        p.gunY -= 1;
        p.shout = true;
    } else if (phase == 1) {
        p.gunY -= 2;
        p.lean -= 1;
    } else {
        p.gunY -= 1;
    }
    return p;
}

// The entries are added in the order of their number, 0 to 14, so a soldier's index in the list
// equals its number. Keep that order when adding one. The special functions receive the standing
// pose and change just what differs in a frame.
std::vector<CharacterSpec> makeRoster() {
    using namespace weapons;
    std::vector<CharacterSpec> list;
    auto add = [&](CharacterSpec c) { list.push_back(std::move(c)); };

    {  // M1: the rookie with a rifle and a charged shot
        CharacterSpec c;
        c.number = 0;
        c.codeName = "M1";
        c.look.skin = pal::kSkinLight;
        c.look.hair = {120, 76, 46};
        c.look.uniform = Ramp{{150, 170, 96}, {106, 126, 68}, {70, 86, 48}};
        c.look.pants = Ramp{{176, 156, 110}, {138, 118, 80}, {98, 82, 58}};
        c.look.boots = rampOf(pal::kBrown);
        c.look.gear = rampOf(pal::kBrown);
        c.look.headgear = Ramp{{142, 164, 92}, {98, 120, 62}, {64, 80, 42}};
        c.look.gloves = {92, 74, 56};
        c.look.accent = {255, 226, 120};
        c.look.head = Headgear::Helmet;
        c.look.weapon = rifle({130, 220, 255});
        c.bulletStyle = BulletStyle::Slug;
        c.bulletFileName = "Rifle";
        c.countryIcon = "0";
        c.starIcon = "1";
        c.specialCount = 18;
        // Frame 0 and the last frame, 17, are the plain standing pose, so the special starts and
        // ends at rest.
        c.specialPose = [](const Pose& base, int k) {
            Pose p = base;
            if (k >= 1 && k <= 3) {
                p = charge(base, k, 0);
                p.crouch = 1;
            } else if (k >= 4 && k <= 11) {
                // Flickers between glow 2 with halo 1 on even frames and glow 3 with halo 2 on odd
                // ones.
                p = charge(base, 2 + k % 2, 1 + k % 2);
                p.crouch = 1;
            } else if (k >= 12 && k <= 14) {
                // The halo fades 2, 1, 0 while the recoil runs through its phases 0, 1, 2. Glow is
                // already 0, so just the flash shows at the muzzle.
                p = recoil(charge(base, 0, 14 - k), k - 12);
            } else if (k == 15 || k == 16) {
                p = recoil(base, 2);
            }
            return p;
        };
        add(c);
    }
    {  // C0: beam trooper in white armour
        CharacterSpec c;
        c.number = 1;
        c.codeName = "C0";
        c.look.skin = pal::kSkinMid;
        c.look.hair = pal::kInk;
        c.look.uniform = Ramp{{250, 250, 252}, {206, 214, 228}, {140, 152, 176}};
        c.look.pants = rampOf(pal::kSlate);
        c.look.boots = rampOf(pal::kSlateDark);
        c.look.gear = rampOf(pal::kSlateLight);
        c.look.headgear = Ramp{{255, 255, 255}, {220, 228, 240}, {150, 162, 186}};
        c.look.gloves = pal::kSlate;
        c.look.accent = pal::kCyan;
        c.look.head = Headgear::VisorHelmet;
        c.look.build = Build::Heavy;
        c.look.weapon = beamCannon(pal::kCyan);
        c.gunX = 2;
        c.bulletStyle = BulletStyle::Energy;
        c.bulletFileName = "Beam";
        // With this off, attackPose draws the muzzle flash into the attack picture itself.
        c.attackEffect = false;
        c.countryIcon = "1";
        c.starIcon = "2";
        c.specialCount = 10;
        c.specialPose = [](const Pose& base, int k) {
            Pose p = base;
            if (k == 1) {
                p.crouch = 1;
                p.eyes = Eyes::Focus;
            }
            if (k >= 2) {
                // Integer division makes the glow climb every second frame: 0 in frame 2, 1 in 3
                // and 4, 2 in 5 and 6, 3 from 7 on. The min holds it at 3 in frame 9, where the
                // division gives 4.
                p = charge(base, std::min(3, (k - 1) / 2), k >= 6 ? 1 + k % 2 : 0);
                p.hold = Hold::Overhead;
                // Replaces the soldier's own shift of 2, which is meant for the upright hold. With
                // the shift below, the grip ends up 9 - 4 = 5 rows above the shoulder row.
                p.gunX = 0.5;
                p.gunY = -4;
            }
            return p;
        };
        add(c);
    }
    {  // D2: sniper under a hood, target marker
        CharacterSpec c;
        c.number = 2;
        c.codeName = "D2";
        c.look.skin = pal::kSkinLight;
        c.look.hair = {200, 170, 110};
        c.look.uniform = Ramp{{96, 130, 86}, {64, 92, 60}, {40, 62, 44}};
        c.look.pants = Ramp{{110, 110, 80}, {78, 80, 58}, {52, 54, 40}};
        c.look.boots = rampOf(pal::kInk);
        c.look.gear = rampOf(pal::kBrown);
        c.look.headgear = Ramp{{120, 156, 96}, {80, 112, 66}, {50, 76, 46}};
        c.look.gloves = pal::kInk;
        c.look.accent = {255, 70, 70};
        c.look.head = Headgear::Hood;
        c.look.build = Build::Slim;
        c.look.weapon = sniper({255, 70, 70});
        c.bulletStyle = BulletStyle::Needle;
        c.bulletFileName = "Sniper";
        c.attackTime = 0.06;
        c.countryIcon = "2";
        c.starIcon = "2";
        c.specialCount = 11;
        c.specialPose = [](const Pose& base, int k) {
            Pose p = base;
            if (k >= 1 && k <= 6) {
                p = charge(base, k > 3 ? 1 : 0, 0);
                // Odd frames lean the barrel by 0.06 radians, which moves a point 20 pixels from
                // the grip by about 1.2. The aim sways until frame 7 holds it still.
                p.tilt = (k % 2) * 0.06;
            }
            if (k == 7) p = charge(base, 1, 0);
            // Frames 8, 9 and 10 are the recoil phases 0, 1 and 2.
            if (k >= 8) p = recoil(base, k - 8);
            return p;
        };
        add(c);
    }
    {  // J9: pyro with fuel tanks
        CharacterSpec c;
        c.number = 3;
        c.codeName = "J9";
        c.look.skin = pal::kSkinMid;
        c.look.hair = pal::kBrown;
        c.look.uniform = Ramp{{236, 150, 84}, {200, 102, 52}, {136, 64, 40}};
        c.look.pants = rampOf(pal::kSlateDark);
        c.look.boots = rampOf(pal::kInk);
        c.look.gear = rampOf(pal::kSlate);
        c.look.headgear = Ramp{{110, 96, 90}, {78, 68, 68}, {52, 44, 50}};
        c.look.gloves = {60, 50, 50};
        c.look.accent = {255, 200, 60};
        c.look.head = Headgear::GasMask;
        c.look.build = Build::Heavy;
        c.look.weapon = flamer({255, 150, 40});
        c.look.hook = fuelTanks;
        c.bulletStyle = BulletStyle::Flame;
        c.bulletFileName = "Flame";
        c.countryIcon = "0";
        c.starIcon = "2";
        c.specialCount = 12;
        c.specialPose = [](const Pose& base, int k) {
            Pose p = base;
            if (k >= 1 && k <= 7) {
                // Glow per frame from 1 to 7 is 1, 1, 2, 2, 2, 3, 3, and the halo joins in at
                // frame 4.
                p = charge(base, 1 + k / 3, k >= 4 ? 1 : 0);
                p.crouch = 1;
            }
            // The peak just before the shot: strongest glow and halo together with the shout.
            if (k == 8) {
                p = charge(base, 3, 3);
                p.shout = true;
                p.crouch = 1;
            }
            if (k >= 9) p = recoil(base, k - 9);
            return p;
        };
        add(c);
    }
    {  // K2: heavy gunner firing shells from the shoulder
        CharacterSpec c;
        c.number = 4;
        c.codeName = "K2";
        c.look.skin = pal::kSkinLight;
        c.look.hair = {170, 80, 50};
        c.look.beard = true;
        c.look.uniform = Ramp{{130, 144, 166}, {92, 104, 128}, {60, 68, 90}};
        c.look.pants = Ramp{{110, 110, 90}, {80, 80, 64}, {56, 56, 46}};
        c.look.boots = rampOf(pal::kInk);
        c.look.gear = rampOf(pal::kBrown);
        c.look.headgear = Ramp{{120, 128, 140}, {84, 90, 104}, {56, 60, 74}};
        c.look.gloves = {90, 70, 50};
        c.look.accent = pal::kGold;
        c.look.head = Headgear::Helmet;
        c.look.build = Build::Heavy;
        c.look.weapon = shellCannon(pal::kGold);
        // standingPose copies this hold, so frames of the special that do not set another one have
        // the weapon on the shoulder.
        c.hold = Hold::Shoulder;
        c.bulletStyle = BulletStyle::Shell;
        c.bulletFileName = "Shell";
        c.attackTime = 0.06;
        c.countryIcon = "3";
        c.starIcon = "2";
        c.specialCount = 18;
        c.specialPose = [](const Pose& base, int k) {
            Pose p = base;
            // The weapon is lowered, brought up diagonally in frames 4 and 5, and then goes back
            // to the shoulder.
            if (k >= 1 && k <= 3) {
                p.hold = Hold::Lowered;
                p.crouch = 1;
                p.gunY = 0;
            }
            if (k == 4 || k == 5) {
                p.hold = Hold::Diagonal;
                p.crouch = 1;
                p.gunY = 0;
            }
            // The weapon slides up into place: -3, -2, -1 and 0 in frames 6 to 9.
            if (k >= 6 && k <= 9) p.gunY = -(9 - k);
            if (k >= 10 && k <= 13) {
                // Glow rises 1, 2, 3 and goes out in frame 13, the moment before the shot.
                p = charge(base, k == 13 ? 0 : k - 9, 0);
                p.crouch = 1;
            }
            if (k >= 14 && k <= 16) {
                p = recoil(base, k - 14);
                p.crouch = 1;
            }
            if (k == 17) p = charge(base, 1, 0);
            return p;
        };
        add(c);
    }
    {  // O6: officer calling in a strike on every block
        CharacterSpec c;
        c.number = 5;
        c.codeName = "O6";
        c.look.skin = pal::kSkinDark;
        c.look.hair = pal::kInk;
        c.look.uniform = Ramp{{80, 96, 170}, {48, 60, 124}, {30, 36, 84}};
        c.look.pants = Ramp{{70, 80, 130}, {44, 52, 96}, {28, 32, 66}};
        c.look.boots = rampOf(pal::kOutline);
        c.look.gear = rampOf(pal::kInk);
        c.look.headgear = Ramp{{80, 96, 170}, {48, 60, 124}, {30, 36, 84}};
        c.look.gloves = pal::kWhite;
        c.look.accent = {220, 40, 60};
        c.look.head = Headgear::OfficerCap;
        c.look.weapon = pistol({255, 200, 80});
        c.look.scarf = true;
        c.look.scarfColor = {200, 40, 60};
        c.look.hook = officerCoat;
        // Lifts the short weapon: in the upright hold the standing grip is at row 10 + 4 + 6 = 20,
        // near the shoulder, instead of 14.
        c.gunY = 6;
        c.bulletStyle = BulletStyle::Tracer;
        c.bulletFileName = "Officer";
        c.countryIcon = "10";
        c.starIcon = "2";
        c.specialCount = 9;
        c.specialPose = [](const Pose& base, int k) {
            Pose p = base;
            // The raised hand is brought down to the face, at about (24, 26) inside the head box.
            // The mouth opens from frame 3 on.
            if (k >= 1 && k <= 4) {
                p.armUp = true;
                p.armUpX = 5;
                p.armUpY = -6;
                p.shout = k >= 3;
                p.eyes = Eyes::Focus;
            }
            // The arm goes up and forward, and the 4 + k moves the hand one column further from
            // frame 5 to 6.
            if (k == 5 || k == 6) {
                p.armUp = true;
                p.armUpX = 4 + k;
                p.armUpY = 1;
                p.shout = true;
            }
            if (k == 7) p = charge(base, 0, 0);
            // Ends on the flash itself; the settling phases of the recoil are not part of this
            // special.
            if (k == 8) p = recoil(base, 0);
            return p;
        };
        add(c);
    }
    {  // K3: demolition expert with a rocket launcher
        CharacterSpec c;
        c.number = 6;
        c.codeName = "K3";
        c.look.skin = pal::kSkinMid;
        c.look.hair = pal::kOutline;
        c.look.hairStyle = HairStyle::Spiky;
        c.look.uniform = Ramp{{150, 140, 96}, {112, 104, 70}, {78, 72, 50}};
        c.look.pants = Ramp{{96, 110, 70}, {68, 80, 50}, {46, 54, 36}};
        c.look.boots = rampOf(pal::kBrown);
        c.look.gear = rampOf(pal::kInk);
        c.look.headgear = Ramp{{240, 90, 80}, {200, 46, 50}, {130, 30, 44}};
        c.look.gloves = {60, 50, 46};
        c.look.accent = {255, 150, 50};
        c.look.head = Headgear::Bandana;
        c.look.weapon = rocketLauncher({255, 120, 60});
        c.hold = Hold::Shoulder;
        c.bulletStyle = BulletStyle::Shell;
        c.bulletFileName = "Rocket";
        c.countryIcon = "4";
        c.starIcon = "3";
        c.specialCount = 7;
        c.specialPose = [](const Pose& base, int k) {
            Pose p = base;
            // Already crouched in frame 0, unlike most of the specials, and it sinks further in
            // frame 1.
            if (k == 0) p.crouch = 1;
            if (k == 1) {
                p = charge(base, 1, 0);
                p.crouch = 2;
            }
            if (k == 2) {
                p = charge(base, 2, 2);
                p.crouch = 2;
            }
            if (k >= 3) {
                // Frames 3, 4 and 5 give the phases 0, 1 and 2; the cap keeps frame 6 in the
                // settling phase while the crouch eases from 2 to 1.
                p = recoil(base, k - 3 > 2 ? 2 : k - 3);
                p.crouch = k < 6 ? 2 : 1;
            }
            return p;
        };
        add(c);
    }
    {  // J0: armoured soldier with a missile pod on the back
        CharacterSpec c;
        c.number = 7;
        c.codeName = "J0";
        c.look.skin = pal::kSkinLight;
        c.look.hair = pal::kInk;
        c.look.uniform = Ramp{{132, 140, 156}, {92, 98, 114}, {60, 64, 80}};
        c.look.pants = rampOf(pal::kSlateDark);
        c.look.boots = rampOf(pal::kOutline);
        c.look.gear = Ramp{{150, 156, 170}, {104, 110, 126}, {68, 72, 88}};
        c.look.headgear = Ramp{{150, 156, 170}, {104, 110, 126}, {68, 72, 88}};
        c.look.gloves = pal::kSlateDark;
        c.look.accent = {255, 60, 60};
        c.look.head = Headgear::VisorHelmet;
        c.look.build = Build::Heavy;
        c.look.weapon = carbine({255, 60, 60});
        c.look.hook = missilePod;
        c.bulletStyle = BulletStyle::Disc;
        c.bulletFileName = "Missile";
        c.attackTime = 0.06;
        c.countryIcon = "5";
        c.starIcon = "4";
        c.specialCount = 5;
        c.specialPose = [](const Pose& base, int k) {
            Pose p = base;
            // The hook missilePod opens the hatch from the same frame on, so the pose and the gear
            // change together.
            if (k >= 1) {
                // Glow stays 0 because the missiles leave from the pod, not from the weapon; frame
                // 2 alone has a halo.
                p = charge(base, 0, k == 2 ? 2 : 0);
                p.crouch = (k == 2 || k == 3) ? 1 : 0;
            }
            if (k == 2) p.shout = true;
            return p;
        };
        add(c);
    }
    {  // M3: machine gunner, the burst
        CharacterSpec c;
        c.number = 8;
        c.codeName = "M3";
        c.look.skin = pal::kSkinDark;
        c.look.hair = pal::kOutline;
        c.look.hairStyle = HairStyle::Bald;
        c.look.beard = true;
        c.look.uniform = Ramp{{120, 136, 90}, {86, 100, 62}, {58, 68, 44}};
        c.look.pants = Ramp{{120, 104, 80}, {90, 76, 58}, {62, 52, 42}};
        c.look.boots = rampOf(pal::kInk);
        c.look.gear = rampOf(pal::kInk);
        c.look.headgear = Ramp{{90, 110, 70}, {62, 80, 48}, {42, 54, 34}};
        c.look.gloves = pal::kInk;
        c.look.accent = pal::kGold;
        c.look.head = Headgear::Bandana;
        c.look.build = Build::Heavy;
        c.look.weapon = machineGun(pal::kGold);
        c.look.hook = ammoBelt;
        c.bulletStyle = BulletStyle::Tracer;
        c.bulletFileName = "Burst";
        c.attackTime = 0.04;
        c.countryIcon = "1";
        c.starIcon = "3";
        c.specialCount = 9;
        c.specialPose = [](const Pose& base, int k) {
            Pose p = base;
            if (k >= 1 && k <= 6) {
                p = charge(base, 0, 0);
                p.crouch = 1;
                // Leans back on odd frames and returns on even ones, so the whole body shakes
                // during the burst.
                p.lean = (k % 2) ? -1 : 0;
            }
            if (k == 7) {
                p = charge(base, 0, 0);
                p.crouch = 1;
            }
            if (k == 8) {
                p = recoil(base, 0);
                p.crouch = 1;
            }
            return p;
        };
        add(c);
    }
    {  // R7: grenadier who throws a charge
        CharacterSpec c;
        c.number = 9;
        c.codeName = "R7";
        c.look.skin = pal::kSkinLight;
        c.look.hair = {230, 190, 90};
        c.look.hairStyle = HairStyle::Short;
        c.look.uniform = Ramp{{110, 150, 150}, {72, 110, 112}, {46, 74, 80}};
        c.look.pants = rampOf(pal::kSlate);
        c.look.boots = rampOf(pal::kBrown);
        c.look.gear = rampOf(pal::kBrown);
        c.look.headgear = Ramp{{90, 120, 90}, {60, 86, 62}, {40, 58, 44}};
        c.look.gloves = pal::kBrown;
        c.look.accent = pal::kLime;
        c.look.head = Headgear::Cap;
        c.look.weapon = grenadeLauncher(pal::kLime);
        c.look.hook = grenadeVest;
        c.bulletStyle = BulletStyle::Plasma;
        c.bulletFileName = "Grenade";
        c.countryIcon = "6";
        c.starIcon = "4";
        c.specialCount = 7;
        c.specialPose = [](const Pose& base, int k) {
            Pose p = base;
            // Wind-up: from frame 3 the hand moves back one column per frame, with offsets of -2,
            // -3 and -4, and the body leans back with it.
            if (k >= 1 && k <= 5) {
                p.armUp = true;
                p.armUpX = -1 - (k >= 3 ? k - 2 : 0);
                p.armUpY = -3 + (k >= 2 ? 1 : 0);
                p.lean = k >= 3 ? -1 : 0;
                p.eyes = Eyes::Focus;
                p.hold = Hold::Diagonal;
            }
            // The throw. The hand swings forward and down to about (34, 22), and grenadeVest stops
            // drawing the grenade at the hand after frame 5.
            if (k == 6) {
                p.armUp = true;
                p.armUpX = 14;
                p.armUpY = -10;
                p.shout = true;
                p.lean = 1;
                p.hold = Hold::Diagonal;
            }
            return p;
        };
        add(c);
    }
    {  // N0: psionic with a charged orb
        CharacterSpec c;
        c.number = 10;
        c.codeName = "N0";
        c.look.skin = pal::kSkinLight;
        c.look.hair = {240, 240, 250};
        c.look.hairStyle = HairStyle::Long;
        c.look.uniform = Ramp{{160, 110, 200}, {112, 70, 160}, {72, 44, 112}};
        c.look.pants = rampOf(pal::kInk);
        c.look.boots = rampOf(pal::kPlum);
        c.look.gear = rampOf(pal::kGold);
        c.look.headgear = Ramp{{150, 100, 190}, {104, 64, 150}, {66, 40, 104}};
        c.look.gloves = pal::kPlum;
        c.look.accent = {230, 110, 255};
        c.look.head = Headgear::Hood;
        c.look.weapon = gauntlet({230, 110, 255});
        c.look.scarf = true;
        c.look.scarfColor = pal::kGold;
        c.look.hook = psiGlow;
        c.gunX = 1;
        c.gunY = 3;
        c.bulletStyle = BulletStyle::Energy;
        c.bulletFileName = "Psi";
        c.attackEffect = false;
        c.countryIcon = "7";
        c.starIcon = "4";
        c.specialCount = 7;
        c.specialPose = [](const Pose& base, int k) {
            Pose p = base;
            if (k >= 1) {
                p.armUp = true;
                p.armUpX = -1;
                p.armUpY = k >= 2 ? 0 : -3;
                // Starts from p, not base, since base would drop the raised arm set just above.
                // The halo is 1 in frame 3 and 2 from frame 4 on.
                p = charge(p, 0, k >= 3 ? 1 + (k >= 4) : 0);
                p.shout = k >= 5;
            }
            return p;
        };
        add(c);
    }
    {  // C4: gunslinger with two revolvers
        CharacterSpec c;
        c.number = 11;
        c.codeName = "C4";
        c.look.skin = pal::kSkinMid;
        c.look.hair = pal::kBrown;
        c.look.uniform = Ramp{{210, 170, 120}, {170, 128, 84}, {120, 86, 58}};
        c.look.pants = Ramp{{90, 96, 130}, {62, 66, 98}, {40, 42, 68}};
        c.look.boots = rampOf(pal::kBrown);
        c.look.gear = rampOf(pal::kBrown);
        c.look.headgear = Ramp{{150, 104, 66}, {112, 74, 46}, {76, 50, 34}};
        c.look.gloves = {90, 60, 40};
        c.look.accent = pal::kWine;
        c.look.head = Headgear::CowboyHat;
        c.look.scarf = true;
        c.look.scarfColor = {210, 60, 60};
        c.look.weapon = revolver(pal::kGold);
        c.look.hook = drifterCoat;
        // A high grip for a short weapon, 7 rows above the normal one. runningPose halves it.
        c.gunY = 7;
        c.doubleAttack = true;
        c.bulletStyle = BulletStyle::Slug;
        c.bulletFileName = "Revolver";
        c.attackTime = 0.045;
        c.countryIcon = "2";
        c.starIcon = "4";
        c.specialCount = 10;
        c.specialPose = [](const Pose& base, int k) {
            Pose p = base;
            // drifterCoat leaves out the second revolver in this frame alone.
            if (k == 1) {
                p.crouch = 1;
                p.eyes = Eyes::Focus;
            }
            // The weapon swings right by 0.5 and then left by 0.4 radians, like a twirl, before it
            // is held still in frame 4.
            if (k == 2) p.tilt = 0.5;
            if (k == 3) p.tilt = -0.4;
            if (k == 4) p = charge(base, 0, 0);
            // The halo grows 1, 2, 3, drops in frame 8, and the flash follows in frame 9.
            if (k >= 5 && k <= 7) p = charge(base, 0, k - 4);
            if (k == 8) p = charge(base, 0, 0);
            if (k == 9) p = recoil(base, 0);
            return p;
        };
        add(c);
    }
    {  // E2: engineer whose device fires a beam
        CharacterSpec c;
        c.number = 12;
        c.codeName = "E2";
        c.look.skin = pal::kSkinDark;
        c.look.hair = pal::kOutline;
        c.look.uniform = Ramp{{90, 130, 210}, {56, 92, 170}, {36, 58, 120}};
        c.look.pants = Ramp{{90, 130, 210}, {56, 92, 170}, {36, 58, 120}};
        c.look.boots = rampOf(pal::kBrown);
        c.look.gear = rampOf(pal::kGold);
        c.look.headgear = Ramp{{255, 236, 130}, pal::kGold, pal::kGoldDark};
        c.look.gloves = {230, 150, 60};
        c.look.accent = pal::kCyan;
        c.look.head = Headgear::Hardhat;
        c.look.weapon = toolGun(pal::kCyan);
        c.look.hook = engineerPack;
        c.bulletStyle = BulletStyle::Plasma;
        c.bulletFileName = "Bolt";
        c.countryIcon = "11";
        c.starIcon = "4";
        c.specialCount = 13;
        c.specialPose = [](const Pose& base, int k) {
            Pose p = base;
            // Works bent over without the weapon. In frames 2 and 3 armUp is used to reach
            // forward: the offset of -12 brings the hand down to row 18, at columns 27 and 28.
            if (k >= 1 && k <= 3) {
                p.crouch = 2;
                p.noWeapon = true;
                p.armUp = k != 1;
                p.armUpX = 6 + k;
                p.armUpY = -12;
            }
            if (k >= 4) {
                // crouched under the device that hovers just above the hard hat
                p.crouch = 2;
                p.noWeapon = true;
                p.armUp = true;
                p.armUpX = 2;
                // The hand is just above the head, at (21, 27), and goes up to row 30 in frame 12.
                p.armUpY = k == 12 ? 0 : -3;
                p.eyes = Eyes::Focus;
                // The mouth opens on odd frames from 5 to 11.
                p.shout = k >= 5 && k % 2 == 1;
            }
            return p;
        };
        add(c);
    }
    {  // A2: android with an arm cannon
        CharacterSpec c;
        c.number = 13;
        c.codeName = "A2";
        c.look.skin = {200, 206, 220};
        c.look.hair = pal::kSlate;
        c.look.hairStyle = HairStyle::Bald;
        c.look.uniform = Ramp{{230, 234, 244}, {176, 184, 204}, {110, 118, 142}};
        c.look.pants = rampOf(pal::kSlateDark);
        c.look.boots = rampOf(pal::kSlate);
        c.look.gear = rampOf(pal::kInk);
        c.look.headgear = Ramp{{236, 240, 248}, {186, 192, 210}, {120, 128, 150}};
        c.look.gloves = pal::kSlateLight;
        c.look.accent = {255, 90, 170};
        c.look.head = Headgear::Robot;
        c.look.weapon = armCannon({255, 90, 170});
        c.gunY = 2;
        c.bulletStyle = BulletStyle::Plasma;
        c.bulletFileName = "Plasma";
        c.attackEffect = false;
        c.countryIcon = "12";
        c.starIcon = "5";
        c.specialCount = 14;
        c.specialPose = [](const Pose& base, int k) {
            Pose p = base;
            // Charging starts with frame 0, so this special has no resting frame at the beginning.
            if (k <= 2) p = charge(base, 1 + k, 0);
            if (k >= 3 && k <= 9) {
                // The halo grows every three frames: 1 in frames 3 to 5, 2 in 6 to 8, 3 in 9.
                p = charge(base, 3, 1 + (k - 3) / 3);
                p.crouch = (k >= 5 && k <= 7) ? 1 : 0;
            }
            // The halo drops to 2, jumps to 3 and falls to 1 in frame 12, a last flicker before
            // the shot.
            if (k == 10 || k == 11) p = charge(base, 3, 2 + k % 2);
            if (k == 12) p = charge(base, 3, 1);
            if (k == 13) p = recoil(base, 0);
            return p;
        };
        add(c);
    }
    {  // U4: scout with a companion drone
        CharacterSpec c;
        c.number = 14;
        c.codeName = "U4";
        c.look.skin = pal::kSkinLight;
        c.look.hair = {230, 90, 70};
        c.look.hairStyle = HairStyle::Ponytail;
        c.look.uniform = Ramp{{90, 190, 170}, {48, 146, 132}, {30, 98, 96}};
        c.look.pants = rampOf(pal::kSlateDark);
        c.look.boots = rampOf(pal::kWhite);
        c.look.gear = rampOf(pal::kSlateLight);
        c.look.headgear = rampOf(pal::kSlateDark);
        c.look.gloves = pal::kSlateDark;
        c.look.accent = pal::kLime;
        c.look.head = Headgear::Headset;
        c.look.build = Build::Slim;
        c.look.weapon = compactBlaster(pal::kLime);
        c.look.hook = droneBase;
        c.bulletStyle = BulletStyle::Energy;
        c.bulletFileName = "Drone";
        c.countryIcon = "13";
        c.starIcon = "5";
        c.specialCount = 3;
        c.specialPose = [](const Pose& base, int k) {
            Pose p = base;
            // Frame 1 calls with the hand at head height, (21, 28); frame 2 raises it to (22, 32)
            // with the mouth closed.
            if (k >= 1) {
                p.armUp = true;
                p.armUpX = 1 + k;
                p.armUpY = k == 1 ? -4 : 0;
                p.shout = k == 1;
                p.eyes = Eyes::Focus;
            }
            return p;
        };
        add(c);
    }

    return list;
}

}  // namespace

// Idle pose, and the starting point of the attack, booster, victory and special poses. frame
// repeats every four pictures and must not be negative, since it indexes the table after the %.
Pose standingPose(const CharacterSpec& c, int frame) {
    Pose p;
    p.hold = c.hold;
    p.gunX = c.gunX;
    p.gunY = c.gunY;
    // Two frames up and two frames one row lower make a slow breathing motion.
    static const int bob[4] = {0, 0, -1, -1};
    p.bob = bob[frame % 4];
    return p;
}

// Running pose in a cycle of six, with the body leaning forward by one column.
Pose runningPose(const CharacterSpec& c, int frame) {
    Pose p;
    // A weapon held upright is carried diagonally while running. Its shift was tuned for the
    // upright hold, so it is halved below: 6 becomes 3. The other holds keep both hold and shift.
    p.hold = c.hold == Hold::Up ? Hold::Diagonal : c.hold;
    p.gunX = c.gunX;
    p.gunY = c.hold == Hold::Up ? c.gunY * 0.5 : c.gunY;
    p.run = frame % 6;
    // The body dips in frames 0 and 3, where one foot is furthest forward and the other furthest
    // back.
    p.bob = (frame % 3 == 0) ? -1 : 0;
    p.lean = 1;
    return p;
}

// Aim, shot, kick and settle. Any frame other than 0, 1 and 2 gives the settled pose.
Pose attackPose(const CharacterSpec& c, int frame) {
    Pose p = standingPose(c, 0);
    p.eyes = Eyes::Focus;
    switch (frame) {
        case 0:
            p.gunY += 0.0;
            break;
        case 1:
            // Soldiers with attackEffect switched on get no flash in the picture.
            p.flash = !c.attackEffect;
            break;
        case 2:
            p.gunY -= 2;
            p.lean = -1;
            break;
        default:
            p.gunY -= 1;
            break;
    }
    return p;
}

// Ignores the soldier's own hold and weapon shift, so the stance is the same for everyone and just
// the look differs.
Pose stunnedPose(const CharacterSpec& c) {
    Pose p;
    p.hold = Hold::Lowered;
    p.crouch = 1;
    p.eyes = Eyes::Dizzy;
    p.headShift = -1;
    p.lean = -1;
    (void)c;
    return p;
}

// Shoots in frame 0 with the flash always drawn, whatever attackEffect says. Frame 1 is the kick,
// and later frames just aim.
Pose boosterPose(const CharacterSpec& c, int frame) {
    Pose p = standingPose(c, 0);
    p.eyes = Eyes::Focus;
    p.shout = frame == 0;
    p.flash = frame == 0;
    if (frame == 1) p.gunY -= 1.5;
    return p;
}

// Loop of eight: rest, crouch, a jump of 2, 4 and 2 rows, crouch again, then two frames of salute.
Pose victoryPose(const CharacterSpec& c, int frame) {
    Pose p = standingPose(c, 0);
    switch (frame % 8) {
        case 1:
            p.crouch = 1;
            break;
        case 2:
            p.jump = 2;
            p.armUp = true;
            p.eyes = Eyes::Closed;
            break;
        case 3:
            p.jump = 4;
            p.armUp = true;
            p.shout = true;
            p.eyes = Eyes::Closed;
            break;
        case 4:
            p.jump = 2;
            p.armUp = true;
            p.shout = true;
            break;
        case 5:
            p.crouch = 1;
            break;
        case 6:
        case 7:
            p.salute = true;
            p.hold = Hold::Aside;
            // The Aside hold starts beside the hip with the weapon pointing down. The soldier's
            // own shift, up to 7 rows, would lift it away from there.
            p.gunY = 0;
            break;
        default:
            break;
    }
    return p;
}

// Falls back to the standing pose when the soldier has no special function. k is handed on as it
// is; its upper limit is for the caller to keep.
Pose specialPose(const CharacterSpec& c, int k) {
    Pose base = standingPose(c, 0);
    base.special = k;
    Pose p = c.specialPose ? c.specialPose(base, k) : base;
    // Set again after the call, so that the gear hooks see the right frame even if the function
    // returns a pose that was not made from base.
    p.special = k;
    return p;
}

Canvas renderCharacter(const CharacterSpec& c, const Pose& pose, FigureInfo* info) {
    return renderFigure(c.look, pose, info);
}

// Measures by drawing: three poses are rendered, their pictures dropped, and the reported
// positions kept. The points therefore follow any change to build, hold, weapon or pose without
// separate numbers to maintain.
CharacterPoints characterPoints(const CharacterSpec& c) {
    FigureInfo fire, stun, stand;
    // Uses the attack frame that bulletFrame names, so the kick of that frame is included; in
    // frame 2 the weapon is 2 rows lower and the body one column back.
    renderCharacter(c, attackPose(c, c.bulletFrame), &fire);
    renderCharacter(c, stunnedPose(c), &stun);
    renderCharacter(c, standingPose(c, 0), &stand);
    CharacterPoints p;
    // The factor 4 turns art pixels into screen pixels, and y still counts up from the bottom.
    p.bullet = {fire.muzzle.x * 4, fire.muzzle.y * 4};
    // A stunned head has its top at (18.5, 28) for each build, which gives (18.5 * 4 - 44, 28 * 4
    // - 6) = (30, 106).
    p.stunStars = {stun.headTop.x * 4 - 44, stun.headTop.y * 4 - 6};
    p.normalEffect = {stand.muzzle.x * 4 - 16, stand.muzzle.y * 4 - 20};
    return p;
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. It is const and shared: copy an entry before changing it.
const std::vector<CharacterSpec>& roster() {
    static const std::vector<CharacterSpec> list = makeRoster();
    return list;
}

}  // namespace assetgen
