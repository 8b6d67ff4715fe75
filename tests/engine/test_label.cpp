/*
 * Tests text drawn from scalable fonts and from bitmap fonts. The fixtures write font files and an
 * alias table into the assets folder; the tests then build labels and read back the letter
 * sprites, their rectangles in the label's space and the label's own size. There y grows upward,
 * so the top of a line is maxY. Some tests count rendered glyphs to show that labels share letters
 * of one look, others count log lines to show that a bad font is reported once. The bitmap font
 * parser is also run alone, on good, malformed and randomly damaged text.
 */
#include <gtest/gtest.h>

#include <random>

#include "LogCapture.h"
#include "RenderFixtures.h"
#include "engine/data/Plist.h"
#include "engine/text/BMFont.h"
#include "engine/text/BitmapLabel.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Label.h"

using namespace engine;

namespace {

// An absolute path outside the assets folder. The widths and heights in the LabelTest cases are
// worked out from this face, so another font here would change nearly all the numbers.
const char* kUnifont = "/usr/share/fonts/opentype/unifont/unifont.otf";

// Unifont at 16 pixels: Latin letters advance 8, a line is 16 high.
class LabelTest : public StageFixture {
protected:
    // Both aliases lead to the same face, one by absolute path and one by a name that must be
    // found beside the symlink. The symlink also serves the test that asks for "fonts/uni.otf"
    // directly. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        std::filesystem::create_directories(assets / "fonts");
        std::filesystem::create_symlink(kUnifont, assets / "fonts" / "uni.otf");
        ASSERT_TRUE(writePlistFile(assets / "fonts" / "fonts.plist",
                                   ValueMap{{"Pixel.ttf", kUnifont}, {"Relative.ttf", "uni.otf"}}));
    }
    // The default empty box means that the label takes its size from the text; a box with a width
    // makes it wrap and align inside that width.
    static Ref<Label> label(const std::string& text, Size box = {}, TextHAlignment h = TextHAlignment::Left,
                            TextVAlignment v = TextVAlignment::Top) {
        return Label::createWithTTF(text, "Pixel.ttf", 16, box, h, v);
    }
    // The letter's picture rectangle in the label's space.
    static Rect letterRect(Label& l, int i) {
        // A null letter turns into an empty Rect, so a wrong index does not end the test run with
        // a null dereference.
        Sprite* s = l.getLetter(i);
        return s ? s->getBoundingBox() : Rect{};
    }
};

TEST_F(LabelTest, OneLetterPerCodePointWithEmptySpacesAndBreaks) {
    // Nine bytes of UTF-8 but six code points: the accented letter takes two bytes and the Hangul
    // letter three. Counting bytes would make the length 9.
    auto l = label("H\xc3\xa9 \xed\x95\x9c\n!");  // "Hé 한\n!"
    EXPECT_EQ(l->getStringLength(), 6);
    // Spaces and line breaks have sprites too, so a letter's index equals its place in the text.
    // The check is fatal because the lines below dereference these letters.
    for (int i = 0; i < 6; ++i) ASSERT_NE(l->getLetter(i), nullptr) << i;
    EXPECT_EQ(l->getLetter(6), nullptr);
    EXPECT_EQ(l->getLetter(-1), nullptr);
    EXPECT_NE(l->getLetter(0)->getTexture(), nullptr);
    EXPECT_EQ(l->getLetter(2)->getTexture(), nullptr);           // space
    EXPECT_EQ(l->getLetter(4)->getTexture(), nullptr);           // line break
    EXPECT_EQ(l->getLetter(3)->getContentSize(), Size(16, 16));  // a wide Hangul letter
    EXPECT_EQ(l->getChildrenCount(), 6u);
}

