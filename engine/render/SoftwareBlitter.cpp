/*
 * Blends textured quads and solid rectangles onto a software surface, with its own loops when the
 * target is RGBA32 and through SDL otherwise. draw() picks one of three ways: the texture's own
 * pixels for an upright, unscaled placement, a resample straight onto the target for a placement
 * not kept yet, or a kept resampled picture. Before they touch the target, these ways go through
 * release() or hold(), which look after the list of rectangles still owed a clear or an opaque
 * copy. endFrame() closes each frame: it settles that list, then uses the frame number to drop
 * what was not drawn.
 */
#include "engine/render/SoftwareBlitter.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Composite.h"

namespace engine {

namespace {

// The bytes in memory run R, G, B, A whatever the machine's byte order, so the address arithmetic
// below can count 4 bytes to a pixel.
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_RGBA32;

// Rectangles that do not meet give a size of 0, not a negative one: x spans 0..10 and 20..25 give
// a width of max(0, 10 - 20) = 0.
PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Smaller pictures are blended pixel by pixel: their runs would cost about what they save.
constexpr int kSmallestWithRuns = 1024;

// Pieces held back (the pending clear's, opaque copies') followed before they are all drawn.
constexpr size_t kMostHeld = 48;

// Compares the owners, not the objects, so it also works once the texture has died: a new texture
// at the same address has another owner and does not match.
bool sameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

void SoftwareBlitter::SurfaceFree::operator()(SDL_Surface* s) const {
    SDL_FreeSurface(s);
}

// Each side grows on its own and does not shrink: a 100 x 50 picture asked for 60 x 80 becomes 100
// x 80. After a failure the surface is null, so holds() is false and the next call tries again.
bool SoftwareBlitter::Picture::fit(int w, int h) {
    if (holds(w, h)) return true;
    capacityW = std::max(capacityW, w);
    capacityH = std::max(capacityH, h);
    // The surface borrows the vector's memory, so it has to go before assign() can move that
    // memory.
    surface.reset();
    pixels.assign(size_t(capacityW) * size_t(capacityH) * 4, 0);
    surface.reset(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), capacityW, capacityH, 32, pitch(), kPixelFormat));
    if (!surface)
        logOnce(LogLevel::Error,
                format("Cannot make a %d x %d surface: %s", capacityW, capacityH, SDL_GetError()));
    return surface != nullptr;
}

size_t SoftwareBlitter::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.texture);
    // The shifts make the order of the values count, so that a 20 x 30 window and a 30 x 20 one do
    // not simply cancel out to the same hash.
    const auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    const auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return size_t(u);
    };
    mix(k.version);
    for (int v : {k.source.x0, k.source.y0, k.source.x1, k.source.y1}) mix(size_t(uint32_t(v)));
    for (float f : {k.origin.x, k.origin.y, k.alongX.x, k.alongX.y, k.alongY.x, k.alongY.y}) mix(bits(f));
    mix(size_t(uint32_t(k.w)));
    mix(size_t(uint32_t(k.h)));
    // The four channels fit in one word, red lowest: {255, 0, 0, 128} becomes 0x800000FF.
    mix(size_t(k.tint.r) | size_t(k.tint.g) << 8 | size_t(k.tint.b) << 16 | size_t(k.tint.a) << 24);
    return h;
}

SoftwareBlitter::SoftwareBlitter() = default;
SoftwareBlitter::~SoftwareBlitter() = default;

// The map goes by address, which a later texture may reuse, and a texture's pixels may change.
// Another owner or version therefore throws away the surface and the runs made from the old
// pixels.
SoftwareBlitter::Plain& SoftwareBlitter::plainFor(const Texture& texture) {
    Plain& plain = _plain[&texture];
    if (!sameOwner(plain.owner, texture.lifetime()) || plain.version != texture.version()) {
        plain.owner = texture.lifetime();
        plain.version = texture.version();
        plain.surface.reset();
        plain.parts.clear();
    }
    return plain;
}

// Made on first use, for targets of another format. It can return null when SDL fails, and blit()
// then draws nothing.
SDL_Surface* SoftwareBlitter::plainSurface(const Texture& texture, Plain& plain) {
    if (!plain.surface) {
        // SDL only reads a blit's source.
        plain.surface.reset(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(texture.pixels().data()),
                                                               texture.width(), texture.height(), 32,
                                                               texture.width() * 4, kPixelFormat));
    }
    return plain.surface.get();
}

