#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace host {

// What the bot sees of a game in play, read once a frame.
struct PlayView {
    bool playing = false;             // touches reload and fire now
    bool standing = false;            // the character can start a shot
    bool inSpecial = false;           // a special runs: reload touches are ignored
    std::optional<int> bottomColour;  // capsule colour of the bottom block
    uintptr_t bottomBlock = 0;        // which block is at the bottom, to notice a new one
    int loadedColour = 0;
    size_t bulletsInFlight = 0;
    bool specialLit = false;  // the special button shows and takes presses
};

enum class PlayMove { Wait, Reload, Fire, Special };

// The choices of a good player, one frame at a time. It looks at a new bottom block for a
// moment, reloads until the loaded colour matches the block's capsule, fires, and lets each
// shot land before it looks again; it presses the special as soon as it lights. Taps are
// a few frames apart, as a thumb's are.
class PlayPolicy {
public:
    struct Pace {
        int reactionFrames = 18;  // from a new bottom block to the first move on it
        int tapGapFrames = 5;     // from one tap to the next; at least 2 (down, then up)
    };

    PlayPolicy() : PlayPolicy(Pace{}) {}
    explicit PlayPolicy(Pace pace);

    // Called every frame; a move other than Wait is a tap to make now.
    PlayMove next(const PlayView& view);

private:
    // A fire touch makes its bullet only after the attack delay; until then a reload would
    // change the colour of that bullet.
    bool shotStillComing(const PlayView& view);

    Pace _pace;
    uintptr_t _seenBlock = 0;
    int _reactionLeft = 0;
    int _gapLeft = 0;
    bool _shotPending = false;
    size_t _bulletsAtShot = 0;
    int _pendingFrames = 0;
};

}  // namespace host
