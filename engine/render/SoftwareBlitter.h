#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/PixelRuns.h"
#include "engine/render/Resample.h"
#include "engine/scene/Texture.h"

struct SDL_Surface;

namespace engine {

// Draws textured quads straight onto a software target surface. SDL's software renderer
// takes a slow per-pixel path for every scaled, turned, tinted or additive copy, and making
// an SDL texture costs as much as drawing a screenful; so each quad is resampled here, at its
// final size and tint and cut to the clip, and blended onto the target by our own loops
// (fades applied as it is blended). A quad drawn the same way a second frame running
// (backgrounds, walls, panels, fading sprites) keeps its resampled picture, so a still scene
// resamples nothing; one drawn once (a sprite that moves or turns) goes straight onto the
// target.
class SoftwareBlitter {
public:
    SoftwareBlitter();
    ~SoftwareBlitter();
    SoftwareBlitter(const SoftwareBlitter&) = delete;
    SoftwareBlitter& operator=(const SoftwareBlitter&) = delete;

    // The placement's pixels within `clip` onto `target` (RGBA8, the texture's format).
    void draw(SDL_Surface* target, const Texture& texture, const TexelPlacement& placement, Color4B tint,
              BlendMode blend, PixelRect clip);
    // An upright rectangle of one colour (pixels, cut to `clip`). False when the target's
    // format is not the texture format (the caller fills it another way).
    bool fill(SDL_Surface* target, PixelRect rect, Color4B color, BlendMode blend, PixelRect clip);
    // Forgets the pictures not drawn since the last call.
    void endFrame();

    // A clear of the whole target left until something is drawn, and then done only where
    // it is drawn: pixels that opaque pictures cover first (a full-screen background, or one
    // in parts) are never cleared, which saves writing a screenful every frame. Opaque
    // copies are held back the same way, so that what later opaque pictures cover (the
    // background behind walls) is never copied. Whatever draws on the target other than
    // through this blitter, or reads it, calls drawHeldBack() first.
    void clearLater(Color4B color);
    void drawHeldBack(SDL_Surface* target);

private:
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const;
    };
    using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

    // An RGBA8 picture and the SDL surface over its pixels. It keeps the largest size it has
    // had, so that a picture reused for a smaller one keeps its surface (and SDL's blit setup).
    struct Picture {
        std::vector<uint8_t> pixels;
        SurfacePtr surface;
        int capacityW = 0, capacityH = 0;
        bool opaque = false;
        std::optional<PixelRuns> runs;  // for a picture not opaque and not small
        bool fit(int w, int h);
        int pitch() const { return capacityW * 4; }
        bool holds(int w, int h) const { return surface && w <= capacityW && h <= capacityH; }
    };
    struct Key {
        const Texture* texture = nullptr;
        unsigned version = 0;
        TexelRect source;
        Vec2 origin, alongX, alongY;  // relative to the window
        int w = 0, h = 0;
        Color4B tint;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Kept {
        std::weak_ptr<const void> owner;
        std::unique_ptr<Picture> picture;
        unsigned long lastFrame = 0;
    };
    // A texture's unscaled copies: a surface over its own pixels (for targets of another
    // format), and the runs of the parts of it drawn a second frame running.
    struct Plain {
        struct Part {
            TexelRect rect;
            unsigned long lastFrame = 0;
            std::optional<PixelRuns> runs;
        };
        std::weak_ptr<const void> owner;
        unsigned version = 0;
        SurfacePtr surface;
        std::vector<Part> parts;
    };

    // Pixels to blend from, and an SDL surface over them for targets of another format
    // (null where our own loops blend).
    struct Source {
        const uint8_t* pixels;
        int pitch;
        bool opaque;
        SDL_Surface* surface;
        const PixelRuns* runs = nullptr;  // of the pixels from `pixels` on
        bool held = false;                // the pixels last the frame (a kept picture's)
    };
    static bool ownsBlending(const SDL_Surface* target);
    Plain& plainFor(const Texture& texture);
    SDL_Surface* plainSurface(const Texture& texture, Plain& plain);
    const PixelRuns* plainRuns(const Texture& texture, Plain& plain, const TexelRect& part);
    std::unique_ptr<Picture> newPicture(int w, int h);
    void blit(const Source& source, const PixelRect& from, SDL_Surface* target, const PixelRect& to,
              uint8_t alpha, BlendMode blend);

    std::unordered_map<Key, Kept, KeyHash> _kept;
    std::unordered_map<const Texture*, Plain> _plain;
    // Pictures dropped last frame, which new pictures take before asking for memory (fresh
    // memory is slow to touch). Keyed by capacity, height first.
    std::multimap<std::pair<int, int>, std::unique_ptr<Picture>> _spares;
    unsigned long _frame = 1;
    // A rectangle of the target still to be given the pending clear's colour (no pixels) or
    // an opaque picture's pixels (`pixels` its top-left). They never overlap.
    struct HeldBack {
        PixelRect rect;
        const uint8_t* pixels = nullptr;
        int pitch = 0;
    };
    // Before drawing onto `to`: what is held back there drawn, or dropped when the drawing
    // covers it with opaque pixels.
    void release(SDL_Surface* target, const PixelRect& to, bool covers);
    // Opaque pixels (`pixels` at the top-left of `to`) to be copied onto `to` when needed.
    void hold(SDL_Surface* target, const PixelRect& to, const uint8_t* pixels, int pitch);
    void drawPiece(SDL_Surface* target, const HeldBack& piece, const PixelRect& part) const;

    std::optional<Color4B> _clear;  // the pending clear's colour
    // With a clear pending and none held back yet, all of the target is to be cleared (its
    // size is not known until it is drawn on).
    bool _clearAll = false;
    std::vector<HeldBack> _held, _stillHeld;
    SDL_Surface* _heldOn = nullptr;
};

}  // namespace engine
