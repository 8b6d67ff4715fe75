// Texts stay inside the frames drawn for them, in every language: the code-name letters fill
// their windows, the result rows hold their captions and values, the booster panel's title and
// count sit in its band and window, and the pause and options overlays keep everything on their
// panels. The frames are read from the pictures themselves, so art and layout must agree.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Label.h"
#include "engine/text/Utf8.h"
#include "game/data/GameData.h"
#include "game/data/InfoData.h"
#include "game/data/StoredKeys.h"
#include "game/hud/BoosterTitle.h"
#include "game/hud/UILayer.h"
#include "game/screens/CharactersLayer.h"
#include "game/screens/OptionLayer.h"
#include "tests/game/HudFixture.h"
#include "tests/support/FrontHelpers.h"

namespace {

struct Box {
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
    bool empty() const { return right < left; }
    void add(engine::Vec2 p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    void add(const Box& b) {
        if (b.empty()) return;
        add(engine::Vec2{b.left, b.bottom});
        add(engine::Vec2{b.right, b.top});
    }
    bool inside(const Box& outer) const {
        return left >= outer.left - 0.5f && right <= outer.right + 0.5f && bottom >= outer.bottom - 0.5f &&
               top <= outer.top + 0.5f;
    }
    float height() const { return top - bottom; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.left << ", " << b.bottom << " .. " << b.right << ", " << b.top << "]";
}

// The world box of the pixels of a sprite's picture that `take` accepts (RGBA), or of a part of
// the picture (texture pixels, top-left origin).
template <class Take>
Box pixelBox(const engine::Sprite& sprite, Take take, int fromX = 0, int fromY = 0, int toX = -1,
             int toY = -1) {
    Box box;
    const auto texture = sprite.getTexture();
    if (!texture) return box;
    const int w = texture->width(), h = texture->height();
    const auto& rgba = texture->pixels();
    if (toX < 0) toX = w;
    if (toY < 0) toY = h;
    const float unitsPerPixel = sprite.getContentSize().height / float(h);
    for (int y = fromY; y < toY; ++y)
        for (int x = fromX; x < toX; ++x) {
            const uint8_t* p = &rgba[size_t(y * w + x) * 4];
            if (!take(p)) continue;
            const float lx = float(x) * unitsPerPixel, ly = float(h - y) * unitsPerPixel;
            box.add(sprite.convertToWorldSpace({lx, ly - unitsPerPixel}));
            box.add(sprite.convertToWorldSpace({lx + unitsPerPixel, ly}));
        }
    return box;
}

bool opaque(const uint8_t* p) {
    return p[3] > 0;
}

// The ink of a label's letters: every drawn pixel, or only its fill (light pixels).
Box inkOf(engine::Label& label, bool fillOnly = false) {
    Box box;
    for (int i = 0; i < label.getStringLength(); ++i)
        if (const engine::Sprite* letter = label.getLetter(i))
            box.add(pixelBox(*letter, [&](const uint8_t* p) {
                return p[3] > 0 && (!fillOnly || p[0] + p[1] + p[2] > 3 * 128);
            }));
    return box;
}

// The runs of one colour down a column of a sprite's picture, each as a world box across the
// whole picture's width: the rows, bands and windows its art draws.
std::vector<Box> runsDown(const engine::Sprite& sprite, int column, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<Box> runs;
    const auto texture = sprite.getTexture();
    const int w = texture->width(), h = texture->height();
    const auto& rgba = texture->pixels();
    std::optional<int> start;
    for (int y = 0; y <= h; ++y) {
        const uint8_t* p = y < h ? &rgba[size_t(y * w + column) * 4] : nullptr;
        const bool match = p && p[3] == 255 && p[0] == r && p[1] == g && p[2] == b;
        if (match && !start) start = y;
        if (!match && start) {
            runs.push_back(pixelBox(sprite, opaque, 0, *start, w, y));
            start.reset();
        }
    }
    return runs;
}

// A slot's inside (see the generator's slot art).
constexpr uint8_t kSlotInside[3] = {28, 30, 46};

std::vector<Box> slotsDown(const engine::Sprite& sprite, int column) {
    return runsDown(sprite, column, kSlotInside[0], kSlotInside[1], kSlotInside[2]);
}

const char* name(engine::Language l) {
    switch (l) {
        case engine::Language::Russian:
            return "ru";
        case engine::Language::Korean:
            return "ko";
        case engine::Language::Japanese:
            return "ja";
        default:
            return "en";
    }
}

GameHarness::Options inLanguage(engine::Language l) {
    GameHarness::Options o;
    o.language = l;
    return o;
}

// The visible sprites and labels under a node, the node's own picture left out.
void drawnUnder(engine::Node* node, const engine::Node* skip, std::vector<engine::Node*>& out) {
    for (const auto& child : node->getChildren()) {
        if (!child->isVisible() || child.get() == skip) continue;
        if (dynamic_cast<engine::Label*>(child.get())) {
            out.push_back(child.get());
            continue;
        }
        if (dynamic_cast<engine::Sprite*>(child.get())) out.push_back(child.get());
        drawnUnder(child.get(), skip, out);
    }
}

Box drawnBox(engine::Node* node) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) return inkOf(*label);
    return pixelBox(*static_cast<engine::Sprite*>(node), opaque);
}

void expectAllOnPanel(engine::Node* layer, engine::Sprite* panel, const char* what) {
    const Box bounds = pixelBox(*panel, opaque);
    std::vector<engine::Node*> drawn;
    drawnUnder(layer, panel, drawn);
    EXPECT_GE(drawn.size(), 4u) << what;
    for (engine::Node* node : drawn) {
        const Box box = drawnBox(node);
        if (box.empty()) continue;
        EXPECT_TRUE(box.inside(bounds)) << what << ": " << node->typeName() << " " << node->pictureName()
                                        << " " << box << " leaves the panel " << bounds;
    }
}

engine::Sprite* childShowing(engine::Node* parent, const std::string& picture) {
    for (const auto& child : parent->getChildren())
        if (child->pictureName() == picture) return dynamic_cast<engine::Sprite*>(child.get());
    return nullptr;
}

// The booster panel's title lies in its band, clear of the bolts, and its count in its window.
void expectBoosterLabelsInPlace(engine::Sprite& panelSprite, const char* language) {
    engine::Sprite* panel = &panelSprite;
    const int column = 40;  // clear of the bolts at the band's ends
    const std::vector<Box> bands = runsDown(*panel, column, 40, 48, 66);
    const std::vector<Box> windows = slotsDown(*panel, column);
    ASSERT_EQ(bands.size(), 1u);
    ASSERT_EQ(windows.size(), 1u);
    // the title says the language's booster word; the count is a number
    engine::Label *titleLabel = nullptr, *countLabel = nullptr;
    const std::string word = BoosterTitle::forLanguage(InfoData::getInstance()->getLanguageType()).text;
    for (const auto& child : panel->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child.get());
        if (!label) continue;
        const std::string text = label->getString();
        if (text == word) titleLabel = label;
        if (!text.empty() &&
            std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
            countLabel = label;
    }
    ASSERT_NE(titleLabel, nullptr) << language;
    ASSERT_NE(countLabel, nullptr) << language;
    const Box title = inkOf(*titleLabel), count = inkOf(*countLabel);
    Box band = bands.front();
    band.left = pixelBox(*panel, opaque).left;
    band.right = band.left + 160;
    EXPECT_TRUE(title.inside(band)) << language << " title " << title << " band " << band;
    // clear of the gold bolts at the band's ends
    for (const int from : {0, 20}) {
        const int w = panel->getTexture()->width();
        const Box bolt = pixelBox(
            *panel, [](const uint8_t* p) { return p[3] == 255 && p[0] == 250 && p[1] == 202 && p[2] == 72; },
            from * w / 40, 0, (from + 20) * w / 40, panel->getTexture()->height() / 4);
        ASSERT_FALSE(bolt.empty());
        EXPECT_TRUE(title.left > bolt.right || title.right < bolt.left)
            << language << " title " << title << " runs into a bolt " << bolt;
    }
    EXPECT_TRUE(count.inside(windows.front()))
        << language << " count " << count << " window " << windows.front();
}

}  // namespace

