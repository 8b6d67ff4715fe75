/*
 * Looks up asset names in a list of root folders and reads what it finds. Single lookups test each
 * root in turn, so an earlier root hides the same name in a later one. Prefix searches and
 * property lists go through two caches kept in the object, without locking, and adding a root
 * empties both.
 */
#include "engine/data/Assets.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/data/Plist.h"

namespace engine {
namespace {

bool isFile(const std::filesystem::path& p) {
    // The error_code form makes a missing or unreachable path plain false instead of an exception.
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

std::optional<std::filesystem::path> Assets::findIn(const std::vector<std::filesystem::path>& roots,
                                                    const std::string& name) {
    if (name.empty()) return std::nullopt;
    const std::filesystem::path asked(name);
    if (asked.is_absolute()) {
        if (isFile(asked)) return asked;
        return std::nullopt;
    }
    for (const auto& root : roots) {
        auto candidate = root / asked;
        if (isFile(candidate)) return candidate;
    }
    return std::nullopt;
}

std::vector<std::string> Assets::namesStartingWith(const std::string& prefix) const {
    // An empty list means "not listed yet", so folders without files are listed again on each
    // call. Files added later stay unseen until the cache is cleared. This fills a mutable member,
    // so const does not make concurrent calls possible.
    if (_listing.empty()) {
        for (const auto& root : _roots) {
            std::error_code ec;
            // A root that cannot be opened yields an empty iteration and is skipped.
            for (const auto& entry : std::filesystem::directory_iterator(root, ec))
                if (entry.is_regular_file(ec)) _listing.push_back(entry.path().filename().string());
        }
        // Sorting comes first: both unique and the binary search below need it.
        std::sort(_listing.begin(), _listing.end());
        _listing.erase(std::unique(_listing.begin(), _listing.end()), _listing.end());
    }
    std::vector<std::string> names;
    // Names with a common prefix are neighbours once sorted. For "coin" among coil.png, coin1.png,
    // coin2.png and cow.png the loop starts at coin1.png and ends at cow.png. An empty prefix
    // matches everything.
    for (auto it = std::lower_bound(_listing.begin(), _listing.end(), prefix);
         it != _listing.end() && it->compare(0, prefix.size(), prefix) == 0; ++it)
        names.push_back(*it);
    return names;
}

std::optional<std::string> Assets::read(const std::string& name) const {
    const auto path = find(name);
    if (!path) {
        logError(format("assets: cannot find \"%s\"", name.c_str()));
        reportMissing(name);
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    // An empty file sets the fail bit on the output stream, not on this one, so it reads as an
    // empty string and not as an error.
    if (!in || in.bad()) {
        logError(format("assets: cannot read \"%s\" (%s)", name.c_str(), path->c_str()));
        return std::nullopt;
    }
    return std::move(bytes).str();
}

std::shared_ptr<const Value> Assets::plist(const std::string& name) {
    // The key is the name as asked, not the path found. A caller's pointer stays valid after the
    // cache is cleared, since ownership is shared.
    if (auto it = _plists.find(name); it != _plists.end()) return it->second;
    const auto path = find(name);
    if (!path) return nullptr;
    Value root = readPlistFile(*path);
    if (root.isNull()) return nullptr;
    auto parsed = std::make_shared<const Value>(std::move(root));
    _plists.emplace(name, parsed);
    return parsed;
}

void Assets::reportMissing(const std::string& name) const {
    if (_missing) _missing(name);
}

}  // namespace engine