TEST_F(LabelTest, SizeWithoutABoxFollowsTheText) {
    // Width is that of the longest line and height is 16 for each line: "abc" gives 3 * 8 = 24,
    // and with "de" below it the width stays 24 while the height becomes 32.
    EXPECT_EQ(label("abc")->getContentSize(), Size(24, 16));
    EXPECT_EQ(label("abc\nde")->getContentSize(), Size(24, 32));
    EXPECT_EQ(label("")->getContentSize(), Size(0, 0));
    auto spaced = label("ab\ncd");
    spaced->setLineSpacing(4);
    // Line spacing counts only between lines: 16 + 4 + 16 = 36, with nothing added below the last
    // one.
    EXPECT_EQ(spaced->getContentSize(), Size(16, 36));
    // The relative alias resolves inside the fonts folder.
    EXPECT_EQ(Label::createWithTTF("ab", "Relative.ttf", 16)->getContentSize(), Size(16, 16));
    // A name that is no alias is tried as a file.
    EXPECT_EQ(Label::createWithTTF("ab", "fonts/uni.otf", 32)->getContentSize(), Size(32, 32));
}

TEST_F(LabelTest, WrapsAtWordsWithinTheBoxWidth) {
    // Box 40 wide holds five letters.
    auto l = label("aaa bbb cc dddddddd", {40, 100});
    // Lines are told apart by their tops, 16 apart from the top of the box down: 100, 84, 68, 52,
    // 36. "aaa bbb" would need 7 * 8 = 56 and "bbb cc" 48, both over 40, so each word begins a
    // line.
    const float firstLine = letterRect(*l, 0).maxY();
    EXPECT_EQ(firstLine, 100);
    // Indexes count the spaces: "aaa" is 0 to 2, the space 3, "bbb" 4 to 6, "cc" 8 and 9, and the
    // long word 11 to 18.
    EXPECT_EQ(letterRect(*l, 4).minX(), 0);  // "bbb" starts line 2
    EXPECT_EQ(letterRect(*l, 4).maxY(), 84);
    EXPECT_EQ(letterRect(*l, 8).minX(), 0);  // "cc" starts line 3
    EXPECT_EQ(letterRect(*l, 8).maxY(), 68);
    // "dddddddd" is wider than the box: five letters, then three on the next line.
    EXPECT_EQ(letterRect(*l, 11).minX(), 0);
    EXPECT_EQ(letterRect(*l, 11).maxY(), 52);
    // The fifth "d" fills the cells from 32 to 40 exactly, so a letter that ends on the box edge
    // still fits. The sixth starts the next line.
    EXPECT_EQ(letterRect(*l, 15).minX(), 32);
    EXPECT_EQ(letterRect(*l, 16).minX(), 0);
    EXPECT_EQ(letterRect(*l, 16).maxY(), 36);
    // The loop takes in the spaces as well, so a space at the end of a wrapped line may not stick
    // out of the box either.
    for (int i = 0; i < l->getStringLength(); ++i) EXPECT_LE(letterRect(*l, i).maxX(), 40) << i;
    // A given box is the content size as it stands, though the five lines take only 80 of its 100
    // units of height.
    EXPECT_EQ(l->getContentSize(), Size(40, 100));
}

TEST_F(LabelTest, AlignsLinesInsideTheBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        // The corner is (minX, maxY), since y grows upward. Centred, "ab" starts at (100 - 16) / 2
        // = 42 and its top is at 50 - 17 = 33; at the bottom its top is at 16.
        Vec2 firstLetterTopLeft;
    };
    // "ab" is 16 x 16 in a 100 x 50 box.
    const Case cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, {0, 50}},
        {TextHAlignment::Center, TextVAlignment::Top, {42, 50}},
        {TextHAlignment::Right, TextVAlignment::Top, {84, 50}},
        {TextHAlignment::Left, TextVAlignment::Center, {0, 33}},
        {TextHAlignment::Right, TextVAlignment::Bottom, {84, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.h) << "/" << int(c.v));
        auto l = label("ab", {100, 50}, c.h, c.v);
        const Rect r = letterRect(*l, 0);
        EXPECT_EQ(Vec2(r.minX(), r.maxY()), c.firstLetterTopLeft);
    }
    // Each line is aligned on its own.
    auto two = label("abcd\nab", {100, 50}, TextHAlignment::Right);
    // "abcd" is 32 wide and starts at 100 - 32 = 68; "ab" is 16 wide and starts at 84. The second
    // line begins at index 5 because the line break holds index 4.
    EXPECT_EQ(letterRect(*two, 0).minX(), 68);
    EXPECT_EQ(letterRect(*two, 5).minX(), 84);
    // Changing the alignment moves the letters without replacing them.
    auto l = label("ab", {100, 50});
    // The odd opacity marks this very sprite. Had the new alignment rebuilt the letters, the mark
    // would be gone in the last check.
    l->getLetter(1)->setOpacity(7);
    l->setHorizontalAlignment(TextHAlignment::Right);
    EXPECT_EQ(letterRect(*l, 0).minX(), 84);
    EXPECT_EQ(l->getLetter(1)->getOpacity(), 7);
}

