#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "Screens.h"
#include "core/Palette.h"
#include "ui/Widgets.h"

namespace assetgen {
namespace {

using namespace ui;

const Color kGoldTop{255, 240, 150}, kGoldBottom{240, 150, 40};
const Color kRedTop{255, 150, 130}, kRedBottom{200, 40, 60};
const Color kCreamTop{255, 255, 240}, kCreamBottom{180, 200, 230};

void pair(AssetSet& out, const std::string& stem, const std::string& kind, int w, int h, Face face,
          const Icon& icon) {
    out.addEnlarged(stem + "_0.png", kind, button(w, h, face, icon, false));
    out.addEnlarged(stem + "_1.png", kind, button(w, h, face, icon, true));
}

// The game-over title rests with its bottom edge 16 units under the panel's top: a few empty rows
// under the letters keep them clear of it.
Canvas raised(const Canvas& art, int rows) {
    Canvas c(art.width(), art.height() + rows);
    c.blit(art, 0, 0);
    return c;
}

Canvas continueView() {
    Canvas c = panel(80, 56);
    // header stripes
    c.rect(3, 3, 74, 4, pal::kSlateDark);
    for (int x = 4; x < 76; x += 4) c.rect(x, 4, 2, 2, pal::kGold);
    // the gauge's slot (the bar sits at 152 units up, 64 × 8 pixels)
    slot(c, 7, 9, 66, 10);
    // a clock mark at each end of the slot
    for (int x : {3, 75}) {
        c.rect(x, 12, 2, 4, pal::kGold);
    }
    return c;
}

Canvas gaugeBar() {
    Canvas c(64, 8);
    for (int x = 0; x < 64; ++x) {
        const Color base = mix(Color{240, 80, 60}, Color{120, 220, 90}, x / 63.0);
        for (int y = 0; y < 8; ++y) {
            Color col = base;
            if (y == 0) col = pal::kOutline;
            if (y == 7) col = pal::kOutline;
            if (y == 1 || y == 2) col = lighter(base, 0.35);
            if (y == 6) col = darker(base, 0.3);
            c.set(x, y, col);
        }
        if (x % 8 == 7) c.vline(x, 1, 6, darker(base, 0.2));
    }
    c.vline(0, 0, 7, pal::kOutline);
    c.vline(63, 0, 7, pal::kOutline);
    return c;
}

Canvas gameOverView() {
    const int w = 120, h = 160;
    Canvas c = panel(w, h);
    // result rows: best, combo and coins lines of the count-out
    for (int rowTop : {h - 109, h - 91, h - 73}) slot(c, 7, rowTop, w - 14, 11);
    // button bay
    c.rect(4, h - 59, w - 8, 56, pal::kSlateDark);
    c.hline(4, w - 5, h - 59, pal::kOutline);
    c.hline(4, w - 5, h - 58, darker(pal::kSlate, 0.2));
    // corner studs
    for (auto [x, y] : {std::pair{4, 4}, {w - 6, 4}}) {
        c.set(x, y, pal::kSteelLight);
        c.set(x + 1, y + 1, pal::kSlateDark);
    }
    return c;
}

Canvas scoreView() {
    Canvas c(104, 18);
    c.roundRect(0, 0, 104, 18, 3, pal::kOutline);
    c.roundRect(1, 1, 102, 16, 2, Color{26, 28, 44});
    c.hline(3, 100, 16, pal::kSlateLight);
    for (auto [x, y] : {std::pair{2, 2}, {99, 2}, {2, 13}, {99, 13}}) c.rect(x, y, 3, 3, pal::kGold);
    return c;
}

// A caption hanging under a 24-pixel switch button on the pause and options overlays: the
// words stacked on lines of their own, stored three times enlarged so that even the longest
// keeps a margin inside the 96-unit button above it.
Canvas stackedCaption(const std::string& text) {
    std::vector<Canvas> lines;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t space = std::min(text.find(' ', from), text.size());
        lines.push_back(captionText(text.substr(from, space - from)));
        from = space + 1;
    }
    int w = 0, h = 0;
    for (const Canvas& line : lines) {
        w = std::max(w, line.width());
        h += line.height();
    }
    Canvas c(w, h);
    int y = 0;
    for (const Canvas& line : lines) {
        c.blit(line, (w - line.width()) / 2, y);
        y += line.height();
    }
    return c.scaled(3);
}

void addButtonCaption(AssetSet& out, const std::string& name, const std::string& text) {
    constexpr int kButtonWidth = 4 * 24, kMargin = 4;
    const Canvas caption = stackedCaption(text);
    if (caption.width() > kButtonWidth - 2 * kMargin)
        throw std::logic_error("caption wider than its button: " + name);
    out.addPicture(name, "screens", caption, 1);
}

}  // namespace

