#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// libplist decodes recursively and copies a binary object once per reference, so a small
// hostile file can overflow the stack or expand exponentially. These limits sit far above
// anything the game ships.
inline constexpr int kPlistMaxDepth = 512;
inline constexpr uint64_t kPlistMaxNodes = uint64_t{1} << 20;

// Why the encoded property list must not be handed to the decoder (too deeply nested, too many
// nodes once shared objects are expanded, a binary layout that does not hold together), or
// nullopt when it is safe to decode.
std::optional<std::string> plistShapeProblem(std::string_view bytes);

}  // namespace engine