TEST_F(LabelTest, OpacityAndColourCascadeToLetters) {
    auto l = label("abc");
    l->setOpacity(100);
    l->setColor({255, 0, 0});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l->getLetter(i)->getDisplayedOpacity(), 100);
        EXPECT_EQ(l->getLetter(i)->getDisplayedColor(), (Color3B{255, 0, 0}));
    }
    // Letters can be changed one by one: the label's 100 is scaled by the letter's own 0, and the
    // neighbours keep 100.
    l->getLetter(1)->setOpacity(0);
    EXPECT_EQ(l->getLetter(1)->getDisplayedOpacity(), 0);
    EXPECT_EQ(l->getLetter(0)->getDisplayedOpacity(), 100);
    // A new text brings fresh letters that take the label's opacity.
    l->setString("xyz!");
    EXPECT_EQ(l->getStringLength(), 4);
    // Index 1 is checked too: the opacity of 0 set on the old second letter must not pass to its
    // successor.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(l->getLetter(i)->getDisplayedOpacity(), 100);
}

TEST_F(LabelTest, LettersDrawInTheTextColourOverTheirOutline) {
    auto l = label("I");
    l->setTextColor({0, 255, 0, 255});
    // Aliased letters have hard edges, so pixels come out as pure green or pure red and the exact
    // colour comparisons below can count them.
    l->setAliased(true);
    const Size plain = l->getLetter(0)->getContentSize();
    l->enableOutline({255, 0, 0, 255}, 2);
    // An outline of 2 adds two pixels on each side, so the picture grows by 4 both ways, while the
    // label's own size is still that of the bare text.
    EXPECT_EQ(l->getLetter(0)->getContentSize(), Size(plain.width + 4, plain.height + 4));
    EXPECT_TRUE(l->getLetter(0)->getTexture()->isAliased());
    EXPECT_EQ(l->getContentSize(), Size(8, 16));  // the outline does not move the layout

    // The 8 x 16 text now covers 4 to 12 across and 4 to 20 upward on a 16 x 24 canvas. The margin
    // of 4 leaves room for the outline of 2.
    l->setAnchorPoint({0, 0});
    l->setPosition(4, 4);
    Canvas canvas(16, 24);
    canvas.draw(*l);
    int green = 0, red = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 16; ++x) {
            green += canvas.at(x, y) == kGreen;
            red += canvas.at(x, y) == kRed;
        }
    EXPECT_GT(green, 8);
    EXPECT_GT(red, green);  // a 2-pixel ring around a thin letter
    // The middle of the "I" is letter colour, two pixels beside it outline colour.
    int column = -1;
    // Finds the leftmost green pixel on the middle row; the loop ends once a column is found.
    for (int x = 0; x < 16 && column < 0; ++x)
        if (canvas.at(x, 12) == kGreen) column = x;
    // Fails if no green pixel was found, and also keeps column - 2 inside the canvas for the reads
    // below.
    ASSERT_GE(column, 2);
    EXPECT_EQ(canvas.at(column - 1, 12), kRed);
    EXPECT_EQ(canvas.at(column - 2, 12), kRed);
}

