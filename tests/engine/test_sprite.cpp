/*
 * Checks how pictures get from files to the screen. Sheets and PNGs written to the fixture's asset
 * folder, or textures built in memory, become sprites, bars and layers, which are then measured in
 * one of two ways: a RecordingRenderer exposes the quad corners and texture coordinates a node
 * submits, while a Canvas draws it so that single pixels can be compared. The last three tests
 * work on the texture cache itself: releasing pictures, loading a queue over frames, and reading
 * on a background thread.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "RenderFixtures.h"
#include "engine/data/Plist.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

using namespace engine;

namespace {

// Adds a small atlas and a sheet writer to StageFixture. A sheet names its texture by file name,
// so a test that expects a sheet to load has to write the atlas first.
class SpriteTest : public StageFixture {
protected:
    // A 32 x 32 atlas: a red 10 x 6 block at (2, 2); at (20, 0) a 4 x 2 picture with four
    // coloured quarters stored turned 90 degrees clockwise; black elsewhere.
    void writeAtlas(const std::string& name = "atlas.png") {
        writePng(assets / name, 32, 32, [](int x, int y) {
            if (x >= 2 && x < 12 && y >= 2 && y < 8) return kRed;
            // Undoes the quarter turn: atlas column 20 holds the upright bottom row and column 21
            // the top row, while atlas y runs along upright x. Texel (21, 0) reads upright(0, 0),
            // which is green.
            if (x >= 20 && x < 22 && y < 4) return upright(y, 1 - (x - 20));
            return Rgba{0, 0, 0, 255};
        });
    }
    // The upright picture, (x, y) from its top left: left half red at the bottom and green
    // at the top, right half blue at the bottom and white at the top.
    static Rgba upright(int x, int y) {
        if (x < 2) return y < 1 ? kGreen : kRed;
        return y < 1 ? kWhite : kBlue;
    }
    void writeSheet(const std::string& name, const ValueMap& frames, int format,
                    const std::string& texture = "atlas.png") {
        ValueMap meta{{"format", format}, {"textureFileName", texture}};
        ASSERT_TRUE(writePlistFile(assets / name, ValueMap{{"frames", frames}, {"metadata", meta}}));
    }
    SpriteFrameCache& frames() { return stage->spriteFrames(); }
};

// The trimmed red block: 10 x 6 of a 20 x 16 picture, its centre 1 right and 2 below the
// picture's centre.
const ValueMap kTrimmedFormats[] = {
    {{"x", 2},
     {"y", 2},
     {"width", 10},
     {"height", 6},
     {"offsetX", 1},
     {"offsetY", -2},
     {"originalWidth", 20},
     {"originalHeight", 16}},
    {{"frame", "{{2,2},{10,6}}"}, {"offset", "{1,-2}"}, {"sourceSize", "{20,16}"}},
    {{"frame", "{{2,2},{10,6}}"},
     {"offset", "{1,-2}"},
     {"rotated", false},
     {"sourceColorRect", "{{6,7},{10,6}}"},
     {"sourceSize", "{20,16}"}},
    {{"textureRect", "{{2,2},{10,6}}"},
     {"spriteOffset", "{1,-2}"},
     {"textureRotated", false},
     {"spriteSourceSize", "{20,16}"},
     {"spriteSize", "{10,6}"}},
};

TEST_F(SpriteTest, TrimmedFrameHasUntrimmedSizeInEveryAtlasFormat) {
    writeAtlas();
    // The index into kTrimmedFormats is also the format number written to the sheet's metadata, so
    // the order of that array matters.
    for (int format = 0; format <= 3; ++format) {
        SCOPED_TRACE(::testing::Message() << "format " << format);
        const std::string sheet = "sheet" + std::to_string(format) + ".plist";
        writeSheet(sheet, {{"block.png", kTrimmedFormats[format]}}, format);
        // Each sheet defines the same block.png, so a frame left from the previous format could
        // stand in for one that did not load.
        frames().clear();
        ASSERT_TRUE(frames().addSpriteFramesWithFile(sheet));

        auto sprite = Sprite::createWithSpriteFrameName("block.png");
        EXPECT_EQ(sprite->getContentSize(), Size(20, 16));
        EXPECT_EQ(sprite->pictureName(), "block.png");
        sprite->setPosition(100, 100);
        EXPECT_EQ(sprite->getBoundingBox(), Rect(90, 92, 20, 16));
        sprite->setScale(2);
        EXPECT_EQ(sprite->getBoundingBox(), Rect(80, 84, 40, 32));

        // The drawn part sits at x 6..16, y 3..9 of the picture, texture (2, 2)-(12, 8).
        sprite->setScale(1);
        RecordingRenderer rec;
        rec.record(*sprite);
        ASSERT_EQ(rec.quads.size(), 1u);
        const auto& q = rec.quads[0];
        // Corner 0 is the lower left and corner 3 the upper right. The trimmed part starts at (20
        // - 10) / 2 + 1 = 6 and (16 - 6) / 2 - 2 = 3, which the box origin (90, 92) turns into
        // (96, 95).
        EXPECT_EQ(q.corner[0].pos, Vec2(96, 95));
        EXPECT_EQ(q.corner[3].pos, Vec2(106, 101));
        // Texture rows count downwards, so the lower corner takes the larger v, 8 / 32, and the
        // upper one 2 / 32.
        EXPECT_EQ(q.corner[0].uv, Vec2(2.0f / 32, 8.0f / 32));
        EXPECT_EQ(q.corner[3].uv, Vec2(12.0f / 32, 2.0f / 32));
    }
}

TEST_F(SpriteTest, TrimmedFrameDrawsAtItsOffset) {
    writeAtlas();
    writeSheet("sheet.plist", {{"block.png", kTrimmedFormats[2]}}, 2);
    ASSERT_TRUE(frames().addSpriteFramesWithFile("sheet.plist"));
    auto sprite = Sprite::createWithSpriteFrameName("block.png");
    sprite->setPosition(100, 100);
    Canvas canvas(200, 200);
    canvas.draw(*sprite);
    const Rgba black{0, 0, 0, 255};
    // The quad ends at 106 and 101, so 105 and 100 are the last covered pixels; the four black
    // probes each sit one pixel past a different edge.
    EXPECT_EQ(canvas.at(96, 95), kRed);
    EXPECT_EQ(canvas.at(105, 100), kRed);
    EXPECT_EQ(canvas.at(95, 95), black);
    EXPECT_EQ(canvas.at(106, 100), black);
    EXPECT_EQ(canvas.at(96, 94), black);
    EXPECT_EQ(canvas.at(105, 101), black);
}

TEST_F(SpriteTest, RotatedFrameDrawsUpright) {
    writeAtlas();
    // The size in the rectangle is the upright 4 x 2, although the atlas holds the picture 2 wide
    // and 4 tall. Formats 2 and 3 describe the same frame with different keys.
    const ValueMap formats[] = {
        {{"frame", "{{20,0},{4,2}}"}, {"offset", "{0,0}"}, {"rotated", true}, {"sourceSize", "{4,2}"}},
        {{"textureRect", "{{20,0},{4,2}}"},
         {"spriteOffset", "{0,0}"},
         {"textureRotated", true},
         {"spriteSourceSize", "{4,2}"}},
    };
    for (int i = 0; i < 2; ++i) {
        const int format = i + 2;
        SCOPED_TRACE(::testing::Message() << "format " << format);
        writeSheet("rot.plist", {{"quarters.png", formats[i]}}, format);
        frames().clear();
        ASSERT_TRUE(frames().addSpriteFramesWithFile("rot.plist"));
        auto sprite = Sprite::createWithSpriteFrameName("quarters.png");
        EXPECT_EQ(sprite->getContentSize(), Size(4, 2));
        // Blending between texels would mix neighbouring quarters and the atlas black into the
        // probes, which are compared exactly.
        sprite->getTexture()->setAliased(true);
        sprite->setAnchorPoint({0, 0});
        sprite->setScale(10);  // 40 x 20 on screen
        Canvas canvas(40, 20);
        canvas.draw(*sprite);
        // Each quarter covers 20 x 10 pixels and canvas y counts from the bottom, so (5, 5) is in
        // the lower left one.
        EXPECT_EQ(canvas.at(5, 5), kRed);
        EXPECT_EQ(canvas.at(5, 15), kGreen);
        EXPECT_EQ(canvas.at(35, 5), kBlue);
        EXPECT_EQ(canvas.at(35, 15), kWhite);
    }
}

TEST_F(SpriteTest, MalformedSheetsFailWithALogLine) {
    writeAtlas();
    writeBytes(assets / "garbage.plist", "this is not a property list");
    writeSheet("noframes.plist", {}, 2);
    ASSERT_TRUE(writePlistFile(assets / "nodict.plist", ValueMap{{"frames", "none"}}));
    // One bad and one good entry share this sheet: the bad frame is skipped without losing its
    // neighbour, though the load as a whole still returns false.
    writeSheet("badrect.plist",
               {{"bad.png", ValueMap{{"frame", "{{a,b},{1,1}}"}}},
                {"good.png", ValueMap{{"frame", "{{2,2},{10,6}}"}}}},
               2);
    writeSheet("outside.plist", {{"far.png", ValueMap{{"frame", "{{30,30},{10,10}}"}}}}, 2);
    // Would fit if read unrotated, 20 + 4 by 0 + 14, but a rotated frame swaps its sides in the
    // atlas, and 20 + 14 = 34 is past 32. The bounds check has to use the swapped size.
    writeSheet("rotatedoutside.plist",
               {{"tall.png", ValueMap{{"frame", "{{20,0},{4,14}}"}, {"rotated", true}}}}, 2);
    writeSheet("notexture.plist", {{"x.png", ValueMap{{"frame", "{{0,0},{1,1}}"}}}}, 2, "missing.png");
    writeSheet("format9.plist", {{"x.png", ValueMap{{"frame", "{{0,0},{1,1}}"}}}}, 9);

    for (const char* sheet : {"garbage.plist", "nodict.plist", "badrect.plist", "outside.plist",
                              "rotatedoutside.plist", "notexture.plist", "format9.plist", "absent.plist"}) {
        SCOPED_TRACE(sheet);
        LogCapture log;
        EXPECT_FALSE(frames().addSpriteFramesWithFile(sheet));
        EXPECT_GE(log.count(sheet), 1u);
    }
    // The good frame next to a bad one is still there; the bad ones are not.
    EXPECT_TRUE(frames().has("good.png"));
    EXPECT_FALSE(frames().has("bad.png"));
    EXPECT_FALSE(frames().has("far.png"));
    EXPECT_FALSE(frames().has("tall.png"));
    // An empty frames dictionary is a valid, empty sheet.
    EXPECT_TRUE(frames().addSpriteFramesWithFile("noframes.plist"));
}

TEST_F(SpriteTest, MissingPictureGivesAnEmptySpriteAndOneLogLine) {
    LogCapture log;
    auto a = Sprite::create("nope.png");
    auto b = Sprite::create("nope.png");
    auto c = Sprite::createWithSpriteFrameName("nope-frame.png");
    auto d = Sprite::createWithSpriteFrameName("nope-frame.png");
    for (auto* s : {a.get(), b.get(), c.get(), d.get()}) {
        EXPECT_EQ(s->getContentSize(), Size(0, 0));
        EXPECT_EQ(s->getTexture(), nullptr);
    }
    // Two sprites asked for each name, so a count of 1 means that a failed lookup is remembered
    // and not reported again.
    EXPECT_EQ(log.count("nope.png"), 1u);
    EXPECT_EQ(log.count("nope-frame.png"), 1u);
    RecordingRenderer rec;
    rec.record(*a);
    EXPECT_TRUE(rec.quads.empty());
}

TEST_F(SpriteTest, PictureFileLoadsOnceThroughTheCache) {
    writePng(assets / "dot.png", 3, 5, [](int, int) { return kGreen; });
    auto a = Sprite::create("dot.png");
    auto b = Sprite::create("dot.png");
    EXPECT_EQ(a->getContentSize(), Size(3, 5));
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(a->pictureName(), "dot.png");
}

TEST_F(SpriteTest, PixelArtSamplesNearestNeighbourAtItsScale) {
    writePng(assets / "halves.png", 2, 1, [](int x, int) { return x < 1 ? kRed : kBlue; });
    auto art = Sprite::createPixelArt("halves.png", 5);
    EXPECT_EQ(art->getContentSize(), Size(2, 1));
    // The factor goes into the node's scale and leaves the content size in picture pixels: 2 x 1
    // drawn at 5 fills the 10 x 5 canvas.
    EXPECT_EQ(art->getScaleX(), 5);
    EXPECT_EQ(art->getScaleY(), 5);
    ASSERT_NE(art->getTexture(), nullptr);
    EXPECT_TRUE(art->getTexture()->isAliased());
    art->setAnchorPoint({0, 0});
    Canvas canvas(10, 5);
    canvas.draw(*art);
    EXPECT_EQ(canvas.at(4, 2), kRed);  // the halves meet without a blend
    EXPECT_EQ(canvas.at(5, 2), kBlue);
    EXPECT_EQ(Sprite::createPixelArt("halves.png")->getScale(), 1);

    // An existing sprite turns sharp, and so does every sprite sharing its texture.
    auto picture = make<Texture>(2, 1, pixelsOf(2, 1, [](int x, int) { return x < 1 ? kRed : kBlue; }));
    auto smooth = Sprite::createWithTexture(picture);
    auto sharing = Sprite::createWithTexture(picture);
    smooth->setAnchorPoint({0, 0});
    smooth->setScale(5);
    Canvas blended(10, 5);
    blended.draw(*smooth);
    // Pixel 5 has its centre at 5.5 / 5 = 1.1 texels, between the texel centres 0.5 and 1.5, so
    // smooth sampling gives about 60% blue and 40% red.
    EXPECT_NE(blended.at(5, 2), kBlue);
    smooth->setPixelArt();
    EXPECT_TRUE(sharing->getTexture()->isAliased());
    Canvas sharp(10, 5);
    sharp.draw(*smooth);
    EXPECT_EQ(sharp.at(4, 2), kRed);
    EXPECT_EQ(sharp.at(5, 2), kBlue);

    // Without a picture both stay empty.
    LogCapture log;
    auto missing = Sprite::createPixelArt("nope.png", 4);
    EXPECT_EQ(missing->getTexture(), nullptr);
    EXPECT_EQ(missing->getScale(), 4);
    auto empty = Sprite::create();
    empty->setPixelArt();
    EXPECT_EQ(empty->getTexture(), nullptr);
}

TEST_F(SpriteTest, FlipMirrorsOnlyTheSpritesOwnPicture) {
    auto leftRed = make<Texture>(20, 10, pixelsOf(20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; }));
    leftRed->setAliased(true);
    auto sprite = Sprite::createWithTexture(leftRed);
    sprite->setAnchorPoint({0, 0});
    auto child = Sprite::createWithTexture(solidTexture(2, 2, kGreen));
    child->setAnchorPoint({0, 0});
    child->setPosition(0, 0);
    sprite->addChild(child, 1);

    Canvas canvas(20, 10);
    sprite->setFlippedX(true);
    canvas.draw(*sprite);
    EXPECT_EQ(canvas.at(15, 5), kRed);
    EXPECT_EQ(canvas.at(5, 5), kBlue);
    EXPECT_EQ(canvas.at(0, 0), kGreen);  // the child stays where it was
    EXPECT_EQ(canvas.at(19, 0), kRed);

    sprite->setFlippedX(false);
    // The flip is set before the new texture, so it has to survive setTexture. Rows are written
    // top first, so the red ones land at the bottom once flipped.
    sprite->setFlippedY(true);
    auto topRed = make<Texture>(4, 4, pixelsOf(4, 4, [](int, int y) { return y < 2 ? kRed : kBlue; }));
    sprite->setTexture(topRed);
    sprite->setScale(5);
    Canvas square(20, 20);
    square.draw(*sprite);
    // Both probes use x 15 because the green child, scaled along to 10 x 10 pixels, covers the
    // lower left corner.
    EXPECT_EQ(square.at(15, 2), kRed);
    EXPECT_EQ(square.at(15, 18), kBlue);
}

TEST_F(SpriteTest, FlippedTrimmedFrameMirrorsWithinTheUntrimmedPicture) {
    writeAtlas();
    writeSheet("sheet.plist", {{"block.png", kTrimmedFormats[2]}}, 2);
    ASSERT_TRUE(frames().addSpriteFramesWithFile("sheet.plist"));
    auto sprite = Sprite::createWithSpriteFrameName("block.png");
    sprite->setAnchorPoint({0, 0});
    sprite->setFlippedX(true);
    RecordingRenderer rec;
    rec.record(*sprite);
    ASSERT_EQ(rec.quads.size(), 1u);
    // The mirrored span runs from 20 - 16 = 4 to 20 - 6 = 14, while y stays at 3..9. Mirroring
    // within the trimmed rectangle alone would leave the block at 6.
    EXPECT_EQ(rec.quads[0].corner[0].pos, Vec2(4, 3));  // x 6..16 mirrored in 20
    EXPECT_EQ(rec.quads[0].corner[3].pos, Vec2(14, 9));
    EXPECT_EQ(rec.quads[0].corner[0].uv.x, 12.0f / 32);  // left corner takes the right texel
}

TEST_F(SpriteTest, ColourAndOpacityTintThePicture) {
    auto sprite = Sprite::createWithTexture(solidTexture(4, 4, kWhite));
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(5);
    sprite->setColor({0, 255, 128});
    sprite->setOpacity(128);
    Canvas canvas(20, 20);
    canvas.draw(*sprite);
    // Tint and opacity multiply before the black canvas is blended in: green 255 * 128 / 255 =
    // 128, blue 128 * 128 / 255 = 64. near() allows for rounding.
    EXPECT_TRUE(near(canvas.at(10, 10), {0, 128, 64, 255}));
}

TEST_F(SpriteTest, AdditiveSpriteAddsLight) {
    auto base = Sprite::createWithTexture(solidTexture(4, 4, {0, 0, 200, 255}));
    base->setAnchorPoint({0, 0});
    auto glow = Sprite::createWithTexture(solidTexture(4, 4, {200, 0, 0, 255}));
    glow->setAnchorPoint({0, 0});
    glow->setBlendMode(BlendMode::Additive);
    base->addChild(glow);
    Canvas canvas(4, 4);
    canvas.draw(*base);
    // Ordinary blending of an opaque glow would replace the blue and give (200, 0, 0); adding
    // keeps both channels.
    EXPECT_EQ(canvas.at(1, 1), (Rgba{200, 0, 200, 255}));
}

TEST_F(SpriteTest, ProgressBarShowsTheShareGrowingFromTheMidpoint) {
    struct Case {
        Vec2 midpoint, rate;
        float percent;
        std::optional<Rect> shown;  // content space of the 40 x 20 picture
    };
    // An axis with rate 1 shrinks to the share, and one with rate 0 stays full. The midpoint says
    // how much of the hidden rest lies before the shown part: at 50% with midpoint 1 the start is
    // 1 * (40 - 20) = 20, with 0.5 it is 10. A percentage of 150 is held to 100 and -10 to 0,
    // where nothing is drawn.
    const Case cases[] = {
        {{0, 0.5f}, {1, 0}, 50, Rect(0, 0, 20, 20)},     {{1, 0.5f}, {1, 0}, 50, Rect(20, 0, 20, 20)},
        {{0.5f, 0.5f}, {1, 0}, 50, Rect(10, 0, 20, 20)}, {{0.5f, 0}, {0, 1}, 50, Rect(0, 0, 40, 10)},
        {{0, 0}, {1, 1}, 25, Rect(0, 0, 10, 5)},         {{0, 0.5f}, {1, 0}, 150, Rect(0, 0, 40, 20)},
        {{0, 0.5f}, {1, 0}, -10, std::nullopt},
    };
    auto picture = solidTexture(40, 20, kWhite);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "midpoint " << c.midpoint.x << "," << c.midpoint.y << " rate "
                                          << c.rate.x << "," << c.rate.y << " at " << c.percent);
        auto bar = ProgressBar::create(Sprite::createWithTexture(picture));
        bar->setAnchorPoint({0, 0});
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percent);
        EXPECT_GE(bar->getPercentage(), 0);
        EXPECT_LE(bar->getPercentage(), 100);
        RecordingRenderer rec;
        rec.record(*bar);
        if (!c.shown) {
            EXPECT_TRUE(rec.quads.empty());
            continue;
        }
        ASSERT_EQ(rec.quads.size(), 1u);
        const auto& q = rec.quads[0];
        EXPECT_EQ(q.corner[0].pos, c.shown->origin);
        EXPECT_EQ(q.corner[3].pos, Vec2(c.shown->maxX(), c.shown->maxY()));
        // Texture coordinates match the shown part (v runs top-down).
        EXPECT_FLOAT_EQ(q.corner[0].uv.x, c.shown->minX() / 40);
        EXPECT_FLOAT_EQ(q.corner[3].uv.x, c.shown->maxX() / 40);
        EXPECT_FLOAT_EQ(q.corner[0].uv.y, 1 - c.shown->minY() / 20);
        EXPECT_FLOAT_EQ(q.corner[3].uv.y, 1 - c.shown->maxY() / 20);
    }
}

TEST_F(SpriteTest, ProgressBarAtHalfDrawsHalfThePicture) {
    auto picture = make<Texture>(40, 20, pixelsOf(40, 20, [](int x, int) { return x < 20 ? kRed : kBlue; }));
    picture->setAliased(true);
    auto bar = ProgressBar::create(Sprite::createWithTexture(picture));
    bar->setAnchorPoint({0, 0});
    bar->setMidpoint({1, 0.5f});  // grows from the right end
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(50);
    Canvas canvas(40, 20);
    canvas.draw(*bar);
    // The picture is cut and not squeezed: fitting all of it into x 20..40 would put red at 21.
    EXPECT_EQ(canvas.at(19, 10), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(canvas.at(21, 10), kBlue);
    EXPECT_EQ(canvas.at(39, 10), kBlue);
}

TEST_F(SpriteTest, ColorLayerFillsItsRectangle) {
    auto layer = ColorLayer::create({0, 0, 255, 255}, 30, 20);
    layer->setPosition(10, 5);
    Canvas canvas(50, 30);
    canvas.draw(*layer);
    // No anchor is set, and the position is the lower left corner: 10 + 30 and 5 + 20 make (39,
    // 24) the last filled pixel.
    EXPECT_EQ(canvas.at(10, 5), kBlue);
    EXPECT_EQ(canvas.at(39, 24), kBlue);
    EXPECT_EQ(canvas.at(9, 5), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(canvas.at(40, 24), (Rgba{0, 0, 0, 255}));
    layer->setOpacity(0);
    RecordingRenderer rec;
    rec.record(*layer);
    // At opacity 0 the layer submits no quad at all, instead of an invisible one.
    EXPECT_TRUE(rec.quads.empty());
}

}  // namespace

// Pictures released from the cache come back as they were; pictures something still shows
// stay, and so do the ones the caller does not pick.
TEST_F(SpriteTest, UnusedPicturesAreReleasedAndReloadedIntact) {
    writePng(assets / "kept.png", 2, 2, [](int, int) { return kRed; });
    writePng(assets / "shown.png", 2, 2, [](int, int) { return kGreen; });
    writePng(assets / "spare.png", 3, 1, [](int x, int) { return x == 0 ? kBlue : kWhite; });
    TextureCache& cache = stage->textures();
    // Three pictures cover three outcomes: shown is held by this sprite, kept is refused by the
    // caller's filter, and spare is neither, so exactly one is released.
    auto shown = Sprite::create("shown.png");
    // Copies the pixels and lets the texture reference go at the end of the statement. Holding it
    // would count as use and keep spare.png from being released.
    const std::vector<uint8_t> sparePixels = cache.get("spare.png")->pixels();
    cache.get("kept.png");

    const size_t released = cache.removeUnused([](const std::string& name) { return name != "kept.png"; });
    EXPECT_EQ(released, 1u);
    EXPECT_FALSE(cache.has("spare.png"));
    EXPECT_TRUE(cache.has("kept.png"));
    EXPECT_TRUE(cache.has("shown.png"));
    EXPECT_EQ(cache.get("shown.png"), shown->getTexture());

    const auto again = cache.get("spare.png");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->size(), Size(3, 1));
    EXPECT_EQ(again->pixels(), sparePixels);
}

// Queued pictures load over the following frames, a budget's worth each; one asked for
// before its turn loads at once and is the same picture afterwards.
TEST_F(SpriteTest, QueuedPicturesLoadOverFramesAndStayTheSame) {
    TextureCache& cache = stage->textures();
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        names.push_back("queued" + std::to_string(i) + ".png");
        writePng(assets / names.back(), 64, 64, [i](int x, int) { return x < i ? kRed : kBlue; });
        cache.queue(names.back());
    }
    cache.queue("nowhere.png");  // missing: logged once when its turn comes, then dropped
    const auto early = Sprite::create(names[30]);
    EXPECT_TRUE(cache.has(names[30]));

    // Each frame loads at least one, and the queue empties within the frames it holds.
    size_t before = cache.queued();
    // 41 names were queued, and the strict decrease checked inside the loop makes 41 frames
    // enough. The bound also stops the loop if the queue gets stuck.
    for (int frame = 0; frame < 41 && cache.queued() > 0; ++frame) {
        stage->step(1.0f / 60);
        EXPECT_LT(cache.queued(), before);
        before = cache.queued();
    }
    EXPECT_EQ(cache.queued(), 0u);
    for (const std::string& name : names) EXPECT_TRUE(cache.has(name)) << name;
    // Had its turn in the queue loaded it again, the cache would now hold a different texture from
    // the sprite's.
    EXPECT_EQ(cache.get(names[30]), early->getTexture());
    EXPECT_FALSE(cache.has("nowhere.png"));
}

// Read on a thread of their own, queued pictures reach the cache with the same pixels; one
// asked for while queued or being read is waited for, a missing one is reported by get(),
// and pictures dropped by clear() while being read never come back.
TEST_F(SpriteTest, PicturesReadInBackgroundArriveWholeAndInOrderOfNeed) {
    TextureCache& cache = stage->textures();
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i) {
        names.push_back("read" + std::to_string(i) + ".png");
        writePng(assets / names.back(), 96, 64, [i](int x, int) { return x < i ? kRed : kBlue; });
    }
    cache.queue(names[0]);  // queued before: handed over too
    ASSERT_TRUE(cache.readInBackground());
    for (const std::string& name : names) cache.queue(name);
    cache.queue("nowhere.png");
    // names[0] was queued twice yet counts once: 30 + 1 = 31. No frame has run since, so a picture
    // the thread has already read must still count as queued.
    EXPECT_EQ(cache.queued(), names.size() + 1);

    // The last of the thirty is asked for right after queueing, so create() has to come back with
    // the whole texture and not an empty sprite.
    const auto early = Sprite::create(names[29]);
    ASSERT_TRUE(early->getTexture());
    EXPECT_EQ(early->getTexture()->size(), Size(96, 64));
    {
        LogCapture log;
        EXPECT_FALSE(cache.get("nowhere.png"));
        EXPECT_EQ(log.count("nowhere.png"), 1u);
    }
    cache.finishQueued();
    EXPECT_EQ(cache.queued(), 0u);
    for (int i = 0; i < 30; ++i) {
        const auto texture = cache.get(names[size_t(i)]);
        ASSERT_TRUE(texture) << names[size_t(i)];
        const auto& px = texture->pixels();
        // Texel (x, 0) is red left of column i, blue from it on.
        for (int x : {0, i - 1, i, 95}) {
            if (x < 0) continue;
            // Byte 2 of a texel is blue: 0 in kRed and 255 in kBlue. For i = 29, x 28 must give 0
            // and x 29 must give 255.
            EXPECT_EQ(px[size_t(x) * 4 + 2], x < i ? 0 : 255) << names[size_t(i)] << " x " << x;
        }
    }
    EXPECT_EQ(cache.get(names[29]), early->getTexture());

    // Removing the pictures first means they have to be read again, so reads can be in progress
    // when clear() follows straight after.
    for (const std::string& name : names) cache.remove(name);
    for (const std::string& name : names) cache.queue(name);
    cache.clear();
    // A few frames give late results from the reader a chance to arrive; one that slipped through
    // would show in size().
    for (int frame = 0; frame < 5; ++frame) stage->step(1.0f / 60);
    EXPECT_EQ(cache.queued(), 0u);
    EXPECT_EQ(cache.size(), 0u);
}