// ---- the code name

class CodeName : public ::testing::Test {
protected:
    GameHarness h;
};

TEST_F(CodeName, EveryLetterFillsItsWindowOfTheBar) {
    h.setPlayedBefore();
    front::showTitle(h);
    front::openCharacters(h);
    h.run(1);
    CharactersLayer* layer = CharactersLayer::_chLy_Self;
    ASSERT_NE(layer, nullptr);
    auto* bar = dynamic_cast<engine::Sprite*>(layer->_codeBar);
    ASSERT_NE(bar, nullptr);
    // the bar's two windows, read from its picture (its middle row crosses both)
    const auto texture = bar->getTexture();
    std::vector<Box> windows;
    for (const int column : {texture->width() / 4 - texture->width() / 8, texture->width() * 7 / 8}) {
        const auto runs = slotsDown(*bar, column);
        ASSERT_EQ(runs.size(), 1u) << "column " << column;
        Box window = runs.front();
        // across, the window is the slot run along the middle row
        Box across;
        const int row = texture->height() / 2;
        for (int x = 0; x < texture->width(); ++x) {
            const uint8_t* p = &texture->pixels()[size_t(row * texture->width() + x) * 4];
            const bool inside = p[0] == kSlotInside[0] && p[1] == kSlotInside[1] && p[2] == kSlotInside[2];
            const float unit = bar->getContentSize().width / float(texture->width());
            const bool near = std::abs(float(x) - float(column)) * unit < 40;
            if (inside && near) across.add(pixelBox(*bar, opaque, x, row, x + 1, row + 1));
        }
        window.left = across.left;
        window.right = across.right;
        windows.push_back(window);
    }

    // the letters as the screen shows them, then every letter of every code name
    const std::string shown = layer->_codeNameA->getString() + layer->_codeNameB->getString();
    EXPECT_EQ(shown, "M1");
    struct Slot {
        engine::Label* label;
        Box window;
        float minHeight;  // 0.8 of the point size
    };
    const Slot slots[] = {{layer->_codeNameA, windows[0], 35}, {layer->_codeNameB, windows[1], 29}};
    for (const char* codeName :
         {"M1", "C0", "D2", "J9", "K2", "O6", "K3", "J0", "M3", "R7", "N0", "C4", "E2", "A2", "U4"}) {
        for (int i = 0; i < 2; ++i) {
            const Slot& slot = slots[i];
            slot.label->setString(std::string(1, codeName[i]));
            const Box fill = inkOf(*slot.label, true), ink = inkOf(*slot.label);
            EXPECT_GE(fill.height(), slot.minHeight) << codeName[i] << " of " << codeName;
            EXPECT_TRUE(ink.inside(slot.window))
                << codeName[i] << " of " << codeName << " " << ink << " outside its window " << slot.window;
        }
    }
}

