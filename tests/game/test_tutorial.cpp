// The first-game tutorial: its two screens, the taps and Back presses that move it on (and
// the moments they do nothing), the stored "TUTORIAL", and the start sequence after it.

#include <gtest/gtest.h>

#include <functional>

#include "engine/data/Store.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BitmapLabel.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "game/data/StoredKeys.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/hud/UILayer.h"
#include "tests/support/GameHarness.h"

namespace {

constexpr double kFrame = GameHarness::kFrame;
// Changes are only seen at the end of a frame, so a measured time can be late by up to one frame;
// the small extra absorbs rounding.
constexpr double kTolerance = kFrame + 1e-4;

const char* const kMagazineText = "Check your magazine!\nRemember the order!";

// The walk visits a node before its children and includes the root itself. A null root gives an
// empty list, which lets callers pass the tutorial layer even when it is gone. The pointers are
// borrowed from the tree and are good only while it stands.
std::vector<engine::Label*> labelsUnder(engine::Node* root) {
    std::vector<engine::Label*> out;
    // A lambda cannot call itself by name, so it is held in a std::function.
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        if (auto* label = dynamic_cast<engine::Label*>(n)) out.push_back(label);
        for (const auto& child : n->getChildren()) walk(child.get());
    };
    if (root) walk(root);
    return out;
}

// The text must match completely, line breaks included; the first match in walk order wins.
engine::Label* labelWithText(engine::Node* root, const std::string& text) {
    for (engine::Label* label : labelsUnder(root)) {
        if (label->getString() == text) return label;
    }
    return nullptr;
}

std::vector<engine::Node*> childrenShowing(const engine::Node* parent, const std::string& prefix) {
    std::vector<engine::Node*> out;
    for (const auto& child : parent->getChildren()) {
        // Searching backwards from position 0 only can match nowhere but at the start, so this is
        // a prefix test. Only direct children are looked at, and they come back in child order,
        // which callers rely on when they index the result.
        if (child->pictureName().rfind(prefix, 0) == 0) out.push_back(child.get());
    }
    return out;
}

engine::Node* onlyChildShowing(const engine::Node* parent, const std::string& picture) {
    const auto found = childrenShowing(parent, picture);
    // A wrong count is recorded but does not stop the test, so callers must check for null before
    // using the result.
    EXPECT_EQ(found.size(), 1u) << picture;
    return found.empty() ? nullptr : found.front();
}

// Unlike the two helpers above, this one goes down to any depth and needs the full picture name.
engine::Node* findUnder(engine::Node* root, const std::string& picture) {
    if (root->pictureName() == picture) return root;
    for (const auto& child : root->getChildren()) {
        if (engine::Node* found = findUnder(child.get(), picture)) return found;
    }
    return nullptr;
}

engine::Node* tapMenu() {
    // The null check makes this usable before the tutorial opens and after it closes.
    return UILayer::_tutorialLy ? UILayer::_tutorialLy->getChildByName("TutorialTap") : nullptr;
}

bool tapArmed() {
    // The menu may exist before it takes taps; being visible is what marks the screen as ready.
    return tapMenu() && tapMenu()->isVisible();
}

bool onScreen(const std::string& text) {
    return labelWithText(UILayer::_tutorialLy, text) != nullptr;
}

// A first game ever ("TUTORIAL" false), run until the dimming has begun; returns its moment.
double startFirstGame(GameHarness& h) {
    StoredKeys::writeFirstRunValues();
    h.setStore("SetSound_SFX", true);
    h.startGame();
    // The layer pointer turns non-null when the dimming starts. The tests measure their offsets of
    // 0.2 and 0.4 seconds from the time returned here.
    EXPECT_TRUE(h.runUntil([] { return UILayer::_tutorialLy != nullptr; }, 3));
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kTutorial);
    return h.time();
}

void runUntilTime(GameHarness& h, double t) {
    while (h.time() < t - 1e-9) h.frames(1);
}

// Runs until the open screen takes taps; true if it did within a second.
bool waitForTap(GameHarness& h) {
    return h.runUntil(tapArmed, 1);
}

void tapAnywhere(GameHarness& h) {
    h.tap(100, 900);  // clear of every copy on the second screen
}

}  // namespace

class Tutorial : public ::testing::Test {
protected:
    GameHarness h;
};