TEST_F(LabelTest, EachOutlineWidthKeepsItsOwnLookAndThePlainLettersTheirs) {
    // Plain, then two outlines, then plain again: none may take on another's look.
    struct Case {
        const char* text;
        int outline;
    };
    // Each case uses a letter of its own, so each has to be rendered under its own look instead of
    // coming from an earlier case. The widths go up, down and back to zero to show that no setting
    // is left behind on the shared font.
    for (const Case c :
         {Case{"I", 0}, Case{"J", 2}, Case{"K", 5}, Case{"L", 2}, Case{"M", 0}, Case{"N", 5}}) {
        SCOPED_TRACE(c.text);
        auto l = label(c.text);
        l->setAliased(true);
        if (c.outline > 0) l->enableOutline({255, 0, 0, 255}, c.outline);
        // The outline lies on both sides: width 5 gives a picture of 18 x 26, while the layout
        // stays 8 x 16.
        const float grown = float(2 * c.outline);
        EXPECT_EQ(l->getLetter(0)->getContentSize(), Size(8 + grown, 16 + grown));
        EXPECT_EQ(l->getContentSize(), Size(8, 16));
    }
}

TEST_F(LabelTest, PreloadedLettersRenderNothingNewWhenShown) {
    auto l = label("0");
    l->setTextColor({0, 255, 0, 255});
    l->enableOutline({255, 0, 0, 255}, 2);
    l->setAliased(true);
    const Size size = l->getContentSize();
    // Preloading uses the label's present look, so the colour, outline and aliasing must be set
    // before this call.
    l->preloadLetters("0123456789");
    // The label itself is as it was.
    EXPECT_EQ(l->getString(), "0");
    EXPECT_EQ(l->getChildrenCount(), 1u);
    EXPECT_EQ(l->getContentSize(), size);

    // Asks for the same name and size that label() uses, so this is the font whose counter moves
    // when the label renders letters.
    Font* font = stage->fonts().get("Pixel.ttf", 16);
    ASSERT_NE(font, nullptr);
    const size_t rendered = font->renderedGlyphs();
    l->setString("9876543210");
    EXPECT_EQ(font->renderedGlyphs(), rendered);
    // 8 + 4 by 16 + 4: the letters shown are the outlined ones, not plain ones that happened to be
    // rendered before.
    EXPECT_EQ(l->getLetter(3)->getContentSize(), Size(12, 20));
    // Another look of the same letters is rendered afresh.
    l->setTextColor({0, 0, 255, 255});
    // The text colour is part of the look under which a letter is kept, so the ten digits on show
    // are rendered once more, even though outline and aliasing are unchanged.
    EXPECT_EQ(font->renderedGlyphs(), rendered + 10);
}

TEST_F(LabelTest, ALookGivenAtCreationRendersOnlyThatLookAndDrawsAsTheSettersWould) {
    // The outline width stands before the outline colour here, the other way round from the
    // arguments of enableOutline.
    const TextLook look{{0, 255, 0, 255}, 2, {255, 0, 0, 255}, true};
    Font* font = stage->fonts().get("Pixel.ttf", 16);
    ASSERT_NE(font, nullptr);
    const size_t before = font->renderedGlyphs();
    auto made = Label::createWithLook("AB", "Pixel.ttf", 16, look);
    // One rendering each for A and B. A label that was first made in the default look and then
    // changed would raise the count further.
    EXPECT_EQ(font->renderedGlyphs(), before + 2);
    EXPECT_EQ(made->getLook(), look);

    auto set = label("AB");
    set->setTextColor(look.color);
    set->enableOutline(look.outlineColor, look.outlineWidth);
    set->setAliased(true);
    EXPECT_EQ(set->getLook(), look);
    ASSERT_EQ(made->getChildrenCount(), set->getChildrenCount());
    for (int i = 0; i < 2; ++i) {
        // The same texture object, not just an equal picture: both labels take their letters from
        // one store, keyed by look.
        EXPECT_EQ(made->getLetter(i)->getTexture(), set->getLetter(i)->getTexture());
        EXPECT_EQ(made->getLetter(i)->getPosition(), set->getLetter(i)->getPosition());
    }
    EXPECT_EQ(made->getContentSize(), set->getContentSize());
}

