#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/WriteCalls.h"

namespace engine {

// The name a replacement is written under before it takes the file's place, beside the file:
// "<file>.tmp-<process id>", so that two programs writing the same file never share one.
std::filesystem::path temporaryFileFor(const std::filesystem::path& file);

// Where a replacement of `file` lands: `file` itself or, when it is a symbolic link (also one
// whose target does not exist yet), the file the chain of links names. nullopt for a loop.
std::optional<std::filesystem::path> fileBehindLinks(const std::filesystem::path& file);

// Removes the temporaries of `file` that writes which never finished left behind: this
// process's and those of processes that no longer run.
void removeLeftoverTemporaries(const std::filesystem::path& file);

// Replaces `file` with `bytes` so that a crash at any moment leaves either the old or the new
// whole file: writes the temporary beside it, syncs it, renames it over the file and syncs the
// folder. The folder must exist. A symbolic link stays a link: the file it names is replaced, in
// its own folder. A character device or a pipe (/dev/null, /dev/stdout) is written to directly;
// a folder, a block device or a socket is refused. Returns what went wrong (the file is untouched
// and no temporary is left), or nullopt once the new bytes are in place.
std::optional<std::string> replaceFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                                 WriteCalls& calls = WriteCalls::system());

// The same, for callers that only need to know: a failure is logged, and false.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         WriteCalls& calls = WriteCalls::system());

}  // namespace engine
