#pragma once

#include <filesystem>
#include <optional>

#include "host/desktop/Environment.h"

namespace host {

// The writable folder: --data, else $XDG_DATA_HOME/valcrest (when absolute), else
// $HOME/.local/share/valcrest. Nullopt when none of them can be named.
std::optional<std::filesystem::path> chooseDataDir(const std::optional<std::filesystem::path>& option,
                                                   const Environment& env);

// The asset folder: --assets, else "assets" beside the executable when it is a folder, else
// the build's own asset folder.
std::filesystem::path chooseAssetDir(const std::optional<std::filesystem::path>& option,
                                     const std::filesystem::path& executableDir,
                                     const std::filesystem::path& buildAssetDir);

// The folder that holds the running executable (empty when it cannot be told).
std::filesystem::path executableDir();

}  // namespace host
