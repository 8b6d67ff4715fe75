#pragma once

#include <filesystem>
#include <memory>

#include "engine/render/Renderer.h"

struct SDL_Window;

namespace engine {

// SDL_Renderer backend: onto a window (hardware or software, letterboxed to the design
// aspect) or onto an offscreen software surface (screenshots, snapshots; no display). A
// software window is drawn like the offscreen surface, in the textures' own format by our
// own blitter, and copied onto the window (of whatever format it has) once a frame.
class SdlRenderer : public Renderer {
public:
    // Offscreen, pixel size w x h; design size follows the fixed-height rule.
    static std::unique_ptr<SdlRenderer> createOffscreen(int pixelWidth, int pixelHeight, Size designSize);
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, Size designSize);
    ~SdlRenderer() override;

    void setDesignSize(Size designSize);
    void beginFrame(Color4B clear) override;
    void endFrame() override;
    void drawQuad(const Texture* texture, const Vertex (&quad)[4], Color4B tint, BlendMode blend) override;
    void drawSolid(const Vec2 (&quad)[4], Color4B color, BlendMode blend) override;
    void pushClip(const Rect& world) override;
    void popClip() override;
    unsigned quadsThisFrame() const override;
    // What showing the last frame cost (SDL's present, or the copy onto a software window).
    double lastPresentSeconds() const;

    // The pixels drawn so far (RGBA8, top row first) and a PNG of them: the last frame offscreen;
    // on a window, what this frame has drawn before endFrame() shows it.
    std::vector<uint8_t> readPixels(int& width, int& height) const;
    bool savePng(const std::filesystem::path& file) const;

    struct Impl;

private:
    explicit SdlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
