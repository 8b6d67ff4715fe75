#include "host/desktop/Folders.h"

#include <SDL2/SDL.h>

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

std::filesystem::path chooseAssetDir(const std::optional<std::filesystem::path>& option,
                                     const std::filesystem::path& executableDir,
                                     const std::filesystem::path& buildAssetDir) {
    if (option) return *option;
    if (!executableDir.empty()) {
        std::error_code ec;
        const auto beside = executableDir / "assets";
        if (std::filesystem::is_directory(beside, ec)) return beside;
    }
    return buildAssetDir;
}

std::filesystem::path executableDir() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path dir(base);
    SDL_free(base);
    return dir;
}

}  // namespace host