// ---- every language

class InEachLanguage : public HudTest, public ::testing::WithParamInterface<engine::Language> {
protected:
    InEachLanguage() : HudTest(inLanguage(GetParam())) {}

    void expectNothingMissing() {
        EXPECT_TRUE(h.missingAssets().empty()) << name(GetParam()) << ": " << h.missingAssets().front();
    }
};

TEST_P(InEachLanguage, ResultRowsHoldTheirCaptionsAndValues) {
    UILayer::setScoreChange(1234);
    UILayer::onGameOverStartActionA();
    UILayer::onGameOverStartActionB(0, 0, 17);
    ASSERT_TRUE(h.runUntil([] { return UILayer::_gameoverShareBt->isEnabled(); }, 10));

    engine::Node* container = UILayer::_gameoverLy->getChildByName("GameOverView_Ly");
    ASSERT_NE(container, nullptr);
    auto* panel = dynamic_cast<engine::Sprite*>(container->getChildByName("GameOverView"));
    ASSERT_NE(panel, nullptr);
    const std::vector<Box> rows = slotsDown(*panel, 10);
    ASSERT_EQ(rows.size(), 3u) << "the view's picture has three result rows";
    const Box view = pixelBox(*panel, opaque);

    const std::pair<engine::Label*, engine::Label*> lines[] = {
        {UILayer::_bestInfoText, UILayer::_gameoverBestScoreText},
        {UILayer::_comboInfoText, UILayer::_gameoverComboText},
        {UILayer::_coinInfoText, UILayer::_gameoverCoinText},
    };
    for (size_t i = 0; i < 3; ++i) {
        for (engine::Label* label : {lines[i].first, lines[i].second}) {
            const Box ink = inkOf(*label);
            ASSERT_FALSE(ink.empty()) << label->getString();
            EXPECT_TRUE(ink.inside(rows[i])) << name(GetParam()) << " \"" << label->getString() << "\" "
                                             << ink << " crosses its row " << rows[i];
        }
    }
    const Box score = inkOf(*UILayer::_gameoverNowScoreText);
    EXPECT_TRUE(score.inside(view)) << score;
    expectNothingMissing();
}

