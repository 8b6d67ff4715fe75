/*
 * Plays the game through simulated touches and reports each finished game. runAutoplay alternates
 * beforeFrame() with one frame of the runner until the bot is finished or stuck or the runner
 * stops. beforeFrame() lifts the previous touch, notes the start or end of a game, checks that
 * something still changes and then acts on the current screen. During play the policy picks a move
 * from a PlayView snapshot; when it waits, and on other screens, buttons are pressed at menu pace.
 * Much of what is read here is static state of the game's own classes.
 */
#include "host/autoplay/Autoplay.h"

#include <fstream>
#include <sstream>

#include "engine/Stage.h"
#include "engine/base/Log.h"
#include "engine/data/Store.h"
#include "game/data/StoredKeys.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/hud/UILayer.h"
#include "host/headless/HeadlessRunner.h"
#include "host/session/GameControls.h"
#include "host/session/Session.h"

namespace host {
namespace {

constexpr int kCharacters = 15;
constexpr int kRandomCharacter = 99;
// A player's pace through buttons and overlays.
constexpr int kMenuGapFrames = 20;

PlayView viewOf(const GamePlayScene& scene) {
    PlayView view;
    view.playing = GamePlayScene::_mGameState == GamePlayScene::kPlaying;
    view.standing = scene.characterState() == GamePlayScene::Standing;
    view.inSpecial = scene.characterState() == GamePlayScene::Special;
    if (!scene.blocks().empty()) {
        const CustomBlockSprite& bottom = *scene.blocks().front();
        view.bottomColour = bottom.getCapsuleColorNumber();
        // The address serves as an identity, so two blocks of the same colour can be told apart.
        view.bottomBlock = reinterpret_cast<uintptr_t>(&bottom);
    }
    view.loadedColour = scene.nowBulletNumber();
    view.bulletsInFlight = scene.bullets().size();
    view.specialLit = controls::specialButton().has_value();
    return view;
}

}  // namespace

std::string describe(const GameRecord& r) {
    char line[200];
    std::snprintf(line, sizeof line, "game=%d character=%d score=%d best_combo=%d coins=%d seconds=%.2f",
                  r.number, r.character, r.score, r.bestCombo, r.coins, r.seconds);
    std::string text = line;
    // A negative value means the figure is not known, as when residentKb() returns -1.
    if (r.residentKb >= 0) text += " rss_kb=" + std::to_string(r.residentKb);
    return text;
}

// Resident memory as the kernel lists it, or -1 when the file or its VmRSS line is missing, as on
// systems without /proc.
long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) != 0) continue;
        std::istringstream fields(line.substr(6));
        long kb = -1;
        fields >> kb;
        return kb;
    }
    return -1;
}

Autoplay::Autoplay(engine::Stage& stage, Settings settings, std::function<void(const GameRecord&)> onGame)
    : _stage(stage), _settings(settings), _onGame(std::move(onGame)), _policy(settings.pace) {
    _lastProgress = stage.time();
}

int Autoplay::characterForGame(int number) const {
    if (!cyclesCharacters()) return _settings.character;
    // Games count from 1: game 1 gets character 0, game 15 gets 14 and game 16 starts over at 0.
    return (number - 1) % kCharacters;
}

void Autoplay::beforeFrame() {
    // A touch lasts one frame. It has to be lifted before act(), because tap() refuses a new touch
    // while one is held.
    if (_heldTouch) {
        _stage.touchEnded(*_heldTouch);
        _heldTouch.reset();
    }
    if (_menuGapLeft > 0) --_menuGapLeft;
    watchGame();
    watchProgress();
    if (!finished() && !_stuck) act();
}

void Autoplay::watchGame() {
    const GamePlayScene* scene =
        controls::screenName(_stage) == "GamePlayScene" ? GamePlayScene::_gp_Self : nullptr;
    if (!scene) {
        _inGame = false;  // left without a game-over view: not a finished game
        _recordsDue = false;
        return;
    }
    // The view stores the records before its buttons take presses.
    if (_recordsDue && (controls::homeButton() || controls::replayButton())) _recordsDue = false;
    // The dead state is excluded because the scene is still there after its game was recorded;
    // otherwise _inGame would be set again and the same game counted twice.
    if (!_inGame && GamePlayScene::_mGameState != GamePlayScene::kDead) {
        _inGame = true;
        _gameStart = _stage.time();
        _gameCharacter = scene->characterNumber();
    }
    // The game-over view ends a game for the count; the dead state alone does not.
    if (!_inGame || !controls::isShown(UILayer::_gameoverLy)) return;

    _inGame = false;
    _recordsDue = true;
    GameRecord record;
    record.number = ++_gamesPlayed;
    record.character = _gameCharacter;
    record.score = scene->score();
    record.bestCombo = scene->bestCombo();
    record.coins = UILayer::_profitCoinN;
    record.seconds = _stage.time() - _gameStart;
    if (_settings.reportResident) record.residentKb = residentKb();
    if (_onGame) _onGame(record);
}

