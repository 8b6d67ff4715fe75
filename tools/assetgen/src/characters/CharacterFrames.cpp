#include <cmath>
#include <string>

#include "Characters.h"
#include "EffectArt.h"
#include "Roster.h"
#include "core/Palette.h"

namespace assetgen {
namespace {

// Two specials hold their first frames for seconds before anything leaves the soldier; a
// charge that grows through those frames makes the wait read as a wind-up. Frame 0 stays
// plain: the game shows it again once the special is over.
struct WindUp {
    int character;
    int first, last;  // special frames through which the charge grows
    int fullTo;       // later frames that keep it at its fullest
    Color glow;
    bool aboveHand;  // at the raised hand (where the device appears), else at the muzzle
};
constexpr WindUp kWindUps[] = {{11, 1, 4, 4, pal::kGold, false}, {12, 1, 4, 11, pal::kCyan, true}};

const WindUp* windUpOf(int character, int frame) {
    for (const WindUp& w : kWindUps)
        if (w.character == character && frame >= w.first && frame <= w.fullTo) return &w;
    return nullptr;
}

// An aura behind the soldier, a charge orb at the point and motes drawn in towards it, all
// growing with t (0 < t <= 1).
Canvas withWindUp(const Canvas& figure, const FigureInfo& info, const WindUp& w, int frame) {
    const double t = std::min(1.0, double(frame - w.first + 1) / (w.last - w.first + 1));
    const PointF at = w.aboveHand ? PointF{info.headTop.x + 1, 44 - info.headTop.y - 4}
                                  : PointF{info.muzzle.x, 44 - info.muzzle.y};
    Canvas out(figure.width(), figure.height());
    const double cx = figure.width() / 2.0, cy = kGroundRow - 14.0;
    out.ellipse(cx, cy, 9 + 6 * t, 13 + 6 * t, w.glow.withAlpha(static_cast<int>(70 + 80 * t)));
    out.ellipse(cx, cy, 7 + 5 * t, 11 + 5 * t, lighter(w.glow, 0.5).withAlpha(static_cast<int>(60 + 70 * t)));
    out.blit(figure, 0, 0);

    const int size = 4 + static_cast<int>(std::lround(6 * t));
    Canvas orb = fx::orb(size, w.glow, lighter(w.glow, 0.5), pal::kWhite);
    fx::darkOutline(orb, w.glow);
    out.blit(orb, static_cast<int>(std::lround(at.x - orb.width() / 2.0)),
             static_cast<int>(std::lround(at.y - orb.height() / 2.0)));
    const double reach = 12 - 6 * t;
    for (int m = 0; m < 6; ++m) {
        const double a = m * M_PI / 3 + frame * 0.7;
        out.set(static_cast<int>(std::lround(at.x + std::cos(a) * reach)),
                static_cast<int>(std::lround(at.y + std::sin(a) * reach)), lighter(w.glow, 0.6));
    }
    return out;
}

}  // namespace

void makeCharacterFrames(AssetSet& out) {
    for (const auto& c : roster()) {
        const std::string n = std::to_string(c.number);
        const std::string kind = "characters_" + n;
        for (int f = 0; f < c.normalCount; ++f)
            out.addEnlarged("CharacterNormal_" + n + "_" + std::to_string(f) + ".png", kind,
                            renderCharacter(c, standingPose(c, f)));
        for (int f = 0; f < c.runCount; ++f)
            out.addEnlarged("CharacterRun_" + n + "_" + std::to_string(f) + ".png", kind,
                            renderCharacter(c, runningPose(c, f)));
        for (int f = 0; f < c.attackCount; ++f)
            out.addEnlarged("CharacterAttack_" + n + "_" + std::to_string(f) + ".png", kind,
                            renderCharacter(c, attackPose(c, f)));
        out.addEnlarged("CharacterStern_" + n + ".png", kind, renderCharacter(c, stunnedPose(c)));
        for (int f = 0; f < 2; ++f)
            out.addEnlarged("CharacterBooster_" + n + "_" + std::to_string(f) + ".png", kind,
                            renderCharacter(c, boosterPose(c, f)));
        for (int k = 0; k < c.specialCount; ++k) {
            FigureInfo info;
            Canvas frame = renderCharacter(c, specialPose(c, k), &info);
            if (const WindUp* w = windUpOf(c.number, k)) frame = withWindUp(frame, info, *w, k);
            out.addEnlarged("CharacterSpecial_" + n + "_" + std::to_string(k) + ".png", kind, frame);
        }
    }
}

}  // namespace assetgen
