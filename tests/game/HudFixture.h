#pragma once

// A HUD on its own: a scene that holds only a UILayer, whose delegate records what the HUD
// asks of the gameplay scene, so that each request and its moment can be checked.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Stage.h"
#include "engine/data/Store.h"
#include "engine/scene/Scene.h"
#include "game/hud/UILayer.h"
#include "tests/support/GameHarness.h"

class RecordingHudDelegate : public UILayerDelegate {
public:
    struct Call {
        double time;
        std::string op;
        int a = 0, b = 0;
    };

    explicit RecordingHudDelegate(std::function<double()> now) : _now(std::move(now)) {}

    std::vector<Call> calls;

    std::vector<Call> of(const std::string& op) const {
        std::vector<Call> out;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                     [&](const Call& c) { return c.op == op; });
        return out;
    }
    size_t count(const std::string& op) const { return of(op).size(); }

    void setSound_MusicOn_Delegate() override { record("musicOn"); }
    void tutorialEndCharacterAnimationAction_Delegate() override { record("tutorialEnd"); }
    void gameStartAction_Delegate() override { record("gameStart"); }
    void coinResultChangeAction_Delegate(int coins) override { record("coinResult", coins); }
    void nowGunBulletNumberChangeAction_Delegate(int number) override { record("bullet", number); }
    void continueActionFlag_Delegate(bool on) override { record("continueFlag", on); }
    void continueCoinChange_Delegate(bool isBalance, int value) override {
        record("continueCoin", isBalance, value);
    }
    void setContinueReGameAction_Delegate() override { record("continueReGame"); }
    void pauseAction_Delegate() override { record("pause"); }
    void resumeGamePlayAction_Delegate() override { record("resume"); }
    void boosterStartAction_Delegate(int tier, int count) override { record("boosterStart", tier, count); }
    void setComboTimeEndAction_Delegate() override { record("comboTimeEnd"); }
    void gameRestartAction_Delegate() override { record("restart"); }
    void gameEndSceneChangeAction_Delegate() override { record("leave"); }
    void specialAction_Delegate() override { record("special"); }
    void setAndroidKeyState_Delegate(int key) override { record("backKey", key); }

private:
    void record(std::string op, int a = 0, int b = 0) { calls.push_back({_now(), std::move(op), a, b}); }
    std::function<double()> _now;
};

class HudTest : public ::testing::Test {
protected:
    static constexpr double kFrame = GameHarness::kFrame;
    // One frame either way, and a little for float sums of frame times.
    static constexpr double kTolerance = kFrame + 1e-4;

    explicit HudTest(GameHarness::Options options = {}) : h(options), d([this] { return h.time(); }) {}

    void SetUp() override {
        h.setPlayedBefore();
        h.setStore("SetSound_SFX", true);
        buildHud();
    }

    // A fresh scene holding a new HUD, running after one frame.
    void buildHud() {
        auto scene = engine::Scene::create();
        hud = UILayer::create();
        ASSERT_NE(hud, nullptr);
        hud->setDelegate(&d);
        scene->addChild(hud, 10);
        h.stage().runScene(scene);
        h.frames(1);
    }

    // Runs whole frames until the simulated time has reached `t`.
    void runUntilTime(double t) {
        while (h.time() < t - 1e-9) h.frames(1);
    }
    void runFor(double seconds) { runUntilTime(h.time() + seconds); }

    // Starts the start sequence and returns its moment.
    double startSequence() {
        const double t0 = h.time();
        UILayer::onGamePlayStartAction();
        return t0;
    }

    std::vector<double> soundTimes(const std::string& file) const {
        std::vector<double> out;
        for (const auto& s : h.sounds(file)) out.push_back(s.time);
        return out;
    }

    GameHarness h;
    RecordingHudDelegate d;
    engine::Ref<UILayer> hud;
};
