// The HUD's letters are rendered over the intro's frames, a few a frame, so that the frame
// that builds the game renders none of its own.

#include <gtest/gtest.h>

#include "engine/Stage.h"
#include "engine/text/FontLibrary.h"
#include "game/app/AppDelegate.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/hud/UILayer.h"
#include "tests/support/GameHarness.h"

namespace {

class HudLetters : public ::testing::TestWithParam<engine::Language> {
protected:
    static GameHarness::Options inLanguage(engine::Language l) {
        GameHarness::Options o;
        o.language = l;
        return o;
    }
    HudLetters() : h(inLanguage(GetParam())) {}
    GameHarness h;
};

TEST_P(HudLetters, TheIntroRendersThemAndBuildingTheGameRendersNoneMore) {
    h.launch(AppDelegate::FirstScene::Intro);
    engine::FontLibrary& fonts = h.stage().fonts();
    EXPECT_GT(fonts.queuedLetters(), 0u);
    ASSERT_TRUE(h.runUntil([&] { return fonts.queuedLetters() == 0; }, 2));
    const size_t rendered = fonts.renderedGlyphs();
    ASSERT_GT(rendered, 0u);

    h.startGameAfterIntro();
    h.frames(1);
    ASSERT_NE(UILayer::_uiLy_Self, nullptr);
    EXPECT_EQ(fonts.renderedGlyphs(), rendered) << "letters the queue left out";
}

INSTANTIATE_TEST_SUITE_P(Languages, HudLetters,
                         ::testing::Values(engine::Language::English, engine::Language::Russian,
                                           engine::Language::Korean, engine::Language::Japanese));

}  // namespace
