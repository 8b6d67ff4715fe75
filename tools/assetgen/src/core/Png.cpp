/*
 * Hands a canvas to SDL_image for PNG encoding, reporting a failure on stderr and as a false
 * result.
 */
#include "Png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

namespace assetgen {

bool savePng(const Canvas& canvas, const std::filesystem::path& path) {
    static const int loaded = IMG_Init(IMG_INIT_PNG);
    (void)loaded;
    // SDL asks for a writable pointer. The surface borrows these pixels instead of copying them,
    // so they must outlive it, and SDL_FreeSurface leaves them alone.
    auto* data = const_cast<Color*>(canvas.pixels().data());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(data, canvas.width(), canvas.height(), 32,
                                                              canvas.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        std::fprintf(stderr, "assetgen: cannot make a surface for %s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    const int rc = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace assetgen