// A part gets runs on the second frame running: drawn in frame 5 it is noted and null is returned,
// in frame 6 its runs are built and used, and if frame 7 does not draw it, endFrame() forgets it.
// The smallest part to qualify is one of 1024 pixels, such as 32 x 32.
const PixelRuns* SoftwareBlitter::plainRuns(const Texture& texture, Plain& plain, const TexelRect& part) {
    if (part.width() * part.height() < kSmallestWithRuns) return nullptr;
    auto it = std::find_if(plain.parts.begin(), plain.parts.end(),
                           [&part](const Plain::Part& p) { return p.rect == part; });
    if (it == plain.parts.end()) {
        // Drawn once so far: the runs would cost more than they save.
        plain.parts.push_back({part, _frame, std::nullopt});
        return nullptr;
    }
    // lastFrame still tells of the earlier draw here, so it is updated after this test. Two draws
    // within one frame do not count as two frames.
    if (!it->runs && it->lastFrame != _frame) {
        const size_t pitch = size_t(texture.width()) * 4;
        it->runs.emplace(
            ConstPixelSpan{texture.pixels().data() + size_t(part.y0) * pitch + size_t(part.x0) * 4,
                           int(pitch)},
            part.width(), part.height());
    }
    it->lastFrame = _frame;
    // This points into the parts vector, so it is good until another part is added; blit() is done
    // with it before that.
    return it->runs ? &*it->runs : nullptr;
}

bool SoftwareBlitter::ownsBlending(const SDL_Surface* target) {
    return target && target->format->format == kPixelFormat;
}

// `from` is counted from source.pixels and has the size of `to`. `alpha` matters to our own loops
// alone: for other formats draw() passes 255 and bakes the fade into the picture.
void SoftwareBlitter::blit(const Source& source, const PixelRect& from, SDL_Surface* target,
                           const PixelRect& to, uint8_t alpha, BlendMode blend) {
    if (!target || to.empty()) return;
    // With these three conditions an opaque source pixel simply replaces the target's, so a plain
    // copy made later gives the same result. Putting it off also needs source.held, as the pixels
    // are read again after this call.
    const bool copies = alpha == 255 && blend == BlendMode::Normal && ownsBlending(target);
    if (copies && source.opaque && source.held) {
        hold(target, to, source.pixels + size_t(from.y) * size_t(source.pitch) + size_t(from.x) * 4,
             source.pitch);
        return;
    }
    if (copies && source.runs && source.held && source.runs->opaqueRowsCount() > 0) {
        // The rows opaque from edge to edge are held back like an opaque picture; the rest
        // (above and below) is blended now.
        const int first = std::max(from.y, source.runs->opaqueRowsFirst());
        const int end =
            std::min(from.y + from.h, source.runs->opaqueRowsFirst() + source.runs->opaqueRowsCount());
        if (end - first > 0) {
            // Not marked as held, so the two calls below go on to the blending and do not split
            // again. A part without rows ends at the empty test.
            const Source rest{source.pixels, source.pitch, false, source.surface, source.runs, false};
            blit(rest, {from.x, from.y, from.w, first - from.y}, target, {to.x, to.y, to.w, first - from.y},
                 alpha, blend);
            hold(target, {to.x, to.y + first - from.y, to.w, end - first},
                 source.pixels + size_t(first) * size_t(source.pitch) + size_t(from.x) * 4, source.pitch);
            const int after = from.y + from.h - end;
            blit(rest, {from.x, end, from.w, after}, target, {to.x, to.y + end - from.y, to.w, after}, alpha,
                 blend);
            return;
        }
    }
    // Blending reads the target, so what is owed there must be drawn first; an opaque copy hides
    // it, and it can be dropped.
    release(target, to, source.opaque && copies);
    if (ownsBlending(target)) {
        if (SDL_LockSurface(target) != 0) return;
        const PixelSpan out{
            static_cast<uint8_t*>(target->pixels) + size_t(to.y) * size_t(target->pitch) + size_t(to.x) * 4,
            target->pitch};
        // The runs are counted from source.pixels, so the start is passed as from.x and from.y.
        // composite() below gets a pointer already moved there.
        if (source.runs && !source.opaque) {
            compositeRuns({source.pixels, source.pitch}, *source.runs, from.x, from.y, to.w, to.h, out, alpha,
                          blend);
        } else {
            const ConstPixelSpan in{
                source.pixels + size_t(from.y) * size_t(source.pitch) + size_t(from.x) * 4, source.pitch};
            composite(in, out, to.w, to.h, alpha, blend, source.opaque);
        }
        SDL_UnlockSurface(target);
        return;
    }
    // Another target format: SDL converts (tints, fades included, are baked into the source).
    SDL_Surface* surface = source.surface;
    if (!surface) return;
    // The mode stays with the surface between blits, and a kept surface may be drawn another way
    // next time, so it is set before each one.
    SDL_SetSurfaceBlendMode(surface, blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
                                     : source.opaque              ? SDL_BLENDMODE_NONE
                                                                  : SDL_BLENDMODE_BLEND);
    SDL_Rect s{from.x, from.y, from.w, from.h}, d{to.x, to.y, to.w, to.h};
    // SDL_LowerBlit does no clipping: it relies on draw() having cut the rectangle to the target.
    SDL_LowerBlit(surface, &s, target, &d);
}

