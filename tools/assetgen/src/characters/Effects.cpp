/*
 * Draws muzzle flashes, standing glints, bullets and the pictures of the specials, then registers
 * them in an AssetSet. Small drawing functions each return one canvas, mostly choosing their shape
 * from a frame number; makeCharacterEffects calls them and maps file numbers to those frames. One
 * special's files often hold several animations in a row, so the frame passed on is the file
 * number minus the start of its run. Layers are painted back to front, with outlines usually near
 * the end, so the order of drawing calls matters throughout.
 */
#include <cmath>
#include <string>

#include "Characters.h"
#include "EffectArt.h"
#include "Roster.h"
#include "core/Palette.h"
#include "core/PixelFont.h"
#include "core/Shade.h"
#include "gameplay/ColorShapes.h"

namespace assetgen {
namespace {

using namespace fx;

const Color kWhite = pal::kWhite;
const Color kYellow{255, 226, 100};
const Color kOrange{250, 150, 60};

// Takes the special's number, then the picture's: ef(4, 2) gives "CharacterSpecialEF_4_2.png".
std::string ef(int n, int k) {
    return "CharacterSpecialEF_" + std::to_string(n) + "_" + std::to_string(k) + ".png";
}

// Muzzle flash frames, anchored at their bottom centre on the muzzle.
Canvas muzzleFlash(int frame) {
    Canvas c(11, 13);
    switch (frame) {
        case 0:
            // The 7-pixel sparkle fills rows 6 to 12 and centres on column 5, so it sits on the
            // bottom edge in the middle column, where the picture is anchored.
            c.blit(sparkle(7, 2, kYellow, kWhite), 2, 6);
            break;
        case 1: {
            c.polygon({{5.5, 0}, {7.5, 7}, {11, 9}, {7, 10}, {5.5, 13}, {4, 10}, {0, 9}, {3.5, 7}}, kOrange);
            c.polygon({{5.5, 2}, {6.8, 8}, {5.5, 12}, {4.2, 8}}, kYellow);
            c.rect(5, 7, 1, 4, kWhite);
            break;
        }
        case 2:
            c.polygon({{5.5, 3}, {7, 8}, {9, 10}, {5.5, 13}, {2, 10}, {4, 8}}, kOrange);
            c.polygon({{5.5, 6}, {6.5, 10}, {5.5, 12}, {4.5, 10}}, kYellow);
            break;
        case 3:
            c.disc(5.5, 9, 2.5, Color{200, 190, 190});
            c.disc(4.5, 6.5, 1.8, Color{170, 160, 166});
            c.set(5, 11, kYellow);
            break;
        default:
            c.disc(5, 6, 2.0, Color{150, 140, 150});
            c.disc(6.5, 3.5, 1.3, Color{120, 112, 124});
            break;
    }
    // From frame 3 on the fire has turned to smoke, so the edge turns grey as well.
    darkOutline(c, frame >= 3 ? Color{120, 110, 120} : kOrange);
    return c;
}

// Flares and fades: arms of 1, 3, then 2 pixels, whitest at the widest. Frame indexes the table
// directly and must be 0 to 2.
Canvas standingGlint(int frame) {
    static const int arms[3] = {1, 3, 2};
    Canvas c = sparkle(9, arms[frame], frame == 1 ? kWhite : kYellow, kWhite);
    return c;
}

// --- bullets ----------------------------------------------------------------------------------

Canvas bullet(BulletStyle style, int colorNumber) {
    // The colour number indexes the capsule palette and also picks the gem's shape, so bullet and
    // capsule agree in colour.
    const Color base = pal::kCapsule[colorNumber];
    const Color light = lighter(base, 0.45), pale = lighter(base, 0.7);
    Canvas gem = shapeGem(colorNumber, 5);  // 7 × 7 with its outline
    // Handled apart because it needs a round 11 by 11 canvas; the other styles share a tall one
    // with the gem at the top and a trail below.
    if (style == BulletStyle::Disc) {
        Canvas c(11, 11);
        c.ring(5.5, 5.5, 5.5, 3.8, light);
        c.ring(5.5, 5.5, 5.5, 4.8, base);
        // Four white studs on the rim: k = 0 to 3 gives (0, 5), (5, 0), (10, 5) and (5, 10).
        for (int k = 0; k < 4; ++k) c.set(k % 2 ? 5 : (k ? 10 : 0), k % 2 ? (k == 1 ? 0 : 10) : 5, kWhite);
        c.outline(darker(base, 0.6));
        // Laid on after the outline, so the gem covers whatever the outline drew inside the ring.
        c.blit(gem, 2, 2);
        return c;
    }
    Canvas c(9, 15);
    switch (style) {
        case BulletStyle::Slug:
            c.rect(3, 7, 3, 4, Color{220, 170, 80});
            c.rect(3, 7, 1, 4, Color{250, 214, 130});
            c.rect(4, 11, 1, 3, pale.withAlpha(160));
            break;
        case BulletStyle::Energy:
            for (int y = 7; y < 15; ++y) {
                // Fades along the trail: 255 at row 7, down to 59 at row 14. A longer trail needs
                // a smaller step to keep alpha above zero.
                const int a = 255 - (y - 7) * 28;
                c.rect(3, y, 3, 1, light.withAlpha(a));
                c.set(4, y, pale.withAlpha(a));
            }
            break;
        case BulletStyle::Needle:
            c.rect(4, 7, 1, 8, pale);
            c.rect(3, 8, 3, 3, light.withAlpha(140));
            break;
        case BulletStyle::Flame: {
            // Flipped so the wide base meets the gem and the tip trails behind. The colour number
            // stands in for the frame, giving the four colours different flames.
            const Canvas f = flame(7, 9, colorNumber, kOrange, kYellow, kWhite).flippedV();
            c.blit(f, 1, 6);
            break;
        }
        case BulletStyle::Shell:
            c.rect(2, 6, 5, 5, pal::kSteel);
            c.rect(2, 6, 1, 5, pal::kSteelLight);
            c.rect(1, 10, 7, 2, pal::kSlate);
            c.rect(3, 12, 3, 3, kOrange);
            c.set(4, 13, kYellow);
            break;
        case BulletStyle::Tracer:
            for (int y = 7; y < 15; ++y) c.set(4, y, (y < 11 ? pale : light).withAlpha(255 - (y - 7) * 20));
            c.rect(3, 7, 3, 2, light);
            break;
        case BulletStyle::Plasma:
            // Shares its centre with the gem, whose 7 pixels start at column 1, so an even halo
            // shows around it.
            c.disc(4.5, 3.5, 4.5, light.withAlpha(120));
            for (int y = 8; y < 14; ++y) c.set(4, y, light.withAlpha(200 - (y - 8) * 30));
            break;
        case BulletStyle::Disc:
            // Not reached, as this style has returned above.
            break;
    }
    // The gem fills rows 0 to 6 and goes on last, over the halo and the top of any trail that
    // starts at row 6.
    c.blit(gem, 1, 0);
    return c;
}

// --- special effects --------------------------------------------------------------------------

Canvas chargeOrb(int frame, int frames, Color accent, int maxSize) {
    const int size = maxSize;
    Canvas c(size, size);
    const double t = (frame + 1.0) / frames;
    // Grows to half a pixel short of the canvas edge. With size 14 and 8 frames the radius runs
    // from 2.125 to 6.5.
    const double r = 1.5 + (size / 2.0 - 2) * t;
    const double cx = size / 2.0;
    // motes drawn in towards the centre
    for (int k = 0; k < 6; ++k) {
        const double a = k * M_PI / 3 + frame * 0.5;
        const double d = size / 2.0 - 1 - (size / 2.0 - r) * t * 0.6;
        c.set(static_cast<int>(cx + std::cos(a) * d), static_cast<int>(cx + std::sin(a) * d),
              lighter(accent, 0.5));
    }
    // Drawn after the motes, so a grown orb swallows those it reaches.
    c.blit(orb(static_cast<int>(r * 2), accent, lighter(accent, 0.5), kWhite), static_cast<int>(cx - r),
           static_cast<int>(cx - r));
    return c;
}

// Adds files first to last, both included, and counts chargeOrb's frames from 0 whatever the first
// file number is. The last file therefore shows the full orb.
void charge(AssetSet& out, int n, int first, int last, Color accent, int size) {
    for (int k = first; k <= last; ++k) {
        Canvas c = chargeOrb(k - first, last - first + 1, accent, size);
        darkOutline(c, accent);
        out.addEnlarged(ef(n, k), "effects_" + std::to_string(n), c);
    }
}

// A round head as wide as the canvas, with a tail tapering below it. The tail needs h greater than
// w; otherwise its loop never runs, which also avoids dividing by zero.
Canvas energyBolt(int w, int h, Color accent, int frame) {
    Canvas c(w, h);
    const double cx = w / 2.0;
    c.ellipse(cx, w / 2.0, w / 2.0, w / 2.0, accent);
    c.ellipse(cx, w / 2.0, w / 2.0 - 1.5, w / 2.0 - 1.5, lighter(accent, 0.5));
    c.ellipse(cx, w / 2.0 - 0.5, w / 4.0, w / 4.0, kWhite);
    for (int y = w; y < h; ++y) {
        // For 12 by 20 the half width falls from 5 at row 12 to 0.625 at row 19. The sine sways
        // the tail by up to half a pixel, and `frame` shifts that sway.
        const double half = (w / 2.0 - 1) * (1 - double(y - w) / (h - w));
        const double wob = std::sin(y * 1.3 + frame) * 0.5;
        for (int x = 0; x < w; ++x) {
            const double d = std::abs(x + 0.5 - cx - wob);
            if (d <= half) c.set(x, y, d < half * 0.5 ? lighter(accent, 0.6) : accent.withAlpha(200));
        }
    }
    darkOutline(c, accent);
    return c;
}

// Use an odd size, so that m is the true middle and the mirrored arms match.
Canvas crosshair(int size, Color col, int gap, bool brackets) {
    Canvas c(size, size);
    const int m = size / 2;
    c.ring(m + 0.5, m + 0.5, m - 1.5, m - 3, col);
    // Arms grow inwards from the edges, so a larger gap shortens them: size 19 has m = 9, and gap
    // 5 gives four pixels per arm, gap 7 only two.
    for (int k = 0; k < m - gap; ++k) {
        c.set(m, k, col);
        c.set(m, size - 1 - k, col);
        c.set(k, m, col);
        c.set(size - 1 - k, m, col);
    }
    c.set(m, m, kWhite);
    if (brackets) {
        // Each pass extends all four corner brackets by one pixel along both edges, making arms of
        // three.
        for (int k = 0; k < 3; ++k) {
            c.set(k, 0, col), c.set(0, k, col);
            c.set(size - 1 - k, 0, col), c.set(size - 1, k, col);
            c.set(k, size - 1, col), c.set(0, size - 1 - k, col);
            c.set(size - 1 - k, size - 1, col), c.set(size - 1, size - 1 - k, col);
        }
    }
    c.outline(darker(col, 0.6));
    return c;
}

// The sign grows from a point level with the soldier's face; the board floats in the top of a
// tall picture, clear of his face, with a small tail pointing down at him.
Canvas signBoard(const std::string& text, Color fill, Color ink) {
    const PixelFont& font = PixelFont::standard();
    // Leaves three pixels of padding on either side of the text, which starts at column 4 on a
    // board starting at column 1. The canvas is two wider still, to give the outline room.
    const int w = font.textWidth(text) + 6, h = 11;
    Canvas c(w + 2, 26);
    c.roundRect(1, 1, w, h, 2, fill);
    c.hline(2, w - 1, 1, lighter(fill, 0.4));
    c.hline(2, w - 1, h, darker(fill, 0.3));
    font.draw(c, 4, 3, text, ink);
    // The tail is two rows, four pixels then two, so it narrows towards the soldier. Board and
    // tail end at row 13, leaving the lower part of the picture clear.
    const int mid = (w + 2) / 2;
    c.rect(mid - 2, h + 1, 4, 1, darker(fill, 0.3));
    c.rect(mid - 1, h + 2, 2, 1, darker(fill, 0.3));
    c.outline(pal::kOutline);
    return c;
}

// The picture with its contents moved dx pixels right of the picture's middle and `raise` pixels
// up from its bottom edge.
Canvas offCentre(const Canvas& pic, int dx, int raise) {
    // Widening by twice dx shifts the middle by dx while the content moves by 2 * dx, a net offset
    // of dx. A 20-pixel picture with dx = 11 becomes 42 wide: its middle is 21 and the content's
    // middle is 32.
    Canvas out(pic.width() + 2 * dx, pic.height() + raise);
    out.blit(pic, 2 * dx, 0);
    return out;
}

Canvas shellPicture(int frame) {
    Canvas c(8, 17);
    c.rect(2, 2, 4, 9, Color{150, 156, 110});
    c.rect(2, 2, 1, 9, Color{190, 196, 140});
    c.rect(5, 2, 1, 9, Color{100, 104, 70});
    c.polygon({{2, 2.5}, {4, 0}, {6, 2.5}}, pal::kGold);
    c.rect(1, 9, 6, 2, pal::kSlate);
    // Flipped so the base of the flame touches the shell and its tip points down. Its six rows end
    // on the last row of the canvas, so a longer flame needs a taller canvas.
    c.blit(flame(4, 6, frame, kOrange, kYellow, kWhite).flippedV(), 2, 11);
    if (frame) c.set(4, 16, kYellow);
    c.outline(pal::kOutline);
    return c;
}

Canvas rocketPicture(int frame) {
    Canvas c(10, 22);
    c.rect(3, 2, 4, 11, Color{210, 200, 190});
    c.rect(3, 2, 1, 11, kWhite);
    c.rect(6, 2, 1, 11, Color{150, 140, 140});
    c.polygon({{3, 2.5}, {5, 0}, {7, 2.5}}, Color{220, 60, 50});
    c.rect(3, 6, 4, 1, Color{220, 60, 50});
    c.polygon({{1, 13}, {3, 9}, {3, 13}}, Color{220, 60, 50});
    c.polygon({{9, 13}, {7, 9}, {7, 13}}, Color{220, 60, 50});
    // The two frames differ only in this flame; body, nose and fins stay put, so the rocket does
    // not shake.
    c.blit(flame(6, 9, frame, kOrange, kYellow, kWhite).flippedV(), 2, 13);
    c.outline(pal::kOutline);
    return c;
}

Canvas missilePicture() {
    Canvas c(7, 20);
    c.rect(2, 2, 3, 13, Color{200, 204, 214});
    c.rect(2, 2, 1, 13, kWhite);
    c.polygon({{2, 2.5}, {3.5, 0}, {5, 2.5}}, pal::kCapsule[0]);
    c.rect(2, 5, 3, 1, pal::kCapsule[0]);
    c.polygon({{0, 15}, {2, 11}, {2, 15}}, pal::kSlate);
    c.polygon({{7, 15}, {5, 11}, {5, 15}}, pal::kSlate);
    // The exhaust is flat blocks, not flame(), as there is only one picture of the missile.
    c.rect(2, 15, 3, 2, kOrange);
    c.set(3, 17, kYellow);
    c.outline(pal::kOutline);
    return c;
}

Canvas grenade(int frame) {
    Canvas c(9, 9);
    c.disc(4.5, 5, 3.3, pal::kGrass);
    c.disc(3.8, 4.2, 1.6, pal::kLime);
    c.rect(3, 0, 3, 2, pal::kSteel);
    // Frame 1 is mirrored on return, which takes column 6 to column 2. The gold pixel thus stays
    // in the same place in both frames while the body's shading turns over.
    c.set(frame ? 6 : 2, 1, pal::kGold);
    c.set(4, 5, pal::kPine);
    c.set(5, 6, pal::kPine);
    c.outline(pal::kOutline);
    return frame ? c.flippedH() : c;
}

Canvas drone(int frame) {
    // a round scout drone: folded, unfolding, lit, hovering, aiming, firing
    Canvas c(20, 20);
    const Color body{230, 236, 244}, bodyLo{150, 160, 180}, dark = pal::kSlateDark;
    // Gives 0, 0.5 and then 1 from frame 2 on, so the arms reach 2, 5 and 8 pixels from the
    // centre.
    const double unfold = std::min(1.0, frame / 2.0);
    // rotor arms
    const int arm = static_cast<int>(2 + unfold * 6);
    c.rect(10 - arm, 6, arm * 2, 1, dark);
    if (frame >= 3) {
        // The blades alternate between long and short on odd and even frames, which reads as
        // rotation.
        const int blade = frame % 2 ? 4 : 2;
        c.rect(10 - arm - blade, 4, blade * 2, 1, pal::kSteel);
        c.rect(10 + arm - blade, 4, blade * 2, 1, pal::kSteel);
        c.vline(10 - arm, 4, 6, dark);
        c.vline(10 + arm - 1, 4, 6, dark);
    }
    // Light, dark, then light again: the last disc sits up and left of the dark one, so only a
    // crescent of shadow remains at the lower right.
    c.disc(10, 11, 5.5, body);
    c.disc(11, 12.5, 4.2, bodyLo);
    c.disc(9.5, 10.5, 4.2, body);
    // eye
    const Color eye = frame >= 2 ? pal::kLime : dark;
    c.rect(8, 10, 4, 2, eye);
    if (frame >= 2) c.set(8, 10, kWhite);
    // gun on top
    c.rect(9, frame >= 4 ? 1 : 3, 2, frame >= 4 ? 5 : 3, dark);
    // From frame 4 the barrel reaches up to row 1, so the flash on row 0 sits right at its end.
    if (frame == 6) {
        c.set(9, 0, kYellow);
        c.set(10, 0, kWhite);
    }
    // legs / feet
    c.rect(7, 16, 1, 3, dark);
    c.rect(12, 16, 1, 3, dark);
    c.outline(pal::kOutline);
    return c;
}

Canvas device(int frame) {
    Canvas c(19, 13);
    const Color shell = pal::kGold, shellLo = pal::kGoldDark;
    c.roundRect(3, 4, 13, 8, 2, shell);
    c.rect(3, 10, 13, 2, shellLo);
    // side panels swing out
    const int open = std::min(frame, 2);
    c.rect(1 - open + 1, 5, 2, 5, pal::kSlate);
    c.rect(16 + open - 1, 5, 2, 5, pal::kSlate);
    // lens in the middle top, where the beam starts
    const Color lens = frame >= 3 ? (frame >= 5 ? kWhite : pal::kCyan) : pal::kSlateDark;
    c.disc(9.5, 6, 2.5, pal::kInk);
    c.disc(9.5, 6, 1.6, lens);
    if (frame >= 2) {
        c.vline(4, 1, 4, pal::kSlateDark);
        // The lamp on the mast changes colour every frame, so it blinks.
        c.set(4, 0, frame % 2 ? pal::kCapsule[0] : pal::kLime);
    }
    c.outline(pal::kOutline);
    return c;
}

Canvas beamSegment(int w, int h, Color accent) {
    Canvas c(w, h);
    for (int x = 0; x < w; ++x) {
        // Distance from the middle, 0 at the centre and near 1 at the edge. A width of 12 gives,
        // from the centre out, one white column, two light, two accent and one translucent.
        const double d = std::abs(x + 0.5 - w / 2.0) / (w / 2.0);
        const Color col =
            d < 0.25 ? kWhite
                     : (d < 0.55 ? lighter(accent, 0.5) : (d < 0.8 ? accent : accent.withAlpha(140)));
        // All rows are alike, so segments can be stacked or stretched lengthwise without a seam.
        for (int y = 0; y < h; ++y) c.set(x, y, col);
    }
    return c;
}

Canvas lockRing(int frame) {
    Canvas c(40, 40);
    const Color col = pal::kGold;
    // Closes in by 4 pixels a frame: radius 19, 15, 11.
    const double r = 19 - frame * 4;
    c.ring(20, 20, r, r - 1.2, col);
    for (int k = 0; k < 4; ++k) {
        // The four white ticks start on the ring and point inwards; they turn 0.4 radians per
        // frame, so the ring spins as it closes.
        const double a = k * M_PI / 2 + frame * 0.4;
        for (int d = 0; d < 4; ++d)
            c.set(static_cast<int>(20 + std::cos(a) * (r - d)), static_cast<int>(20 + std::sin(a) * (r - d)),
                  kWhite);
    }
    c.outline(darker(col, 0.6).withAlpha(255));
    return c;
}

Canvas spinBullet(int frame) {
    Canvas c(7, 11);
    // Alternating widths of 5 and 3 make the bullet seem to turn about its long axis.
    const int w = (frame % 2) ? 3 : 5;
    c.ellipse(3.5, 5.5, w / 2.0, 5, Color{250, 214, 130});
    c.ellipse(3.5, 4, w / 2.0 - 0.5, 3, kWhite);
    if (frame >= 3) c.set(3, 10, kOrange);
    darkOutline(c, Color{250, 190, 90});
    return c;
}

Canvas groundWave(int frame) {
    // stored at art size; the game draws it six times larger at the soldier's feet
    Canvas c(24, 9);
    // Spreads from 3 to 12.6 pixels each way over frames 0 to 6, slightly past the 12 available on
    // either side at the end.
    const double spread = 3 + frame * 1.6;
    const Color dust{222, 200, 180, 255}, dustLo{170, 150, 140, 255};
    c.ellipse(12, 7.5, spread, 1.5 + frame * 0.2, frame < 5 ? dust : dustLo);
    if (frame >= 1) c.ellipse(12 - spread * 0.7, 6, 1.5 + frame * 0.3, 1.5, dustLo);
    if (frame >= 1) c.ellipse(12 + spread * 0.7, 6, 1.5 + frame * 0.3, 1.5, dustLo);
    // The flash rises while its foot stays on row 7: the top moves up by one as the height grows
    // by one.
    if (frame < 4) c.rect(11, 5 - frame, 2, 3 + frame, kYellow);
    // Comes last because it cuts the middle out of the dust already drawn, leaving the wave hollow
    // as it dies away.
    if (frame >= 5) c.ellipse(12, 7.5, spread - 2, 1, kClear);
    return c;
}

Canvas blastAura(int frame) {
    Canvas c(44, 40);
    for (int k = 0; k < 5; ++k) {
        const int x = 4 + k * 8 + ((k + frame) % 2);
        // Mixes flame and frame numbers into heights from 18 to 28 without a random generator.
        // Frame 0 gives 18, 25, 21, 28 and 24; every flame stands on the bottom row.
        const int h = 18 + ((k * 7 + frame * 5) % 11);
        const Canvas f = flame(9, h, frame + k, Color{230, 80, 50}, kOrange, kYellow);
        c.blit(f, x - 2, 40 - h);
    }
    c.outline(Color{120, 36, 40});
    return c;
}

Canvas lockMarker() {
    // The even size puts the centre between two pixels, so the bars and the middle dot are two
    // pixels thick to stay symmetrical.
    Canvas c(14, 14);
    const Color red = pal::kCapsule[0];
    c.ring(7, 7, 6, 4.8, red);
    c.rect(6, 0, 2, 4, red);
    c.rect(6, 10, 2, 4, red);
    c.rect(0, 6, 4, 2, red);
    c.rect(10, 6, 4, 2, red);
    c.rect(6, 6, 2, 2, kWhite);
    c.outline(Color{90, 20, 30});
    return c;
}

}  // namespace

// Adds the shared pictures first, then each special's in order of its number. The number passed to
// ef() must match the block's folder name, and file numbers within a block run on from one
// animation to the next.
void makeCharacterEffects(AssetSet& out) {
    for (int f = 0; f < 5; ++f)
        out.addEnlarged("CharacterAttack_Effect_" + std::to_string(f) + ".png", "effects", muzzleFlash(f));
    for (int f = 0; f < 3; ++f)
        out.addEnlarged("CharacterNormal_Effect_" + std::to_string(f) + ".png", "effects", standingGlint(f));
    for (const auto& c : roster())
        for (int col = 0; col < 4; ++col) {
            const std::string name = "GP_GunBullet_" + c.bulletFileName + "_" + std::to_string(col) + ".png";
            // Soldiers with the same bullet file name share one picture, drawn in the style of
            // whichever comes first in the roster.
            if (!out.has(name)) out.addEnlarged(name, "bullets", bullet(c.bulletStyle, col));
        }

    // 0: charged shot
    charge(out, 0, 0, 7, Color{255, 220, 90}, 14);
    {
        // The charged shot: a big bolt in a halo, so it reads as the special's, not a bullet.
        const Color gold{255, 210, 80};
        Canvas shot(19, 30);
        // The halo goes under the bolt and lines up with it: the 15-pixel bolt placed at column 2
        // has its middle at 9.5, like the discs.
        shot.disc(9.5, 9.5, 9.5, gold.withAlpha(90));
        shot.disc(9.5, 9.5, 8, lighter(gold, 0.3).withAlpha(140));
        shot.blit(energyBolt(15, 28, gold, 0), 2, 1);
        out.addEnlarged(ef(0, 8), "effects_0", shot);
    }
    // 1: beam
    charge(out, 1, 0, 7, pal::kCyan, 14);
    out.addEnlarged("CharacterSpecialEF_1_Body.png", "effects_1", beamSegment(12, 10, pal::kCyan));
    {
        Canvas base(18, 7);
        // Centred near the top edge, so chiefly the lower halves of the ellipses show, as a
        // rounded end for the beam.
        base.ellipse(9, 1, 9, 6, pal::kCyan.withAlpha(180));
        base.ellipse(9, 1, 6, 4, lighter(pal::kCyan, 0.5));
        base.ellipse(9, 0.5, 3, 2.5, kWhite);
        out.addEnlarged("CharacterSpecialEF_1_Bottom.png", "effects_1", base);
    }
    // 2: target marker
    {
        // The arms are stretched 1000 times upwards and 2000 times sideways: the middle columns
        // show as the scan line through the marker (a bright core 8 units wide in a red glow,
        // on the 4-unit grid), and the edge columns (all the sideways arms ever show) stay clear.
        Canvas arm(32, 1);
        const Color glowFaint{255, 60, 60, 90}, glow{255, 70, 70, 170}, core{255, 214, 200, 245};
        // Faint glow fills columns 4 to 7 and 24 to 27, stronger glow 8 to 11 and 20 to 23, and
        // the core 12 to 19. The bands are multiples of four pixels wide to stay on the grid.
        for (int x = 4; x < 28; ++x)
            arm.set(x, 0, x < 8 || x >= 24 ? glowFaint : (x < 12 || x >= 20 ? glow : core));
        out.addPicture(ef(2, 0), "effects_2", arm, 1);
        out.addEnlarged(ef(2, 1), "effects_2", crosshair(19, Color{255, 90, 90}, 5, false));
        out.addEnlarged(ef(2, 2), "effects_2", crosshair(19, pal::kCapsule[0], 7, true));
        out.addEnlarged(ef(2, 3), "effects_2", crosshair(21, Color{255, 220, 90}, 7, true));
        out.addEnlarged(ef(2, 4), "effects_2", energyBolt(5, 18, Color{255, 120, 100}, 1));
    }
    // 3: fire ball
    for (int k = 0; k <= 6; ++k) {
        Canvas c = flame(8 + k, 10 + k, k, Color{230, 80, 50}, kOrange, kYellow).flippedV();
        darkOutline(c, kOrange);
        // The flame grows from 8 by 10 to 14 by 16, but padding gives all seven files the same
        // size, so it swells about a fixed centre.
        out.addEnlarged(ef(3, k), "effects_3", padTo(c, 16, 18));
    }
    for (int k = 0; k < 2; ++k) {
        Canvas ball(14, 20);
        // Drawn before the discs, which hide its base so that only the trailing part shows behind
        // the ball.
        ball.blit(flame(12, 12, k + 3, Color{230, 80, 50}, kOrange, kYellow).flippedV(), 1, 7);
        ball.disc(7, 7, 6, kOrange);
        ball.disc(6.5, 6.5, 4.2, kYellow);
        ball.disc(6, 6, 2.2, kWhite);
        darkOutline(ball, kOrange);
        out.addEnlarged(ef(3, 7 + k), "effects_3", k ? ball.flippedH() : ball);
    }
    // 4: signs and shells
    out.addEnlarged(ef(4, 0), "effects_4", signBoard("READY", pal::kGold, pal::kInk));
    out.addEnlarged(ef(4, 1), "effects_4", signBoard("FIRE!", pal::kCapsule[0], kWhite));
    out.addEnlarged(ef(4, 2), "effects_4", shellPicture(0));
    out.addEnlarged(ef(4, 3), "effects_4", shellPicture(1));
    // 5: lock-on marker, closing ring and the strike
    out.addArt("CharacterSpecial_5_EX_0_0.png", "effects_5", lockMarker());
    {
        Canvas ringPic = ring(13, 1.2, pal::kCapsule[0]);
        out.addArt("CharacterSpecial_5_EX_0_1.png", "effects_5", ringPic);
    }
    out.addArt("CharacterSpecial_5_EX.png", "effects_5", explosion(14, 1, 5));
    // 6: ground wave (drawn at scale 6), blast behind the soldier, rocket
    for (int k = 0; k <= 6; ++k) out.addArt(ef(6, k), "effects_6", groundWave(k));
    // File numbers 7 to 10 hold aura frames 0 to 3.
    for (int k = 7; k <= 10; ++k) out.addArt(ef(6, k), "effects_6", blastAura(k - 7));
    out.addEnlarged(ef(6, 11), "effects_6", rocketPicture(0));
    out.addEnlarged(ef(6, 12), "effects_6", rocketPicture(1));
    // 7: target lights and the missile
    {
        // A translucent inside lets the ground show through the light.
        Canvas light = ring(9, 1.5, pal::kCapsule[0], Color{255, 120, 120, 120});
        light.set(4, 4, kWhite);
        light.outline(Color{90, 20, 30});
        out.addEnlarged(ef(7, 0), "effects_7", light);
        out.addEnlarged(ef(7, 1), "effects_7", missilePicture());
    }
    // 8: burst bullet, muzzle flash loop, casing
    {
        Canvas b(3, 10);
        // Fades from 255 at the head to 93 at the last row.
        for (int y = 0; y < 10; ++y) b.set(1, y, (y < 3 ? kWhite : kYellow).withAlpha(255 - y * 18));
        b.set(0, 1, kYellow);
        b.set(2, 1, kYellow);
        out.addEnlarged(ef(8, 0), "effects_8", b);
        // Files 1, 2 and 3 hold flash frames 1, 2 and 1, so the fire pulses without reaching the
        // smoke frames.
        for (int k = 1; k <= 3; ++k) out.addEnlarged(ef(8, k), "effects_8", muzzleFlash(k == 2 ? 2 : 1));
        // a brass casing: bright enough to catch the eye while it tumbles and fades
        Canvas casing(8, 5);
        // The body takes columns 2 to 6 and the rim column 1, leaving a free border of one pixel
        // on all sides for the outline.
        casing.rect(2, 1, 5, 3, Color{255, 200, 60});
        casing.hline(2, 6, 1, Color{255, 250, 200});
        casing.hline(2, 6, 3, Color{220, 140, 30});
        casing.vline(6, 1, 3, Color{200, 120, 30});
        casing.set(3, 1, kWhite);
        casing.vline(1, 1, 3, Color{255, 230, 130});  // the rim
        casing.outline(pal::kOutline);
        out.addEnlarged(ef(8, 4), "effects_8", casing);
    }
    // 9: explosions and the thrown charge
    for (int k = 0; k < 4; ++k) out.addEnlarged(ef(9, k), "effects_9", explosion(24, k, 9));
    out.addEnlarged(ef(9, 4), "effects_9", grenade(0));
    out.addEnlarged(ef(9, 5), "effects_9", grenade(1));
    // 10: the orb
    {
        const Color psi{230, 110, 255};
        Canvas small = orb(8, psi, lighter(psi, 0.5), kWhite);
        darkOutline(small, psi);
        // Both orbs are padded to 14 by 14, so the switch from small to big keeps the centre in
        // place.
        out.addEnlarged(ef(10, 0), "effects_10", padTo(small, 14, 14));
        Canvas big = orb(12, psi, lighter(psi, 0.5), kWhite);
        darkOutline(big, psi);
        out.addEnlarged(ef(10, 1), "effects_10", padTo(big, 14, 14));
        for (int k = 2; k <= 4; ++k) out.addEnlarged(ef(10, k), "effects_10", energyBolt(12, 20, psi, k));
    }
    // 11: lock-on ring and the spinning bullets
    for (int k = 0; k < 3; ++k) out.addEnlarged(ef(11, k), "effects_11", lockRing(k));
    // Files 3 to 7 are bullet frames 0 to 4, so the orange spark at the tail begins with file 6.
    for (int k = 3; k <= 7; ++k) out.addEnlarged(ef(11, k), "effects_11", spinBullet(k - 3));
    // 12: the device and its beam
    for (int k = 0; k <= 5; ++k) out.addEnlarged(ef(12, k), "effects_12", device(k));
    // With a width of 2 both columns lie at distance 0.5, so the whole segment takes the light
    // accent shade, without a white core.
    out.addEnlarged(ef(12, 6), "effects_12", beamSegment(2, 7, pal::kCyan));
    // 13: plasma orb
    for (int k = 0; k < 4; ++k) {
        const Color pink{255, 90, 170};
        Canvas c(14, 14);
        c.blit(orb(10, pink, lighter(pink, 0.5), kWhite), 2, 2);
        for (int j = 0; j < 3; ++j) {
            // Three sparks a third of a turn apart move 30 degrees per frame. After four frames
            // they have gone 120 degrees and match the start, so the loop has no jump.
            const double a = k * M_PI / 6 + j * 2 * M_PI / 3;
            c.set(static_cast<int>(7 + std::cos(a) * 6.2), static_cast<int>(7 + std::sin(a) * 6.2), kWhite);
        }
        darkOutline(c, pink);
        out.addEnlarged(ef(13, k), "effects_13", c);
    }
    // 14: companion and its shot
    // The companion's picture is centred on the soldier: it hovers at his right shoulder, in the
    // right part of a wider picture, and its shot leaves from its gun.
    const int beside = 11, above = 3;
    // Drone and shot use the same offsets, which keeps the shot in line with the gun at the middle
    // of the drone's picture. Change both together.
    for (int k = 0; k <= 6; ++k) out.addEnlarged(ef(14, k), "effects_14", offCentre(drone(k), beside, above));
    out.addEnlarged(ef(14, 7), "effects_14", offCentre(energyBolt(5, 14, pal::kLime, 2), beside, above));
}

}  // namespace assetgen
