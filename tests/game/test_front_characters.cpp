// The character selection: where it opens, the strip's focus while dragged and its snap,
// previous and next, selecting, unlocking with coins, the random card, and starting a game.

#include <gtest/gtest.h>

#include <set>

#include "engine/data/Store.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/intro/IntroScene.h"
#include "tests/support/FrontHelpers.h"

namespace {

using front::kTolerance;

using CL = CharactersLayer;

// Card k belongs to character k - 1, because card 0 is the random choice, stored as number 99.
// Character 6 is therefore card 7. The focus in _scrollTargetCharacterNumber is a card index too,
// while "Chracter_Number" in the store holds a character number.
engine::Sprite* card(int index) {
    return CL::_characters.at(static_cast<size_t>(index));
}
// The distance between neighbouring cards. Like the other helpers it reads static members of the
// layer, so it makes sense only after open().
float step() {
    return CL::_characterPointXs.at(1) - CL::_characterPointXs.at(0);
}
// The strip moves left to show later cards, so the offset is zero or negative at rest: card k is
// in focus at -step() * k.
float offset() {
    return CL::_scV->getContentOffset().x;
}

// Which of play, select, unlock, previous and next show (and are enabled).
std::string shownButtons() {
    // Names are added in the fixed order of the table, so callers compare against one exact
    // string, trailing space included. Each call also checks that a button is enabled exactly when
    // it is visible, which catches a hidden button that could still be pressed.
    std::string out;
    const std::pair<engine::Button*, const char*> buttons[] = {{CL::_playBt, "play "},
                                                               {CL::_selectBt, "select "},
                                                               {CL::_purchaseBt, "unlock "},
                                                               {CL::_leftBt, "previous "},
                                                               {CL::_rightBt, "next "}};
    for (const auto& [button, name] : buttons) {
        if (button->isVisible()) out += name;
        EXPECT_EQ(button->isEnabled(), button->isVisible()) << name;
    }
    return out;
}

// Each test gets its own harness. Stored values go in before open(), since the overlay picks its
// first card and its buttons from them.
class Characters : public ::testing::Test {
protected:
    void SetUp() override {
        h.setPlayedBefore();
        h.setStore("NotificationQuestion", true);
    }
    void open() {
        front::showTitle(h);
        front::openCharacters(h);
    }
    // Taps the node where it stands on the screen, so a press passes through the same enabled and
    // visible checks as a player's finger.
    void press(engine::Button* button) { front::tapNode(h, button); }
    // Previous or next, then the strip's 0.2 s move.
    void browse(engine::Button* button) {
        // The wait lets the move end before the caller looks. Without it offset() would be read
        // between two cards, and the exact comparisons with multiples of step() would fail.
        press(button);
        h.run(0.2 + kTolerance);
    }
    GameHarness h;
};

TEST_F(Characters, LaysOutSixteenCardsAlongTheStrip) {
    open();
    const float w = h.stage().getWinSize().width;
    ASSERT_EQ(CL::_characters.size(), 16u);
    EXPECT_FLOAT_EQ(step(), w / 4 + 40);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(card(k)->getTag(), k);
        EXPECT_EQ(card(k)->getPosition(), (engine::Vec2{w / 2 + step() * static_cast<float>(k), 136}));
        // With nothing unlocked, only the random card and character 0 are at full opacity; the
        // locked ones are dimmed to 120.
        EXPECT_EQ(card(k)->getOpacity(), k == 0 || k == 1 ? 255 : 120) << k;
    }
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // animation frame at the end of the name open.
    EXPECT_EQ(card(0)->pictureName().rfind("CharacterLayer_Ch_99_", 0), 0u);
    EXPECT_EQ(card(7)->pictureName(), "CharacterLayer_Ch_6_0.png");
    EXPECT_EQ(CL::_countryAndStars.size(), 15u);
    EXPECT_EQ(CL::_scV->getViewSize(), (engine::Size{w, 600}));
    EXPECT_EQ(CL::_scV->getPosition(), (engine::Vec2{0, 208}));
}

TEST_F(Characters, OpensOnTheSelectedCharacter) {
    h.setStore("Chracter_Open_6", true);
    h.setStore("Chracter_Number", 6);
    open();
    EXPECT_EQ(CL::_scrollTargetCharacterNumber, 7);
    EXPECT_FLOAT_EQ(offset(), -step() * 7);
    EXPECT_EQ(card(7)->getScale(), 5);
    EXPECT_EQ(card(6)->getScale(), 4);
    EXPECT_EQ(shownButtons(), "play previous next ");
    EXPECT_EQ(CL::_codeNameA->getString(), "K");
    EXPECT_EQ(CL::_codeNameB->getString(), "3");
    EXPECT_TRUE(CL::_codeBar->isVisible());
    EXPECT_FALSE(CL::_codeNameRanB->isVisible());
    // The card in focus plays its idle loop.
    EXPECT_TRUE(h.runUntil([] { return card(7)->pictureName() != "CharacterLayer_Ch_6_0.png"; }, 2));
    // The picture has changed by now, and the prefix shows that it is another frame of the same
    // character rather than another character's picture.
    EXPECT_EQ(card(7)->pictureName().rfind("CharacterLayer_Ch_6_", 0), 0u);
}