TEST_F(Tutorial, DimsTheGameAndNamesTheTwoHalves) {
    const double started = startFirstGame(h);
    engine::ColorLayer* ly = UILayer::_tutorialLy;
    EXPECT_EQ(ly->getParent(), UILayer::_uiLy_Self);
    EXPECT_EQ(ly->getLocalZOrder(), 4);
    const float w = UILayer::_uiWinSize.width, ht = UILayer::_uiWinSize.height;

    // The centre line and the four edges, fading in with the dimming.
    ASSERT_EQ(ly->getChildrenCount(), 5u);
    // The rectangles are in child order. The side edges start 2 up and are 4 shorter than the
    // screen, so they meet the top and bottom edges without overlapping them; the lines are
    // translucent, and an overlap would show as brighter corners.
    const std::vector<engine::Rect> lines{
        {w / 2 - 1, 0, 2, ht}, {0, 2, 2, ht - 4}, {w - 2, 2, 2, ht - 4}, {0, ht - 2, w, 2}, {0, 0, w, 2}};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(ly->getChildren()[i]->getBoundingBox(), lines[i]) << i;
        EXPECT_EQ(ly->getChildren()[i]->getOpacity(), 0) << i;
    }
    runUntilTime(h, started + 0.2 + kFrame);
    EXPECT_EQ(ly->getOpacity(), 180);
    for (const auto& line : ly->getChildren()) {
        EXPECT_EQ(line->getOpacity(), 120);
        EXPECT_EQ(line->getColor(), (engine::Color3B{255, 255, 255}));
    }
    EXPECT_TRUE(childrenShowing(ly, "Tutorial_TAP.png").empty());

    // The first screen's content arrives 0.4 seconds after the start, and the check before this
    // one makes sure that it was not there with the lines.
    runUntilTime(h, started + 0.4 + kFrame);
    const auto hands = childrenShowing(ly, "Tutorial_TAP.png");
    ASSERT_EQ(hands.size(), 2u);
    // Child order puts the left hand first. The two positions mirror each other about the centre,
    // w / 4 + 10 against 3 * w / 4 - 10, and only the left picture is flipped.
    const auto* left = static_cast<engine::Sprite*>(hands[0]);
    const auto* right = static_cast<engine::Sprite*>(hands[1]);
    EXPECT_EQ(left->getPosition(), (engine::Vec2{w / 4 + 10, ht / 2 - 188}));
    EXPECT_TRUE(left->isFlippedX());
    EXPECT_EQ(right->getPosition(), (engine::Vec2{3 * w / 4 - 10, ht / 2 - 188}));
    EXPECT_FALSE(right->isFlippedX());
    EXPECT_FLOAT_EQ(left->getScale(), 3);

    engine::Label* reload = labelWithText(ly, "Reload");
    engine::Label* fire = labelWithText(ly, "Fire");
    ASSERT_NE(reload, nullptr);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(reload->getPosition(), (engine::Vec2{w / 4, ht / 2 - 296}));
    EXPECT_EQ(fire->getPosition(), (engine::Vec2{3 * w / 4, ht / 2 - 296}));
    EXPECT_EQ(reload->getFontName(), "DungGeunMo.ttf");
    EXPECT_FLOAT_EQ(reload->getFontSize(), 32);
    // Back still does nothing here, because the screen has only just opened and its half second of
    // waiting is not over.
    EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackIgnored);
}