TEST_F(LabelTest, QueuedLettersRenderOneCallAtATimeAndLabelsInTheirLookRenderNoneMore) {
    const TextLook look{{255, 255, 0, 255}, 1, {0, 0, 0, 255}, true};
    FontLibrary& fonts = stage->fonts();
    Font* font = fonts.get("Pixel.ttf", 16);
    ASSERT_NE(font, nullptr);
    // Each letter is an entry of its own in the queue: three here and one for the missing font
    // make four.
    fonts.queueLetters("Pixel.ttf", 16, look, "XYZ");
    fonts.queueLetters("Missing.ttf", 16, look, "Q");  // dropped at its turn, blocking nothing
    EXPECT_EQ(fonts.queuedLetters(), 4u);
    const size_t before = font->renderedGlyphs();
    // With no time to spare a call still renders one letter.
    fonts.renderQueued(0);
    EXPECT_EQ(fonts.queuedLetters(), 3u);
    EXPECT_EQ(font->renderedGlyphs(), before + 1);
    // A large allowance empties the queue. All four entries leave it, but the count ends at before
    // + 3, as the entry of the missing font renders nothing.
    fonts.renderQueued(60);
    EXPECT_EQ(fonts.queuedLetters(), 0u);
    EXPECT_EQ(font->renderedGlyphs(), before + 3);

    // The same letters in another order and in the same look, so all three are already there. The
    // label itself is not needed and is dropped at once.
    Label::createWithLook("ZYX", "Pixel.ttf", 16, look);
    EXPECT_EQ(font->renderedGlyphs(), before + 3);
    // The queue is drained by the stage's frames too.
    fonts.queueLetters("Pixel.ttf", 16, look, "W");
    // One frame is enough for the single waiting letter; no call to renderQueued is made here.
    stage->step(1.0f / 60);
    EXPECT_EQ(fonts.queuedLetters(), 0u);
    EXPECT_EQ(font->renderedGlyphs(), before + 4);
}

TEST_F(LabelTest, MissingFontLogsOnceAndLeavesNoLetters) {
    // Must exist before the first label is made, since the message comes with the first request
    // for the font.
    LogCapture log;
    auto a = Label::createWithTTF("hello", "Nowhere.ttf", 20, {50, 30});
    auto b = Label::createWithTTF("hello", "Nowhere.ttf", 20);
    EXPECT_EQ(a->getChildrenCount(), 0u);
    EXPECT_EQ(a->getLetter(0), nullptr);
    // Without a font the box still sets the size; the label without a box shrinks to nothing.
    EXPECT_EQ(a->getContentSize(), Size(50, 30));
    EXPECT_EQ(b->getContentSize(), Size(0, 0));
    // The length comes from the text, not from the letter sprites, so it is 5 while there are no
    // children.
    EXPECT_EQ(a->getStringLength(), 5);
    EXPECT_EQ(log.count("Nowhere.ttf"), 1u);
}

