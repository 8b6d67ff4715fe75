/*
 * Turns RGBA8 pixels into PNG files and back through SDL_image. For writing, a surface wraps the
 * caller's pixels, the encoder runs into a growing byte string through SDL's stream callbacks, and
 * the finished bytes are handed on for one file write. Reading goes from the decoded surface,
 * converted if its format differs, to rows packed without padding.
 */
#include "engine/render/PngFile.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/data/AtomicFile.h"

namespace engine {
namespace {

// An SDL stream that collects what is written to it in memory, so the encoded picture can go
// to disk in one atomic write.
struct MemoryStream {
    std::string bytes;
    // May lie past the end of `bytes` after a seek: a read there gives 0, and a write first fills
    // the gap with zeros.
    size_t at = 0;

    // Works only on streams made by open(), which stores the object's address in data1.
    static MemoryStream& of(SDL_RWops* rw) { return *static_cast<MemoryStream*>(rw->hidden.unknown.data1); }

    static Sint64 size(SDL_RWops* rw) { return static_cast<Sint64>(of(rw).bytes.size()); }

    // With 10 bytes held, offset -4 from RW_SEEK_END moves to 6. A negative target returns
    // SDL_SetError's -1 and leaves the position as it was.
    static Sint64 seek(SDL_RWops* rw, Sint64 offset, int whence) {
        MemoryStream& s = of(rw);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(s.at)
                                                    : static_cast<Sint64>(s.bytes.size());
        if (base + offset < 0) return SDL_SetError("seek before the start of a memory stream");
        s.at = static_cast<size_t>(base + offset);
        return static_cast<Sint64>(s.at);
    }

    // Counts whole items, not bytes: with 10 bytes held and the position at 4, items of 4 give
    // one, and the last 2 bytes stay unread. The zero size test also guards the division.
    static size_t read(SDL_RWops* rw, void* out, size_t size, size_t count) {
        MemoryStream& s = of(rw);
        if (size == 0 || s.at >= s.bytes.size()) return 0;
        const size_t whole = std::min(count, (s.bytes.size() - s.at) / size);
        std::memcpy(out, s.bytes.data() + s.at, whole * size);
        s.at += whole * size;
        return whole;
    }

    // Overwrites what lies at the position and grows only for the rest: 4 bytes written at 8 of 10
    // make 12.
    static size_t write(SDL_RWops* rw, const void* in, size_t size, size_t count) {
        MemoryStream& s = of(rw);
        const size_t n = size * count;
        if (s.bytes.size() < s.at + n) s.bytes.resize(s.at + n);
        std::memcpy(s.bytes.data() + s.at, in, n);
        s.at += n;
        return count;
    }

    // Frees only SDL's handle; the bytes stay with the MemoryStream, so they can be used after the
    // encoder has closed it.
    static int close(SDL_RWops* rw) {
        SDL_FreeRW(rw);
        return 0;
    }

    // A stream writing into this one; the encoder closes (frees) it.
    SDL_RWops* open() {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) return nullptr;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->size = size;
        rw->seek = seek;
        rw->read = read;
        rw->write = write;
        rw->close = close;
        // A bare pointer, so this object must neither move nor go away while the stream is open.
        rw->hidden.unknown.data1 = this;
        return rw;
    }
};

}  // namespace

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
    MemoryStream png;
    SDL_RWops* stream = png.open();
    // The final 1 makes the encoder close the stream, so it is not closed again here.
    const bool encoded = stream && IMG_SavePNG_RW(surface, stream, 1) == 0;
    SDL_FreeSurface(surface);
    if (!encoded) {
        logError(format("Cannot write %s: %s", file.string().c_str(), IMG_GetError()));
        return false;
    }
    return writeFileAtomically(file, png.bytes);
}

DecodedPicture readPngFile(const std::filesystem::path& file) {
    // Set up once for every thread that reads pictures.
    static const int formats = IMG_Init(IMG_INIT_PNG);
    (void)formats;
    DecodedPicture out;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        out.error = IMG_GetError();
        return out;
    }
    // Decoded RGBA pictures are already in our byte order; others are converted.
    SDL_Surface* rgba = loaded->format->format == SDL_PIXELFORMAT_RGBA32
                            ? loaded
                            : SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        out.error = SDL_GetError();
        SDL_FreeSurface(loaded);
        return out;
    }
    // The surface's pitch may exceed this, so rows are copied singly: 3 pixels take 12 bytes here
    // whatever the pitch.
    const size_t row = size_t(rgba->w) * 4;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(row * size_t(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.rgba.data() + row * size_t(y),
                    static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
    SDL_UnlockSurface(rgba);
    // Without a conversion both pointers name one surface, which must be freed once.
    if (rgba != loaded) SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    return out;
}

}  // namespace engine
