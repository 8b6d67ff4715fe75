#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "Screens.h"
#include "core/FaceText.h"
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

// A dark slate board with a light bevel and a title band at the top.
Canvas overlayPanel(int w, int h) {
    Canvas c = panel(w, h, pal::kSlateDark);
    c.hline(2, w - 3, 1, pal::kSlateLight);
    c.vline(1, 2, h - 3, pal::kSlateLight);
    // the band behind the title (800 to 868 on screen)
    c.rect(3, 2, w - 6, 17, pal::kSlate);
    c.hline(3, w - 4, 19, pal::kOutline);
    for (auto [x, y] : {std::pair{4, h - 6}, {w - 6, h - 6}}) {
        c.set(x, y, pal::kSteelLight);
        c.set(x + 1, y + 1, pal::kOutline);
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

// `rowsLower` moves the result rows down by that many pixels (the share picture's labels sit
// two pixels lower than the view's).
Canvas gameOverView(int rowsLower = 0) {
    const int w = 120, h = 160;
    Canvas c = panel(w, h);
    // result rows: best, combo and coins lines of the count-out, 72 units apart; each holds its
    // value and caption (436 down to 396 in the view) and the Russian caption lifted by 28 above them
    for (int rowTop : {44, 62, 80}) slot(c, 7, rowTop + rowsLower, w - 14, 17);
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
// words stacked on lines of their own, on the four-unit grid like every other caption.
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
    return c;
}

void addButtonCaption(AssetSet& out, const std::string& name, const std::string& text) {
    // the switches stand 168 units apart: a caption keeps clear of its neighbour's
    constexpr int kRoom = 168 - 16;
    const Canvas caption = stackedCaption(text);
    if (caption.width() * 4 > kRoom) throw std::logic_error("caption wider than its room: " + name);
    out.addEnlarged(name, "screens", caption);
}

// The result screen's wide buttons: an icon and a word. Hangul and Kana are drawn with
// two-unit pixels over the four-unit button.
void wideButtons(AssetSet& out, const std::string& prefix, const std::string& again, const std::string& team,
                 const Script* script) {
    struct Wide {
        std::string stem;
        Face face;
        Icon icon;
        std::string word;
    };
    const Wide wides[] = {{"ReGameButton", Face::Green, iconReplay, again},
                          {"CharacterButton", Face::Teal, iconSquad, team}};
    for (const Wide& b : wides) {
        const std::string stem = prefix.empty() ? "GameoverLayer_" + b.stem : prefix + b.stem;
        if (!script) {
            pair(out, stem, "screens", 52, 24, b.face, withText(b.icon, b.word));
            continue;
        }
        TextStyle st;
        st.fill = pal::kCream;
        st.outline = pal::kOutline;
        st.bold = *script == Script::Korean;  // unifont's one-pixel strokes, widened
        const Canvas word = renderFaceText(b.word, *script, st).scaled(2);
        for (bool pressed : {false, true}) {
            // the icon keeps the button's left 20 pixels, the word is centred in the rest
            constexpr int kIconPixels = 20;
            Canvas c = button(52, 24, b.face, nullptr, pressed).scaled(4);
            Canvas icon(52, 24);
            b.icon(icon, 2, 1 + (pressed ? 1 : 0), kIconPixels - 2, 20,
                   pressed ? darker(pal::kWhite, 0.15) : pal::kWhite);
            c.blit(icon.scaled(4), 0, 0);
            const int room = 4 * (52 - 2 - kIconPixels);
            const int x = 4 * kIconPixels + (room - word.width()) / 2;
            const int y = 4 * (1 + (pressed ? 1 : 0)) + (4 * 20 - word.height()) / 2;
            c.blit(word, x, y);
            out.addPicture(stem + (pressed ? "_1.png" : "_0.png"), "captions", c, 1);
        }
    }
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
    out.addArt("Share_GameoverView.png", "screens", gameOverView(2));
    out.addArt("GameoverLayer_ScoreView.png", "screens", scoreView());
    pair(out, "GameoverLayer_HomeButton", "screens", 34, 24, Face::Slate, iconHome);
    pair(out, "GameoverLayer_RankButton", "screens", 34, 24, Face::Gold, iconTrophy);
    pair(out, "GameoverLayer_ShareButton", "screens", 34, 24, Face::Blue, iconShare);
    wideButtons(out, "", "AGAIN", "TEAM", nullptr);

    // pause and options stand on slate panels reaching to 872, under the title's logo bar
    out.addEnlarged("PauseLayer_Panel.png", "screens", overlayPanel(136, 174));
    out.addEnlarged("OptionLayer_Panel.png", "screens", overlayPanel(136, 138));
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
    wideButtons(out, "Russian_", "ЕЩЁ", "БОЕЦ", nullptr);
}

void makeKoreanJapaneseCaptions(AssetSet& out) {
    struct Texts {
        Script script;
        const char* prefix;
        const char* continueText;
        const char* gameOver;
        const char* pause;
        const char* options;
        const char* characters;
        const char* codeName;
        const char* sfx;
        const char* music;
        const char* push;
        const char* moreGames;
        const char* mainMenu;
        const char* again;
        const char* team;
    };
    const Texts languages[] = {
        {Script::Korean, "Korean_", "계속할까요?", "게임 오버", "일시정지", "설정", "캐릭터", "코드네임",
         "효과음", "음악", "알림", "더 많은 게임", "메뉴", "다시", "팀"},
        {Script::Japanese, "Japanese_", "つづける?", "ゲームオーバー", "ポーズ", "オプション", "キャラクター",
         "コードネーム", "効果音", "音楽", "通知", "他のゲーム", "メニュー", "再戦", "仲間"},
    };
    const Color top{255, 255, 240}, bottom{180, 200, 230};
    for (const Texts& t : languages) {
        const std::string p = t.prefix;
        auto title = [&](const char* text, Color from, Color to) {
            TextStyle st;
            st.fill = from;
            st.fillBottom = to;
            st.outline = pal::kOutline;
            st.shadow = Color{20, 16, 30, 255};
            st.bold = true;  // the faces' one-pixel strokes two pixels wide, like the English titles'
            // the titles stand on 72-unit bands: a line of full-height glyphs gives up its shadow
            Canvas line = renderFaceText(text, t.script, st);
            if (line.height() > 18) {
                st.shadow = kClear;
                line = renderFaceText(text, t.script, st);
            }
            return line;
        };
        TextStyle plain;
        plain.fill = pal::kCream;
        plain.outline = pal::kOutline;
        // the titles keep their English twins' scale 4: one face pixel is one art pixel
        out.addArt(p + "ContinueText.png", "captions", title(t.continueText, kGoldTop, kGoldBottom));
        out.addArt(p + "GameOverText.png", "captions", raised(title(t.gameOver, kRedTop, kRedBottom), 5));
        out.addArt(p + "PauseText.png", "captions", title(t.pause, top, bottom));
        out.addArt(p + "OptionsText.png", "captions", title(t.options, top, bottom));
        // the smaller captions are drawn with two-unit pixels (the game draws these at half the
        // scale of their English twins, or stores them twice enlarged)
        out.addArt(p + "CharactersText.png", "captions", renderFaceText(t.characters, t.script, plain));
        out.addArt(p + "CodeNameText.png", "captions", title(t.codeName, kGoldTop, kGoldBottom));
        auto caption = [&](const std::string& name, const char* text) {
            out.addPicture(p + name, "captions", renderFaceText(text, t.script, plain).scaled(2), 1);
        };
        caption("OptionsText_SFX.png", t.sfx);
        caption("OptionsText_Music.png", t.music);
        caption("OptionsText_Push.png", t.push);
        caption("OptionsText_MoreGames.png", t.moreGames);
        caption("OptionsText_MainMenu.png", t.mainMenu);
        wideButtons(out, p, t.again, t.team, &t.script);
    }
}

}  // namespace assetgen