// A name may stand for a chain of faces: each letter comes from the first face that has it,
// all on one baseline, and a missing face is named once while the others still draw.
TEST_F(LabelTest, AChainOfFacesDrawsEachLetterFromTheFirstFaceThatHasIt) {
    const char* dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(dejavu)) GTEST_SKIP() << "no " << dejavu;
    // Replaces the table written by SetUp before this test first asks the library for a font. The
    // missing face stands in the middle of the chain, so the search has to go on past it to reach
    // the Hangul letters.
    ASSERT_TRUE(writePlistFile(
        assets / "fonts" / "fonts.plist",
        ValueMap{{"Chain.ttf", ValueVector{Value(dejavu), Value("gone.otf"), Value("uni.otf")}},
                 {"Sans.ttf", dejavu}}));
    LogCapture log;
    Font* chain = stage->fonts().get("Chain.ttf", 16);
    Font* sans = stage->fonts().get("Sans.ttf", 16);
    ASSERT_NE(chain, nullptr);
    ASSERT_NE(sans, nullptr);
    EXPECT_EQ(log.count("gone.otf"), 1u);
    // A second size of the same chain meets the missing face again but must not repeat the
    // message.
    stage->fonts().get("Chain.ttf", 20);
    EXPECT_EQ(log.count("gone.otf"), 1u);

    EXPECT_FALSE(sans->provides(U'\uD55C'));  // Hangul: not in the first face
    EXPECT_TRUE(chain->provides(U'\uD55C'));
    EXPECT_EQ(chain->advance(U'A'), sans->advance(U'A'));  // from the first face
    EXPECT_EQ(chain->advance(U'\uD55C'), 16.0f);           // unifont's full width
    // one cell for both faces, and lines far enough apart for the taller one
    EXPECT_GE(chain->height(), sans->height());
    EXPECT_GE(chain->lineSkip(), chain->height());
    auto l = Label::createWithTTF("A\xed\x95\x9c", "Chain.ttf", 16);
    ASSERT_NE(l->getLetter(0)->getTexture(), nullptr);
    ASSERT_NE(l->getLetter(1)->getTexture(), nullptr);
    // Letters of both faces get pictures of one common cell height, which is what lets them share
    // a baseline when set side by side.
    EXPECT_EQ(l->getLetter(0)->getTexture()->height(), l->getLetter(1)->getTexture()->height());
    EXPECT_EQ(l->getLetter(0)->getTexture()->height(), chain->height());
}

// ---- bitmap fonts

// Two letters on one page: 'A' 6 x 8 at (0, 0) drawn 1 right and 2 down from the pen,
// advance 7; '\' (the coin) 8 x 8 at (8, 0), advance 9; a space; kerning A-A of -1.
const char* kFnt =
    "info face=\"Kestrel Dot\" size=8 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0 spacing=1,1\r\n"
    "common lineHeight=10 base=8 scaleW=32 scaleH=16 pages=1 packed=0\r\n"
    "page id=0 file=\"dot font.png\"\r\n"
    "chars count=3\r\n"
    "char id=65 x=0 y=0 width=6 height=8 xoffset=1 yoffset=2 xadvance=7 page=0 chnl=15\r\n"
    "char id=92   x=8   y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=9 page=0 chnl=15\r\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=4 page=0 chnl=15\r\n"
    "kernings count=1\r\n"
    "kerning first=65 second=65 amount=-1\r\n";

TEST(BMFont, ParsesTheTextFormat) {
    std::string why;
    const auto font = parseBMFont(kFnt, &why);
    ASSERT_TRUE(font) << why;
    EXPECT_EQ(font->face, "Kestrel Dot");
    EXPECT_EQ(font->size, 8);
    EXPECT_EQ(font->lineHeight, 10);
    EXPECT_EQ(font->base, 8);
    ASSERT_EQ(font->pages.size(), 1u);
    // The name holds a blank, so a quoted value must not be split there. The lines also end in
    // CRLF, which must not stick to the values.
    EXPECT_EQ(font->pages.at(0), "dot font.png");
    ASSERT_NE(font->glyph('A'), nullptr);
    const BMFont::Glyph& a = *font->glyph('A');
    EXPECT_EQ(std::tie(a.x, a.y, a.width, a.height, a.xoffset, a.yoffset, a.xadvance, a.page),
              std::make_tuple(0, 0, 6, 8, 1, 2, 7, 0));
    // This entry has runs of several blanks between its fields in the source text.
    EXPECT_EQ(font->glyph('\\')->x, 8);
    EXPECT_EQ(font->glyph('B'), nullptr);
    EXPECT_EQ(font->kerning('A', 'A'), -1);
    // A pair that is not listed has a kerning of 0, whereas a letter that is not listed has a null
    // glyph.
    EXPECT_EQ(font->kerning('A', '\\'), 0);
}

