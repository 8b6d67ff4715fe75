#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Writes RGBA8 pixels (top row first) as a PNG with alpha. The picture goes to a temporary
// file that replaces `file` only once complete, so a failed write never leaves half a
// picture behind. False (logged) on failure.
bool writePngFile(const std::filesystem::path& file, const uint8_t* rgba, int width, int height);

// A PNG file's pixels as RGBA8, top row first; on failure no pixels and the reason. Safe to
// call from any thread (nothing is logged).
struct DecodedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    bool ok() const { return error.empty(); }
};
DecodedPicture readPngFile(const std::filesystem::path& file);

}  // namespace engine
