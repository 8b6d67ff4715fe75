#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Geometry.h"
#include "host/autoplay/PlayPolicy.h"

namespace engine {
class Stage;
}

namespace host {

class HeadlessRunner;
class Session;

// One game the bot has played to its game-over view.
struct GameRecord {
    int number = 0;  // 1 for the first game of the run
    int character = 0;
    int score = 0;
    int bestCombo = 0;
    int coins = 0;         // as the game-over view counts them
    double seconds = 0;    // simulated, from the first block to the game-over view
    long residentKb = -1;  // the process's resident memory then; -1 when not asked for
};

// "game=3 character=2 score=412 best_combo=57 coins=12 seconds=98.35", and rss_kb=... when
// the record has it.
std::string describe(const GameRecord& record);

// The process's resident memory (VmRSS) in kB, or -1 where it cannot be read.
long residentKb();

// A bot that plays the game through the touches a player makes. It starts games from the
// title, skips what a player who has seen it skips, taps through the tutorial, plays with
// PlayPolicy, buys a booster when it can keep enough for a continue, continues when the
// offer comes, and plays again from the game-over view (or goes home first when the next
// game is another character's).
class Autoplay {
public:
    struct Settings {
        std::optional<int> games;  // empty: no end
        int character = -1;        // -1: characters 0 to 14 in turn, one per game
        bool reportResident = false;
        PlayPolicy::Pace pace{};
        double stuckSeconds = 120;  // simulated time without any progress that counts as a hang
    };

    Autoplay(engine::Stage& stage, Settings settings, std::function<void(const GameRecord&)> onGame);

    // The character the given game (1, 2, ...) is to be played with (99: a random one).
    int characterForGame(int number) const;

    // Looks at the screen and touches it as a player would; call before every frame.
    void beforeFrame();

    // All the games asked for are played, and the last one has stored its records.
    bool finished() const { return _settings.games && _gamesPlayed >= *_settings.games && !_recordsDue; }
    int gamesPlayed() const { return _gamesPlayed; }
    // What the game was doing when it stopped moving on, once it has.
    const std::optional<std::string>& stuck() const { return _stuck; }

private:
    void watchGame();
    void watchProgress();
    void act();
    void playGame();
    void onTitle();
    void tap(engine::Vec2 at);
    // Taps on menus and overlays, at most one every few frames.
    bool menuTap(const std::optional<engine::Vec2>& at);
    bool cyclesCharacters() const { return _settings.character < 0; }

    engine::Stage& _stage;
    Settings _settings;
    std::function<void(const GameRecord&)> _onGame;
    PlayPolicy _policy;
    std::optional<engine::Vec2> _heldTouch;
    int _menuGapLeft = 0;
    int _gamesPlayed = 0;
    bool _inGame = false;
    bool _recordsDue = false;  // the game-over view of the last game is still counting out
    double _gameStart = 0;
    int _gameCharacter = 0;
    int _characterStored = 0;  // the game number whose character the store holds
    std::string _progressMark;
    double _lastProgress = 0;
    std::optional<std::string> _stuck;
};

struct AutoplayOutcome {
    int status = 0;  // 0: done (all games, or the time budget spent); 1: the game hung
    std::string message;
};

// Runs the bot over the runner's frames until its games are played, the runner stops or
// the game hangs; prints a line per game to `out`.
AutoplayOutcome runAutoplay(Session& session, HeadlessRunner& runner, const Autoplay::Settings& settings,
                            std::FILE* out);

}  // namespace host
