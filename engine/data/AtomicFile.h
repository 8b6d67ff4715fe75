#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The name a replacement is written under before it takes the file's place: "<file>.tmp".
std::filesystem::path temporaryFileFor(const std::filesystem::path& file);

// Replaces `file` with `bytes` so that a crash at any moment leaves either the old or the new
// whole file: writes the temporary beside it, syncs it, renames it over the file and syncs the
// folder. The folder must exist. Returns what went wrong (the file is untouched and no temporary
// is left), or nullopt once the new file is in place.
std::optional<std::string> replaceFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// The same, for callers that only need to know: a failure is logged, and false.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace engine
