// Pictures read on the loader's thread must never change what the player sees: a frame that
// needs one still being read waits for it. The same start drawn both ways gives the same
// screens, frame for frame, from the logo through the title into a game.

#include <gtest/gtest.h>

#include <vector>

#include "HostTestSupport.h"
#include "engine/Stage.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/TextureCache.h"
#include "host/session/GameControls.h"
#include "host/session/Session.h"

namespace {

struct Screens {
    std::vector<std::vector<uint8_t>> shots;
    size_t cachedAtEnd = 0;
};

Screens drawStart(bool inBackground) {
    hosttest::TempDir data;
    host::Session::Setup setup;
    setup.assetDir = VALCREST_TEST_ASSETS;
    setup.dataDir = data.path();
    setup.clockStart = 1'800'000'000;
    setup.screen = {180, 320};
    setup.readPicturesInBackground = inBackground;
    host::Session session(setup);
    engine::Stage& stage = session.stage();
    auto renderer = engine::SdlRenderer::createOffscreen(180, 320, stage.getVisibleSize());
    EXPECT_TRUE(renderer);
    if (!renderer) return {};
    stage.setRenderer(renderer.get());
    EXPECT_TRUE(session.launch());

    Screens screens;
    const auto shoot = [&] {
        int w = 0, h = 0;
        screens.shots.push_back(renderer->readPixels(w, h));
    };
    // The logo and its notice, the title, then a tap on play and the first frames of what follows.
    for (int frame = 1; frame <= 420; ++frame) {
        stage.step(1.0f / 60);
        if (frame % 30 == 0) shoot();
    }
    EXPECT_TRUE(host::controls::applyShortcut(stage, engine::KeyCode::Enter));
    for (int frame = 1; frame <= 120; ++frame) {
        stage.step(1.0f / 60);
        if (frame % 10 == 0) shoot();
    }
    stage.textures().finishQueued();
    screens.cachedAtEnd = stage.textures().size();
    stage.setRenderer(nullptr);
    return screens;
}

TEST(BackgroundPictures, ScreensAreTheSameAsWithPicturesLoadedOverFrames) {
    const Screens overFrames = drawStart(false);
    const Screens inBackground = drawStart(true);
    ASSERT_EQ(overFrames.shots.size(), inBackground.shots.size());
    ASSERT_FALSE(overFrames.shots.empty());
    for (size_t i = 0; i < overFrames.shots.size(); ++i) {
        ASSERT_FALSE(overFrames.shots[i].empty());
        EXPECT_TRUE(overFrames.shots[i] == inBackground.shots[i]) << "screen " << i;
    }
    EXPECT_EQ(overFrames.cachedAtEnd, inBackground.cachedAtEnd);
}

}  // namespace
