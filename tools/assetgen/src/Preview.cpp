/*
 * Composes still pictures of game scenes from the asset set, without running the game.
 * makePreview() chooses a scene function by name, lets it draw onto a full-size Screen, and
 * shrinks the result. The scene functions paint from back to front, so the order of their calls
 * decides what covers what. Their positions are in design units from the bottom left, which Screen
 * turns into canvas rows counted from the top. A picture that draw() cannot find ends the preview
 * with an exception.
 */
#include "Preview.h"

#include <cmath>
#include <stdexcept>

#include "core/Palette.h"
#include "core/PixelFont.h"

namespace assetgen {
namespace {

constexpr int kW = 640, kH = 1136;

// A canvas of one design unit per pixel plus the pictures to draw on it. It keeps a reference to
// the asset set, which must outlive it.
class Screen {
public:
    explicit Screen(const AssetSet& a) : assets_(a), canvas_(kW, kH, Color{0, 0, 0}) {}

    // Places a picture like a sprite: (x, y) in design units from the bottom left, anchor in
    // [0, 1], scale in design units per stored pixel... as the game's sprite scale.
    void draw(const std::string& name, double x, double y, double ax = 0.5, double ay = 0.5, double scale = 1,
              int opacity = 255, bool flip = false) {
        const Picture* p = assets_.find(name);
        if (!p) throw std::runtime_error("preview: no picture " + name);
        const double w = p->pixels.width() * scale, h = p->pixels.height() * scale;
        // Turns the anchored position into the picture's top left corner on the canvas. At y = 0
        // with ay = 0, a picture 400 high gets top = 1136 - 400 = 736; at y = 1136 with ay = 1 it
        // gets 0.
        const double left = x - ax * w, top = kH - (y + (1 - ay) * h);
        // Rounding outwards visits pixels that the picture covers only in part; the range check
        // inside drops those that fall past its edge.
        for (int py = static_cast<int>(std::floor(top)); py < static_cast<int>(std::ceil(top + h)); ++py)
            for (int px = static_cast<int>(std::floor(left)); px < static_cast<int>(std::ceil(left + w));
                 ++px) {
                // Samples at the pixel's centre and takes the nearest source pixel. At scale 4
                // with left = 0, columns 0 to 3 give 0.125 to 0.875 and read source column 0;
                // column 4 gives 1.125 and reads column 1.
                int sx = static_cast<int>((px + 0.5 - left) / scale),
                    sy = static_cast<int>((py + 0.5 - top) / scale);
                if (sx < 0 || sy < 0 || sx >= p->pixels.width() || sy >= p->pixels.height()) continue;
                // Mirrors after the range check, so the index stays inside: in a picture 10 wide,
                // column 0 reads column 9.
                if (flip) sx = p->pixels.width() - 1 - sx;
                Color c = p->pixels.at(sx, sy);
                // Scales the picture's own alpha, so clear pixels stay clear. Alpha 128 at opacity
                // 190 becomes 95. Opacity must be 0 to 255 for the result to fit the byte.
                c.a = static_cast<std::uint8_t>(c.a * opacity / 255);
                canvas_.put(px, py, c);
            }
    }
    void fill(Color c, int opacity) {
        // Tints everything drawn so far; what is drawn later keeps its full colour.
        canvas_.map([&](int, int, Color p) { return over(p, c.withAlpha(opacity)); });
    }
    // (x, y) is the centre of the text, whose height is taken as 7 font rows. At scale 4 and y =
    // 900 the top row is 1136 - 900 - 14 = 222.
    void text(const std::string& t, double x, double y, int scale, Color c) {
        const PixelFont& f = PixelFont::standard();
        const int w = f.textWidth(t) * scale;
        f.draw(canvas_, static_cast<int>(x - w / 2.0), static_cast<int>(kH - y - 7 * scale / 2.0), t, c, 1,
               scale);
    }
    const Canvas& canvas() const { return canvas_; }
    int pictureWidth(const std::string& name) const { return assets_.find(name)->pixels.width(); }
    int pictureHeight(const std::string& name) const { return assets_.find(name)->pixels.height(); }

private:
    const AssetSet& assets_;
    Canvas canvas_;
};

void stage(Screen& s, int ground) {
    // The two copies start at x = -100 and 540. Both backgrounds are drawn before either ground
    // strip, so the second background cannot cover the first strip.
    for (int i = 0; i < 2; ++i) s.draw("GP_Background.png", i * 640.0 - 100, 0, 0, 0, 4);
    for (int i = 0; i < 2; ++i)
        s.draw("GP_Bottom_" + std::to_string(ground) + ".png", i * 640.0 - 100, 0, 0, 0, 4);
}

// The walls leave a shaft 176 wide, from x = 232 to 408. Right-hand pictures have even first
// numbers and left-hand ones odd, and the second number alternates by row and side: row 1 uses
// GP_Wall_2_1 on the right and GP_Wall_3_0 on the left.
void walls(Screen& s) {
    const int ys[3] = {312, 588, 864};
    for (int k = 0; k < 3; ++k) {
        s.draw("GP_Wall_" + std::to_string(2 * k) + "_" + std::to_string(k % 2) + ".png", kW / 2 + 88, ys[k],
               0, 0, 4);
        s.draw("GP_Wall_" + std::to_string(2 * k + 1) + "_" + std::to_string((k + 1) % 2) + ".png",
               kW / 2 - 88, ys[k], 1, 0, 4);
    }
}

// y is the block's lower edge. Spikes hang below it, while the capsule and the items sit above it.
void block(Screen& s, int picture, int colour, double y, bool spikes, int coins, bool sp) {
    s.draw("GP_Block_" + std::to_string(picture) + ".png", kW / 2, y, 0.5, 0);
    const double left = kW / 2 - 88;
    s.draw("GP_BlockCapsule_" + std::to_string(colour) + ".png", left + 88, y + 32, 0.5, 0, 4, 190);
    if (spikes) s.draw("GP_BlockGasi.png", left + 88, y, 0.5, 1, 4);
    // Width of a coin as drawn. Each item's centre lies half of this plus 8 from the middle,
    // leaving a gap of 16 between two coins: with cw = 32 they are centred at 296 and 344.
    const double cw = s.pictureWidth("GP_Coin.png") * 4;
    if (coins == 1 && sp) {
        s.draw("GP_Coin.png", left + 88 - 8 - cw / 2, y + 40, 0.5, 0, 4);
        s.draw("GP_SpecialPoint.png", left + 88 + 8 + cw / 2, y + 40, 0.5, 0, 4);
    } else if (coins == 2) {
        s.draw("GP_Coin.png", left + 88 - 8 - cw / 2, y + 40, 0.5, 0, 4);
        s.draw("GP_Coin.png", left + 88 + 8 + cw / 2, y + 40, 0.5, 0, 4);
    }
}

void gameplay(Screen& s) {
    stage(s, 0);
    walls(s);
    s.draw("CharacterAttack_3_1.png", kW / 2, 320, 0.5, 0);
    const int cw = s.pictureWidth("CharacterAttack_3_1.png");
    (void)cw;
    // Blocks are stacked 112 apart. The lowest has spikes, the second a coin with a special point,
    // and the fourth two coins.
    const double ys[5] = {592, 704, 816, 928, 1040};
    const int pics[5] = {0, 1, 2, 3, 1}, cols[5] = {2, 0, 3, 1, 0};
    for (int i = 0; i < 5; ++i)
        block(s, pics[i], cols[i], ys[i], i == 0, i == 1 ? 1 : (i == 3 ? 2 : 0), i == 1);
    s.draw("GP_GunBullet_Flame_2.png", kW / 2 + 30, 470, 0.5, 0.5);
    s.draw("CharacterAttack_Effect_1.png", kW / 2 + 30, 420, 0.5, 0);
    // HUD
    s.draw("GP_PauseButton_0.png", 0, kH, 0, 1);
    s.draw("GP_GunTypeView_B.png", 0, 352, 0, 0, 4);
    const int order[4] = {2, 0, 3, 1};
    for (int i = 0; i < 4; ++i)
        s.draw("GP_GunSmallType_" + std::to_string(order[i]) + ".png", (14 + 6) * 4, 352 + (30 + 11 * i) * 4,
               0.5, 0, 4);
    s.draw("GP_GunBicType_1.png", (13 + 9) * 4, 352 + 5 * 4, 0.5, 0, 4);
    // Drawn after the icons so that it lies over them.
    s.draw("GP_GunViewLayer.png", 12 * 4, 352 + 4 * 4, 0, 0, 4);
    s.draw("GP_SpecialButtonBar.png", kW / 2, 64, 0.5, 0);
    s.draw("GP_SpecialButtonGage.png", kW / 2, 76, 0.5, 0);
    s.draw("GP_BoosterViewB.png", kW, 384, 1, 0);
    // The panel is anchored to the right screen edge, so its left edge is kW minus its width; the
    // button starts 12 units inside that.
    s.draw("GP_Booster_NoAdsCoinButton_0.png", kW - s.pictureWidth("GP_BoosterViewB.png") + 12, 384 + 16, 0,
           0);
    s.text("BOOST", kW - 80 + 4, 384 + 138, 3, Color{255, 0, 0});
    s.text("50", kW - 80 + 4, 384 + 110, 3, pal::kWhite);
    s.text("COMBO", 552, 896, 4, Color{255, 94, 94});
    s.text("12", 552, 846, 5, Color{255, 94, 94});
    s.text("128", 552, 952, 6, pal::kWhite);
}

void death(Screen& s) {
    stage(s, 2);
    walls(s);
    s.draw("CharacterStern_8.png", kW / 2, 320, 0.5, 0);
    s.draw("GP_Stern_2.png", kW / 2 - 88, 320, 0, 0);
    s.draw("GP_Tomb.png", kW / 2 + 120, 356, 0.5, 0.5, 4);
    for (int i = 0; i < 6; ++i) block(s, i % 4, (i * 3) % 4, 440 + i * 112.0, i == 0, 0, false);
    // Between the scene and the panel, so that only the scene is darkened.
    s.fill(Color{0, 0, 0}, 120);
    // game-over view
    const int pw = s.pictureWidth("GameoverLayer_GameoverView.png"),
              ph = s.pictureHeight("GameoverLayer_GameoverView.png");
    // (cx, cy) is the lower left corner of the panel, and its contents are placed from there. At
    // scale 4 the panel is 4 * pw wide, so half is 2 * pw: pw = 120 gives cx = 80 and a width of
    // 480.
    const double cx = kW / 2 - 2 * pw, cy = 192;
    s.draw("GameoverLayer_TitleText.png", kW / 2, 816, 0.5, 0, 4);
    s.draw("GameoverLayer_GameoverView.png", cx + 2 * pw, cy + 2 * ph, 0.5, 0.5, 4);
    s.draw("GameoverLayer_ScoreView.png", cx + 2 * pw, cy + 4 * (ph - 10), 0.5, 1, 4);
    s.text("128", cx + 2 * pw, cy + 576, 8, pal::kWhite);
    s.text("BEST", cx + 90, cy + 416, 4, Color{9, 163, 19});
    s.text("COMBO", cx + 100, cy + 344, 4, Color{212, 62, 33});
    s.text("COIN", cx + 90, cy + 272, 4, Color{56, 78, 221});
    s.draw("GameoverLayer_HomeButton_0.png", cx + 24, cy + 132, 0, 0);
    s.draw("GameoverLayer_RankButton_0.png", cx + 172, cy + 132, 0, 0);
    s.draw("GameoverLayer_ShareButton_0.png", cx + 4 * pw - 24, cy + 132, 1, 0);
    s.draw("GameoverLayer_ReGameButton_0.png", cx + 24, cy + 20, 0, 0);
    s.draw("GameoverLayer_CharacterButton_1.png", cx + 4 * pw - 24, cy + 20, 1, 0);
}

void title(Screen& s) {
    s.fill(Color{95, 205, 228}, 255);
    s.draw("VC_Title_Background.png", kW / 2, kH / 2, 0.5, 0.5, 4);
    const int th = s.pictureHeight("VC_TitleImage_EN.png");
    // The centre of a title th pixels high at scale 4 whose top edge is 136 below the top of the
    // screen: th = 100 gives 1136 - 136 - 200 = 800.
    const double titleY = kH - 4 * 34 - 2 * th;
    s.draw("VC_TitleImage_KR.png", kW / 2, titleY, 0.5, 0.5, 4);
    s.draw("VC_Title_CoinBox_0.png", kW / 2 - 200, titleY - 2 * th - 24, 0.5, 1);
    s.draw("VC_Title_OptionButton_0.png", 0, kH, 0, 1);
    s.draw("VC_Title_CoinPanel.png", kW, kH, 1, 1);
    // The side buttons are placed from the play button's width, 12 units clear of its edges. With
    // pw = 200 the left one ends at x = 208 and the right one starts at 432.
    const double pw = s.pictureWidth("VC_Title_PlayButton_0.png");
    s.draw("VC_Title_PlayButton_0.png", kW / 2, 96, 0.5, 0);
    s.draw("VC_Title_RankButton_0.png", kW / 2 - (pw / 2 + 12), 96, 1, 0);
    s.draw("VC_Title_CharacterButton_1.png", kW / 2 + pw / 2 + 12, 96, 0, 0);
}

void characters(Screen& s) {
    // The overlay goes on top of the complete title, which stays visible around the board.
    title(s);
    const int bw = s.pictureWidth("CharacterLayer_BackgroundBoard.png"),
              bh = s.pictureHeight("CharacterLayer_BackgroundBoard.png");
    s.draw("CharacterLayer_BackgroundBoard.png", kW / 2, 240, 0.5, 0, 4);
    s.draw("CharacterLayer_CharactersText.png", kW / 2, 240 + 4 * (bh - 17), 0.5, 1, 4);
    (void)bw;
    s.draw("CharacterLayer_BackgroundBoard_CodeNameText.png", kW / 2, 896, 0.5, 0, 4);
    s.draw("CharacterLayer_CodeNameBar.png", kW / 2, 624, 0.5, 0);
    s.text("C", kW / 2 - 92, 650, 8, pal::kWhite);
    s.text("4", kW / 2 + 92, 650, 7, pal::kWhite);
    const int cards[3] = {10, 11, 12};
    // The cards are centred at x = 120, 320 and 520. The middle one is enlarged as the focus, and
    // the last is faded to show that look as well.
    for (int i = 0; i < 3; ++i) {
        const bool focus = i == 1;
        const double x = kW / 2 + (i - 1) * 200.0;
        s.draw("CharacterLayer_Ch_" + std::to_string(cards[i]) + "_0.png", x, 208 + 136, 0.5, 0,
               focus ? 5 : 4, i == 2 ? 120 : 255);
        s.draw("CharacterLayer_CountryIcon_Star_a4.png", x, 208 + 72, 0.5, 0.5, 4);
    }
    const double pw = s.pictureWidth("CharacterLayer_PlayButton_0.png");
    s.draw("CharacterLayer_PlayButton_0.png", kW / 2, 96, 0.5, 0);
    s.draw("CharacterLayer_LeftButton_0.png", kW / 2 - pw / 2 - 16, 96, 1, 0);
    s.draw("CharacterLayer_RightButton_0.png", kW / 2 + pw / 2 + 16, 96, 0, 0);
    // Same corner and anchor as the title's option button, so being drawn later puts it on top.
    s.draw("VC_Title_BackButton_0.png", 0, kH, 0, 1);
}

void intro(Screen& s) {
    stage(s, 1);
    s.draw("CharacterRun_7_2.png", kW / 2, 320, 0.5, 0);
    s.draw("GP_Mark_1.png", kW / 2, 320 + 176, 0.5, 0);
    s.text("SOLDIER, LISTEN UP.", kW / 2, kH / 2 + 268, 4, pal::kCream);
    s.text("THE VALCREST SHAFT IS FALLING.", kW / 2, kH / 2 + 212, 4, pal::kCream);
    s.draw("GP_Wall_0_1.png", kW / 2 + 88, 312, 0, 0, 4);
    s.draw("GP_Wall_1_0.png", kW / 2 - 88, 312, 1, 0, 4);
    // Drawn after the right wall to lie over it; its right edge is at x = 456, 48 beyond the
    // wall's inner face.
    s.draw("GP_Wall_EF.png", kW / 2 + 88 + 48, 312, 1, 0, 4);
}

}  // namespace

// An unknown scene name returns false and leaves out untouched. The divisor must be at least 1.
bool makePreview(const AssetSet& assets, const std::string& scene, int divisor, Canvas& out) {
    Screen s(assets);
    if (scene == "scene:gameplay")
        gameplay(s);
    else if (scene == "scene:gameover")
        death(s);
    else if (scene == "scene:title")
        title(s);
    else if (scene == "scene:characters")
        characters(s);
    else if (scene == "scene:intro")
        intro(s);
    else
        return false;
    const Canvas& c = s.canvas();
    // Integer division drops a remainder, so divisor 3 gives 213 x 378 and the last column read is
    // 212 * 3 = 636, still inside the canvas.
    out = Canvas(c.width() / divisor, c.height() / divisor);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.set(x, y, c.at(x * divisor, y * divisor));
    return true;
}

}  // namespace assetgen