TEST_F(Characters, RandomChoiceOpensOnTheFirstCardWithoutAPrice) {
    h.setStore("Chracter_Number", 99);
    h.setStore("Chracter_Open_99", false);  // even a store that forgot it
    open();
    // Number 99 is not used as an index: it leads to card 0, which stays playable although its
    // open flag is false in the store.
    EXPECT_EQ(CL::_scrollTargetCharacterNumber, 0);
    EXPECT_FLOAT_EQ(offset(), 0);
    EXPECT_EQ(shownButtons(), "play next ");
    EXPECT_TRUE(CL::_codeNameRanA->isVisible());
    EXPECT_TRUE(CL::_codeNameRanB->isVisible());
    EXPECT_TRUE(CL::_codeNameRanC->isVisible());
    EXPECT_FALSE(CL::_codeNameA->isVisible());
    EXPECT_FALSE(CL::_codeBar->isVisible());
    EXPECT_EQ(card(0)->getOpacity(), 255);
}

TEST_F(Characters, AStoredNumberThatIsNoCharacterOpensOnCharacterZero) {
    // 50 is neither a character's number nor the random 99. The layer falls back to character 0,
    // which is card 1, and says so in the log.
    h.setStore("Chracter_Number", 50);
    open();
    EXPECT_EQ(CL::_scrollTargetCharacterNumber, 1);
    EXPECT_EQ(shownButtons(), "play previous next ");
    EXPECT_TRUE(h.logContains("the selection starts at character 0"));
}

TEST_F(Characters, DraggingMovesTheFocusAndTheGlideSnapsToACard) {
    open();
    ASSERT_EQ(CL::_scrollTargetCharacterNumber, 1);
    // Opening the overlay may already have made this sound, so the snap's click is counted from
    // here.
    const int clicks = static_cast<int>(h.sounds("Sound_Button.wav").size());
    h.touchDown(400, 500);
    // Twenty moves of 10 units, one a frame, take the strip 200 units to the left. After five of
    // them it has moved only 50, too little to pass the focus on.
    for (int i = 1; i <= 20; ++i) {
        h.stage().touchMoved({400.0f - 10 * static_cast<float>(i), 500});
        h.frames(1);
        if (i == 5) {
            EXPECT_EQ(CL::_scrollTargetCharacterNumber, 1);
        }
    }
    // The strip began on card 1 at -step() and followed the finger for 200 units. The focus, the
    // code name and the buttons have already changed to card 2 while the finger is still down.
    EXPECT_FLOAT_EQ(offset(), -step() - 200);
    EXPECT_EQ(CL::_scrollTargetCharacterNumber, 2);
    EXPECT_EQ(card(2)->getScale(), 5);
    EXPECT_EQ(card(1)->getScale(), 4);
    EXPECT_EQ(CL::_codeNameA->getString(), "C");
    EXPECT_EQ(CL::_codeNameB->getString(), "0");
    EXPECT_EQ(shownButtons(), "unlock previous next ");
    EXPECT_EQ(CL::_priceText->getString(), "\n\\200");
    // A last slow move leaves no speed to glide with.
    h.stage().touchMoved({199, 500});
    h.frames(1);
    h.touchUp(199, 500);

    h.run(0.25 + kTolerance);
    EXPECT_FLOAT_EQ(offset(), -2 * step());
    EXPECT_EQ(CL::_scrollTargetCharacterNumber, 2);
    // Coming to rest on the card gives exactly one click.
    EXPECT_EQ(static_cast<int>(h.sounds("Sound_Button.wav").size()), clicks + 1);
}

TEST_F(Characters, AFlungStripGlidesThenSnapsOntoTheCardInFocus) {
    open();
    h.touchDown(500, 500);
    // Six moves of 40 units a frame, with the finger lifted straight after the last one, so the
    // strip still has speed when it is let go.
    for (int i = 1; i <= 6; ++i) {
        h.stage().touchMoved({500.0f - 40 * static_cast<float>(i), 500});
        h.frames(1);
    }
    h.touchUp(260, 500);
    h.run(3);
    const int focus = CL::_scrollTargetCharacterNumber;
    // The drag alone covers 240 units from card 1; the glide must carry the focus past card 2.
    // Where it ends is not fixed, so the offset is compared with whichever card has the focus.
    EXPECT_GT(focus, 2);
    EXPECT_FLOAT_EQ(offset(), -step() * static_cast<float>(focus));
    EXPECT_EQ(card(focus)->getScale(), 5);
}

