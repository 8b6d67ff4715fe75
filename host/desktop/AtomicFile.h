#pragma once

#include <filesystem>
#include <string_view>

namespace host {

// Replaces `file` with `contents` so that a crash leaves the old or the new file whole:
// writes a temporary beside it, syncs it, renames it over. False (logged) on failure.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view contents);

}  // namespace host
