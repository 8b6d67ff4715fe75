#include "engine/scene/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

#include "engine/base/Log.h"

namespace engine {

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, std::string name)
    : _w(width), _h(height), _rgba(std::move(rgba)), _name(std::move(name)) {
    if (_w <= 0 || _h <= 0 || _rgba.size() != size_t(_w) * size_t(_h) * 4) {
        if (_w != 0 || _h != 0 || !_rgba.empty())
            logError(format("Texture %s: %d x %d does not match %zu bytes of pixels", _name.c_str(), _w, _h,
                            _rgba.size()));
        _w = _h = 0;
        _rgba.clear();
    }
}

Ref<Texture> Texture::fromPngFile(const std::string& path, std::string name) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        logError(format("Cannot load picture %s: %s", path.c_str(), IMG_GetError()));
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        logError(format("Cannot convert picture %s: %s", path.c_str(), SDL_GetError()));
        return nullptr;
    }
    const size_t row = size_t(rgba->w) * 4;
    std::vector<uint8_t> pixels(row * size_t(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels.data() + row * size_t(y),
                    static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
    SDL_UnlockSurface(rgba);
    auto texture = make<Texture>(rgba->w, rgba->h, std::move(pixels), name.empty() ? path : std::move(name));
    SDL_FreeSurface(rgba);
    return texture;
}

}  // namespace engine
