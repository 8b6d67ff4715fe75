#include "host/autoplay/PlayPolicy.h"

#include <algorithm>

namespace host {
namespace {

// Longer than any character's attack delay: a shot that made no bullet by then never will.
constexpr int kLongestShotDelayFrames = 60;

}  // namespace

PlayPolicy::PlayPolicy(Pace pace) : _pace(pace) {
    _pace.reactionFrames = std::max(_pace.reactionFrames, 0);
    _pace.tapGapFrames = std::max(_pace.tapGapFrames, 2);
}

bool PlayPolicy::shotStillComing(const PlayView& view) {
    if (!_shotPending) return false;
    ++_pendingFrames;
    // The bullet is out, or it met its block on the frame it was made.
    const bool landed = view.bulletsInFlight > _bulletsAtShot || view.bottomBlock != _seenBlock;
    if (landed || _pendingFrames > kLongestShotDelayFrames) _shotPending = false;
    return _shotPending;
}

PlayMove PlayPolicy::next(const PlayView& view) {
    if (_gapLeft > 0) --_gapLeft;
    if (!view.playing) {
        _shotPending = false;
        _seenBlock = 0;
        return PlayMove::Wait;
    }
    if (shotStillComing(view)) return PlayMove::Wait;

    if (view.bottomBlock != _seenBlock) {
        _seenBlock = view.bottomBlock;
        _reactionLeft = _pace.reactionFrames;
    }
    const bool looking = _reactionLeft > 0;
    if (looking) --_reactionLeft;
    if (_gapLeft > 0) return PlayMove::Wait;

    const auto tap = [this](PlayMove move) {
        _gapLeft = _pace.tapGapFrames;
        return move;
    };
    // Only a standing character can start a special without losing a shot on its way.
    if (view.specialLit && view.standing && view.bulletsInFlight == 0) return tap(PlayMove::Special);
    if (looking || !view.bottomColour || view.bulletsInFlight > 0) return PlayMove::Wait;

    if (view.loadedColour != *view.bottomColour) {
        return view.inSpecial ? PlayMove::Wait : tap(PlayMove::Reload);
    }
    if (!view.standing) return PlayMove::Wait;
    _shotPending = true;
    _bulletsAtShot = view.bulletsInFlight;
    _pendingFrames = 0;
    return tap(PlayMove::Fire);
}

}  // namespace host
