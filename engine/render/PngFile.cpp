#include "engine/render/PngFile.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <system_error>

#include "engine/base/Log.h"

namespace engine {

bool writePngFile(const std::filesystem::path& file, const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) {
        logError(format("Cannot write %s: empty picture", file.string().c_str()));
        return false;
    }
    // SDL only reads the pixels; the surface merely borrows them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logError(format("Cannot write %s: %s", file.string().c_str(), SDL_GetError()));
        return false;
    }
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    const bool written = IMG_SavePNG(surface, temporary.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    std::error_code ec;
    if (written) std::filesystem::rename(temporary, file, ec);
    if (!written || ec) {
        logError(format("Cannot write %s: %s", file.string().c_str(),
                        written ? ec.message().c_str() : IMG_GetError()));
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine
