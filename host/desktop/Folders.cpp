/*
 * Finds the folders a run works with by trying candidates in a fixed order, an explicit option
 * first. The option is taken as given, without a look at the disk, while the asset folders guessed
 * from the executable's place must exist to be chosen. Disk queries use error codes, so a path
 * that cannot be examined counts as absent instead of throwing.
 */
#include "host/desktop/Folders.h"

#include <SDL2/SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <iterator>

namespace host {

std::optional<std::filesystem::path> chooseDataDir(const std::optional<std::filesystem::path>& option,
                                                   const Environment& env) {
    if (option) return *option;
    // Relative XDG paths are invalid by the base-directory rules and are ignored.
    if (const auto xdg = env("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute())
        return std::filesystem::path(*xdg) / "valcrest";
    if (const auto home = env("HOME"); home && !home->empty())
        return std::filesystem::path(*home) / ".local" / "share" / "valcrest";
    return std::nullopt;
}

namespace {

bool isFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_directory(dir, ec);
}

// True when `inner` is `outer` or lies under it, after resolving both.
bool isWithin(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    std::error_code ec;
    const auto a = std::filesystem::weakly_canonical(inner, ec);
    if (ec) return false;
    const auto b = std::filesystem::weakly_canonical(outer, ec);
    // An empty outer path has no components to differ in, so it would contain everything.
    if (ec || b.empty()) return false;
    // Compares whole components, so /a/build2 does not lie under /a/build; the outer path must run
    // out before the two differ.
    auto [end, _] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return end == b.end();
}

}  // namespace

std::filesystem::path chooseAssetDir(const std::optional<std::filesystem::path>& option,
                                     const std::filesystem::path& executableDir, const BuildTree& build) {
    if (option) return *option;
    if (executableDir.empty()) return {};
    // Normalising folds the "..": from /opt/bin the second candidate comes back as
    // /opt/share/valcrest.
    for (const auto& candidate : {executableDir / "assets", executableDir / ".." / "share" / "valcrest"})
        if (isFolder(candidate)) return candidate.lexically_normal();
    if (!build.root.empty() && isWithin(executableDir, build.root)) return build.assetDir;
    return {};
}

std::vector<std::string> missingAssetMarkers(const std::filesystem::path& assetDir) {
    static const char* const kMarkers[] = {"GameData.plist", "BreakBlock_Images.plist", "Logo_Title.png",
                                           "fonts/fonts.plist"};
    std::vector<std::string> missing;
    for (const char* marker : kMarkers) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(assetDir / marker, ec)) missing.emplace_back(marker);
    }
    // With 3 of the 4 missing the list is cleared; only a full 4 is reported.
    if (missing.size() < std::size(kMarkers)) missing.clear();
    return missing;
}

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    std::error_code ec;
    const auto base = std::filesystem::temp_directory_path(ec);
    if (ec) return;
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    // mkdtemp fills in the X's in place, so pattern then holds the real name. On failure _path
    // stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data())) _path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    if (_path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

std::filesystem::path executableDir() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path dir(base);
    // SDL allocated the string, so SDL must free it, once the path has its copy.
    SDL_free(base);
    return dir;
}

}  // namespace host
