#include "engine/render/SdlRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/Stage.h"
#include "engine/base/Log.h"
#include "engine/render/PngFile.h"
#include "engine/render/Resample.h"
#include "engine/render/SoftwareBlitter.h"

namespace engine {

namespace {

constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_RGBA32;  // byte order R, G, B, A like engine textures

SDL_BlendMode sdlBlend(BlendMode m) {
    return m == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
    return out;
}

}  // namespace

struct SdlRenderer::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // the offscreen target; null for a hardware window
    SDL_Window* window = nullptr;
    double presentSeconds = 0;
    Size design;

    // Design units to pixels for the current output: x' = offset.x + x * scale,
    // y' = offset.y + (design height - y) * scale.
    int outW = 0, outH = 0;
    float scale = 1;
    Vec2 offset;
    SDL_Rect content{0, 0, 0, 0};  // the letterboxed design area
    bool letterboxed = false;

    struct DeviceTexture {
        SDL_Texture* texture = nullptr;
        std::weak_ptr<const void> owner;
        unsigned version = 0;
    };
    std::unordered_map<const Texture*, DeviceTexture> textures;

    // Consecutive quads with the same texture and blend mode go out in one call.
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Texture* batchTexture = nullptr;
    SDL_BlendMode batchBlend = SDL_BLENDMODE_BLEND;

    std::vector<SDL_Rect> clips;
    bool clippedAway = false;
    unsigned quads = 0;

    // SDL's software triangles map textures loosely (whole texels go missing or shift), and
    // its software copies are slow; a software renderer draws textured quads through our own
    // blitter instead (only quads that are no parallelogram still go as triangles).
    bool software = false;