// The share picture: its captions (each in its row's colour) and values (white, right half) lie
// inside the rows of its panel picture, read from the picture the game wrote.
TEST_P(InEachLanguage, TheSharePictureKeepsItsLabelsInTheirRows) {
    UILayer::setScoreChange(1234);
    UILayer::onGameOverStartActionA();
    UILayer::onGameOverStartActionB(0, 0, 17);
    ASSERT_TRUE(h.runUntil([] { return UILayer::_gameoverShareBt->isEnabled(); }, 10));
    const engine::Vec2 at = GameHarness::worldCenter(UILayer::_gameoverShareBt);
    h.tap(at.x, at.y);
    ASSERT_EQ(h.host().callsTo("share").size(), 1u);
    const auto shot = engine::Texture::fromPngFile((h.dataDir() / "Share.png").string());
    ASSERT_NE(shot, nullptr);
    const int w = shot->width(), ht = shot->height();
    const auto& px = shot->pixels();
    constexpr int kMargin = 40;
    // the rows: runs of the slot's inside colour down a column near the panel's left edge
    std::vector<std::pair<int, int>> rows;  // picture rows, top-down, first and last
    {
        const int column = w - kMargin - 40;  // right of the values, clear of the NEW marks
        int start = -1;
        for (int y = 0; y <= ht; ++y) {
            const uint8_t* p = y < ht ? &px[size_t(y * w + column) * 4] : nullptr;
            const bool inside =
                p && p[0] == kSlotInside[0] && p[1] == kSlotInside[1] && p[2] == kSlotInside[2];
            if (inside && start < 0) start = y;
            if (!inside && start >= 0) {
                rows.push_back({start, y - 1});
                start = -1;
            }
        }
    }
    ASSERT_EQ(rows.size(), 3u) << name(GetParam()) << " " << ::testing::PrintToString(rows);
    const std::array<std::array<uint8_t, 3>, 3> colours = {{{9, 163, 19}, {212, 62, 33}, {56, 78, 221}}};
    for (size_t i = 0; i < 3; ++i) {
        int top = ht, bottom = -1, whiteTop = ht, whiteBottom = -1;
        // this row's share of the picture: halfway to the next rows, 30 past the outer ones
        const int from = i == 0 ? rows[i].first - 30 : (rows[i - 1].second + rows[i].first) / 2;
        const int to = i == 2 ? rows[i].second + 30 : (rows[i].second + rows[i + 1].first) / 2;
        for (int y = from; y <= to; ++y) {
            if (y < 0 || y >= ht) continue;
            for (int x = kMargin; x < w - kMargin; ++x) {
                const uint8_t* p = &px[size_t(y * w + x) * 4];
                if (p[3] < 200) continue;
                if (p[0] == colours[i][0] && p[1] == colours[i][1] && p[2] == colours[i][2]) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
                if (x > w / 2 && p[0] > 240 && p[1] > 240 && p[2] > 240) {
                    whiteTop = std::min(whiteTop, y);
                    whiteBottom = std::max(whiteBottom, y);
                }
            }
        }
        ASSERT_LE(top, bottom) << name(GetParam()) << " no caption of row " << i;
        EXPECT_GE(top, rows[i].first) << name(GetParam()) << " caption of row " << i;
        EXPECT_LE(bottom, rows[i].second) << name(GetParam()) << " caption of row " << i;
        ASSERT_LE(whiteTop, whiteBottom) << name(GetParam()) << " no value in row " << i;
        EXPECT_GE(whiteTop, rows[i].first) << name(GetParam()) << " value of row " << i;
        EXPECT_LE(whiteBottom, rows[i].second) << name(GetParam()) << " value of row " << i;
    }
    expectNothingMissing();
}

