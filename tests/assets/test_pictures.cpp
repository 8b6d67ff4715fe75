// Pictures whose sizes the layout depends on, colours that must be exact, shapes that tell the
// colours apart, and points of the game data that must land on the soldier's gun.
#include <gtest/gtest.h>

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

std::vector<bool> mask(const Image& img) {
    std::vector<bool> m(img.px.size());
    for (size_t i = 0; i < img.px.size(); ++i) m[i] = (img.px[i] >> 24) > 0;
    return m;
}

// Each colour carries its exact value and its own shape, on capsules, magazine pictures and bullets.
TEST(Pictures, ColoursAreExactAndShapesDiffer) {
    std::vector<std::string> families = {"GP_BlockCapsule_%.png", "GP_GunSmallType_%.png",
                                         "GP_GunBicType_%.png", "GP_GunBullet_Rifle_%.png"};
    for (const auto& family : families) {
        std::vector<std::vector<bool>> masks;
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
