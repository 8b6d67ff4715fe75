#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/desktop/Environment.h"

namespace host {

// The writable folder: --data, else $XDG_DATA_HOME/valcrest (when absolute), else
// $HOME/.local/share/valcrest. Nullopt when none of them can be named.
std::optional<std::filesystem::path> chooseDataDir(const std::optional<std::filesystem::path>& option,
                                                   const Environment& env);

// Where a build tree keeps its program and assets, for running from that tree.
struct BuildTree {
    std::filesystem::path root;      // the build folder
    std::filesystem::path assetDir;  // the assets it generates (or was given)
};

// The asset folder: --assets, else the first folder of "assets" beside the executable, then
// "../share/valcrest" from it (an installed program), then the build's own asset folder, but
// that only for a program inside the build tree. Empty when there is none.
std::filesystem::path chooseAssetDir(const std::optional<std::filesystem::path>& option,
                                     const std::filesystem::path& executableDir, const BuildTree& build);

// The files whose absence says a folder is not the game's asset folder at all (as opposed to
// one with a file missing, which the game logs and plays on without). Empty when the folder
// holds any of them.
std::vector<std::string> missingAssetMarkers(const std::filesystem::path& assetDir);

// A fresh folder under the system's temporary folder, removed with its contents when this
// ends. Empty path when it could not be made.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

// The folder that holds the running executable (empty when it cannot be told).
std::filesystem::path executableDir();

}  // namespace host
