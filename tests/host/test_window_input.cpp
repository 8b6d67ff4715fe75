// A window's input on a real game: game controllers (SDL's virtual joystick, plugged in and out),
// the window's own keys and losing focus.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/Stage.h"
#include "engine/data/Store.h"
#include "game/data/StoredKeys.h"
#include "game/gameplay/GamePlayScene.h"
#include "host/desktop/WindowRunner.h"
#include "host/headless/HeadlessRunner.h"
#include "host/session/GameControls.h"
#include "host/session/Session.h"
#include "host/window/SdlKeys.h"
#include "host/window/WindowInput.h"
#include "tests/host/GameSession.h"
#include "tests/host/HostTestSupport.h"

namespace {

// Members are initialised in the order they are declared, so the hint is set before SDL starts and
// the window is created after. If SDL cannot start, window stays null and start() reports the
// error.
struct SdlWindow {
    // The test's hidden window never has focus, and SDL drops controller events while no
    // window of the program has it.
    bool hint = SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    bool ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
    SDL_Window* window = ok ? SDL_CreateWindow("test", 0, 0, 360, 640, SDL_WINDOW_HIDDEN) : nullptr;
    ~SdlWindow() {
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// Members are destroyed in reverse order: input first, then the runner and the session they were
// built on, and only then the window and the directory. Keep the declarations in this order.
struct WindowInputTest : ::testing::Test {
    hosttest::TempDir dir;
    SdlWindow sdl;
    std::unique_ptr<host::Session> session;
    std::unique_ptr<host::HeadlessRunner> runner;
    std::unique_ptr<host::WindowInput> input;

    // Brings a game to the point where it is being played. The saved player must be on disk before
    // the launch, and the input needs both the window and the session.
    void start(host::WindowInput::Settings settings) {
        ASSERT_TRUE(sdl.window) << SDL_GetError();
        ASSERT_TRUE(hosttest::writeReturningPlayer(dir.path()));
        session = hosttest::launchGame(dir.path());
        ASSERT_NE(session, nullptr);
        runner = std::make_unique<host::HeadlessRunner>(*session, std::nullopt);
        input = std::make_unique<host::WindowInput>(sdl.window, *session, settings);
        ASSERT_TRUE(runUntil([] { return GamePlayScene::_mGameState == GamePlayScene::kPlaying; }, 10));
    }

    // SDL's events so far, then one frame.
    void frame() {
        // Polling also makes SDL take up changes to the virtual joystick, so a new button or axis
        // state reaches the game through this loop.
        SDL_Event e;
        while (SDL_PollEvent(&e)) input->handle(e);
        runner->runFor(1);
    }
    // Time is counted in frames at sixty a second, so 3 seconds are 180 frames at most. The
    // condition is tested before each frame and once more after the last, so a change made by that
    // last frame still counts.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        for (int f = 0; f < int(seconds * 60); ++f) {
            if (done()) return true;
            if (input) {
                frame();
            } else {
                runner->runFor(1);
            }
        }
        return done();
    }
    // Hands the events straight to the input, past SDL's queue. Press and release both arrive
    // before the frame runs, so this is a tap shorter than one frame, and the modifier is set on
    // both.
    void key(SDL_Keycode sym, uint16_t mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        input->handle(e);
        e.type = SDL_KEYUP;
        input->handle(e);
        runner->runFor(1);
    }
    GamePlayScene& game() { return *GamePlayScene::_gp_Self; }
};

TEST(SdlKeys, ControllerButtonsAndTheStick) {
    using engine::KeyCode;
    const struct {
        int button;
        std::optional<KeyCode> key;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::Left},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KeyCode::Left},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::Right},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyCode::Right},
        {SDL_CONTROLLER_BUTTON_X, KeyCode::Space},
        {SDL_CONTROLLER_BUTTON_Y, KeyCode::Space},
        {SDL_CONTROLLER_BUTTON_A, KeyCode::Enter},
        {SDL_CONTROLLER_BUTTON_B, KeyCode::Back},
        {SDL_CONTROLLER_BUTTON_START, KeyCode::P},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, std::nullopt},
        {SDL_CONTROLLER_BUTTON_GUIDE, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(host::keyFromControllerButton(c.button), c.key) << c.button;

    // Out past a firm push, back only near the centre; a swing to the other side lets go first.
    EXPECT_EQ(host::stickDirection(0, 12000), 0);
    EXPECT_EQ(host::stickDirection(0, -20000), -1);
    // A push of 12000 starts nothing from rest, yet it keeps a direction that is already held; by
    // 6000 it has let go. The gap keeps a stick near one limit from flickering between two
    // answers.
    EXPECT_EQ(host::stickDirection(-1, -12000), -1);
    EXPECT_EQ(host::stickDirection(-1, -6000), 0);
    // 12000 to the right ends the hold on the left but is too weak to begin a new one, so the
    // answer is 0. A full 32767 gives 1 at once.
    EXPECT_EQ(host::stickDirection(-1, 12000), 0);
    EXPECT_EQ(host::stickDirection(-1, 32767), 1);
}

