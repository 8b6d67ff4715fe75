#pragma once

#include <filesystem>

#include "Canvas.h"

namespace assetgen {

// Saves an RGBA canvas as a PNG file (no time stamp or other varying chunk is written).
bool savePng(const Canvas& canvas, const std::filesystem::path& path);

}  // namespace assetgen
