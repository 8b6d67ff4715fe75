// The logo scene: setup before the first frame, its timeline into the title, the notice in
// each language, and no music while it shows.

#include <gtest/gtest.h>

#include "engine/data/Store.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "game/app/LogoScene.h"
#include "game/data/InfoData.h"
#include "tests/support/FrontHelpers.h"

namespace {

using front::kTolerance;
using front::runTo;
using front::topLayer;

// Follows the logo scene along its timeline, from the data it prepares at launch, through the
// picture and the notice, to the change into the title. The tests read the stage, the store and
// the recorded audio calls at chosen moments, where runTo goes to a moment on the timeline and run
// adds a duration. The helper finds the notice by its node type and gives null while there is
// none, so it also serves to check that the notice is not there yet.
engine::Label* notice(GameHarness& h) {
    return static_cast<engine::Label*>(h.findByType("Label"));
}

// No frame is run after the launch, so what is checked here has to be done during setup, before
// anything is drawn.
TEST(Logo, FreshInstallIsSetUpBeforeTheFirstFrame) {
    GameHarness h;
    h.launch(AppDelegate::FirstScene::Logo);
    EXPECT_EQ(topLayer(h), "LogoScene");
    const engine::Store& s = h.store();
    EXPECT_TRUE(s.getBool("GameFirst"));
    EXPECT_TRUE(s.getBool("GameSecond"));
    EXPECT_EQ(s.getString("GameTime"), "1800000000");
    EXPECT_TRUE(s.getBool("Chracter_Open_0"));
    EXPECT_FALSE(s.getBool("Chracter_Open_1"));
    // An exact count, so a default value added to or dropped from the first setup has to be
    // matched here.
    EXPECT_EQ(s.values().size(), 113u);
    EXPECT_GE(s.writeCount(), 1);
    EXPECT_FALSE(InfoData::dataSet().empty());
    EXPECT_NE(h.stage().spriteFrames().get("GP_BreakBlock_0_0.png"), nullptr);
}

TEST(Logo, LaterLaunchWritesNothingButStillLoadsTheData) {
    GameHarness h;
    h.launch(AppDelegate::FirstScene::Logo);
    // A copy, taken before the restart, to compare the whole store with afterwards.
    const engine::ValueMap first = h.store().values();
    h.restartProgram();
    // Moves the clock so that a second setup would show: GameTime would no longer be the first
    // launch's moment.
    h.advanceClock(3600);
    h.launch(AppDelegate::FirstScene::Logo);
    EXPECT_EQ(h.store().writeCount(), 0);
    EXPECT_EQ(h.store().values(), first);
    EXPECT_FALSE(InfoData::dataSet().empty());
    EXPECT_NE(h.stage().spriteFrames().get("GP_BreakBlock_0_0.png"), nullptr);
}

TEST(Logo, TimelineEndsInTheTitleAt4_8Seconds) {
    GameHarness h;
    h.launch(AppDelegate::FirstScene::Logo);
    const engine::Size win = h.stage().getWinSize();
    engine::Node* logo = h.findByPicture("Logo_Title.png");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getPosition(), (engine::Vec2{win.width / 2, win.height / 2 - 2}));

    runTo(h, 1.2 - kTolerance);
    EXPECT_EQ(logo->getOpacity(), 255);
    // Halfway through the picture's fade from 1.2 to 1.4 s, so its opacity lies strictly between
    // the ends, and the notice must not exist yet.
    runTo(h, 1.3);
    EXPECT_GT(logo->getOpacity(), 0);
    EXPECT_LT(logo->getOpacity(), 255);
    EXPECT_EQ(notice(h), nullptr);

    runTo(h, 1.4 + kTolerance);
    EXPECT_EQ(h.findByPicture("Logo_Title.png"), nullptr);
    ASSERT_NE(notice(h), nullptr);
    // The notice enters below the middle and rises to it by 1.6 s.
    EXPECT_LT(notice(h)->getPositionY(), win.height / 2);

    runTo(h, 1.6 + kTolerance);
    EXPECT_EQ(notice(h)->getOpacity(), 255);
    EXPECT_EQ(notice(h)->getPosition(), (engine::Vec2{win.width / 2, win.height / 2}));
    // The label spans the whole window, so its centred alignment places the text in the middle of
    // the screen.
    EXPECT_EQ(notice(h)->getDimensions(), win);

    const auto blackLayers = [&] {
        return h.findAll(
            [](engine::Node* n) { return n->typeName() == "ColorLayer" && n->getLocalZOrder() == 99; });
    };
    runTo(h, 4.4 - kTolerance);
    EXPECT_TRUE(blackLayers().empty());
    runTo(h, 4.6);
    ASSERT_EQ(blackLayers().size(), 1u);
    // The cover fades in from 4.4 to 4.8 s; at 4.6 s it is half of 255, about 128, with some room
    // for frame steps.
    EXPECT_NEAR(blackLayers().front()->getOpacity(), 128, 8);

    runTo(h, 4.8 - kTolerance);
    EXPECT_EQ(topLayer(h), "LogoScene");
    // Two frames of slack let the scene change take effect.
    runTo(h, 4.8 + 2 * GameHarness::kFrame);
    EXPECT_EQ(topLayer(h), "TitleScene");
}

TEST(Logo, NoticeFollowsTheLanguage) {
    struct Case {
        int code;
        const char* font;
        float size;
        const char* start;
    };
    // Codes 0 and 3 both get the English text, while 7, 8 and 9 have their own. Code 9 also needs
    // another font at a smaller size.
    const Case cases[] = {
        {0, "Shadow9.ttf", 32, "Login to Google Play Game\nis required"},
        {3, "Shadow9.ttf", 32, "Login to Google Play Game\nis required"},
        {7, "Shadow9.ttf", 32, "Войдите в Google Play,\nчтобы"},
        {8, "Shadow9.ttf", 32, "Valcrest는 구글 플레이 서비스 로그인을 하셔야, \n"},
        {9, "irohamaru-mikami-Medium.ttf", 24, "Valcrestは\nグーグルプレイサービスにログイン"}};
    for (const Case& c : cases) {
        GameHarness::Options options;
        options.language = static_cast<engine::Language>(c.code);
        // The language is fixed when the harness is built, so each case needs its own.
        GameHarness h(options);
        h.launch(AppDelegate::FirstScene::Logo);
        runTo(h, 1.5);
        engine::Label* label = notice(h);
        ASSERT_NE(label, nullptr) << c.code;
        EXPECT_EQ(label->getFontName(), c.font) << c.code;
        EXPECT_EQ(label->getFontSize(), c.size) << c.code;
        // Searching back from position 0 can match only at the start, so this compares the opening
        // words and leaves the rest of the text free.
        EXPECT_EQ(label->getString().rfind(c.start, 0), 0u) << c.code << ": " << label->getString();
        EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Center);
        EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::Center);
    }
}

TEST(Logo, NeverPlaysOrResumesMusic) {
    GameHarness h;
    h.launch(AppDelegate::FirstScene::Logo);
    h.run(2);
    // Coming to the foreground resumes music on the title; here it must not.
    h.background();
    h.foreground();
    h.run(2);
    for (const auto& call : h.audio().calls()) {
        EXPECT_NE(call.op, "playMusic");
        EXPECT_NE(call.op, "resumeMusic");
    }
    // Four seconds stay short of the change at 4.8 s, so the calls checked above belong to the
    // logo alone.
    EXPECT_EQ(topLayer(h), "LogoScene");
}

}  // namespace
