/*
 * Paints bevelled panels, recessed slots, captions and icon buttons as small pixel pictures. A
 * button is built in layers (outline, edge, face, highlights), then hands its Icon a rectangle
 * inside the face and an ink colour. The glyph functions pass a row pattern to a shared helper
 * that centres it in that rectangle, while textIcon renders a string instead. Wrappers such as
 * struck return a new Icon that calls the one they hold, so they can be nested. Paint order
 * matters throughout, because later strokes cover earlier ones.
 */
#include "Widgets.h"

#include <cmath>

#include "core/Palette.h"
#include "core/Shade.h"

namespace assetgen::ui {

// Light comes from the upper left: the top and left lines are lighter than the face, the bottom
// and right ones darker. The lines stop short of the face's corners to keep them rounded. With w =
// 10 the face covers columns 1 to 8 and the top line columns 2 to 7.
Canvas panel(int w, int h, Color face) {
    Canvas c(w, h);
    c.roundRect(0, 0, w, h, 2, pal::kOutline);
    c.roundRect(1, 1, w - 2, h - 2, 1, face);
    c.hline(2, w - 3, 1, lighter(face, 0.35));
    c.vline(1, 2, h - 3, lighter(face, 0.25));
    c.hline(2, w - 3, h - 2, darker(face, 0.3));
    c.vline(w - 2, 2, h - 3, darker(face, 0.3));
    // inner line keeps the bevel crisp
    c.hline(3, w - 4, 2, lighter(face, 0.1));
    return c;
}

// Lighting is the reverse of panel's: dark above and left, light below and right, which makes the
// area look sunk. The two light lines must follow the outline rectangle, since they replace its
// bottom row and right column.
void slot(Canvas& c, int x, int y, int w, int h) {
    c.rect(x, y, w, h, pal::kOutline);
    c.rect(x + 1, y + 1, w - 2, h - 2, Color{28, 30, 46});
    c.hline(x + 1, x + w - 2, y + h - 1, pal::kSlateLight);
    c.vline(x + w - 1, y + 1, y + h - 1, pal::kSlateLight);
}

namespace {

struct FaceColors {
    Color top, face, edge;
};

FaceColors faceColors(Face f) {
    switch (f) {
        case Face::Slate:
            return {{120, 138, 170}, {78, 92, 122}, {44, 50, 72}};
        case Face::Green:
            return {{150, 220, 110}, {80, 168, 80}, {34, 96, 60}};
        case Face::Gold:
            return {{255, 236, 140}, {240, 180, 50}, {160, 96, 30}};
        case Face::Red:
            return {{255, 140, 120}, {214, 64, 64}, {120, 30, 44}};
        case Face::Blue:
            return {{130, 190, 255}, {56, 110, 220}, {30, 52, 130}};
        case Face::Teal:
            return {{130, 230, 210}, {40, 160, 150}, {20, 88, 96}};
    }
    // Reached only if f holds a value outside the enumerators; a new Face needs its own case
    // above.
    return {};
}

}  // namespace

// With h = 20, the normal face fills rows 1 to 16 and leaves edge rows 17 and 18 visible above the
// outline in row 19. Pressed, the face fills rows 2 to 17, so one edge row remains and the bottom
// outline does not move.
Canvas button(int w, int h, Face face, const Icon& icon, bool pressed) {
    FaceColors k = faceColors(face);
    // All three tones are darkened before painting, so the layers below need no pressed variants
    // of their own.
    if (pressed) k = {darker(k.top, 0.15), darker(k.face, 0.18), darker(k.edge, 0.1)};
    Canvas c(w, h);
    const int top = pressed ? 1 : 0;
    c.roundRect(0, top, w, h - top, 3, pal::kOutline);
    c.roundRect(1, top + 1, w - 2, h - top - 2, 2, k.edge);
    // the face sits on a 2-pixel edge; pressed, it sinks by one pixel
    const int fy = 1 + top, fh = h - 4;
    c.roundRect(1, fy, w - 2, fh, 2, k.face);
    // The pressed face loses its top and left highlights but keeps the dark line along its bottom.
    if (!pressed) {
        c.hline(3, w - 4, fy, k.top);
        c.vline(1, fy + 2, fy + fh - 3, k.top);
    }
    c.hline(3, w - 4, fy + fh - 1, darker(k.face, 0.12));
    // An empty Icon gives a blank button; without the test, calling an empty std::function would
    // throw.
    if (icon) icon(c, 2, fy + 1, w - 4, fh - 2, pressed ? darker(pal::kWhite, 0.15) : pal::kWhite);
    return c;
}

Canvas titleText(const std::string& text, int scale, Color top, Color bottom) {
    TextStyle st;
    st.fill = top;
    st.fillBottom = bottom;
    st.outline = pal::kOutline;
    st.shadow = Color{20, 16, 30, 255};
    st.scale = scale;
    st.spacing = 1;
    return renderText(text, st);
}

// Scale stays at TextStyle's default, and withText's layout depends on that when it measures the
// same text.
Canvas captionText(const std::string& text) {
    TextStyle st;
    st.fill = pal::kCream;
    st.outline = pal::kOutline;
    return renderText(text, st);
}

// The text is captured by value, so the Icon can outlive the caller's string. Text larger than the
// area gets a negative offset and overhangs on both sides once it is at least two pixels too big.
Icon textIcon(const std::string& text, int scale) {
    return [text, scale](Canvas& c, int x, int y, int w, int h, Color ink) {
        TextStyle st;
        st.fill = ink;
        st.outline = pal::kOutline;
        st.scale = scale;
        const Canvas t = renderText(text, st);
        c.blit(t, x + (w - t.width()) / 2, y + (h - t.height()) / 2);
    };
}

namespace {

// Draws a shape given as rows of '#' (ink) and 'o' (outline) centred in the face.
void glyphIcon(Canvas& c, int x, int y, int w, int h, Color ink, std::initializer_list<const char*> rows) {
    const int gh = static_cast<int>(rows.size());
    // The first row sets the width for the whole glyph, so the list must not be empty and its rows
    // must be equally long.
    const int gw = static_cast<int>(std::string(*rows.begin()).size());
    // One spare pixel on each side leaves room for the outline, hence the + 1 when setting ink.
    Canvas g(gw + 2, gh + 2);
    int r = 0;
    for (const char* row : rows) {
        for (int k = 0; row[k]; ++k)
            if (row[k] == '#') g.set(k + 1, r + 1, ink);
        ++r;
    }
    g.outline(pal::kOutline);
    // The - 1 cancels that margin, so the ink itself is centred. A 7 by 9 glyph in a 20 by 14 area
    // is blitted at x + 5, y + 1, and its ink starts at x + 6, y + 2.
    c.blit(g, x + (w - gw) / 2 - 1, y + (h - gh) / 2 - 1);
}

}  // namespace

void iconPause(Canvas& c, int x, int y, int w, int h, Color ink) {
    // clang-format off
    glyphIcon(c, x, y, w, h, ink, {
        "###.###",
        "###.###",
        "###.###",
        "###.###",
        "###.###",
        "###.###",
        "###.###",
        "###.###",
        "###.###",
    });
    // clang-format on
}

// The height is even, so two full rows form the tip and keep the shape symmetric.
void iconPlay(Canvas& c, int x, int y, int w, int h, Color ink) {
    // clang-format off
    glyphIcon(c, x, y, w, h, ink, {
        "##......",
        "####....",
        "######..",
        "########",
        "########",
        "######..",
        "####....",
        "##......",
    });
    // clang-format on
}

void iconHome(Canvas& c, int x, int y, int w, int h, Color ink) {
    // clang-format off
    glyphIcon(c, x, y, w, h, ink, {
        "....##....",
        "...####...",
        "..######..",
        ".########.",
        "##########",
        ".###..###.",
        ".###..###.",
        ".###..###.",
        ".###..###.",
    });
    // clang-format on
}

void iconTrophy(Canvas& c, int x, int y, int w, int h, Color ink) {
    // clang-format off
    glyphIcon(c, x, y, w, h, ink, {
        "##########",
        "#.######.#",
        "#.######.#",
        ".#.####.#.",
        "...####...",
        "....##....",
        "....##....",
        "...####...",
        "..######..",
    });
    // clang-format on
}

// At 11 rows this exactly fills the icon area of a button 17 pixels high (h - 6); the outline
// takes one more row above and below.
void iconShare(Canvas& c, int x, int y, int w, int h, Color ink) {
    // clang-format off
    glyphIcon(c, x, y, w, h, ink, {
        "......##.",
        ".....####",
        "......##.",
        "....##...",
        "##.##....",
        "###......",
        "##.##....",
        "....##...",
        "......##.",
        ".....####",
        "......##.",
    });
    // clang-format on
}

void iconReplay(Canvas& c, int x, int y, int w, int h, Color ink) {
    // clang-format off
    glyphIcon(c, x, y, w, h, ink, {
        "...####.#.",
        ".##....##.",
        "#.....###.",
        "#.........",
        "#.........",
        "#........#",
        ".#......#.",
        "..######..",
    });
    // clang-format on
}

void iconPerson(Canvas& c, int x, int y, int w, int h, Color ink) {
    // clang-format off
    glyphIcon(c, x, y, w, h, ink, {
        "...####...",
        "..######..",
        "..######..",
        "...####...",
        "..........",
        ".########.",
        "##########",
        "##########",
        "###.##.###",
    });
    // clang-format on
}

// Three helmeted soldiers, the middle one a step ahead.
void iconSquad(Canvas& c, int x, int y, int w, int h, Color ink) {
    // clang-format off
    glyphIcon(c, x, y, w, h, ink, {
        "......##......",
        ".##..####..##.",
        "####..##..####",
        ".##........##.",
        ".....####.....",
        "####.####.####",
        "####.####.####",
    });
    // clang-format on
}

void iconMusic(Canvas& c, int x, int y, int w, int h, Color ink) {
    // clang-format off
    glyphIcon(c, x, y, w, h, ink, {
        "....#####",
        "....#####",
        "....#...#",
        "....#...#",
        "....#...#",
        ".###...##",
        "####..###",
        "####..###",
        ".##....#.",
    });
    // clang-format on
}

void iconSpeaker(Canvas& c, int x, int y, int w, int h, Color ink) {
    // clang-format off
    glyphIcon(c, x, y, w, h, ink, {
        "....#.....",
        "...##...#.",
        "..###.#..#",
        "####...#.#",
        "####...#.#",
        "####...#.#",
        "..###.#..#",
        "...##...#.",
        "....#.....",
    });
    // clang-format on
}

void iconBell(Canvas& c, int x, int y, int w, int h, Color ink) {
    // clang-format off
    glyphIcon(c, x, y, w, h, ink, {
        "....##....",
        "...####...",
        "..######..",
        "..######..",
        "..######..",
        ".########.",
        "##########",
        "..........",
        "....##....",
    });
    // clang-format on
}

// Three 3-pixel cells and two 1-pixel gaps make 11 pixels each way.
void iconGrid(Canvas& c, int x, int y, int w, int h, Color ink) {
    // clang-format off
    glyphIcon(c, x, y, w, h, ink, {
        "###.###.###",
        "###.###.###",
        "###.###.###",
        "...........",
        "###.###.###",
        "###.###.###",
        "###.###.###",
        "...........",
        "###.###.###",
        "###.###.###",
        "###.###.###",
    });
    // clang-format on
}

void iconLeft(Canvas& c, int x, int y, int w, int h, Color ink) {
    // clang-format off
    glyphIcon(c, x, y, w, h, ink, {
        "....##",
        "...###",
        "..####",
        ".#####",
        "######",
        ".#####",
        "..####",
        "...###",
        "....##",
    });
    // clang-format on
}

// Mirrors iconLeft row by row, so the two should be edited together.
void iconRight(Canvas& c, int x, int y, int w, int h, Color ink) {
    // clang-format off
    glyphIcon(c, x, y, w, h, ink, {
        "##....",
        "###...",
        "####..",
        "#####.",
        "######",
        "#####.",
        "####..",
        "###...",
        "##....",
    });
    // clang-format on
}

void iconGear(Canvas& c, int x, int y, int w, int h, Color ink) {
    // clang-format off
    glyphIcon(c, x, y, w, h, ink, {
        "...##...",
        ".#.##.#.",
        "..####..",
        "###..###",
        "###..###",
        "..####..",
        ".#.##.#.",
        "...##...",
    });
    // clang-format on
}

void iconBack(Canvas& c, int x, int y, int w, int h, Color ink) {
    // clang-format off
    glyphIcon(c, x, y, w, h, ink, {
        "...#......",
        "..##......",
        ".#######..",
        "########.#",
        ".#######.#",
        "..##.....#",
        "...#....#.",
        ".......#..",
    });
    // clang-format on
}

// Three 2-row bars with single blank rows between them make 8 rows.
void iconMenu(Canvas& c, int x, int y, int w, int h, Color ink) {
    // clang-format off
    glyphIcon(c, x, y, w, h, ink, {
        "#########",
        "#########",
        ".........",
        "#########",
        "#########",
        ".........",
        "#########",
        "#########",
    });
    // clang-format on
}

// The held icon must not be empty: it is called untested, and button's check sees only the
// wrapper.
Icon struck(const Icon& icon) {
    return [icon](Canvas& c, int x, int y, int w, int h, Color ink) {
        icon(c, x, y, w, h, darker(ink, 0.35));
        const int cx = x + w / 2, cy = y + h / 2;
        // The strike has a fixed size of 11 rows, whatever w and h are. Each row sets two coloured
        // pixels between two outline pixels, so at k = 0 it spans cx - 1 to cx + 2. It is drawn
        // after the icon to lie on top.
        for (int k = -5; k <= 5; ++k) {
            c.set(cx + k, cy + k, pal::kCapsule[0]);
            c.set(cx + k + 1, cy + k, pal::kCapsule[0]);
            c.set(cx + k - 1, cy + k, pal::kOutline);
            c.set(cx + k + 2, cy + k, pal::kOutline);
        }
    };
}

// Only the icon receives ink; the word keeps captionText's colours, so a pressed button does not
// darken it. As in struck, the held icon must not be empty.
Icon withText(const Icon& icon, const std::string& text) {
    return [icon, text](Canvas& c, int x, int y, int w, int h, Color ink) {
        const PixelFont& f = PixelFont::standard();
        const int tw = f.textWidth(text);
        // the word keeps three pixels from the face's right end, the icon two from the word
        icon(c, x, y, w - tw - 6, h, ink);
        const Canvas t = captionText(text);
        c.blit(t, x + w - tw - 4, y + (h - t.height()) / 2);
        (void)ink;
    };
}

}  // namespace assetgen::ui
