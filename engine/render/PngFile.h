#pragma once

#include <cstdint>
#include <filesystem>

namespace engine {

// Writes RGBA8 pixels (top row first) as a PNG with alpha. The picture goes to a temporary
// file that replaces `file` only once complete, so a failed write never leaves half a
// picture behind. False (logged) on failure.
bool writePngFile(const std::filesystem::path& file, const uint8_t* rgba, int width, int height);

}  // namespace engine
