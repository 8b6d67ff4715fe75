#pragma once

#include <functional>
#include <string>

#include "core/Canvas.h"
#include "core/PixelFont.h"

namespace assetgen::ui {

// Dark slate panel with a 1-pixel light bevel and an outline.
Canvas panel(int w, int h, Color face = Color{62, 74, 98});

// A recessed slot (for bars and windows) drawn into c.
void slot(Canvas& c, int x, int y, int w, int h);

enum class Face { Slate, Green, Gold, Red, Blue, Teal };

// Draws the contents of a button face; (x, y) is the top-left of the face area.
using Icon = std::function<void(Canvas& c, int x, int y, int w, int h, Color ink)>;

// A button: the normal picture has a 2-pixel deep edge under its face; the pressed picture has
// its face one pixel lower and darker.
Canvas button(int w, int h, Face face, const Icon& icon, bool pressed);

// Title text: the pixel font at `scale`, gradient fill, outline and drop shadow.
Canvas titleText(const std::string& text, int scale, Color top, Color bottom);
// Caption text under a button: light fill with a dark outline.
Canvas captionText(const std::string& text);

// Icons.
Icon textIcon(const std::string& text, int scale = 1);
void iconPause(Canvas& c, int x, int y, int w, int h, Color ink);
void iconPlay(Canvas& c, int x, int y, int w, int h, Color ink);
void iconHome(Canvas& c, int x, int y, int w, int h, Color ink);
void iconTrophy(Canvas& c, int x, int y, int w, int h, Color ink);
void iconShare(Canvas& c, int x, int y, int w, int h, Color ink);
void iconReplay(Canvas& c, int x, int y, int w, int h, Color ink);
void iconPerson(Canvas& c, int x, int y, int w, int h, Color ink);
void iconSquad(Canvas& c, int x, int y, int w, int h, Color ink);
void iconMusic(Canvas& c, int x, int y, int w, int h, Color ink);
void iconSpeaker(Canvas& c, int x, int y, int w, int h, Color ink);
void iconBell(Canvas& c, int x, int y, int w, int h, Color ink);
void iconGrid(Canvas& c, int x, int y, int w, int h, Color ink);
void iconLeft(Canvas& c, int x, int y, int w, int h, Color ink);
void iconRight(Canvas& c, int x, int y, int w, int h, Color ink);
void iconGear(Canvas& c, int x, int y, int w, int h, Color ink);
void iconBack(Canvas& c, int x, int y, int w, int h, Color ink);
void iconMenu(Canvas& c, int x, int y, int w, int h, Color ink);
// A diagonal strike over an icon (switched off).
Icon struck(const Icon& icon);
Icon withText(const Icon& icon, const std::string& text);

}  // namespace assetgen::ui
