#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Stage.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace enginetest {

inline constexpr float kFrame60 = 1.0f / 60;

// The first frame, counting from 1, that ends at or after `seconds` at `fps` frames a second.
inline int frameReaching(double seconds, int fps) {
    return int(std::ceil(seconds * fps - 1e-3));
}

// A stage with a 640 x 1136 screen, an in-memory store and recording audio, and a scene running.
struct TestStage {
    explicit TestStage(engine::Size screen = {640, 1136})
        : stage(config(screen)), scene(engine::Scene::create()) {
        stage.runScene(scene);
    }

    static engine::Stage::Config config(engine::Size screen) {
        engine::Stage::Config c;
        c.screenPixels = screen;
        return c;
    }

    void frames(int n, float dt = kFrame60) {
        for (int i = 0; i < n; ++i) stage.step(dt);
    }
    // Steps until `done` holds, at most `limit` frames; returns the frame count of the stage.
    template <class Pred>
    unsigned long framesUntil(Pred done, int limit = 10000, float dt = kFrame60) {
        for (int i = 0; i < limit && !done(); ++i) stage.step(dt);
        return stage.frameCount();
    }
    // A touch down and up at one point, delivered by the next frame.
    void tap(engine::Vec2 p, float dt = kFrame60) {
        stage.touchBegan(p);
        stage.touchEnded(p);
        stage.step(dt);
    }
    engine::RecordingAudio& audio() { return dynamic_cast<engine::RecordingAudio&>(stage.audio()); }

    engine::Stage stage;
    engine::Ref<engine::Scene> scene;
};

class StageFixture : public ::testing::Test, protected TestStage {};

// A renderer that writes down what it is asked to do, one line per call.
class TraceRenderer : public engine::Renderer {
public:
    void beginFrame(engine::Color4B) override { calls.push_back("begin"); }
    void endFrame() override { calls.push_back("end"); }
    void drawQuad(const engine::Texture*, const engine::Vertex (&)[4], engine::Color4B,
                  engine::BlendMode) override {
        calls.push_back("quad");
    }
    void drawSolid(const engine::Vec2 (&)[4], engine::Color4B, engine::BlendMode) override {
        calls.push_back("solid");
    }
    void pushClip(const engine::Rect& r) override {
        clips.push_back(r);
        calls.push_back("clip");
    }
    void popClip() override { calls.push_back("unclip"); }
    unsigned quadsThisFrame() const override { return 0; }
    // Lets nodes note their own drawing in the same trace.
    void note(std::string what) { calls.push_back(std::move(what)); }

    std::vector<std::string> calls;
    std::vector<engine::Rect> clips;
};

}  // namespace enginetest
