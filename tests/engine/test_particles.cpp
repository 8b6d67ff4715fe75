/*
 * Tests particle systems built from plist files: reading the values, emission over time, the two
 * modes of motion, random numbers and bad files. Each test starts from one shared set of values
 * without variance, so counts and positions can be worked out by hand. A test changes its own
 * copy, writes it to the assets folder and creates the system from there. Time passes only when
 * the stage is stepped with the system in the running scene, after which the quads it draws are
 * recorded and measured.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "LogCapture.h"
#include "RenderFixtures.h"
#include "engine/data/Plist.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Frames of a fixed length keep the births and positions the same in each run.
constexpr float kFrame = 1.0f / 60;

// Ten particles that live exactly one second, shot straight up at 100 units a second from
// one point, one every 0.1 s for 0.45 s: four in all.
ValueMap burst() {
    // Returns a new map on each call, so a test may change its copy without touching the others.
    return ValueMap{
        {"emitterType", 0},
        {"maxParticles", 10},
        {"duration", 0.45},
        {"particleLifespan", 1.0},
        {"particleLifespanVariance", 0.0},
        {"angle", 90.0},
        {"angleVariance", 0.0},
        {"speed", 100.0},
        {"speedVariance", 0.0},
        {"gravityx", 0.0},
        {"gravityy", 0.0},
        {"startParticleSize", 8.0},
        {"finishParticleSize", 2.0},
        {"startColorRed", 1.0},
        {"startColorGreen", 0.5},
        {"startColorBlue", 0.0},
        {"startColorAlpha", 1.0},
        {"finishColorRed", 1.0},
        {"finishColorGreen", 0.5},
        {"finishColorBlue", 0.0},
        {"finishColorAlpha", 0.0},
        {"blendFuncSource", 770},
        {"blendFuncDestination", 771},
        {"textureFileName", "spark.png"},
    };
}

class ParticleTest : public StageFixture {
protected:
    // The picture lies beside the plist, whose textureFileName gives only the bare name. The scene
    // must be running, or stepping the stage would not reach the systems added to it.
    void SetUp() override {
        std::filesystem::create_directories(assets / "fx");
        writePng(assets / "fx" / "spark.png", 4, 4, [](int, int) { return kWhite; });
        write("fx/burst.plist", burst());
        scene = Scene::create();
        stage->runScene(scene);
    }
    void write(const std::string& name, const ValueMap& values) {
        // A failed ASSERT returns from this helper only; the calling test goes on but is marked as
        // failed.
        ASSERT_TRUE(writePlistFile(assets / name, values));
    }
    void run(float seconds) {
        // Rounding matters because 1/60 has no exact binary form: 0.45 s must give 27 frames, and
        // cutting off a quotient just below 27 would lose one.
        for (int frames = int(std::lround(seconds / kFrame)); frames > 0; --frames) stage->step(kFrame);
    }
    Ref<Scene> scene;
};

TEST_F(ParticleTest, ReadsTheDesignerFile) {
    auto ps = ParticleSystem::create("fx/burst.plist");
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->getTotalParticles(), 10u);
    // The rate is derived, not read from the file: 10 particles / 1 s. At this rate a full system
    // just replaces those that die.
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), 10);  // max particles / lifespan
    EXPECT_FLOAT_EQ(ps->getDuration(), 0.45f);
    EXPECT_FALSE(ps->isBlendAdditive());
    ASSERT_TRUE(ps->getTexture());  // found beside the plist
    EXPECT_EQ(ps->getTexture()->width(), 4);
    EXPECT_EQ(ps->pictureName(), "fx/burst.plist");

    ValueMap additive = burst();
    // Only the destination factor differs from the plain file, and that alone turns the system
    // additive.
    additive["blendFuncDestination"] = 1;
    write("fx/glow.plist", additive);
    EXPECT_TRUE(ParticleSystem::create("fx/glow.plist")->isBlendAdditive());
}

TEST_F(ParticleTest, EveryEmitterStartsFromTheFileWhateverAnEarlierOneWasChangedTo) {
    auto first = ParticleSystem::create("fx/burst.plist");
    // Changes the first emitter before the second is made, so values kept from the first reading
    // would show up in the second if the emitters shared them.
    first->setStartColor({0, 0, 1, 1});
    first->setAngle(-90);
    first->setDuration(5);
    first->setBlendAdditive(true);
    auto second = ParticleSystem::create("fx/burst.plist");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->getStartColor().r, 1.0f);
    EXPECT_EQ(second->getStartColor().b, 0.0f);
    EXPECT_FLOAT_EQ(second->getAngle(), 90);
    EXPECT_FLOAT_EQ(second->getDuration(), 0.45f);
    EXPECT_FALSE(second->isBlendAdditive());
    // The texture, unlike the settings, is one object shared by both.
    EXPECT_EQ(second->getTexture(), first->getTexture());
}

TEST_F(ParticleTest, EmitsCountsFinishesAndRemovesItself) {
    auto ps = ParticleSystem::create("fx/burst.plist");
    ps->setAutoRemoveOnFinish(true);
    scene->addChild(ps);
    run(0.25f);
    EXPECT_TRUE(ps->isActive());
    // Born at 0.1 and 0.2 s; the next is due at 0.3 s.
    EXPECT_EQ(ps->getParticleCount(), 2u);
    run(0.3f);  // the emitter's time is over
    // At 0.55 s emission has ended, yet the four particles live on. The system must therefore stay
    // in the scene until the last one is gone, despite its auto-remove setting.
    EXPECT_FALSE(ps->isActive());
    EXPECT_EQ(ps->getParticleCount(), 4u);
    EXPECT_EQ(ps->getParent(), scene.get());
    run(1.0f);  // the last particle was born at 0.4 s and lives one second
    // At 1.55 s the last particle, due to end at 1.4 s, is gone, and only now does the system
    // leave its parent.
    EXPECT_EQ(ps->getParticleCount(), 0u);
    EXPECT_EQ(ps->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleTest, StaysWithoutAutoRemoveAndRunsForeverWithDurationMinusOne) {
    auto finite = ParticleSystem::create("fx/burst.plist");
    ValueMap endless = burst();
    endless["duration"] = -1;
    write("fx/endless.plist", endless);
    auto forever = ParticleSystem::create("fx/endless.plist");
    scene->addChild(finite);
    scene->addChild(forever);
    // Long enough for the finite system to run out and for the endless one to fill up and replace
    // its dead several times over.
    run(3);
    EXPECT_EQ(finite->getParent(), scene.get());
    EXPECT_EQ(finite->getParticleCount(), 0u);
    EXPECT_FALSE(finite->isActive());
    EXPECT_TRUE(forever->isActive());
    // Capped at the maximum; one may have just died and not yet been replaced.
    EXPECT_LE(forever->getParticleCount(), 10u);
    EXPECT_GE(forever->getParticleCount(), 9u);
    forever->stopSystem();
    // Stopping ends the births but lets the living finish. None has more than one second left, so
    // 1.1 s clears them.
    run(1.1f);
    EXPECT_EQ(forever->getParticleCount(), 0u);
    forever->resetSystem();
    run(0.15f);
    EXPECT_TRUE(forever->isActive());
    // After a reset the clock of births starts afresh: one at 0.1 s, and the next not before 0.2
    // s.
    EXPECT_EQ(forever->getParticleCount(), 1u);
}

TEST_F(ParticleTest, GravityModeParticlesFlyAndFade) {
    auto ps = ParticleSystem::create("fx/burst.plist");
    ps->setPosition(50, 20);
    scene->addChild(ps);
    run(0.45f);
    RecordingRenderer rec;
    rec.record(*ps);
    // Births at 0.1, 0.2, 0.3 and 0.4 s. Checked with ASSERT because the quads are indexed below.
    ASSERT_EQ(rec.quads.size(), 4u);
    // The oldest was born at 0.1 s: it is 0.35 s up at 100 a second, shrinking from 8 to 2.
    const auto& oldest = rec.quads[0];
    EXPECT_NEAR(oldest.centre().x, 50, 0.01);
    EXPECT_NEAR(oldest.centre().y, 20 + 35, 2);
    // The size falls evenly over the one second of life: at age 0.35 it is 8 - 6 * 0.35 = 5.9.
    // Alpha falls in the same way to 65 percent of 255, about 166.
    EXPECT_NEAR(oldest.corner[1].pos.x - oldest.corner[0].pos.x, 8 - 6 * 0.35f, 0.2);
    EXPECT_NEAR(oldest.tint.a, 255 * 0.65f, 5);
    EXPECT_EQ(oldest.tint.r, 255);
    EXPECT_EQ(oldest.tint.g, 128);
    // Quads come oldest first, and the oldest has risen furthest, so each following one must lie
    // lower.
    for (size_t i = 1; i < rec.quads.size(); ++i)
        EXPECT_LT(rec.quads[i].centre().y, rec.quads[i - 1].centre().y);
    // Turned upside down (as bullets' sparks are), the stream goes down.
    ps->setRotation(180);
    // Recorded again without a further frame: the rotation acts on particles already in flight,
    // turning their paths about the emitter's position.
    rec.record(*ps);
    EXPECT_NEAR(rec.quads[0].centre().y, 20 - 35, 2);
}

TEST_F(ParticleTest, RadiusModeParticlesCircleAtTheirRadius) {
    ValueMap ring = burst();
    ring["emitterType"] = 1;
    // Equal radii at both ends of a life keep the distance at 30 throughout, so only the angle
    // changes.
    ring["maxRadius"] = 30.0;
    ring["minRadius"] = 30.0;
    ring["rotatePerSecond"] = 90.0;
    write("fx/ring.plist", ring);
    auto ps = ParticleSystem::create("fx/ring.plist");
    scene->addChild(ps);
    run(0.5f);
    RecordingRenderer rec;
    rec.record(*ps);
    ASSERT_FALSE(rec.quads.empty());
    // The emitter was left at the origin, so the length of the centre is the radius itself.
    for (const auto& q : rec.quads) EXPECT_NEAR(q.centre().length(), 30, 0.01);
    // Born at 90 degrees and turning 90 a second: the oldest has gone 0.4 s round.
    const float degrees = std::atan2(rec.quads[0].centre().y, rec.quads[0].centre().x) * 180 / 3.14159265f;
    EXPECT_NEAR(degrees, 90 + 36, 2);
}

TEST_F(ParticleTest, OwnGeneratorLeavesTheGamesDrawsAlone) {
    ValueMap noisy = burst();
    // Wide variances make the systems really draw random numbers; without them the comparisons
    // below would hold whatever the generator did.
    noisy["angleVariance"] = 180.0;
    noisy["speedVariance"] = 50.0;
    write("fx/noisy.plist", noisy);
    srand48(77);
    // Notes the first number after this seed, then seeds again. A single draw by the particle code
    // from the shared generator would move the sequence on, and the later lrand48 would differ.
    const long expected = lrand48();
    srand48(77);
    auto a = ParticleSystem::create("fx/noisy.plist");
    auto b = ParticleSystem::create("fx/noisy.plist");
    // Equal seeds must give equal streams even though both systems are updated in turn, which
    // holds only if each has a generator of its own.
    a->seed(5);
    b->seed(5);
    scene->addChild(a);
    scene->addChild(b);
    run(0.5f);
    EXPECT_EQ(lrand48(), expected);
    RecordingRenderer ra, rb;
    ra.record(*a);
    rb.record(*b);
    // Equal counts are needed first, as the loop indexes both lists by the same number.
    ASSERT_EQ(ra.quads.size(), rb.quads.size());
    for (size_t i = 0; i < ra.quads.size(); ++i) EXPECT_EQ(ra.quads[i].centre(), rb.quads[i].centre());
}

TEST_F(ParticleTest, MissingOrMalformedFilesGiveNull) {
    writeBytes(assets / "fx" / "junk.plist", "not a plist");
    write("fx/nomax.plist", ValueMap{{"duration", 1.0}});
    ValueMap huge = burst();
    // Beyond the range of a 32-bit count, so it must be refused and not cut down to some smaller
    // number.
    huge["maxParticles"] = 5e9;
    write("fx/huge.plist", huge);
    for (const char* file : {"fx/absent.plist", "fx/junk.plist", "fx/nomax.plist", "fx/huge.plist"}) {
        SCOPED_TRACE(file);
        LogCapture log;
        EXPECT_EQ(ParticleSystem::create(file), nullptr);
        // The message must name the file, so that a null result can be traced to its cause.
        EXPECT_GE(log.count(file), 1u);
    }
    // A missing picture still gives a working system, drawn as plain squares.
    ValueMap plain = burst();
    plain["textureFileName"] = "nothere.png";
    write("fx/plain.plist", plain);
    auto ps = ParticleSystem::create("fx/plain.plist");
    ASSERT_TRUE(ps);
    scene->addChild(ps);
    run(0.2f);
    RecordingRenderer rec;
    rec.record(*ps);
    ASSERT_FALSE(rec.quads.empty());
    // A null texture on a recorded quad is what marks a plain square: the missing picture takes
    // away the image, not the particles.
    EXPECT_EQ(rec.quads[0].texture, nullptr);
}

}  // namespace