// Each screen ignores taps and Back for its first 0.5 s; then either moves on. After the
// second screen the tutorial is stored as done and the usual countdown starts play.
TEST_F(Tutorial, TapsAndBackMoveThroughBothScreensToTheStartSequence) {
    struct Case {
        bool tapOnFirst, tapOnSecond;
    };
    // Two rounds are enough for a tap and a Back press to be tried on both screens.
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.tapOnFirst ? "tap, then Back" : "Back, then tap");
        // The second round follows a finished tutorial, so the program is restarted and the stored
        // flag cleared before it begins.
        h.restartProgram();
        h.setStore("TUTORIAL", false);
        // The screen's own half second counts from when its content appears, 0.4 seconds after the
        // dimming starts, and not from the dimming itself.
        const double screen1 = startFirstGame(h) + 0.4;
        const auto moveOn = [&](bool tap) { tap ? tapAnywhere(h) : h.back(); };

        runUntilTime(h, screen1 + kFrame);
        // Both inputs come too early and must be swallowed, not remembered: the first screen has
        // to be there still, and it becomes ready at the usual time.
        tapAnywhere(h);
        h.back();
        EXPECT_TRUE(onScreen("Reload"));
        ASSERT_TRUE(waitForTap(h));
        EXPECT_NEAR(h.time() - screen1, 0.5, kTolerance);
        EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackTurnsTutorial);

        // Earlier sounds are dropped so that the counts below cover only what follows.
        h.audio().clear();
        moveOn(c.tapOnFirst);
        const double screen2 = h.time();
        EXPECT_FALSE(onScreen("Reload"));
        EXPECT_TRUE(onScreen(kMagazineText));
        // A tap presses a button and is heard; Back moves on silently.
        EXPECT_EQ(h.sounds("Sound_Button.wav").size(), c.tapOnFirst ? 1u : 0u);
        EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackIgnored);
        EXPECT_EQ(UILayer::_tutorialLy->getOpacity(), 180);  // the dimming stays

        // The second screen starts its own waiting time, so an input right after the change must
        // not skip it.
        tapAnywhere(h);
        h.back();
        EXPECT_TRUE(onScreen(kMagazineText));
        ASSERT_TRUE(waitForTap(h));
        EXPECT_NEAR(h.time() - screen2, 0.5, kTolerance);
        EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackClosesTutorial);
        // Reaching the last screen is not enough: the flag stays false until that screen has been
        // closed.
        EXPECT_FALSE(h.store().getBool("TUTORIAL"));
        EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kTutorial);

        moveOn(c.tapOnSecond);
        const double ending = h.time();
        // The content goes at once, while the empty layer stays another 0.4 seconds. The flag is
        // checked as stored only after the layer is gone.
        EXPECT_EQ(UILayer::_tutorialLy->getChildrenCount(), 0u);
        EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackIgnored);
        ASSERT_TRUE(h.runUntil([] { return UILayer::_tutorialLy == nullptr; }, 1));
        EXPECT_NEAR(h.time() - ending, 0.4, kTolerance);
        EXPECT_TRUE(h.store().getBool("TUTORIAL"));
        EXPECT_EQ(h.game()->characterState(), GamePlayScene::Standing);
        EXPECT_TRUE(UILayer::_playLy->isVisible());

        const double countdown = h.time();
        ASSERT_TRUE(h.runUntil([] { return GamePlayScene::_mGameState == GamePlayScene::kPlaying; }, 6));
        // The countdown is measured from the moment the layer disappears and takes 4.8 seconds,
        // with three start sounds.
        EXPECT_NEAR(h.time() - countdown, 4.8, kTolerance);
        EXPECT_EQ(h.sounds("Sound_StartTime.wav").size(), 3u);
        // A first player has no best score: no booster is offered.
        EXPECT_FALSE(UILayer::_boostMenus[0]->isEnabled());
        EXPECT_GT(UILayer::_boosterView->getPositionX(), UILayer::_uiWinSize.width);

        h.restartProgram();  // stored for good
        EXPECT_TRUE(h.store().getBool("TUTORIAL"));
    }
}