void SoftwareBlitter::draw(SDL_Surface* target, const Texture& texture, const TexelPlacement& p, Color4B tint,
                           BlendMode blend, PixelRect clip) {
    if (!target) return;
    // The addresses worked out further down are not checked again, so the clip is cut to the
    // target here.
    clip = intersect(clip, {0, 0, target->w, target->h});
    const PixelRect window = coveredPixels(p, clip);
    if (window.empty() || p.source.width() <= 0 || p.source.height() <= 0) return;

    // A fade (a tint of alpha alone) is applied as the picture is blended, so a fading sprite
    // keeps its picture; other tints are part of the picture.
    const bool fade = ownsBlending(target) && tint.r == 255 && tint.g == 255 && tint.b == 255;
    const uint8_t alpha = fade ? tint.a : 255;
    // On an RGBA32 target, tint {255, 255, 255, 128} gives alpha 128 and a white `baked`; {255, 0,
    // 0, 128} gives alpha 255 and is baked whole.
    const Color4B baked = fade ? Color4B{255, 255, 255, 255} : tint;

    // Upright, unscaled and untinted: the texture's own pixels, snapped to whole pixels.
    if (baked == Color4B{255, 255, 255, 255} && p.alongX.y == 0 && p.alongY.x == 0 &&
        std::fabs(p.alongX.x - float(p.source.width())) < 1e-3f &&
        std::fabs(p.alongY.y - float(p.source.height())) < 1e-3f) {
        // The first pixel whose centre is not left of the origin (or above it): 10.5 gives 10,
        // 10.6 gives 11.
        const int x = int(std::ceil(p.origin.x - 0.5f)), y = int(std::ceil(p.origin.y - 0.5f));
        const PixelRect to = intersect({x, y, p.source.width(), p.source.height()}, clip);
        if (to.empty()) return;
        Plain& plain = plainFor(texture);
        if (ownsBlending(target)) {
            // From the part's own corner, where its runs begin.
            const size_t pitch = size_t(texture.width()) * 4;
            const uint8_t* corner =
                texture.pixels().data() + size_t(p.source.y0) * pitch + size_t(p.source.x0) * 4;
            // to.x - x is what the clip took off the left: a picture at x = -5 starts from its
            // column 5. `held` keeps its default, so the texture's own pixels are read before
            // draw() returns and not held back.
            blit({corner, int(pitch), false, nullptr, plainRuns(texture, plain, p.source)},
                 {to.x - x, to.y - y, to.w, to.h}, target, to, alpha, blend);
        } else {
            // The SDL surface spans the whole texture, so the part's corner is added here.
            const PixelRect from{p.source.x0 + to.x - x, p.source.y0 + to.y - y, to.w, to.h};
            blit({texture.pixels().data(), texture.width() * 4, false, plainSurface(texture, plain)}, from,
                 target, to, alpha, blend);
        }
        return;
    }

    const Vec2 corner{float(window.x), float(window.y)};
    TexelPlacement local = p;
    // Relative to the window, a picture moved by whole pixels along with its window keeps its key:
    // origin 100.25 with the window at 100 and origin 107.25 with it at 107 both give 0.25.
    local.origin = p.origin - corner;
    const Key key{&texture, texture.version(), p.source, local.origin, p.alongX,
                  p.alongY, window.w,          window.h, baked};
    // endFrame() erases entries not drawn in its frame, so one found here was drawn in this frame
    // or the one before.
    auto [it, fresh] = _kept.try_emplace(key);
    Kept& kept = it->second;
    if (!fresh && !sameOwner(kept.owner, texture.lifetime())) {
        // A texture that died, and a newcomer at its address: its old picture may be held back.
        drawHeldBack(target);
        kept.picture.reset();
    }
    kept.owner = texture.lifetime();
    kept.lastFrame = _frame;
    // Other formats skip this shortcut even the first time, because SDL needs a surface to blit
    // from.
    if (fresh && ownsBlending(target)) {
        // Drawn for the first time (a sprite that moves or turns is, every frame): straight
        // onto the target. Drawn the same way next frame, it gets a picture of its own.
        release(target, window, false);
        if (SDL_LockSurface(target) != 0) return;
        auto* corner = static_cast<uint8_t*>(target->pixels) + size_t(window.y) * size_t(target->pitch) +
                       size_t(window.x) * 4;
        resampleOnto(texture.pixels().data(), texture.width(), texture.height(), local,
                     {0, 0, window.w, window.h}, baked, !texture.isAliased(), corner, target->pitch, alpha,
                     blend);
        SDL_UnlockSurface(target);
        return;
    }
    if (!kept.picture) {
        kept.picture = newPicture(window.w, window.h);
        Picture& picture = *kept.picture;
        if (!picture.fit(window.w, window.h)) {
            // This ends the life of `kept` as well, so nothing may follow but the return. The next
            // draw starts afresh.
            _kept.erase(it);
            return;
        }
        picture.opaque = resample(texture.pixels().data(), texture.width(), texture.height(), local,
                                  {0, 0, window.w, window.h}, baked, !texture.isAliased(),
                                  picture.pixels.data(), picture.pitch())
                             .opaque;
        // A spare brings the runs of its former contents with it, and they do not describe the new
        // pixels.
        picture.runs.reset();
        if (!picture.opaque && ownsBlending(target) && window.w * window.h >= kSmallestWithRuns)
            picture.runs.emplace(ConstPixelSpan{picture.pixels.data(), picture.pitch()}, window.w, window.h);
    }
    Picture& picture = *kept.picture;
    // The last field lets blit() hold pointers into the picture: endFrame() draws what is held
    // before it drops pictures.
    blit({picture.pixels.data(), picture.pitch(), picture.opaque, picture.surface.get(),
          picture.runs ? &*picture.runs : nullptr, true},
         {0, 0, window.w, window.h}, target, window, alpha, blend);
}