// The continue offer shows its own title picture in each language.
TEST_P(InEachLanguage, TheContinueOfferShowsItsTitle) {
    UILayer::onGameOverStartActionA();
    UILayer::onGameOverStartActionB(100, 0, 0);
    runFor(1);
    ASSERT_TRUE(GameHarness::isShown(UILayer::_continueLy));
    engine::Node* title = UILayer::_continueLy->getChildByName("ContinueText");
    ASSERT_NE(title, nullptr);
    const char* expected = GetParam() == engine::Language::Russian    ? "Russian_ContinueText.png"
                           : GetParam() == engine::Language::Korean   ? "Korean_ContinueText.png"
                           : GetParam() == engine::Language::Japanese ? "Japanese_ContinueText.png"
                                                                      : "ContinueLayer_ContinueText.png";
    EXPECT_EQ(title->pictureName(), expected);
    expectNothingMissing();
}

TEST_P(InEachLanguage, PauseKeepsEverythingOnItsPanel) {
    UILayer::showPauseLayerAction(true);
    runFor(0.5);
    ASSERT_TRUE(GameHarness::isShown(UILayer::_pauseLy));
    engine::Sprite* panel = childShowing(UILayer::_pauseLy, "PauseLayer_Panel.png");
    ASSERT_NE(panel, nullptr);
    expectAllOnPanel(UILayer::_pauseLy, panel, "pause");
    expectNothingMissing();
}

TEST_P(InEachLanguage, TheBoosterPanelHoldsItsTitleAndCount) {
    UILayer::onGamePlayStartAction();
    ASSERT_TRUE(
        h.runUntil([] { return UILayer::_boosterView && GameHarness::isShown(UILayer::_boosterView); }, 3));
    auto* panel = dynamic_cast<engine::Sprite*>(UILayer::_boosterView);
    ASSERT_NE(panel, nullptr);
    expectBoosterLabelsInPlace(*panel, name(GetParam()));
    expectNothingMissing();
}

INSTANTIATE_TEST_SUITE_P(Languages, InEachLanguage,
                         ::testing::Values(engine::Language::English, engine::Language::Russian,
                                           engine::Language::Korean, engine::Language::Japanese),
                         [](const auto& info) { return std::string(name(info.param)); });

class FrontInEachLanguage : public ::testing::TestWithParam<engine::Language> {
protected:
    FrontInEachLanguage() : h(inLanguage(GetParam())) {}
    GameHarness h;
};

TEST_P(FrontInEachLanguage, TheOverlayKeepsEverythingOnItsPanelAndShowsItsOwnPictures) {
    h.setPlayedBefore();
    front::showTitle(h);
    front::openOptions(h);
    h.run(1);
    ASSERT_NE(OptionLayer::_opLy, nullptr);
    engine::Sprite* panel = childShowing(OptionLayer::_opLy, "OptionLayer_Panel.png");
    ASSERT_NE(panel, nullptr);
    expectAllOnPanel(OptionLayer::_opLy, panel, "options");
    h.back();
    ASSERT_TRUE(h.runUntil([] { return TitleScene::_mAndroidState == TitleScene::kBackQuits; }, 3));
    front::openCharacters(h);
    h.run(1);
    EXPECT_TRUE(h.missingAssets().empty()) << h.missingAssets().front();
}

INSTANTIATE_TEST_SUITE_P(Languages, FrontInEachLanguage,
                         ::testing::Values(engine::Language::English, engine::Language::Russian,
                                           engine::Language::Korean, engine::Language::Japanese),
                         [](const auto& info) { return std::string(name(info.param)); });

// ---- the sign-in notice

