#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace engine {

// Finds asset files by name in an ordered list of root folders. A name may contain a
// sub-folder ("fonts/fonts.plist"); absolute paths are taken as they are.
class Assets {
public:
    Assets() = default;
    explicit Assets(std::vector<std::filesystem::path> roots) : _roots(std::move(roots)) {}

    void addRoot(std::filesystem::path root) {
        _roots.push_back(std::move(root));
        _plists.clear();  // a name may now find another file
        _listing.clear();
    }
    const std::vector<std::filesystem::path>& roots() const { return _roots; }

    // Full path of an existing file, or nullopt (no log: callers log with context).
    std::optional<std::filesystem::path> find(const std::string& name) const { return findIn(_roots, name); }
    // The same search in given roots; touches nothing else, so any thread may call it.
    static std::optional<std::filesystem::path> findIn(const std::vector<std::filesystem::path>& roots,
                                                       const std::string& name);

    // The names of the files at the top of the roots that begin with `prefix`, sorted, each
    // once (the folders are listed on first use).
    std::vector<std::string> namesStartingWith(const std::string& prefix) const;

    // Whole file contents, or nullopt with one log line naming the file.
    std::optional<std::string> read(const std::string& name) const;

    // A property list, read and parsed on first use and shared after, for data that is made
    // into objects again and again (particle emitters). Null when the file is missing (no
    // log: callers log with context) or cannot be parsed (logged); failures are not kept.
    std::shared_ptr<const Value> plist(const std::string& name);

    // Optional hook for tests that record every name that could not be found.
    void setMissingHook(std::function<void(const std::string&)> hook) { _missing = std::move(hook); }
    void reportMissing(const std::string& name) const;

private:
    std::vector<std::filesystem::path> _roots;
    std::function<void(const std::string&)> _missing;
    std::map<std::string, std::shared_ptr<const Value>> _plists;
    mutable std::vector<std::string> _listing;  // sorted file names; empty until listed
};

}  // namespace engine