TEST_F(Characters, PreviousAndNextStepThroughTheCardsAndHideAtTheEnds) {
    open();
    browse(CL::_leftBt);
    EXPECT_EQ(CL::_scrollTargetCharacterNumber, 0);
    EXPECT_FLOAT_EQ(offset(), 0);
    // The random card is open but not the stored choice, so it offers select instead of play, and
    // there is nothing before it.
    EXPECT_EQ(shownButtons(), "select next ");
    for (int k = 1; k <= 15; ++k) {
        browse(CL::_rightBt);
        EXPECT_EQ(CL::_scrollTargetCharacterNumber, k);
        EXPECT_FLOAT_EQ(offset(), -step() * static_cast<float>(k));
    }
    EXPECT_EQ(shownButtons(), "unlock previous ");
    EXPECT_EQ(CL::_priceText->getString(), "\n\\620");
    EXPECT_EQ(CL::_codeNameA->getString(), "U");
    EXPECT_EQ(CL::_codeNameB->getString(), "4");
}

TEST_F(Characters, SelectStoresTheCharacterAndPoses) {
    h.setStore("Chracter_Open_3", true);
    open();
    // The overlay opens on card 1, so three steps reach card 4, which is character 3.
    for (int i = 0; i < 3; ++i) browse(CL::_rightBt);
    ASSERT_EQ(CL::_scrollTargetCharacterNumber, 4);
    EXPECT_EQ(shownButtons(), "select previous next ");
    press(CL::_selectBt);
    EXPECT_EQ(h.sounds("Sound_ChSelectButton.wav").size(), 1u);
    EXPECT_EQ(h.store().getInt("Chracter_Number"), 3);
    EXPECT_EQ(CL::_characterNumber, 3);
    EXPECT_EQ(shownButtons(), "play previous next ");
    // Selecting starts a pose with its own "_Action_" pictures, and the card must leave them again
    // within three seconds.
    EXPECT_EQ(card(4)->pictureName().rfind("CharacterLayer_Ch_3_Action_", 0), 0u);
    EXPECT_TRUE(h.runUntil([] { return card(4)->pictureName().find("_Action_") == std::string::npos; }, 3));
}

TEST_F(Characters, UnlockWithExactlyThePriceStoresAtOnceThenAnimates) {
    h.setStore("GameCoin", 200);
    open();
    browse(CL::_rightBt);
    ASSERT_EQ(CL::_scrollTargetCharacterNumber, 2);
    const int clicks = static_cast<int>(h.sounds("Sound_Button.wav").size());
    press(CL::_purchaseBt);
    const double pressed = h.time();

    // Coins, open flag and selection are read right after the press, before the animation has run,
    // so the purchase does not depend on the animation reaching its end.
    EXPECT_EQ(h.store().getInt("GameCoin"), 0);
    EXPECT_TRUE(h.store().getBool("Chracter_Open_1"));
    EXPECT_EQ(h.store().getInt("Chracter_Number"), 1);
    EXPECT_EQ(static_cast<int>(h.sounds("Sound_Button.wav").size()), clicks + 1);
    // The title, this overlay and the options each have their own coin label, and all three must
    // follow the new balance.
    EXPECT_EQ(TitleScene::_gameCoin->getString(), "\\0");
    EXPECT_EQ(CL::_chLy_GameCoin->getString(), "\\0");
    EXPECT_EQ(OptionLayer::_opLy_GameCoin->getString(), "\\0");
    EXPECT_EQ(TitleScene::_mAndroidState, TitleScene::kBackIgnored);
    EXPECT_FALSE(CL::_scV->isScrollEnabled());
    for (engine::Button* b : {CL::_playBt, CL::_selectBt, CL::_purchaseBt, CL::_leftBt, CL::_rightBt}) {
        EXPECT_FALSE(b->isVisible());
    }

    // Locked: neither the back button nor the Back key closes it now.
    front::tapNode(h, CL::_backBt);
    h.back();
    EXPECT_TRUE(h.sounds("Sound_BackButton.wav").empty());
    EXPECT_EQ(TitleScene::_mAndroidState, TitleScene::kBackIgnored);

    ASSERT_TRUE(
        h.runUntil([] { return TitleScene::_mAndroidState == TitleScene::kBackClosesCharacters; }, 4));
    const auto gather = h.sounds("Sound_GatherGage.wav");
    ASSERT_EQ(gather.size(), 1u);
    // Both sounds are timed from the press: the gathering at 0.3 s and the flash at 1.13 s, the
    // later one with twice the tolerance.
    EXPECT_NEAR(gather[0].time, pressed + 0.3, kTolerance);
    const auto flash = h.sounds("Sound_Specialp.wav");
    ASSERT_EQ(flash.size(), 1u);
    EXPECT_NEAR(flash[0].time, pressed + 1.13, 2 * kTolerance);
    EXPECT_TRUE(CL::_scV->isScrollEnabled());
    EXPECT_EQ(shownButtons(), "play previous next ");
    EXPECT_EQ(card(2)->getOpacity(), 255);
    EXPECT_TRUE(h.findAll([](engine::Node* n) { return n->getLocalZOrder() == 99; }).empty());
}