// Its wrapped lines keep at least one art pixel (4 units) of air between their letters' ink, in
// every language (the Hangul face is taller than the Latin one it follows).
TEST_P(FrontInEachLanguage, TheNoticeLinesKeepAGapBetweenThem) {
    h.launch(AppDelegate::FirstScene::Logo);
    ASSERT_TRUE(h.runUntil([&] { return h.findByType("Label") != nullptr; }, 3));
    h.run(0.5);
    auto* label = static_cast<engine::Label*>(h.findByType("Label"));
    // the letters' ink, line by line (a line is the letters at one height)
    std::map<int, Box> lines;
    for (int i = 0; i < label->getStringLength(); ++i) {
        const engine::Sprite* letter = label->getLetter(i);
        if (!letter || !letter->getTexture()) continue;
        const Box ink = pixelBox(*letter, opaque);
        if (!ink.empty()) lines[int(std::lround(letter->getPositionY()))].add(ink);
    }
    ASSERT_GE(lines.size(), 3u) << name(GetParam());
    // and every letter comes from a face that has it (no empty boxes)
    const bool japanese = GetParam() == engine::Language::Japanese;
    engine::Font* font =
        h.stage().fonts().get(japanese ? "irohamaru-mikami-Medium.ttf" : "Shadow9.ttf", japanese ? 24 : 32);
    ASSERT_NE(font, nullptr);
    for (const char32_t c : engine::decodeUtf8(label->getString())) {
        if (c <= U' ') continue;
        EXPECT_TRUE(font->provides(c)) << name(GetParam()) << " U+" << std::hex << unsigned(c);
    }
    const Box* above = nullptr;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (above) {
            EXPECT_GE(above->bottom - it->second.top, 4) << name(GetParam()) << " line at " << it->first;
        }
        above = &it->second;
    }
}

// Every letter of the story intro comes from a face of the font it is typed in.
TEST_P(FrontInEachLanguage, TheIntroTextHasEveryLetterInItsFont) {
    h.launch(AppDelegate::FirstScene::Intro);
    const bool japanese = GetParam() == engine::Language::Japanese;
    engine::Font* font = h.stage().fonts().get(japanese ? "irohamaru-mikami-Medium.ttf" : "DungGeunMo.ttf",
                                               japanese ? 26 : 36);
    ASSERT_NE(font, nullptr);
    const char* key = GetParam() == engine::Language::Korean     ? "kr"
                      : GetParam() == engine::Language::Japanese ? "jp"
                      : GetParam() == engine::Language::Russian  ? "ru"
                                                                 : "en";
    const engine::ValueMap& texts =
        GameData::dictionary(GameData::dictionary(InfoData::dataSet(), "Intro_Text"), key);
    ASSERT_FALSE(texts.empty());
    int letters = 0;
    for (const auto& [sentence, lines] : texts)
        for (const auto& [line, text] : lines.asValueMap())
            for (const char32_t c : engine::decodeUtf8(text.asString())) {
                if (c <= U' ') continue;
                ++letters;
                EXPECT_TRUE(font->provides(c))
                    << name(GetParam()) << " " << sentence << " " << line << " U+" << std::hex << unsigned(c);
            }
    EXPECT_GT(letters, 20);
}

// The tutorial's second screen: every caption stays on the screen, and the booster panel's copy
// holds its title and count like the real one.
TEST_P(FrontInEachLanguage, TheTutorialKeepsItsTextsOnScreenAndInTheirFrames) {
    StoredKeys::writeFirstRunValues();
    h.startGame();
    const auto armed = [] {
        engine::Node* tap =
            UILayer::_tutorialLy ? UILayer::_tutorialLy->getChildByName("TutorialTap") : nullptr;
        return tap && tap->isVisible();
    };
    ASSERT_TRUE(h.runUntil(armed, 3));
    h.tap(100, 900);
    h.run(0.1);
    ASSERT_TRUE(h.runUntil(armed, 2));
    const engine::Size win = h.stage().getWinSize();
    const Box screen{0, 0, win.width, win.height};
    int labels = 0;
    for (engine::Node* node : h.findAll([](engine::Node* n) { return dynamic_cast<engine::Label*>(n); })) {
        if (!GameHarness::isShown(node)) continue;
        auto* label = static_cast<engine::Label*>(node);
        const Box ink = inkOf(*label);
        if (ink.empty()) continue;
        ++labels;
        EXPECT_TRUE(ink.inside(screen)) << name(GetParam()) << " \"" << label->getString() << "\" " << ink;
    }
    EXPECT_GE(labels, 5);
    auto panels = h.findAllByPicture("GP_BoosterViewB.png");
    ASSERT_FALSE(panels.empty());
    engine::Sprite* copy = nullptr;
    for (engine::Node* p : panels)
        if (GameHarness::isShown(p)) copy = dynamic_cast<engine::Sprite*>(p);
    ASSERT_NE(copy, nullptr);
    expectBoosterLabelsInPlace(*copy, name(GetParam()));
    EXPECT_TRUE(h.missingAssets().empty()) << h.missingAssets().front();
}