void Autoplay::watchProgress() {
    // The mark joins the values that change in a live run, such as "GamePlayScene/2/1/350/0" for
    // two finished games, state 1, score 350 and character state 0. The clock restarts whenever it
    // differs from the last one.
    std::string mark = controls::screenName(_stage) + "/" + std::to_string(_gamesPlayed);
    if (const GamePlayScene* scene = GamePlayScene::_gp_Self; scene && mark.rfind("GamePlayScene", 0) == 0) {
        mark += "/" + std::to_string(GamePlayScene::_mGameState) + "/" + std::to_string(scene->score()) +
                "/" + std::to_string(scene->characterState());
    }
    if (mark != _progressMark) {
        _progressMark = mark;
        _lastProgress = _stage.time();
        return;
    }
    if (!_stuck && _stage.time() - _lastProgress > _settings.stuckSeconds) {
        _stuck = "nothing has moved on for " + std::to_string(int(_settings.stuckSeconds)) +
                 " simulated seconds at " + mark + " (screen/games/state/score/character state)";
    }
}

void Autoplay::act() {
    const std::string screen = controls::screenName(_stage);
    if (screen == "GamePlayScene" && GamePlayScene::_gp_Self) {
        playGame();
    } else if (screen == "TitleScene") {
        onTitle();
    } else if (screen == "IntroScene") {
        menuTap(controls::introSkip(_stage));
    }
}

void Autoplay::onTitle() {
    const int next = _gamesPlayed + 1;
    // The title stays up for many frames, but the store is written once per coming game.
    if (_characterStored != next) {
        // Chosen and unlocked as the character screen would leave it.
        const int character = characterForGame(next);
        engine::Store& store = _stage.store();
        store.setInt(StoredKeys::kCharacterNumber, character);
        if (character != kRandomCharacter) store.setBool(StoredKeys::characterOpen(character), true);
        if (!store.flush()) engine::logWarning("autoplay: the store could not be written");
        // Set even when the flush failed, so the write is not repeated on every frame.
        _characterStored = next;
    }
    menuTap(controls::titlePlayButton());
}

void Autoplay::playGame() {
    const GamePlayScene& scene = *GamePlayScene::_gp_Self;
    // Moves use tap() rather than menuTap(), so the menu gap does not slow play. Each returns at
    // once, and only a Wait goes on to the buttons below.
    switch (_policy.next(viewOf(scene))) {
        case PlayMove::Reload:
            if (const auto at = controls::reloadPoint(_stage)) tap(*at);
            return;
        case PlayMove::Fire:
            if (const auto at = controls::firePoint(_stage)) tap(*at);
            return;
        case PlayMove::Special:
            if (const auto at = controls::specialButton()) tap(*at);
            return;
        case PlayMove::Wait:
            break;
    }

    switch (GamePlayScene::_mGameState) {
        case GamePlayScene::kTutorial:
            menuTap(controls::tutorialTap(_stage));
            break;
        case GamePlayScene::kPreparing: {
            // A booster only when a continue stays affordable after it.
            const int coins = _stage.store().getInt(StoredKeys::kGameCoin);
            if (coins >= UILayer::kBoosterPrice + UILayer::kContinuePrice)
                menuTap(controls::boosterBuyButton());
            break;
        }
        case GamePlayScene::kDead: {
            // False means that there is no button or that it is too early to press. In the second
            // case the taps below are refused too, so the order of preference holds.
            if (menuTap(controls::continueButton())) break;
            // Every other game the count-out is watched to its end.
            if (_gamesPlayed % 2 == 0 && menuTap(controls::gameOverSkip(_stage))) break;
            const bool sameCharacterNext =
                !cyclesCharacters() || characterForGame(_gamesPlayed + 1) == _gameCharacter;
            // The next character is stored in onTitle(), so a change of character needs the home
            // button.
            menuTap(sameCharacterNext ? controls::replayButton() : controls::homeButton());
            break;
        }
        case GamePlayScene::kPaused:
            menuTap(controls::resumeButton());
            break;
        default:
            break;
    }
}

void Autoplay::tap(engine::Vec2 at) {
    if (_heldTouch) return;
    _stage.touchBegan(at);
    _heldTouch = at;
}

bool Autoplay::menuTap(const std::optional<engine::Vec2>& at) {
    if (!at || _menuGapLeft > 0 || _heldTouch) return false;
    tap(*at);
    // beforeFrame() takes one off per frame, so the next menu tap can come 20 frames after this
    // one.
    _menuGapLeft = kMenuGapFrames;
    return true;
}

AutoplayOutcome runAutoplay(Session& session, HeadlessRunner& runner, const Autoplay::Settings& settings,
                            std::FILE* out) {
    Autoplay bot(session.stage(), settings, [out, &runner](const GameRecord& record) {
        std::fprintf(out, "%s\n", describe(record).c_str());
        // Flushed per game, so a run that is cut short keeps the lines of the games already
        // finished.
        std::fflush(out);
        // A dump after the run shows the sounds since the last game ended.
        runner.forgetSounds();
    });
    while (!bot.finished() && !runner.stopped()) {
        // Before the frame, so that a touch begun here is seen by the frame that follows and
        // lifted ahead of the next.
        bot.beforeFrame();
        if (bot.stuck()) return {1, "autoplay: " + *bot.stuck()};
        runner.runFor(1);
    }
    return {};
}

}  // namespace host
