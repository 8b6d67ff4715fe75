// The share picture: "Share.png" is the result panel with a 40-unit transparent margin, with
// the "NEW" marks of the game, handed to the host's share sheet; a picture that cannot be
// written gives the buttons back.

#include <algorithm>
#include <filesystem>

#include "engine/scene/Texture.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "tests/game/HudFixture.h"

namespace {

constexpr int kMargin = 40;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first

    // (x, y) in design units from the bottom-left corner.
    const uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) +
                      static_cast<size_t>(x)) *
                     4];
    }
    bool inMargin(int x, int y) const {
        return x < kMargin || y < kMargin || x >= width - kMargin || y >= height - kMargin;
    }
    // Magenta pixels in a box of the panel's units (the panel starts at the margin).
    // Pixels in the "NEW" marks' gold.
    int markGoldIn(int left, int bottom, int right, int top) const {
        int n = 0;
        for (int y = bottom; y < top; ++y) {
            for (int x = left; x < right; ++x) {
                const uint8_t* p = at(x + kMargin, y + kMargin);
                n += p[3] > 200 && std::abs(p[0] - 250) < 8 && std::abs(p[1] - 202) < 8 &&
                     std::abs(p[2] - 72) < 8;
            }
        }
        return n;
    }
};

Picture readPicture(const std::filesystem::path& file) {
    Picture p;
    if (const auto texture = engine::Texture::fromPngFile(file.string())) {
        p.width = texture->width();
        p.height = texture->height();
        p.rgba = texture->pixels();
    }
    return p;
}

}  // namespace

class Share : public HudTest {
protected:
    // A game over for good (no continue can be paid), run until its buttons work.
    void gameOver(int score, int combo) {
        UILayer::setScoreChange(score);
        UILayer::onGameOverStartActionA();
        UILayer::onGameOverStartActionB(0, 0, combo);
        ASSERT_TRUE(h.runUntil([] { return UILayer::_gameoverShareBt->isEnabled(); }, 10));
    }

    void pressShare() {
        const engine::Vec2 at = GameHarness::worldCenter(UILayer::_gameoverShareBt);
        h.tap(at.x, at.y);
    }

    bool buttonsEnabled() {
        const auto buttons = UILayer::gameOverButtons();
        return !buttons.empty() && std::all_of(buttons.begin(), buttons.end(),
                                               [](const engine::Button* b) { return b->isEnabled(); });
    }

    std::filesystem::path picturePath() const { return h.dataDir() / "Share.png"; }
    engine::Size panelSize() const {
        return UILayer::_gameoverLy->getChildByName("GameOverView_Ly")->getContentSize();
    }
};

TEST_F(Share, ThePictureIsThePanelInsideATransparentFortyUnitMarginHandedToTheShareSheet) {
    gameOver(12, 0);
    pressShare();

    const auto shares = h.host().callsTo("share");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].args, (std::vector<std::string>{"#Valcrest", picturePath().string(), "true"}));
    EXPECT_TRUE(buttonsEnabled());  // handed over: the buttons work again

    const Picture picture = readPicture(picturePath());
    const engine::Size panel = panelSize();
    ASSERT_EQ(picture.width, static_cast<int>(panel.width) + 2 * kMargin);
    ASSERT_EQ(picture.height, static_cast<int>(panel.height) + 2 * kMargin);
    int marginPixels = 0, clearMarginPixels = 0, opaqueInside = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t alpha = picture.at(x, y)[3];
            if (picture.inMargin(x, y)) {
                ++marginPixels;
                clearMarginPixels += alpha == 0;
            } else {
                opaqueInside += alpha == 255;
            }
        }
    }
    EXPECT_EQ(clearMarginPixels, marginPixels);
    // The panel picture fills the inside (its own rim may be shaped).
    EXPECT_GT(opaqueInside, 0.9 * panel.width * panel.height);

    // The score line is drawn in white where the view has it.
    const engine::Vec2 line = UILayer::_gameoverNowScoreText->getPosition();
    int white = 0;
    for (int y = static_cast<int>(line.y) - 30; y < static_cast<int>(line.y) + 30; ++y) {
        for (int x = static_cast<int>(line.x) - 60; x < static_cast<int>(line.x) + 60; ++x) {
            const uint8_t* p = picture.at(x + kMargin, y + kMargin);
            white += p[0] > 240 && p[1] > 240 && p[2] > 240;
        }
    }
    EXPECT_GT(white, 40);

    // A second share is possible once the first has been handed over.
    pressShare();
    EXPECT_EQ(h.host().callsTo("share").size(), 2u);
}

// "NEW" marks sit at the left of the best-score and best-combo lines, 8 units below the view's.
TEST_F(Share, ThePictureCarriesTheNewMarksOfTheGame) {
    struct Case {
        int score, combo;
        bool newScore, newCombo;
    };
    const Case cases[] = {
        {3, 0, false, false}, {12, 0, true, false}, {3, 6, false, true}, {12, 6, true, true}};
    int goldWithoutMarks = -1;  // from the first case, which has no mark
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "score " << c.score << ", combo " << c.combo);
        h.setStore("Best_Score", 10);
        h.setStore("Best_Combo", 5);
        buildHud();
        gameOver(c.score, c.combo);
        ASSERT_EQ(UILayer::_isNewBestScore, c.newScore);
        ASSERT_EQ(UILayer::_isNewBestCombo, c.newCombo);
        pressShare();

        const Picture picture = readPicture(picturePath());
        ASSERT_GT(picture.width, 0);
        const int upper = picture.markGoldIn(20, 410, 120, 470);  // the mark at (24, 452)
        const int lower = picture.markGoldIn(20, 338, 120, 398);  // the mark at (24, 380)
        EXPECT_EQ(upper > 30, c.newScore) << upper;
        EXPECT_EQ(lower > 30, c.newCombo) << lower;
        // The panel's own gold (its rivets) is the same in every picture: the marks are nowhere else.
        const int elsewhere = picture.markGoldIn(0, 0, static_cast<int>(panelSize().width),
                                                 static_cast<int>(panelSize().height)) -
                              upper - lower;
        if (goldWithoutMarks < 0) goldWithoutMarks = elsewhere;
        EXPECT_EQ(elsewhere, goldWithoutMarks) << "the marks' gold elsewhere";
    }
}

TEST_F(Share, APictureThatCannotBeWrittenGivesTheButtonsBackAndIsLogged) {
    gameOver(12, 0);
    std::filesystem::create_directory(picturePath());  // nothing can be written in its place
    pressShare();
    EXPECT_TRUE(h.host().callsTo("share").empty());
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_TRUE(h.logContains("Share.png"));
}