// Spares are sorted by height, then width, so the search starts at the first one high enough but
// may meet some too narrow. For 100 wide and 50 high, a spare 90 wide and 60 high is passed over
// and one 120 wide and 60 high is taken. Its old pixels are still in it.
std::unique_ptr<SoftwareBlitter::Picture> SoftwareBlitter::newPicture(int w, int h) {
    // A spare that holds it, of the least height that does.
    for (auto it = _spares.lower_bound({h, w}); it != _spares.end(); ++it) {
        if (it->first.second < w) continue;
        auto picture = std::move(it->second);
        _spares.erase(it);
        return picture;
    }
    return std::make_unique<Picture>();
}

bool SoftwareBlitter::fill(SDL_Surface* target, PixelRect rect, Color4B color, BlendMode blend,
                           PixelRect clip) {
    if (!ownsBlending(target)) return false;
    const PixelRect to = intersect(intersect(rect, clip), {0, 0, target->w, target->h});
    // Nothing to draw counts as done; false would send the caller to fill it another way.
    if (to.empty() || color.a == 0) return true;
    release(target, to, color.a == 255 && blend == BlendMode::Normal);
    if (SDL_LockSurface(target) != 0) return true;
    fillComposite(
        {static_cast<uint8_t*>(target->pixels) + size_t(to.y) * size_t(target->pitch) + size_t(to.x) * 4,
         target->pitch},
        to.w, to.h, color, blend);
    SDL_UnlockSurface(target);
    return true;
}

// Needs no target: the first release() turns the flag into a piece of the target's size, and
// drawHeldBack() fills everything if nothing was drawn before it.
void SoftwareBlitter::clearLater(Color4B color) {
    _clear = color;
    _clearAll = true;
    _held.clear();  // it hides them
}

// `part` must lie within piece.rect, as the offsets are taken from that corner. Without pixels the
// piece is a clear, and _clear must still be set.
void SoftwareBlitter::drawPiece(SDL_Surface* target, const HeldBack& piece, const PixelRect& part) const {
    if (!piece.pixels) {
        const Color4B c = *_clear;
        const SDL_Rect rect{part.x, part.y, part.w, part.h};
        SDL_FillRect(target, &rect, SDL_MapRGBA(target->format, c.r, c.g, c.b, c.a));
        return;
    }
    if (SDL_LockSurface(target) != 0) return;
    const uint8_t* from = piece.pixels + size_t(part.y - piece.rect.y) * size_t(piece.pitch) +
                          size_t(part.x - piece.rect.x) * 4;
    auto* to =
        static_cast<uint8_t*>(target->pixels) + size_t(part.y) * size_t(target->pitch) + size_t(part.x) * 4;
    // Row by row, because the two pitches may differ. Pieces with pixels come from blit() for
    // RGBA32 targets, so the bytes need no conversion.
    for (int row = 0; row < part.h; ++row)
        std::memcpy(to + size_t(row) * size_t(target->pitch), from + size_t(row) * size_t(piece.pitch),
                    size_t(part.w) * 4);
    SDL_UnlockSurface(target);
}