TEST_F(Tutorial, TheSecondScreenCopiesTheBlockAndTheLiveMagazine) {
    startFirstGame(h);
    ASSERT_TRUE(waitForTap(h));
    // Turn the magazine twice, so the copy must show its state now, not at the build.
    UILayer::gunBlockChangeAction();
    UILayer::gunBlockChangeAction();
    h.run(0.2);
    tapAnywhere(h);
    ASSERT_TRUE(waitForTap(h));

    engine::ColorLayer* ly = UILayer::_tutorialLy;
    const float w = UILayer::_uiWinSize.width;
    // The lowest block is the first in the list, and the copy is compared with its live values
    // instead of fixed numbers.
    const CustomBlockSprite& bottom = *h.game()->blocks().front();

    engine::Node* block = onlyChildShowing(ly, engine::format("GP_Block_%d.png", bottom.getBlockNumer()));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getPosition(), bottom.getPosition());
    // The anchor is at the middle of the bottom edge, so an equal position also means that the
    // copy stands on the same base line.
    EXPECT_EQ(block->getAnchorPoint(), (engine::Vec2{0.5f, 0}));
    const float bw = block->getContentSize().width;
    engine::Node* capsule =
        onlyChildShowing(block, engine::format("GP_BlockCapsule_%d.png", bottom.getCapsuleColorNumber()));
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->getPosition(), (engine::Vec2{bw / 2, 32}));
    EXPECT_EQ(capsule->getOpacity(), 190);
    ASSERT_NE(onlyChildShowing(block, "GP_BlockGasi.png"), nullptr);
    engine::Node* top = onlyChildShowing(block, "Tutorial_Top.png");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getPosition(), (engine::Vec2{-12, 32}));
    engine::Label* blockText =
        labelWithText(block, "Guess the color of the Capsule!\nBonus points\nfor successive killings!");
    ASSERT_NE(blockText, nullptr);
    EXPECT_EQ(blockText->getPosition(), (engine::Vec2{bw / 2 - 140, -48}));
    EXPECT_EQ(blockText->getDimensions(), (engine::Size{w, 120}));

    engine::Node* magazine = onlyChildShowing(ly, "GP_GunTypeView_B.png");
    ASSERT_NE(magazine, nullptr);
    EXPECT_EQ(magazine->getPosition(), (engine::Vec2{0, 352}));
    EXPECT_FLOAT_EQ(magazine->getScale(), 4);
    // The prefix stops before the number, so it collects the small bullets of any colour.
    const auto queue = childrenShowing(magazine, "GP_GunSmallType_");
    ASSERT_EQ(queue.size(), UILayer::_gunBlocks.size());
    ASSERT_EQ(queue.size(), 4u);
    for (size_t i = 0; i < queue.size(); ++i) {
        // A live bullet's tag is the number in its picture name. Copies and originals are paired
        // by index, so the order of the queue is tested as well as its colours.
        const engine::Sprite& live = *UILayer::_gunBlocks[i];
        EXPECT_EQ(queue[i]->pictureName(), engine::format("GP_GunSmallType_%d.png", live.getTag())) << i;
        EXPECT_EQ(queue[i]->getPosition(), live.getPosition() + engine::Vec2(14, 30)) << i;
    }
    const auto loaded = childrenShowing(magazine, "GP_GunBicType_");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->pictureName(),
              engine::format("GP_GunBicType_%d.png", UILayer::_tanRanNems[1]));  // after two reloads
    EXPECT_EQ(loaded[0]->getPosition(), UILayer::_gunBlock[0]->getPosition() + engine::Vec2(13, 5));
    engine::Node* frame = onlyChildShowing(magazine, "GP_GunViewLayer.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getLocalZOrder(), 1);
    ASSERT_NE(onlyChildShowing(magazine, "Tutorial_Left.png"), nullptr);
    engine::Label* magazineText = labelWithText(magazine, kMagazineText);
    ASSERT_NE(magazineText, nullptr);
    // The magazine is drawn at scale 4, so a quarter scale on its child brings the text back to
    // normal size.
    EXPECT_FLOAT_EQ(magazineText->getScale(), 0.25f);

    engine::Node* booster = onlyChildShowing(ly, "GP_BoosterViewB.png");
    ASSERT_NE(booster, nullptr);
    EXPECT_EQ(booster->getPosition(), (engine::Vec2{w, 384}));
    EXPECT_NE(labelWithText(booster, "BOOST"), nullptr);
    EXPECT_NE(labelWithText(booster, "50"), nullptr);
    // The button is searched for at any depth, since it need not be a direct child of the panel.
    // It is disabled because the copy is there to be looked at, not to sell anything.
    auto* buy = dynamic_cast<engine::Button*>(findUnder(booster, "GP_Booster_NoAdsCoinButton_0.png"));
    ASSERT_NE(buy, nullptr);
    EXPECT_FALSE(buy->isEnabled());
    bool priced = false;
    for (const auto& child : buy->getChildren()) {
        // The button has other children too, so the cast picks out the bitmap label that carries
        // the price.
        if (auto* price = dynamic_cast<engine::BitmapLabel*>(child.get()))
            priced = price->getString() == "\\30";
    }
    EXPECT_TRUE(priced) << "the copy shows the price the offer asks";
    ASSERT_NE(onlyChildShowing(booster, "Tutorial_Right.png"), nullptr);

    auto* special = dynamic_cast<engine::Button*>(findUnder(ly, "GP_SpecialButton_0.png"));
    ASSERT_NE(special, nullptr);
    EXPECT_FALSE(special->isEnabled());
    EXPECT_EQ(special->getPosition(), (engine::Vec2{w / 2, 64}));
    EXPECT_NE(labelWithText(special, "Use deadly blow\nwith\nskill points!"), nullptr);
    ASSERT_NE(onlyChildShowing(special, "Tutorial_Bottom.png"), nullptr);
    // Only the copies: the real magazine and panel still wait off screen.
    EXPECT_LT(UILayer::_gunTypeViewB->getPositionX(), 0);
}