TEST_F(Characters, UnlockWithoutEnoughCoinsStoresNothingAndCloses) {
    // One coin less than the price of 200.
    h.setStore("GameCoin", 199);
    open();
    browse(CL::_rightBt);
    // The whole store is kept for comparison, so a change to any key shows up, not just one to the
    // coins or the open flag.
    const engine::ValueMap before = h.store().values();
    press(CL::_purchaseBt);
    EXPECT_EQ(h.sounds("Sound_NoPurchase.wav").size(), 1u);
    EXPECT_EQ(h.store().values(), before);
    EXPECT_EQ(CL::_coin, 199);
    EXPECT_FALSE(CL::_chLy_ButtonMenus[0]->isEnabled());
    EXPECT_TRUE(
        h.runUntil([] { return TitleScene::_mAndroidState == TitleScene::kBackQuits; }, 0.6 + kTolerance));
}

TEST_F(Characters, ButtonsDoNothingWhileTheOverlayOpensOrCloses) {
    front::showTitle(h);
    press(front::charactersButton());
    // Mid-opening the back button is on screen but its menu is still off.
    h.run(0.4);
    // Makes sure the button has already come down near the screen. Otherwise the silence checked
    // below could come from a tap that missed it, not from the menu being off.
    ASSERT_LT(CL::_backBt->getPositionY(), h.stage().getWinSize().height + 100);
    front::tapNode(h, CL::_backBt);
    EXPECT_TRUE(h.sounds("Sound_BackButton.wav").empty());
    EXPECT_TRUE(
        h.runUntil([] { return TitleScene::_mAndroidState == TitleScene::kBackClosesCharacters; }, 0.3));

    press(CL::_backBt);
    EXPECT_EQ(h.sounds("Sound_BackButton.wav").size(), 1u);
    // The first press has begun the closing, so this one must add no second sound.
    press(CL::_backBt);
    EXPECT_EQ(h.sounds("Sound_BackButton.wav").size(), 1u);
}

TEST_F(Characters, PlayStartsTheIntroWithTheStoredCharacter) {
    h.setStore("Chracter_Open_4", true);
    h.setStore("Chracter_Number", 4);
    open();
    press(CL::_playBt);
    EXPECT_EQ(h.sounds("Sound_StartButton.wav").size(), 1u);
    ASSERT_TRUE(
        h.runUntil([&] { return h.stage().topLayer()->typeName() == "IntroScene"; }, 1.1 + kTolerance));
    EXPECT_GE(h.time(), 1.1);
    ASSERT_NE(IntroScene::_Intro_Self, nullptr);
    EXPECT_EQ(IntroScene::_Intro_Self->characterNumber(), 4);
}

TEST_F(Characters, TheRandomCardPlaysOneOfTheOpenCharacters) {
    h.setStore("Chracter_Open_3", true);
    std::set<int> played;
    for (int run = 0; run < 6; ++run) {
        h.restartProgram();
        // The clock is moved on by 0, 7, 14 and up to 35 across the six runs, so they do not all
        // start at the same time.
        h.advanceClock(run * 7);
        open();
        // The first run opens on character 0 and has to walk to the random card and select it.
        // That stores 99, so later runs open on card 0 and skip this.
        if (CL::_scrollTargetCharacterNumber != 0) {
            while (CL::_scrollTargetCharacterNumber > 0) browse(CL::_leftBt);
            press(CL::_selectBt);
        }
        EXPECT_EQ(h.store().getInt("Chracter_Number"), 99);
        press(CL::_playBt);
        ASSERT_TRUE(h.runUntil([&] { return h.stage().topLayer()->typeName() == "IntroScene"; }, 1.2));
        ASSERT_NE(IntroScene::_Intro_Self, nullptr);
        played.insert(IntroScene::_Intro_Self->characterNumber());
    }
    // Characters 0 and 3 are the only open ones, so any other number means a locked character was
    // drawn. Both need not turn up, since the draw is random.
    for (int n : played) EXPECT_TRUE(n == 0 || n == 3) << n;
}

}  // namespace