void SoftwareBlitter::drawHeldBack(SDL_Surface* target) {
    if (!target) return;
    if (_clearAll && _clear) {
        const Color4B c = *_clear;
        SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, c.r, c.g, c.b, c.a));
    }
    for (const HeldBack& piece : _held) drawPiece(target, piece, piece.rect);
    // Not before the loop is done, since clear pieces take their colour from here.
    _clear.reset();
    _clearAll = false;
    _held.clear();
    _heldOn = nullptr;
}

void SoftwareBlitter::release(SDL_Surface* target, const PixelRect& to, bool covers) {
    if (_heldOn && _heldOn != target) drawHeldBack(_heldOn);
    if (_clearAll && _clear) {
        _held.push_back({{0, 0, target->w, target->h}});
        _clearAll = false;
    }
    if (_held.empty()) return;
    _heldOn = target;
    // Each piece that `to` meets loses the part within it (the parts around it, up to four,
    // stay held), which is drawn now unless the drawing covers it.
    std::vector<HeldBack>& left = _stillHeld;
    left.clear();
    for (const HeldBack& piece : _held) {
        const PixelRect& r = piece.rect;
        const PixelRect met = intersect(r, to);
        if (met.empty()) {
            left.push_back(piece);
            continue;
        }
        if (!covers) drawPiece(target, piece, met);
        const int bottom = r.y + r.h, metBottom = met.y + met.h;
        const int right = r.x + r.w, metRight = met.x + met.w;
        const auto keep = [&](PixelRect part) {
            HeldBack rest = piece;
            rest.rect = part;
            // The pointer has to move with the corner, as drawPiece() takes it for the top-left of
            // the rectangle.
            if (rest.pixels)
                rest.pixels += size_t(part.y - r.y) * size_t(piece.pitch) + size_t(part.x - r.x) * 4;
            left.push_back(rest);
        };
        // The strips above and below take the full width and those beside just the height of
        // `met`, so none overlap. A 100 x 100 piece cut by 40 x 50 at (20, 30) leaves 100 x 30,
        // 100 x 20, 20 x 50 and 40 x 50.
        if (met.y > r.y) keep({r.x, r.y, r.w, met.y - r.y});
        if (metBottom < bottom) keep({r.x, metBottom, r.w, bottom - metBottom});
        if (met.x > r.x) keep({r.x, met.y, met.x - r.x, met.h});
        if (metRight < right) keep({metRight, met.y, right - metRight, met.h});
    }
    std::swap(_held, left);
    if (_held.size() > kMostHeld) drawHeldBack(target);  // too scattered to be worth following
}

void SoftwareBlitter::hold(SDL_Surface* target, const PixelRect& to, const uint8_t* pixels, int pitch) {
    // Cutting the new rectangle out of the older pieces first keeps them apart, so the order they
    // are drawn in later does not matter.
    release(target, to, true);
    _held.push_back({to, pixels, pitch});
    _heldOn = target;
    if (_held.size() > kMostHeld) drawHeldBack(target);
}

void SoftwareBlitter::endFrame() {
    // First of all, because the pieces may point into pictures dropped below.
    drawHeldBack(_heldOn);  // the caller has, as a rule
    // Spares nobody took during the frame are freed before this frame's dropped pictures take
    // their place, so a spare lasts one frame.
    _spares.clear();
    for (auto it = _kept.begin(); it != _kept.end();) {
        if (it->second.lastFrame == _frame) {
            ++it;
            continue;
        }
        if (auto& picture = it->second.picture)
            _spares.emplace(std::pair{picture->capacityH, picture->capacityW}, std::move(picture));
        it = _kept.erase(it);
    }
    std::erase_if(_plain, [](const auto& entry) { return entry.second.owner.expired(); });
    for (auto& [texture, plain] : _plain)
        std::erase_if(plain.parts, [this](const Plain::Part& part) { return part.lastFrame != _frame; });
    // Last, since the comparisons above are with the frame just ended.
    ++_frame;
}

}  // namespace engine
