// What the one-shot and whole-column specials show besides their timing: character 5's tint
// and lock-on markers, character 7's particle bursts, character 9's explosions and throw,
// character 4's music, and the guards that end a special whose shots meet nothing.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/RecordingAudio.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ParticleSystem.h"
#include "tests/game/SpecialFixture.h"

namespace {

// Plays the specials of several characters against a prepared column and checks their visible and
// audible side effects. Each test sets up the column, notes what it needs from it, presses the lit
// button and then steps frames or runs to a given moment while sampling the scene, the list of
// shots or the recorded audio calls. Times are in seconds from the press. Values that change
// during the special, such as block heights and list lengths, must be read before the press, or
// there is nothing to compare with.
class Character5 : public SpecialTest, public ::testing::WithParamInterface<size_t> {
protected:
    // Finds the tint by its exact colour among the game layer's children. A null result means that
    // it is not there yet or has gone, and the test relies on both.
    engine::ColorLayer* tint() {
        for (const auto& child : game().gameLayer()->getChildren()) {
            auto* layer = dynamic_cast<engine::ColorLayer*>(child.get());
            const engine::Color3B c = layer ? layer->getColor() : engine::Color3B{};
            if (layer && c.r == 214 && c.g == 163 && c.b == 119) return layer;
        }
        return nullptr;
    }
    size_t markers() { return h.findAllByPicture("CharacterSpecial_5_EX_0_0.png").size(); }
};

TEST_P(Character5, TintsThePlayFieldMarksEveryBlockAndBreaksBottomFirstWithoutSpikes) {
    const size_t n = GetParam();
    playWithScoredColumn(5, n);
    // Taken before the press to tell the column's own blocks from the replacement block. The
    // pointers are only compared, never followed, so it does not matter if a block has been freed.
    std::vector<const CustomBlockSprite*> column;
    for (const auto& block : game().blocks()) column.push_back(block.get());
    // Each further block delays the first shot by 0.06 s: six blocks give 4.91 + 0.30 = 5.21. The
    // empty column has its own branch because n - 1 would wrap around on an unsigned 0.
    const double shotsBegin = n > 0 ? 4.91 + 0.06 * static_cast<double>(n - 1) : 2.91;
    const double pressed = pressSpecialOnceLit();

    int peakTint = -1;
    size_t peakMarkers = 0;
    bool spikesDuringShots = false;
    // The 12 s limit turns a special that never ends into a failure at the assertion below instead
    // of an endless loop.
    while (!standing() && h.time() - pressed < 12) {
        h.frames(1);
        const double t = h.time() - pressed;
        if (engine::ColorLayer* layer = tint()) {
            peakTint = std::max(peakTint, static_cast<int>(layer->getOpacity()));
            EXPECT_EQ(layer->getLocalZOrder(), 1);
            // The character stays in front of the tint until the shots begin.
            if (t < shotsBegin - kTolerance) {
                EXPECT_EQ(game().characterSprite()->getLocalZOrder(), 2) << t;
            }
        }
        peakMarkers = std::max(peakMarkers, markers());
        // Once the first explosion has broken the bottom block, no block of the column is spiked.
        const bool shooting = game().blocks().size() < n;
        for (const auto& block : game().blocks()) {
            const bool ofTheColumn = std::count(column.begin(), column.end(), block.get()) > 0;
            // The replacement block may carry spikes, so only blocks of the original column count.
            // With an empty column the size can't fall below n, and this check never fires.
            if (shooting && ofTheColumn && block->getChildByName("Gasi")) spikesDuringShots = true;
        }
    }
    ASSERT_TRUE(standing());
    EXPECT_EQ(peakTint, 120) << "the tint fades in to 120 even over an empty column";
    EXPECT_EQ(tint(), nullptr) << "and goes";
    EXPECT_EQ(peakMarkers, n) << "one marker a block, gone with its block";
    EXPECT_EQ(markers(), 0u);
    EXPECT_FALSE(spikesDuringShots);
    EXPECT_EQ(game().characterSprite()->getLocalZOrder(), 1);
}

// The sizes 0 and 6 take both branches of the shot timing, and the empty column shows that the
// tint does not depend on having targets.
INSTANTIATE_TEST_SUITE_P(Specials, Character5, ::testing::Values(0u, 6u));

TEST_F(SpecialTest, Character5MarkersSitOnTheirBlocksAndTheRingsCloseInOneAfterAnother) {
    playWithScoredColumn(5, 3);
    const double pressed = pressSpecialOnceLit();
    runUntilTime(pressed + 2.91 + 0.5);  // the rings of all three are closing in
    for (size_t i = 0; i < 3; ++i) {
        const CustomBlockSprite& block = *game().blocks()[i];
        const engine::Node* marker = nullptr;
        const engine::Node* ring = nullptr;
        // Marker and ring are looked up among the block's own children, which also proves that
        // they are attached to that block.
        for (const auto& child : block.getChildren()) {
            if (child->pictureName() == "CharacterSpecial_5_EX_0_0.png") marker = child.get();
            if (child->pictureName() == "CharacterSpecial_5_EX_0_1.png") ring = child.get();
        }
        ASSERT_NE(marker, nullptr) << "block " << i;
        ASSERT_NE(ring, nullptr) << "block " << i;
        EXPECT_EQ(marker->getLocalZOrder(), 10);
        EXPECT_FLOAT_EQ(marker->getScale(), 4);
        EXPECT_FLOAT_EQ(marker->getPositionX(), block.getContentSize().width / 2);
        EXPECT_FLOAT_EQ(marker->getPositionY(), 56);
        // 0.5 s into the first ring's second and 0.38 s into the third's: each shrinks from 20.
        const double closing = 0.5 - 0.06 * static_cast<double>(i);
        // The scale falls by 20 a second, so a time error of kTolerance becomes 20 times that in
        // scale. The expected scales from the bottom up are 10, 11.2 and 12.4.
        EXPECT_NEAR(ring->getScale(), 20 * (1 - closing), 20 * kTolerance) << "block " << i;
    }
}

TEST_F(SpecialTest, Character7BurstsParticlesOnEveryBlockItPassesInColumnOrder) {
    playWithScoredColumn(7, 6);
    // Heights are noted before the press and later matched by index, so the bursts must come in
    // column order, bottom first.
    std::vector<float> ys;
    for (const auto& block : game().blocks()) ys.push_back(block->getPositionY());
    const size_t before = game().particles().size();
    const double pressed = pressSpecialOnceLit();

    // The bursts remove themselves when they finish. Holding references keeps them readable after
    // the loop.
    std::vector<engine::Ref<engine::ParticleSystem>> bursts;
    float missileX = -1;
    while (h.time() - pressed < 6.5) {
        h.frames(1);
        // Keeps the last position seen, so the value survives the missile's leaving the list.
        // Comparing every burst with it later also requires the missile to have kept the same x at
        // each block.
        if (!game().bullets().empty()) missileX = game().bullets().front()->getPositionX();
        // Starts past the particles that existed before the press, which relies on new ones being
        // added at the end of the list.
        for (size_t i = before; i < game().particles().size(); ++i) {
            const auto& burst = game().particles()[i];
            if (std::find(bursts.begin(), bursts.end(), burst) != bursts.end()) continue;
            bursts.push_back(burst);
            EXPECT_EQ(burst->getParent(), game().gameLayer()) << "burst " << i - before;
            EXPECT_EQ(burst->getLocalZOrder(), 4);
        }
    }
    // Must stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(bursts.size(), ys.size());
    for (size_t i = 0; i < bursts.size(); ++i) {
        const engine::ParticleSystem& burst = *bursts[i];
        EXPECT_EQ(burst.pictureName(), "Particle_Bullet.plist");
        EXPECT_FLOAT_EQ(burst.getPositionX(), missileX);
        EXPECT_FLOAT_EQ(burst.getPositionY(), ys[i] + 56) << "burst " << i;
        EXPECT_FLOAT_EQ(burst.getRotation(), 180);
        EXPECT_FLOAT_EQ(burst.getScale(), 2);
        const engine::Color4F red = burst.getStartColor();
        EXPECT_FLOAT_EQ(red.r, 1);
        EXPECT_FLOAT_EQ(red.g, 55 / 255.0f);
        EXPECT_FLOAT_EQ(red.b, 55 / 255.0f);
        EXPECT_FLOAT_EQ(red.a, 1);
        EXPECT_FLOAT_EQ(burst.getEndColor().g, 55 / 255.0f);
        EXPECT_FALSE(burst.isBlendAdditive());
        EXPECT_TRUE(burst.isAutoRemoveOnFinish());
    }
    EXPECT_EQ(game().blocks().size(), 6u) << "the missile only marks";
}

class Character9 : public SpecialTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(Character9, TheThrowMeetsTheBottomBlockAndSetsOffExplosionsOverEachBlock) {
    const size_t n = GetParam();
    playWithScoredColumn(9, n);
    std::vector<float> ys;
    for (const auto& block : game().blocks()) ys.push_back(block->getPositionY());
    const double pressed = pressSpecialOnceLit();
    ASSERT_TRUE(runUntil([&] { return !game().bullets().empty(); }, 3));
    // The throw is first seen in the list of shots at 1.9 s. The flight time below is counted from
    // that nominal moment, not from the frame that noticed it.
    EXPECT_NEAR(h.time() - pressed, 1.9, kTolerance);
    ASSERT_TRUE(runUntil([&] { return game().bullets().empty(); }, 1));
    const double flight = h.time() - pressed - 1.9;

