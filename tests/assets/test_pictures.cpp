// Pictures whose sizes the layout depends on, colours that must be exact, shapes that tell the
// colours apart, and points of the game data that must land on the soldier's gun.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "AssetFiles.h"

namespace assettest {
namespace {

const unsigned char kColours[4][3] = {{255, 55, 55}, {255, 138, 0}, {61, 150, 0}, {0, 96, 255}};

Image picture(const std::string& name) {
    Image img = loadImage(assetDir() / name);
    EXPECT_TRUE(img.ok()) << "cannot load " << name;
    return img;
}

// What tells a colour's shape in a picture: its silhouette, and its dark outlines (a bullet in a
// glow has one silhouette for all four; the gem's outline inside it draws the shape).
struct ShapeMasks {
    std::vector<bool> opaque, dark;
    bool operator==(const ShapeMasks&) const = default;
};

ShapeMasks mask(const Image& img) {
    ShapeMasks m{std::vector<bool>(img.px.size()), std::vector<bool>(img.px.size())};
    for (size_t i = 0; i < img.px.size(); ++i) {
        const std::uint32_t p = img.px[i];
        const int r = p & 0xff, g = (p >> 8) & 0xff, b = (p >> 16) & 0xff;
        m.opaque[i] = (p >> 24) > 0;
        m.dark[i] = (p >> 24) == 0xff && r + g + b < 150;
    }
    return m;
}

// Every soldier's bullets: each "GP_GunBullet_<name>_0.png" in the folder names a family.
std::vector<std::string> bulletFamilies() {
    std::vector<std::string> out;
    const std::string prefix = "GP_GunBullet_", first = "_0.png";
    for (const auto& entry : std::filesystem::directory_iterator(assetDir())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name.size() > prefix.size() + first.size() &&
            name.compare(name.size() - first.size(), first.size(), first) == 0)
            out.push_back(name.substr(0, name.size() - first.size()) + "_%.png");
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Each colour carries its exact value and its own shape, on capsules, magazine pictures and
// every soldier's bullets.
TEST(Pictures, ColoursAreExactAndShapesDiffer) {
    std::vector<std::string> families = {"GP_BlockCapsule_%.png", "GP_GunSmallType_%.png",
                                         "GP_GunBicType_%.png"};
    const std::vector<std::string> bullets = bulletFamilies();
    EXPECT_GE(bullets.size(), 10u) << "the soldiers' bullets are missing";
    families.insert(families.end(), bullets.begin(), bullets.end());
    for (const auto& family : families) {
        std::vector<ShapeMasks> masks;
        for (int c = 0; c < 4; ++c) {
            std::string name = family;
            name.replace(name.find('%'), 1, std::to_string(c));
            const Image img = picture(name);
            if (!img.ok()) continue;
            EXPECT_TRUE(img.hasColor(kColours[c][0], kColours[c][1], kColours[c][2]))
                << name << " lacks its exact colour";
            masks.push_back(mask(img));
        }
        ASSERT_EQ(masks.size(), 4u);
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b)
                EXPECT_NE(masks[a], masks[b])
                    << family << ": colours " << a << " and " << b << " share a shape";
    }
}

// Where a colour draws in a picture holding all four: the box round its exact-colour pixels,
// grown by two pixels to take in the gem's rim and outline, and in it every pixel that differs
// from the panel behind (the colour at the box's corner). Empty when the colour is missing.
std::vector<std::vector<bool>> colourMark(const Image& img, const unsigned char rgb[3]) {
    const std::uint32_t want =
        0xff000000u | (std::uint32_t{rgb[2]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[0];
    const auto at = [&](int x, int y) { return img.px[static_cast<size_t>(y * img.w + x)]; };
    int left = img.w, top = img.h, right = -1, bottom = -1;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (at(x, y) == want) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    std::vector<std::vector<bool>> mark;
    if (right < 0) return mark;
    left = std::max(0, left - 2), top = std::max(0, top - 2);
    right = std::min(img.w - 1, right + 2), bottom = std::min(img.h - 1, bottom + 2);
    const std::uint32_t panel = at(left, top);
    for (int y = top; y <= bottom; ++y) {
        mark.emplace_back();
        for (int x = left; x <= right; ++x) mark.back().push_back(at(x, y) != panel);
    }
    return mark;
}

// The magazine's colour legend shows the four colours in their four shapes, not as four bars.
TEST(Pictures, TheMagazineLegendCarriesTheShapes) {
    const Image view = picture("GP_GunTypeView_B.png");
    ASSERT_TRUE(view.ok());
    std::vector<std::vector<std::vector<bool>>> shapes;
    for (const auto& colour : kColours) {
        shapes.push_back(colourMark(view, colour));
        EXPECT_FALSE(shapes.back().empty()) << "a colour is missing from the legend";
    }
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            EXPECT_NE(shapes[a], shapes[b]) << "legend colours " << a << " and " << b << " share a shape";
}

TEST(Pictures, LayoutSizes) {
    struct Size {
        const char* name;
        int w, h;
    };
    // stored sizes: blocks enlarged (176 × 112 on screen), the rest at art size (drawn at scale 4)
    const Size exact[] = {{"GP_Block_0.png", 176, 112},    {"GP_Block_3.png", 176, 112},
                          {"GP_Block_White.png", 44, 28},  {"GP_GunTypeView_B.png", 40, 80},
                          {"GP_GunBicType_0.png", 18, 18}, {"GP_BlockGasi.png", 44, 7},
                          {"GP_GunViewLayer.png", 21, 73}};
    for (const auto& s : exact) {
        const Image img = picture(s.name);
        EXPECT_EQ(img.w, s.w) << s.name;
        EXPECT_EQ(img.h, s.h) << s.name;
    }
    const Image sky = picture("GP_Background.png");
    EXPECT_GE(sky.w * 4, 640);
    EXPECT_GE(sky.h * 4, 1136);
    for (int g = 0; g < 3; ++g)
        EXPECT_EQ(picture("GP_Bottom_" + std::to_string(g) + ".png").w, sky.w)
            << "ground strips tile with the sky";
    for (int piece = 0; piece < 6; ++piece)
        for (int v = 0; v < 2; ++v) {
            const Image wall = picture("GP_Wall_" + std::to_string(piece) + "_" + std::to_string(v) + ".png");
            EXPECT_EQ(wall.h * 4, 276) << "wall pieces stack 276 units apart";
        }
    const Image small = picture("GP_GunSmallType_0.png");
    EXPECT_LE(small.w, 12);
    EXPECT_LE(small.h, 11);
}

class CharacterPictures : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = Plist::load(assetDir() / "GameData.plist");
        ASSERT_TRUE(data_.ok());
    }
    plist_t character(int n) const {
        return child(child(data_.root(), "CharacterDatas"), "Character_" + std::to_string(n));
    }
    std::pair<double, double> point(int n, const char* key) const {
        return pointOf(stringOf(child(character(n), key)).value_or("")).value_or(std::make_pair(-1.0, -1.0));
    }
    Plist data_;
};

TEST_F(CharacterPictures, PointsSitOnThePicture) {
    for (int c = 0; c <= 14; ++c) {
        const Image stand = picture("CharacterNormal_" + std::to_string(c) + "_0.png");
        ASSERT_TRUE(stand.ok());
        const int frame = static_cast<int>(integerOf(child(character(c), "BulletFrameNumber")).value_or(0));
        const Image fire =
            picture("CharacterAttack_" + std::to_string(c) + "_" + std::to_string(frame) + ".png");
        ASSERT_EQ(fire.w, stand.w) << "character " << c << " changes width between pictures";
        const auto [bx, by] = point(c, "BulletPoint");
        ASSERT_GE(bx, 0) << c;
        ASSERT_LE(bx, fire.w) << c;
        ASSERT_GE(by, 0) << c;
        ASSERT_LE(by, fire.h) << c;
        // the muzzle: gun pixels just below the point in the picture the bullet leaves from
        bool gun = false;
        for (int dy = 0; dy <= 8 && !gun; ++dy)
            for (int dx = -6; dx <= 6 && !gun; ++dx)
                gun = fire.alpha(static_cast<int>(bx) + dx, fire.h - static_cast<int>(by) + dy) > 0;
        EXPECT_TRUE(gun) << "character " << c << ": nothing under BulletPoint";
        for (const char* key : {"SternAnimation_Point", "Normal_Effect_Point"}) {
            const auto [x, y] = point(c, key);
            EXPECT_GE(x, 0) << c << " " << key;
            EXPECT_LE(x, stand.w) << c << " " << key;
            EXPECT_GE(y, 0) << c << " " << key;
            EXPECT_LE(y, stand.h) << c << " " << key;
        }
    }
    // character 7's special places its lights up to 154 units from the picture's left edge
    EXPECT_GE(picture("CharacterNormal_7_0.png").w, 160);
}

TEST(Pictures, AtlasFramesFitTheTexture) {
    const Plist atlas = Plist::load(assetDir() / "BreakBlock_Images.plist");
    ASSERT_TRUE(atlas.ok());
    const Image texture = picture("BreakBlock_Images.png");
    plist_t meta = child(atlas.root(), "metadata");
    EXPECT_EQ(integerOf(child(meta, "format")).value_or(0), 2);
    EXPECT_EQ(stringOf(child(meta, "textureFileName")).value_or(""), "BreakBlock_Images.png");
    const auto size = pointOf(stringOf(child(meta, "size")).value_or(""));
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->first, texture.w);
    EXPECT_EQ(size->second, texture.h);
    plist_t frames = child(atlas.root(), "frames");
    const auto names = keysOf(frames);
    ASSERT_FALSE(names.empty());
    for (const auto& name : names) {
        plist_t f = child(frames, name);
        EXPECT_EQ(boolOf(child(f, "rotated")), std::optional<bool>(false)) << name;
        int x, y, w, h;
        const std::string rect = stringOf(child(f, "frame")).value_or("");
        ASSERT_EQ(std::sscanf(rect.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4) << name << ": " << rect;
        EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= texture.w && y + h <= texture.h) << name;
        bool any = false;
        for (int yy = y; yy < y + h && !any; ++yy)
            for (int xx = x; xx < x + w && !any; ++xx) any = texture.alpha(xx, yy) > 0;
        EXPECT_TRUE(any) << name << " is empty";
    }
}

}  // namespace
}  // namespace assettest