TEST(BMFont, RejectsMalformedText) {
    const std::string good = kFnt;
    // Several entries are a sound font with one value spoilt: page=3 was not declared, the
    // 20-digit x does not fit an integer, and id 2000000 lies above the last Unicode code point,
    // 1114111.
    const std::string cases[] = {
        "",
        "garbage without any structure",
        "page id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=1 height=1\n",  // no common line
        "common lineHeight=0\npage id=0 file=\"a.png\"\n",
        "common lineHeight=10\n",             // no page
        "common lineHeight=10\npage id=0\n",  // page without a file
        "common lineHeight=10\npage id=0 file=\"a.png\"\nchar id=65 x=abc\n",
        "common lineHeight=10\npage id=0 file=\"a.png\"\nchar id=65 width=-3\n",
        "common lineHeight=10\npage id=0 file=\"a.png\"\nchar id=65 page=3\n",
        "common lineHeight=10\npage id=0 file=\"a.png\"\nchar id=65 x=99999999999999999999\n",
        "common lineHeight=10\npage id=0 file=\"a.png\"\nchar id=2000000\n",
        "common lineHeight=10\npage id=-1 file=\"a.png\"\n",
        "common lineHeight=ten\npage id=0 file=\"a.png\"\n",
        "common lineHeight=10\npage id=0 file=\"a.png\"\nkerning first=x second=1 amount=1\n",
        std::string("common lineHeight=10\0\xff\xfe", 20),
    };
    for (const std::string& text : cases) {
        std::string why;
        EXPECT_FALSE(parseBMFont(text, &why)) << text;
        // A refusal has to come with a reason, because callers have nothing else to report.
        EXPECT_FALSE(why.empty()) << text;
    }
    // An unterminated quote takes the rest of the line.
    const auto open = parseBMFont("common lineHeight=4\npage id=0 file=\"a b.png\n");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->pages.at(0), "a b.png");
}

TEST(BMFont, DamagedCopiesOfAGoodFontNeverYieldAnInconsistentFont) {
    const std::string good = kFnt;
    // The fixed seed makes each run damage the text in the same way, so a failure can be repeated.
    // The standard fixes the numbers of mt19937, and the plain remainders keep them the same on
    // other platforms.
    std::mt19937 rng(1234);
    // Mostly characters that carry structure in the format, such as digits, quotes, blanks and
    // line ends, plus a byte that is not valid UTF-8.
    const std::string alphabet = "0123456789=\" -\n\r\tabcxyz\xff";
    for (int round = 0; round < 3000; ++round) {
        std::string text = good;
        const int edits = 1 + int(rng() % 6);
        // Erasing can use up the text; the check for empty avoids a remainder by zero on the next
        // line.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = rng() % text.size();
            switch (rng() % 3) {
                case 0:
                    text[at] = alphabet[rng() % alphabet.size()];
                    break;
                case 1:
                    // A count that reaches past the end is allowed: erase stops at the end of the
                    // string.
                    text.erase(at, 1 + rng() % 8);
                    break;
                default:
                    text.insert(at, 1, alphabet[rng() % alphabet.size()]);
                    break;
            }
        }
        const auto font = parseBMFont(text);
        // Rejecting a damaged copy is a good answer. Only the accepted ones are held to the rules
        // below.
        if (!font) continue;
        ASSERT_GT(font->lineHeight, 0) << text;
        ASSERT_FALSE(font->pages.empty()) << text;
        for (const auto& [c, g] : font->glyphs) {
            // Each letter must lie on a declared page, so that whoever draws it can look its page
            // up.
            ASSERT_TRUE(font->pages.count(g.page)) << text;
            ASSERT_GE(g.width, 0) << text;
            ASSERT_GE(g.height, 0) << text;
        }
    }
}

class BitmapLabelTest : public StageFixture {
protected:
    void SetUp() override {
        std::filesystem::create_directories(assets / "fonts");
        writeBytes(assets / "fonts" / "Dot.fnt", kFnt);
        // The page matches scaleW and scaleH. The columns left of 8, where 'A' lies, are white,
        // and the coin's are red.
        writePng(assets / "fonts" / "dot font.png", 32, 16, [](int x, int) { return x < 8 ? kWhite : kRed; });
    }
    // Needs an index below the letter count, as the sprite is used without a null check.
    static Rect letterRect(BitmapLabel& l, int i) { return l.getLetter(i)->getBoundingBox(); }
};