TEST(TutorialLanguages, EachLanguageHasItsTextsAndFonts) {
    struct Case {
        engine::Language language;
        const char *reload, *fire, *halfFont;
        float halfSize;
        const char *booster, *textFont;
        float textSize, boosterTextX;
    };
    // The English texts are covered by the tests above. Japanese is the odd one here, with its own
    // font, smaller sizes and another x for the booster text.
    const Case cases[] = {
        {engine::Language::Korean, "탄약 교체", "무기 발사", "DungGeunMo.ttf", 32,
         "일정 점수 도달 후\n사용할 수 있습니다!", "DungGeunMo.ttf", 28, -290},
        {engine::Language::Japanese, "リロード", "発射", "irohamaru-mikami-Medium.ttf", 28,
         "一定の点数に到達した後\n使用することができます。", "irohamaru-mikami-Medium.ttf", 24, -136},
        {engine::Language::Russian, "Перезарядка", "Огонь", "DungGeunMo.ttf", 32,
         "Усилитель будет доступен\nпосле получения\nопределённого количества очков.", "DungGeunMo.ttf", 28,
         -290},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reload);
        // The language is chosen when the harness is built, so each case needs a new one.
        GameHarness h(GameHarness::Options{.language = c.language});
        startFirstGame(h);
        ASSERT_TRUE(waitForTap(h));
        for (const char* text : {c.reload, c.fire}) {
            engine::Label* label = labelWithText(UILayer::_tutorialLy, text);
            ASSERT_NE(label, nullptr) << text;
            EXPECT_EQ(label->getFontName(), c.halfFont);
            EXPECT_FLOAT_EQ(label->getFontSize(), c.halfSize);
        }
        tapAnywhere(h);
        // No wait is needed before looking: the second screen's texts are there as soon as the tap
        // has been handled, and only its taps are delayed.
        engine::Label* booster = labelWithText(UILayer::_tutorialLy, c.booster);
        ASSERT_NE(booster, nullptr);
        EXPECT_EQ(booster->getFontName(), c.textFont);
        EXPECT_FLOAT_EQ(booster->getFontSize(), c.textSize);
        EXPECT_FLOAT_EQ(booster->getPositionX(), c.boosterTextX);
        EXPECT_EQ(labelsUnder(UILayer::_tutorialLy).size(), 6u);  // four texts, the panel's title and size
        const bool russian = c.language == engine::Language::Russian;
        // Of these three languages only Russian translates the panel's title, so the Russian word
        // must be missing in the other two.
        EXPECT_EQ(labelWithText(UILayer::_tutorialLy, "УСИЛИТЕЛЬ") != nullptr, russian);
    }
}

TEST_F(Tutorial, ClosingTheGameDuringTheTutorialLeavesItDue) {
    startFirstGame(h);
    ASSERT_TRUE(waitForTap(h));
    tapAnywhere(h);
    ASSERT_TRUE(waitForTap(h));
    // The program ends on the second screen when it is ready but not yet closed, the last point at
    // which the tutorial still counts as unseen.
    h.restartProgram();
    EXPECT_FALSE(h.store().getBool("TUTORIAL"));
    startFirstGame(h);  // shown again
}

TEST_F(Tutorial, ATapAndBackInTheSameFrameEndTheTutorialOnce) {
    startFirstGame(h);
    for (int screen = 0; screen < 2; ++screen) {
        ASSERT_TRUE(waitForTap(h));
        // Touch and key are sent with no frame between them, so both meet the same ready screen.
        // Only one of them may move it on; the other must fall into the next screen's waiting time
        // or, on the last screen, be ignored.
        h.stage().touchBegan({100, 900});
        h.stage().touchEnded({100, 900});
        h.stage().keyPressed(engine::KeyCode::Back);
        h.stage().keyReleased(engine::KeyCode::Back);
        h.frames(1);
    }
    ASSERT_TRUE(h.runUntil([] { return GamePlayScene::_mGameState == GamePlayScene::kPlaying; }, 6));
    // One more second of play gives a second countdown, had one been started, time to be heard
    // before the sounds are counted.
    h.run(1);
    EXPECT_EQ(h.sounds("Sound_StartTime.wav").size(), 3u);  // one countdown, not two
    // Two taps on two screens make two button sounds, so the tap was the input that counted each
    // time.
    EXPECT_EQ(h.sounds("Sound_Button.wav").size(), 2u);
}