void makeOverlays(AssetSet& out) {
    // continue offer
    out.addArt("ContinueLayer_ContinueText.png", "screens", titleText("CONTINUE?", 2, kGoldTop, kGoldBottom));
    out.addEnlarged("ContinueLayer_ContinueView.png", "screens", continueView());
    out.addEnlarged("ContinueLayer_GageBar.png", "screens", gaugeBar());
    // Green, not gold: the white price on it must read.
    pair(out, "ContinueLayer_CoinButtonB", "screens", 50, 22, Face::Green, nullptr);

    // game over
    out.addArt("GameoverLayer_TitleText.png", "screens",
               raised(titleText("GAME OVER", 2, kRedTop, kRedBottom), 5));
    out.addArt("GameoverLayer_GameoverView.png", "screens", gameOverView());
    out.addArt("GameoverLayer_ScoreView.png", "screens", scoreView());
    pair(out, "GameoverLayer_HomeButton", "screens", 34, 24, Face::Slate, iconHome);
    pair(out, "GameoverLayer_RankButton", "screens", 34, 24, Face::Gold, iconTrophy);
    pair(out, "GameoverLayer_ShareButton", "screens", 34, 24, Face::Blue, iconShare);
    pair(out, "GameoverLayer_ReGameButton", "screens", 52, 24, Face::Green, withText(iconReplay, "AGAIN"));
    pair(out, "GameoverLayer_CharacterButton", "screens", 52, 24, Face::Teal, withText(iconSquad, "TEAM"));

    // pause
    out.addArt("PauseLayer_PauseText.png", "screens", titleText("PAUSE", 2, kCreamTop, kCreamBottom));
    pair(out, "PauseLayer_MainMenuButton", "screens", 24, 24, Face::Red, iconMenu);
    pair(out, "PauseLayer_ResumeButton", "screens", 60, 24, Face::Green, iconPlay);
    addButtonCaption(out, "PauseLayer_MainMenuText.png", "MAIN MENU");

    // options (the sound switches serve the pause layer too)
    out.addArt("OptionLayer_OptionsText.png", "screens", titleText("OPTIONS", 2, kCreamTop, kCreamBottom));
    pair(out, "OptionLayer_SFX_OnButton", "screens", 24, 24, Face::Teal, iconSpeaker);
    pair(out, "OptionLayer_SFX_OffButton", "screens", 24, 24, Face::Slate, struck(iconSpeaker));
    pair(out, "OptionLayer_MusicOnButton", "screens", 24, 24, Face::Teal, iconMusic);
    pair(out, "OptionLayer_MusicOffButton", "screens", 24, 24, Face::Slate, struck(iconMusic));
    pair(out, "OptionLayer_NotificationOnButton", "screens", 24, 24, Face::Teal, iconBell);
    {
        // disabled look: flat grey, no depth
        Canvas off = button(24, 24, Face::Slate, struck(iconBell), true);
        off.map([](int, int, Color p) {
            if (!p.a) return p;
            const int g = (p.r + p.g + p.b) / 3;
            return Color{g, g, g + 8, p.a};
        });
        out.addEnlarged("OptionLayer_NotificationOnButton_2.png", "screens", off);
    }
    pair(out, "OptionLayer_NotificationOffButton", "screens", 24, 24, Face::Slate, struck(iconBell));
    pair(out, "OptionLayer_MoreGamesButton", "screens", 24, 24, Face::Blue, iconGrid);
    addButtonCaption(out, "OptionLayer_SFXText.png", "SFX");
    addButtonCaption(out, "OptionLayer_MusicText.png", "MUSIC");
    out.addEnlarged("OptionLayer_NotificationText.png", "screens", captionText("ALERTS"));
    out.addEnlarged("OptionLayer_MoreGamesText.png", "screens", captionText("MORE GAMES"));
}

void makeRussianCaptions(AssetSet& out) {
    const Color top{255, 255, 240}, bottom{180, 200, 230};
    out.addArt("Russian_ContinueText.png", "captions", titleText("ПРОДОЛЖИТЬ?", 2, kGoldTop, kGoldBottom));
    out.addArt("Russian_GameOverText.png", "captions",
               raised(titleText("КОНЕЦ ИГРЫ", 2, kRedTop, kRedBottom), 5));
    out.addArt("Russian_PauseText.png", "captions", titleText("ПАУЗА", 2, top, bottom));
    out.addArt("Russian_OptionsText.png", "captions", titleText("НАСТРОЙКИ", 2, top, bottom));
    // headers on the character board (scale 4 like their English twins)
    out.addArt("Russian_CharactersText.png", "captions", captionText("ПЕРСОНАЖИ"));
    out.addArt("Russian_CodeNameText.png", "captions", titleText("ПОЗЫВНОЙ", 1, kGoldTop, kGoldBottom));
    // button captions are drawn 1.3 (more games 1.2) times larger by the game: stored three
    // times enlarged they land close to the four-unit pixel grid
    auto caption = [&](const std::string& name, const std::string& text) {
        out.addPicture(name, "captions", captionText(text).scaled(3), 1);
    };
    caption("Russian_OptionsText_SFX.png", "ЗВУК");
    caption("Russian_OptionsText_Music.png", "МУЗЫКА");
    caption("Russian_OptionsText_Push.png", "СИГНАЛЫ");
    caption("Russian_OptionsText_MoreGames.png", "ЕЩЁ ИГРЫ");
    caption("Russian_OptionsText_MainMenu.png", "МЕНЮ");
}

}  // namespace assetgen