TEST_F(BitmapLabelTest, LettersSitAtTheirOffsetsWithKerning) {
    auto l = BitmapLabel::create("AA\\", "fonts/Dot.fnt");
    ASSERT_EQ(l->getStringLength(), 3);
    EXPECT_EQ(l->getChildrenCount(), 3u);
    // Pen 0, 6 (7 less 1 of kerning), 13; width 13 + 9.
    EXPECT_EQ(l->getContentSize(), Size(22, 10));
    // The line is 10 high, so the top is at 8 and the bottom at 8 - 8 = 0. The x is pen 0 plus the
    // offset of 1.
    EXPECT_EQ(letterRect(*l, 0), Rect(1, 0, 6, 8));  // top at 10 - 2
    EXPECT_EQ(letterRect(*l, 1), Rect(7, 0, 6, 8));
    // The second A moves the pen from 6 to 13, as A and the coin have no kerning. With no offset
    // the coin's top is at 10 and its bottom at 2.
    EXPECT_EQ(letterRect(*l, 2), Rect(13, 2, 8, 8));
    EXPECT_EQ(l->getLetter(2)->getSpriteFrame()->rect(), Rect(8, 0, 8, 8));
    EXPECT_TRUE(l->getLetter(2)->getTexture()->isAliased());
}

TEST_F(BitmapLabelTest, LineBreaksAndAlignment) {
    // A leading line break leaves an empty first line.
    auto l = BitmapLabel::create("\n\\A", "fonts/Dot.fnt");
    // The coin advances 9 and the A 7, giving 16; the empty first line still counts for 10 of the
    // height.
    EXPECT_EQ(l->getContentSize(), Size(16, 20));
    EXPECT_EQ(letterRect(*l, 1).origin, Vec2(0, 2));
    EXPECT_EQ(l->getLetter(0)->getTexture(), nullptr);

    auto centred = BitmapLabel::create("\\\\\nA", "fonts/Dot.fnt", TextHAlignment::Center);
    EXPECT_EQ(centred->getContentSize(), Size(18, 20));
    // Lines are aligned by their advance, not by the picture: the A's line is 7 wide in 18, so it
    // starts at 5.5, and its own offset of 1 is added. Index 2 is the line break.
    EXPECT_EQ(letterRect(*centred, 3).minX(), (18 - 7) / 2.0f + 1);
    centred->setAlignment(TextHAlignment::Right);
    EXPECT_EQ(letterRect(*centred, 3).minX(), 18 - 7 + 1);
}

TEST_F(BitmapLabelTest, OpacityCascadesAndUnknownLettersStayEmpty) {
    auto l = BitmapLabel::create("A?A", "fonts/Dot.fnt");
    l->setOpacity(60);
    EXPECT_EQ(l->getLetter(0)->getDisplayedOpacity(), 60);
    // A letter the font lacks keeps its sprite without a picture, so the letters after it keep
    // their indexes.
    EXPECT_EQ(l->getLetter(1)->getTexture(), nullptr);
    EXPECT_EQ(l->getLetter(2)->getDisplayedOpacity(), 60);
    l->setString("A");
    EXPECT_EQ(l->getChildrenCount(), 1u);
    EXPECT_EQ(l->getLetter(0)->getDisplayedOpacity(), 60);
}

TEST_F(BitmapLabelTest, MissingOrMalformedFontGivesAnEmptyLabel) {
    writeBytes(assets / "fonts" / "Broken.fnt", "common lineHeight=0\n");
    for (const char* file : {"fonts/Absent.fnt", "fonts/Broken.fnt"}) {
        SCOPED_TRACE(file);
        // Made anew for each file, so that the count of one starts from nothing.
        LogCapture log;
        auto l = BitmapLabel::create("\\20", file);
        EXPECT_EQ(l->getChildrenCount(), 0u);
        EXPECT_EQ(l->getContentSize(), Size(0, 0));
        // Asks for the same bad file again: the failure is remembered, and the count must still be
        // 1.
        auto again = BitmapLabel::create("\\30", file);
        EXPECT_EQ(log.count(file), 1u);
    }
}

}  // namespace