    ~Impl() {
        blitter.reset();  // its surfaces blit onto ours
        for (auto& [key, device] : textures) SDL_DestroyTexture(device.texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    void updateMapping() {
        if (window && !surface) SDL_GetRendererOutputSize(renderer, &outW, &outH);
        if (surface) outW = surface->w, outH = surface->h;
        if (outW <= 0 || outH <= 0 || design.width <= 0 || design.height <= 0) {
            scale = 0;
            return;
        }
        // Fixed height; only a design wider than the output by more than one unit fits the
        // width instead (the fixed-height rule rounds the design width up by less than that).
        scale = float(outH) / design.height;
        if (design.width * scale > float(outW) + scale) scale = float(outW) / design.width;
        const float w = design.width * scale, h = design.height * scale;
        offset = {std::max(0.0f, (float(outW) - w) / 2), std::max(0.0f, (float(outH) - h) / 2)};
        content = {int(std::lround(offset.x)), int(std::lround(offset.y)),
                   std::min(outW, int(std::lround(w))), std::min(outH, int(std::lround(h)))};
        letterboxed = content.x > 0 || content.y > 0 || content.w < outW || content.h < outH;
    }

    SDL_FPoint toPixels(Vec2 p) const {
        return {offset.x + p.x * scale, offset.y + (design.height - p.y) * scale};
    }

    void flush() {
        if (indices.empty()) return;
        if (batchTexture) {
            SDL_SetTextureBlendMode(batchTexture, batchBlend);
            SDL_SetTextureColorMod(batchTexture, 255, 255, 255);  // vertex colours carry the tint
            SDL_SetTextureAlphaMod(batchTexture, 255);
        } else {
            SDL_SetRenderDrawBlendMode(renderer, batchBlend);
        }
        SDL_RenderGeometry(renderer, batchTexture, vertices.data(), int(vertices.size()), indices.data(),
                           int(indices.size()));
        vertices.clear();
        indices.clear();
    }

    void destroy(DeviceTexture& device) {
        if (device.texture == batchTexture) {
            flush();
            batchTexture = nullptr;
        }
        SDL_DestroyTexture(device.texture);
        device.texture = nullptr;
    }

    SDL_Texture* deviceTexture(const Texture& texture) {
        auto [it, fresh] = textures.try_emplace(&texture);
        DeviceTexture& device = it->second;
        // An expired owner means the texture that lived at this address is gone.
        if (!fresh && device.owner.expired()) {
            destroy(device);
            fresh = true;
        }
        if (fresh) {
            device.owner = texture.lifetime();
            device.texture = SDL_CreateTexture(renderer, kPixelFormat, SDL_TEXTUREACCESS_STATIC,
                                               texture.width(), texture.height());
            if (!device.texture) {
                logOnce(LogLevel::Error,
                        format("Cannot make a device texture for %s (%d x %d): %s", texture.name().c_str(),
                               texture.width(), texture.height(), SDL_GetError()));
                textures.erase(it);
                return nullptr;
            }
            device.version = texture.version() + 1;  // forces the upload below
        }
        if (device.version != texture.version()) {
            if (device.texture == batchTexture) flush();
            SDL_UpdateTexture(device.texture, nullptr, texture.pixels().data(), texture.width() * 4);
            SDL_SetTextureScaleMode(device.texture,
                                    texture.isAliased() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
            device.version = texture.version();
        }
        return device.texture;
    }

    void pruneTextures() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.owner.expired()) {
                destroy(it->second);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    void append(SDL_Texture* texture, BlendMode blend, const Vec2 (&pos)[4], const Vec2* uv, Color4B color) {
        const SDL_BlendMode mode = sdlBlend(blend);
        if (texture != batchTexture || mode != batchBlend) {
            flush();
            batchTexture = texture;
            batchBlend = mode;
        }
        const int base = int(vertices.size());
        const SDL_Color c{color.r, color.g, color.b, color.a};
        // SDL rejects a whole call when one coordinate strays outside 0..1, even by rounding.
        auto unit = [](float t) { return std::clamp(t, 0.0f, 1.0f); };
        for (int i = 0; i < 4; ++i)
            vertices.push_back(
                {toPixels(pos[i]), c, uv ? SDL_FPoint{unit(uv[i].x), unit(uv[i].y)} : SDL_FPoint{0, 0}});
        // Corners come bottom-left, bottom-right, top-left, top-right.
        for (int k : {0, 1, 2, 1, 3, 2}) indices.push_back(base + k);
    }

    // Software renderers draw textured quads through our own blitter (see SoftwareBlitter).
    std::unique_ptr<SoftwareBlitter> blitter;

    PixelRect currentClip() const {
        if (!clips.empty()) return {clips.back().x, clips.back().y, clips.back().w, clips.back().h};
        if (letterboxed) return {content.x, content.y, content.w, content.h};
        return {0, 0, outW, outH};
    }

    SDL_Surface* target() const { return surface ? surface : SDL_GetWindowSurface(window); }

    // A software window's picture: an RGBA surface of the window's size, made again when the
    // window changes size. False when it cannot be made.
    bool fitWindowSurface() {
        SDL_Surface* shown = SDL_GetWindowSurface(window);
        if (!shown) return false;
        if (surface && surface->w == shown->w && surface->h == shown->h) return true;
        for (auto& [key, device] : textures) SDL_DestroyTexture(device.texture);
        textures.clear();
        batchTexture = nullptr;
        blitter = std::make_unique<SoftwareBlitter>();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        renderer = nullptr;
        surface = SDL_CreateRGBSurfaceWithFormat(0, shown->w, shown->h, 32, kPixelFormat);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
        return renderer != nullptr;
    }
    bool softwareWindow() const { return window && software; }
    // Whether the rectangle between two opposite corners (world points) holds every pixel of
    // the target, the current clip included.
    bool coversTarget(Vec2 cornerA, Vec2 cornerB) const {
        const SDL_Surface* out = target();
        if (!out || currentClip() != PixelRect{0, 0, out->w, out->h}) return false;
        const SDL_FPoint a = toPixels(cornerA), b = toPixels(cornerB);
        return std::min(a.x, b.x) <= 0 && std::min(a.y, b.y) <= 0 && std::max(a.x, b.x) >= float(out->w) &&
               std::max(a.y, b.y) >= float(out->h);
    }
    // Before anything SDL draws or reads: what the blitter may be holding back.
    void drawHeldBack() {
        if (blitter) blitter->drawHeldBack(target());
    }

    // Where the quad's texels land, in whole texels (a copy shows whole texels: the texture's
    // sub-rectangle is rounded and the quad's edges move with it). False when the quad is no
    // parallelogram.
    bool placement(const Texture& source, const Vertex (&quad)[4], TexelPlacement& out) const {
        float u0 = quad[0].uv.x, u1 = u0, v0 = quad[0].uv.y, v1 = v0;
        for (const Vertex& q : quad) {
            u0 = std::min(u0, q.uv.x), u1 = std::max(u1, q.uv.x);
            v0 = std::min(v0, q.uv.y), v1 = std::max(v1, q.uv.y);
        }
        // The corners that show the texture's top-left, top-right and bottom-left.
        auto cornerAt = [&](float u, float v) {
            int best = 0;
            float bestDistance = INFINITY;
            for (int i = 0; i < 4; ++i) {
                const float d = std::fabs(quad[i].uv.x - u) + std::fabs(quad[i].uv.y - v);
                if (d < bestDistance) best = i, bestDistance = d;
            }
            return best;
        };
        const int io = cornerAt(u0, v0), ir = cornerAt(u1, v0), id = cornerAt(u0, v1), ib = cornerAt(u1, v1);
        const auto px = [&](int i) {
            const SDL_FPoint p = toPixels(quad[i].pos);
            return Vec2{p.x, p.y};
        };
        const Vec2 origin = px(io), ex = px(ir) - origin, ey = px(id) - origin;
        const Vec2 far = px(ib), expected = origin + ex + ey;
        const float size = std::fabs(ex.x) + std::fabs(ex.y) + std::fabs(ey.x) + std::fabs(ey.y);
        if (std::fabs(far.x - expected.x) + std::fabs(far.y - expected.y) > 1e-3f * std::max(size, 1.0f))
            return false;

        const float tw = float(source.width()), th = float(source.height());
        const float sx0 = u0 * tw, sx1 = u1 * tw, sy0 = v0 * th, sy1 = v1 * th;
        const int rx0 = int(std::lround(sx0)), rx1 = int(std::lround(sx1));
        const int ry0 = int(std::lround(sy0)), ry1 = int(std::lround(sy1));
        out = {};
        if (rx1 <= rx0 || ry1 <= ry0 || sx1 <= sx0 || sy1 <= sy0) return true;  // nothing to draw
        const float fx0 = (float(rx0) - sx0) / (sx1 - sx0), fx1 = (float(rx1) - sx0) / (sx1 - sx0);
        const float fy0 = (float(ry0) - sy0) / (sy1 - sy0), fy1 = (float(ry1) - sy0) / (sy1 - sy0);
        out.source = {rx0, ry0, rx1, ry1};
        out.origin = origin + ex * fx0 + ey * fy0;
        out.alongX = ex * (fx1 - fx0);
        out.alongY = ey * (fy1 - fy0);
        return true;
    }

    // A textured quad in software; false when it must go as triangles.
    bool drawSoftware(const Texture& source, const Vertex (&quad)[4], Color4B tint, BlendMode blend) {
        TexelPlacement place;
        if (!placement(source, quad, place)) return false;
        if (place.source.width() <= 0) return true;
        // The blitter draws onto the target itself: what SDL has queued goes first.
        flush();
        SDL_RenderFlush(renderer);
        blitter->draw(target(), source, place, tint, blend, currentClip());
        return true;
    }

    bool drawing() const { return scale > 0 && !clippedAway; }

    void applyClip() {
        flush();
        if (!clips.empty()) {
            const SDL_Rect& top = clips.back();
            clippedAway = top.w <= 0 || top.h <= 0;
            if (!clippedAway) SDL_RenderSetClipRect(renderer, &top);
        } else {
            clippedAway = false;
            SDL_RenderSetClipRect(renderer, letterboxed ? &content : nullptr);
        }
    }

    SDL_Rect pixelRect(const Rect& world) const {
        const SDL_FPoint a = toPixels({world.minX(), world.maxY()});
        const SDL_FPoint b = toPixels({world.maxX(), world.minY()});
        const int x0 = int(std::lround(a.x)), y0 = int(std::lround(a.y));
        const int x1 = int(std::lround(b.x)), y1 = int(std::lround(b.y));
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
};

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
SdlRenderer::~SdlRenderer() = default;

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int pixelWidth, int pixelHeight, Size designSize) {
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        logError(format("Offscreen renderer: bad size %d x %d", pixelWidth, pixelHeight));
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, kPixelFormat);
    if (impl->surface) impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer) {
        logError(format("Offscreen renderer: %s", SDL_GetError()));
        return nullptr;
    }
    impl->outW = pixelWidth;
    impl->outH = pixelHeight;
    impl->software = true;
    impl->blitter = std::make_unique<SoftwareBlitter>();
    if (designSize.width <= 0 || designSize.height <= 0) {
        const float s = float(pixelHeight) / Stage::kDesignHeight;
        designSize = {std::ceil(float(pixelWidth) / s), Stage::kDesignHeight};
    }
    impl->design = designSize;
    impl->updateMapping();
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, Size designSize) {
    auto impl = std::make_unique<Impl>();
    impl->window = window;
    impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!impl->renderer) {
        logInfo(format("No accelerated renderer (%s); drawing in software", SDL_GetError()));
        impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!impl->renderer) {
        logError(format("Cannot create a renderer for the window: %s", SDL_GetError()));
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(impl->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
        impl->software = true;
    if (impl->software) {
        // SDL's software renderer on the window would draw into the window's own format
        // (RGB888 under X11), past our blending; draw in ours and copy once a frame instead.
        SDL_DestroyRenderer(impl->renderer);
        impl->renderer = nullptr;
        if (!impl->fitWindowSurface()) {
            logError(format("Cannot draw into the window's surface: %s", SDL_GetError()));
            return nullptr;
        }
    }
    impl->design = designSize;
    impl->updateMapping();
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

void SdlRenderer::setDesignSize(Size designSize) {
    _impl->flush();
    _impl->design = designSize;
    _impl->updateMapping();
}

void SdlRenderer::beginFrame(Color4B clear) {
    Impl& m = *_impl;
    if (m.softwareWindow() && !m.fitWindowSurface()) {
        logOnce(LogLevel::Error, format("Cannot draw into the window's surface: %s", SDL_GetError()));
        return;
    }
    m.quads = 0;
    m.vertices.clear();
    m.indices.clear();
    m.batchTexture = nullptr;
    m.updateMapping();
    m.clips.clear();
    SDL_RenderSetClipRect(m.renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_NONE);
    if (m.window && m.letterboxed) {
        SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);  // the bars
        SDL_RenderClear(m.renderer);
        SDL_SetRenderDrawColor(m.renderer, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderFillRect(m.renderer, &m.content);
    } else if (m.surface && m.blitter) {
        m.blitter->clearLater(clear);
    } else {
        SDL_SetRenderDrawColor(m.renderer, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(m.renderer);
    }
    m.applyClip();
}

void SdlRenderer::endFrame() {
    Impl& m = *_impl;
    if (!m.renderer) return;
    m.drawHeldBack();
    m.flush();
    const uint64_t start = SDL_GetPerformanceCounter();
    SDL_RenderPresent(m.renderer);
    if (m.softwareWindow()) {
        SDL_BlitSurface(m.surface, nullptr, SDL_GetWindowSurface(m.window), nullptr);
        SDL_UpdateWindowSurface(m.window);
    }
    m.presentSeconds = double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
    m.pruneTextures();
    if (m.blitter) m.blitter->endFrame();
}

void SdlRenderer::drawQuad(const Texture* texture, const Vertex (&quad)[4], Color4B tint, BlendMode blend) {
    Impl& m = *_impl;
    ++m.quads;
    if (!texture || texture->width() <= 0 || !m.drawing()) return;
    if (m.software && m.drawSoftware(*texture, quad, tint, blend)) return;
    m.drawHeldBack();
    SDL_Texture* device = m.deviceTexture(*texture);
    if (!device) return;
    const Vec2 pos[4] = {quad[0].pos, quad[1].pos, quad[2].pos, quad[3].pos};
    const Vec2 uv[4] = {quad[0].uv, quad[1].uv, quad[2].uv, quad[3].uv};
    m.append(device, blend, pos, uv, tint);
}

void SdlRenderer::drawSolid(const Vec2 (&quad)[4], Color4B color, BlendMode blend) {
    Impl& m = *_impl;
    ++m.quads;
    // A clear colour changes nothing, in either blend mode.
    if (!m.drawing() || color.a == 0) return;
    // An upright opaque rectangle (full-screen layers) is a plain fill, far cheaper than
    // blended triangles.
    const bool upright =
        quad[0].y == quad[1].y && quad[0].x == quad[2].x && quad[3].x == quad[1].x && quad[3].y == quad[2].y;
    if (upright && m.blitter && color.a == 255 && blend == BlendMode::Normal &&
        m.coversTarget(quad[2], quad[1])) {
        // It hides all drawn so far: it becomes the frame's clear, which the blitter skips in
        // turn when a full-screen background follows.
        m.flush();
        SDL_RenderFlush(m.renderer);
        m.blitter->clearLater(color);
        return;
    }
    if (upright && m.blitter && !(color.a == 255 && blend == BlendMode::Normal)) {
        // Blended triangles are slow in software; a blended rectangle is a plain loop.
        const SDL_FPoint a = m.toPixels(quad[2]), b = m.toPixels(quad[1]);
        const auto edge = [](float v) { return int(std::ceil(v - 0.5f)); };
        const int x0 = edge(std::min(a.x, b.x)), x1 = edge(std::max(a.x, b.x));
        const int y0 = edge(std::min(a.y, b.y)), y1 = edge(std::max(a.y, b.y));
        m.flush();
        SDL_RenderFlush(m.renderer);
        if (m.blitter->fill(m.target(), {x0, y0, x1 - x0, y1 - y0}, color, blend, m.currentClip())) return;
    }
    m.drawHeldBack();
    if (upright && color.a == 255 && blend == BlendMode::Normal) {
        m.flush();
        const SDL_FPoint a = m.toPixels(quad[2]), b = m.toPixels(quad[1]);
        const SDL_FRect r{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m.renderer, color.r, color.g, color.b, 255);
        SDL_RenderFillRectF(m.renderer, &r);
        return;
    }
    m.append(nullptr, blend, quad, nullptr, color);
}

void SdlRenderer::pushClip(const Rect& world) {
    Impl& m = *_impl;
    // Always within the output: the software blitter writes straight into its rows.
    SDL_Rect r = m.pixelRect(world);
    if (!m.clips.empty()) {
        r = intersect(r, m.clips.back());
    } else {
        r = intersect(r, m.letterboxed ? m.content : SDL_Rect{0, 0, m.outW, m.outH});
    }
    m.clips.push_back(r);
    m.applyClip();
}

void SdlRenderer::popClip() {
    Impl& m = *_impl;
    if (m.clips.empty()) {
        logOnce(LogLevel::Error, "popClip without pushClip");
        return;
    }
    m.clips.pop_back();
    m.applyClip();
}

double SdlRenderer::lastPresentSeconds() const {
    return _impl->presentSeconds;
}

unsigned SdlRenderer::quadsThisFrame() const {
    return _impl->quads;
}

std::vector<uint8_t> SdlRenderer::readPixels(int& width, int& height) const {
    Impl& m = *_impl;
    width = height = 0;
    m.drawHeldBack();
    m.flush();
    SDL_RenderFlush(m.renderer);
    if (!m.surface) {
        // A window: what has been drawn so far, read back from the device.
        if (SDL_GetRendererOutputSize(m.renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
            width = height = 0;
            return {};
        }
        std::vector<uint8_t> out(size_t(width) * size_t(height) * 4);
        if (SDL_RenderReadPixels(m.renderer, nullptr, kPixelFormat, out.data(), width * 4) != 0) {
            logOnce(LogLevel::Error, format("Cannot read the window's pixels: %s", SDL_GetError()));
            width = height = 0;
            return {};
        }
        return out;
    }
    width = m.surface->w;
    height = m.surface->h;
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> out(row * size_t(height));
    SDL_LockSurface(m.surface);
    for (int y = 0; y < height; ++y)
        std::memcpy(out.data() + row * size_t(y),
                    static_cast<const uint8_t*>(m.surface->pixels) + y * m.surface->pitch, row);
    SDL_UnlockSurface(m.surface);
    return out;
}

bool SdlRenderer::savePng(const std::filesystem::path& file) const {
    int w = 0, h = 0;
    const std::vector<uint8_t> pixels = readPixels(w, h);
    if (pixels.empty()) return false;
    return writePngFile(file, pixels.data(), w, h);
}

}  // namespace engine