    // Its box half as high as the spinning object at the least, half its diagonal at the most.
    const float half = pictureSize("CharacterSpecialEF_9_4.png").height / 2;
    const float startY = 320 + 76;
    // The object covers 1136 + 120 - 396 = 860 units in 0.7 s, about 1229 units a second.
    const double speed = (h.time() > 0 ? 1136.0 + 120 - startY : 0) / 0.7;
    const double gap = ys.front() + 12 - startY;
    // The object spins, so the reach of its box varies. The largest box, half a diagonal ahead of
    // the centre, touches soonest and gives the shortest flight; the upright box gives the
    // longest.
    EXPECT_GE(flight, (gap - half * std::sqrt(2.0)) / speed - kTolerance);
    EXPECT_LE(flight, (gap - half) / speed + kTolerance);

    auto explosions = h.findAllByPicture("CharacterSpecialEF_9_0.png");
    ASSERT_EQ(explosions.size(), n);
    // The search promises no column order, so the explosions are sorted by height to pair each one
    // with the block of the same index.
    std::sort(explosions.begin(), explosions.end(), [](const engine::Node* a, const engine::Node* b) {
        return a->getPositionY() < b->getPositionY();
    });
    for (size_t i = 0; i < n; ++i) {
        const engine::Vec2 at = explosions[i]->getPosition();
        EXPECT_FALSE(explosions[i]->isVisible()) << "each waits for its turn";
        // The position varies within a box 176 wide, centred on the column, and 112 high from the
        // block's own y, so ranges are checked instead of exact points.
        EXPECT_GE(at.x, w() / 2 - 88);
        EXPECT_LT(at.x, w() / 2 + 88);
        EXPECT_GE(at.y, ys[i]) << "explosion " << i;
        EXPECT_LT(at.y, ys[i] + 112) << "explosion " << i;
    }
    EXPECT_EQ(game().blocks().size(), n) << "the explosions break nothing themselves";
}

// There is no empty column here, since the test reads the bottom block's height.
INSTANTIATE_TEST_SUITE_P(Specials, Character9, ::testing::Values(1u, 6u));

// The shots of characters 4 and 11 and the object of character 9 fly beside a column that was
// pushed out of their way: every shot leaves the line at the end of its flight, and the
// special still ends, through its replacement block.
struct MissCase {
    int character;
    double shotLife;  // from firing to leaving the line; 0: not checked
    double end;       // seconds after the press
};

class MissedShots : public SpecialTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(MissedShots, StillEndTheSpecialAndLeaveNoShotInTheLine) {
    const MissCase c = GetParam();
    playWithScoredColumn(c.character, 3);
    // Moved only sideways, 400 units right of the centre, so the column keeps its three blocks and
    // heights while the shots pass it by.
    for (const auto& block : game().blocks()) block->setPositionX(w() / 2 + 400);
    const int score = game().score();

