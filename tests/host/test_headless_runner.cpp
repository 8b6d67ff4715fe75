/*
 * Runs scripts against a session without a window and checks what the game sees of them. The
 * fixture puts its own scene on the stage, with a probe layer that records touches and key
 * releases with the stage's frame number, so tests can compare exact frames. Each call of the run
 * helper parses its script and makes a fresh runner, while the session, stage and probe last for
 * the whole test, so a second run starts from the state the first one left. The expected numbers
 * rest on 60 frames to a second.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Stage.h"
#include "engine/audio/AudioEngine.h"
#include "engine/data/Store.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Listeners.h"
#include "engine/scene/Scene.h"
#include "host/headless/HeadlessRunner.h"
#include "host/session/Session.h"
#include "tests/host/HostTestSupport.h"

namespace {

// Records every touch and key with the frame that delivered it.
struct Probe {
    struct Event {
        std::string what;
        engine::Vec2 at;
        unsigned long frame;
        // Compares all three fields, so an event at the right place but one frame late fails the
        // test.
        bool operator==(const Event&) const = default;
    };
    std::vector<Event> events;
};

class ProbeLayer : public engine::Layer {
public:
    explicit ProbeLayer(Probe& probe) : _probe(probe) {}
    void onEnter() override {
        engine::Layer::onEnter();
        auto& events = engine::Stage::current().events();
        auto touch = engine::EventListenerTouch::create();
        touch->onTouchBegan = [this](engine::Touch& t) {
            note("began", t.getLocation());
            return true;
        };
        touch->onTouchMoved = [this](engine::Touch& t) { note("moved", t.getLocation()); };
        touch->onTouchEnded = [this](engine::Touch& t) { note("ended", t.getLocation()); };
        events.addListenerWithFixedPriority(touch, -1);
        auto keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](engine::KeyCode k) {
            // Back gets a name of its own and other keys are all "key", so Menu and Space look
            // alike in the record.
            note(k == engine::KeyCode::Back ? "back" : "key", {});
            // Gives the tests a quit that comes from the game and not from a script command. A
            // script that goes on after "key menu" is therefore cut short.
            if (k == engine::KeyCode::Menu) engine::Stage::current().requestQuit();
        };
        events.addListenerWithSceneGraphPriority(keys, this);
    }

private:
    void note(const std::string& what, engine::Vec2 at) {
        // The frame number is read at delivery, so it tells when the stage handed the input over,
        // not when the script line was reached.
        _probe.events.push_back({what, at, engine::Stage::current().frameCount()});
    }
    Probe& _probe;
};

// A node that shows a picture, for tap-on.
struct Picture : engine::Node {
    explicit Picture(std::string p) : picture(std::move(p)) {}
    std::string picture;
    std::string pictureName() const override { return picture; }
};

struct RunnerTest : ::testing::Test {
    hosttest::TempDir dir;
    Probe probe;
    // Declared last so that it is destroyed first: the probe layer in its scene holds a reference
    // to probe, and its data folder lies in dir.
    std::unique_ptr<host::Session> session;

    void SetUp() override {
        host::Session::Setup setup;
        setup.assetDir = VALCREST_TEST_ASSETS;
        setup.dataDir = dir.path();
        // A fixed start lets tests compare the clock with exact seconds.
        setup.clockStart = 1'000'000;
        setup.start = host::StartScene::Demo;
        session = std::make_unique<host::Session>(setup);
        auto scene = engine::Scene::create();
        scene->addChild(engine::make<ProbeLayer>(probe));
        // The tests count on no stage frame having run before this point: the first input of a
        // script is expected on frame 1.
        session->stage().runScene(scene);
    }

    host::RunOutcome run(const std::string& script, std::optional<double> seconds = std::nullopt,
                         int64_t* frames = nullptr) {
        const auto parsed = host::parseScript(script);
        // EXPECT and not ASSERT, since gtest's ASSERT macros need a function that returns void. A
        // script that doesn't parse fails the test, but its lines are still run.
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        host::HeadlessRunner runner(*session, seconds);
        const auto outcome = runner.run(parsed.lines);
        // The count belongs to this call's runner alone, while the stage's own frame count goes on
        // from one call to the next.
        if (frames) *frames = runner.framesRun();
        return outcome;
    }

    engine::Node& scene() { return *session->stage().getRunningScene(); }
};

TEST_F(RunnerTest, InputCommandsEachTakeTheirFramesInOrder) {
    ASSERT_EQ(run("tap 10 20\nback\nkey space\ndown 1 2\nmove 3 4\nup 5 6\nwait 0.5\nkey menu\n").status, 0);
    using E = Probe::Event;
    // A tap takes two frames, one for the touch and one for the release, and the other inputs take
    // one each, which makes 7. The half second adds 30, so the last key lands on 7 + 30 + 1 = 38.
    EXPECT_EQ(probe.events, (std::vector<E>{{"began", {10, 20}, 1},
                                            {"ended", {10, 20}, 2},
                                            {"back", {}, 3},
                                            {"key", {}, 4},
                                            {"began", {1, 2}, 5},
                                            {"moved", {3, 4}, 6},
                                            {"ended", {5, 6}, 7},
                                            {"key", {}, 38}}));
}

TEST_F(RunnerTest, WaitsAreFixedFramesAndTheClockFollows) {
    int64_t frames = 0;
    ASSERT_EQ(run("wait 0.5\nframes 3\nclock 5000\nadvance-clock 30\nwait 1.5\n", {}, &frames).status, 0);
    // Setting or advancing the clock takes no frame.
    EXPECT_EQ(frames, 30 + 3 + 90);
    EXPECT_EQ(session->stage().frameCount(), 123u);
    // The clock is set to 5000 after the first 33 frames, so these don't count. 30 seconds are
    // added, then 1.5 seconds of frames give 5031.5, which reads as 5031.
    EXPECT_EQ(session->stage().clock().unixSeconds(), 5000 + 30 + 1);
}

TEST_F(RunnerTest, BackgroundStopsTheStageButNotTheClock) {
    int64_t frames = 0;
    ASSERT_EQ(run("background\nwait 2\ntap 1 1\nforeground\nwait 0.1\n", {}, &frames).status, 0);
    // Two seconds of waiting, the two frames of the tap and 0.1 second in front: the runner counts
    // frames in the background as well, the stage just the last 6.
    EXPECT_EQ(frames, 120 + 2 + 6);
    EXPECT_EQ(session->stage().frameCount(), 6u);
    // 128 frames are about 2.13 seconds, which reads as 2.
    EXPECT_EQ(session->stage().clock().unixSeconds(), 1'000'000 + 2);
    // The tap made in the background arrives when the stage runs again.
    ASSERT_EQ(probe.events.size(), 2u);
    EXPECT_EQ(probe.events[0].frame, 1u);
}

TEST_F(RunnerTest, StopsAtTheTimeLimitOrWhenQuitting) {
    int64_t frames = 0;
    const auto shot = dir / "late.png";
    // The limit of 0.1 second is 6 frames, so the run ends inside the wait and the screenshot line
    // is never reached. Running out of time still gives status 0.
    ASSERT_EQ(run("wait 10\nscreenshot " + shot.string() + "\n", 0.1, &frames).status, 0);
    EXPECT_EQ(frames, 6);
    EXPECT_FALSE(std::filesystem::exists(shot));

    // The quit command takes no frame itself, so just the 6 frames of the first wait are counted.
    ASSERT_EQ(run("wait 0.1\nquit\nwait 5\n", {}, &frames).status, 0);
    EXPECT_EQ(frames, 6);
    // The game's own request (Menu here) ends the run too.
    ASSERT_EQ(run("key menu\nwait 5\n", {}, &frames).status, 0);
    // The one frame is the one that delivers the key; nothing of the wait follows.
    EXPECT_EQ(frames, 1);
}

TEST_F(RunnerTest, TapOnHitsTheFrontMostPictureAndRejectsAnUnknownOne) {
    auto back = engine::make<Picture>("button.png");
    auto front = engine::make<Picture>("button.png");
    back->setContentSize({100, 100});
    back->setPosition(100, 100);
    front->setContentSize({20, 40});
    // With the anchor in the middle, the node's centre is its position, so the tap is expected at
    // exactly 300, 500.
    front->setAnchorPoint({0.5f, 0.5f});
    front->setPosition(300, 500);
    scene().addChild(back, 1);
    scene().addChild(front, 2);

    ASSERT_EQ(run("tap-on button.png\n").status, 0);
    ASSERT_FALSE(probe.events.empty());
    EXPECT_EQ(probe.events.front().at, (engine::Vec2{300, 500}));

    const auto outcome = run("wait 0.1\ntap-on missing.png\n");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.message.rfind("line 2: ", 0), 0u) << outcome.message;
    EXPECT_NE(outcome.message.find("tap-on missing.png"), std::string::npos) << outcome.message;
}

TEST_F(RunnerTest, SetWritesAndFlushesTheStore) {
    ASSERT_EQ(run("set SetSound_SFX bool true\nset Coin int 250\nset GameTime string 1800000000\n").status,
              0);
    // The session is still alive here, so a second store opened on the same file sees the values
    // only if they have reached the disk.
    const engine::Store reread(dir / "store.plist");
    EXPECT_TRUE(reread.getBool("SetSound_SFX"));
    EXPECT_EQ(reread.getInt("Coin"), 250);
    EXPECT_EQ(reread.getString("GameTime"), "1800000000");
}

TEST_F(RunnerTest, GaugeGoesThroughTheGamesHook) {
    // With no hook set under this name, the command fails.
    EXPECT_EQ(run("gauge 50\n").status, 2);
    std::vector<double> seen;
    session->hooks().set("gauge", [&](double v) {
        seen.push_back(v);
        // The hook's answer decides the status: 50 is accepted and gives 0, 120 is refused and
        // gives 2.
        return v <= 100;
    });
    EXPECT_EQ(run("gauge 50\n").status, 0);
    EXPECT_EQ(run("gauge 120\n").status, 2);
    // The refused 120 did reach the hook. The first 50 is missing because no hook was set then.
    EXPECT_EQ(seen, (std::vector<double>{50, 120}));
}

TEST_F(RunnerTest, DumpsReportOnlyTheSoundsSinceTheLastDump) {
    const auto first = dir / "a.json", second = dir / "b.json";
    auto& audio = session->stage().audio();
    host::HeadlessRunner runner(*session, std::nullopt);
    audio.playEffect("one.wav", false, 1, 0, 1);
    runner.runFor(2);
    ASSERT_TRUE(runner.dump(first));
    audio.playMusic("two.mp3", true);
    ASSERT_TRUE(runner.dump(second));

    const auto a = nlohmann::json::parse(hosttest::readText(first));
    const auto b = nlohmann::json::parse(hosttest::readText(second));
    ASSERT_EQ(a["sounds"].size(), 1u);
    EXPECT_EQ(a["sounds"][0]["op"], "playEffect");
    EXPECT_EQ(a["sounds"][0]["file"], "one.wav");
    EXPECT_EQ(a["sounds"][0]["time"], 0);
    ASSERT_EQ(b["sounds"].size(), 1u);
    EXPECT_EQ(b["sounds"][0]["file"], "two.mp3");
    // Two frames ran between the sounds, so the second is stamped 2/60, about 0.033 second, where
    // the first has 0.
    EXPECT_NEAR(b["sounds"][0]["time"].get<double>(), 2.0 / 60, 0.001);
}

}  // namespace
