#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace engine {

// Reads an XML or binary property list. A missing or malformed file logs one line and
// yields a null value.
Value readPlistFile(const std::filesystem::path& file);
Value readPlistData(std::string_view bytes, std::string_view nameForLog = "<memory>");

// Writes a value tree as an XML property list; false (and a log line) on failure.
bool writePlistFile(const std::filesystem::path& file, const Value& root);
std::string toPlistXml(const Value& root);

// "{x, y}" and "{{x, y}, {w, h}}"; malformed text yields nullopt.
std::optional<Vec2> parsePoint(std::string_view text);
std::optional<Size> parseSize(std::string_view text);
std::optional<Rect> parseRect(std::string_view text);

// Lenient forms used by game data: malformed text reads as the zero value.
inline Vec2 pointFromString(std::string_view text) {
    return parsePoint(text).value_or(Vec2{});
}
inline Rect rectFromString(std::string_view text) {
    return parseRect(text).value_or(Rect{});
}

}  // namespace engine