    const ShotRecord r = runSpecial();
    // A negative end time means that the special never finished, and the checks below would then
    // mean nothing.
    ASSERT_GE(r.endedAt, 0) << "the special never ended";
    EXPECT_NEAR(r.endedAt, c.end, kTolerance);
    EXPECT_EQ(game().score(), score);
    EXPECT_TRUE(timesOf(soundsSince(r.pressedAt), "Sound_Break.wav").empty());
    // Sounds are counted from the press on, so those of the column's own three blocks are left out
    // and the single one left belongs to the replacement.
    EXPECT_EQ(timesOf(soundsSince(r.pressedAt), "Sound_BloackStart.wav").size(), 1u);
    EXPECT_TRUE(game().bullets().empty());
    if (c.shotLife > 0) {
        ASSERT_EQ(r.shots.size(), 3u);
        for (const Shot& shot : r.shots) EXPECT_NEAR(shot.leftAt - shot.firedAt, c.shotLife, kTolerance);
    }
}

// Each end time adds up the stages: the first shot, two gaps between shots, the last shot's flight
// and 1.29 s from the new block to standing. For character 4 that is 6.978 + 1.476 + 1.2 + 1.29 =
// 10.944. Character 9 throws once, so it has no gaps: 1.9 + 0.7 + 1.0 + 1.29 = 4.89.
INSTANTIATE_TEST_SUITE_P(Specials, MissedShots,
                         ::testing::Values(MissCase{4, 1.2, 6.978 + 2 * 0.738 + 1.2 + 1.29},
                                           MissCase{11, 1.1, 4.5 + 2 * 0.5 + 1.1 + 1.29},
                                           MissCase{9, 0, 1.9 + 0.7 + 1.0 + 1.29}));

// Character 4 stops the music for its special and starts it again from the beginning at the
// end; with the music off it stays off, and other characters leave it alone.
struct MusicCase {
    int character;
    bool musicOn;
};

class SpecialMusic : public SpecialTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(SpecialMusic, StopsAndRestartsOnlyForCharacter4WithTheMusicOn) {
    const MusicCase c = GetParam();
    // Stored before play starts, so that the game begins with the music already on or off.
    h.setStore("SetSound_Music", c.musicOn);
    playWithScoredColumn(c.character, 1);
    EXPECT_EQ(h.audio().isMusicPlaying(), c.musicOn);
    // Calls made up to here, such as the start of the game's own music, are skipped below.
    const size_t before = h.audio().calls().size();