TEST_F(WindowInputTest, ControllerPlugsInPlaysAndUnplugs) {
    start({});
    const int id = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                             SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(id, 0) << SDL_GetError();
    // The new pad is announced as an SDL event, which this frame delivers.
    frame();
    ASSERT_EQ(input->controllers(), 1u) << "plugged in while the game runs";
    // The id from attaching is a device index, while this lookup takes an instance id. It finds
    // only joysticks that are open, so it relies on the input having opened the pad in the frame
    // above.
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(id));
    ASSERT_NE(pad, nullptr);
    // Press and release each get a frame of their own. Set and cleared between two polls, the
    // button would look unchanged to SDL.
    const auto press = [&](int button) {
        SDL_JoystickSetVirtualButton(pad, button, 1);
        frame();
        SDL_JoystickSetVirtualButton(pad, button, 0);
        frame();
    };

    const int loaded = game().nowBulletNumber();
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    frame();
    // Back to the centre, or the direction would stay held during the steps that follow.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    frame();
    EXPECT_NE(game().nowBulletNumber(), loaded) << "the stick to the left reloads";

    press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(game().characterState(), GamePlayScene::Attacking) << "R fires";
    // Lets the attack end, so that the pause is tried with the character standing.
    ASSERT_TRUE(runUntil([this] { return game().characterState() == GamePlayScene::Standing; }, 3));

    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPaused) << "Start pauses";
    // The paused state is reached before the resume button is sure to be there, and the A press
    // needs that button.
    ASSERT_TRUE(runUntil([] { return host::controls::resumeButton().has_value(); }, 3));
    press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(runUntil([] { return GamePlayScene::_mGameState == GamePlayScene::kPlaying; }, 5))
        << "A presses the main button, here resume";

    ASSERT_EQ(SDL_JoystickDetachVirtual(id), 0);
    frame();
    EXPECT_EQ(input->controllers(), 0u) << "unplugged";
}

TEST_F(WindowInputTest, LosingFocusPausesAGameBeingPlayedUnlessTurnedOff) {
    for (const bool pauses : {true, false}) {
        start({.fullscreenKeys = false, .pauseOnFocusLoss = pauses});
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        // Delivered by hand, because a hidden window has no focus to lose.
        input->handle(e);
        runner->runFor(2);
        EXPECT_EQ(GamePlayScene::_mGameState, pauses ? GamePlayScene::kPaused : GamePlayScene::kPlaying)
            << pauses;
        // Released in the reverse order of creation, since input and runner were built on the
        // session, and before the next round launches another game.
        input.reset();
        runner.reset();
        session.reset();
    }
}

TEST_F(WindowInputTest, F11AndAltEnterToggleFullscreenWithoutPressingEnter) {
    start({.fullscreenKeys = true, .pauseOnFocusLoss = true});
    // SDL's desktop fullscreen flag contains this bit as well, so either kind of fullscreen is
    // recognised.
    const auto fullscreen = [&] { return (SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN) != 0; };
    ASSERT_FALSE(fullscreen());
    key(SDLK_F11);
    EXPECT_TRUE(fullscreen());
    key(SDLK_F11);
    EXPECT_FALSE(fullscreen());

    // While paused, a plain Enter resumes the game, so an Enter that slipped through would show as
    // a change of state.
    key(SDLK_p);
    ASSERT_TRUE(runUntil([] { return host::controls::resumeButton().has_value(); }, 3));
    key(SDLK_RETURN, KMOD_LALT);
    EXPECT_TRUE(fullscreen());
    // Half a second of frames gives a stray Enter time to act.
    runner->runFor(30);
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPaused) << "Alt+Enter is not Enter";
    key(SDLK_RETURN);
    EXPECT_TRUE(runUntil([] { return GamePlayScene::_mGameState == GamePlayScene::kPlaying; }, 5));
}

TEST(WindowSize, FitsTheDisplayAtNineToSixteenAndNeverBelowTheMinimum) {
    // The results fit nine tenths of the display. Here the height decides: 1080 gives 972, and 972
    // * 9 / 16 = 546.75 is cut to 546. In the next case the width does: 600 gives 540, and 540 *
    // 16 / 9 = 960.
    EXPECT_EQ(host::fittedWindowSize({1920, 1080}), (host::PixelSize{546, 972}));
    EXPECT_EQ(host::fittedWindowSize({600, 2000}), (host::PixelSize{540, 960}))
        << "a narrow display sets the width";
    EXPECT_EQ(host::fittedWindowSize({100, 100}), host::kMinimumWindowSize);
}

}  // namespace