    const ShotRecord r = runSpecial();
    ASSERT_GE(r.endedAt, 0);
    std::vector<engine::RecordingAudio::Call> music;
    for (size_t i = before; i < h.audio().calls().size(); ++i) {
        const auto& call = h.audio().calls()[i];
        // Matching on the word catches stops, starts and volume changes alike, so an unexpected
        // music call of another kind also fails the test.
        if (call.op.find("Music") != std::string::npos) music.push_back(call);
    }
    if (c.character == 4 && c.musicOn) {
        ASSERT_EQ(music.size(), 3u);
        EXPECT_EQ(music[0].op, "stopMusic");
        EXPECT_NEAR(music[0].time - r.pressedAt, 0, kTolerance);
        EXPECT_EQ(music[1].op, "playMusic");
        EXPECT_EQ(music[1].file, "GamePlay_Background_BGM.mp3");
        EXPECT_EQ(music[1].value, 1) << "looping";
        // Recorded calls carry the harness clock while endedAt counts from the press, hence the
        // subtraction.
        EXPECT_NEAR(music[1].time - r.pressedAt, r.endedAt, kTolerance);
        EXPECT_EQ(music[2].op, "setMusicVolume");
        EXPECT_NEAR(music[2].value, 0.3, 1e-6);
    } else {
        // The message is built only when the check fails, and then the list has a first entry to
        // read.
        EXPECT_TRUE(music.empty()) << music.front().op;
    }
    EXPECT_EQ(h.audio().isMusicPlaying(), c.musicOn);
}

// The second case shows that the setting is respected, the third that another character's special
// leaves playing music untouched.
INSTANTIATE_TEST_SUITE_P(Specials, SpecialMusic,
                         ::testing::Values(MusicCase{4, true}, MusicCase{4, false}, MusicCase{11, true}));

}  // namespace
