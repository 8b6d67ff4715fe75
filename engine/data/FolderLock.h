#pragma once

#include <filesystem>
#include <string>

namespace engine {

// An exclusive lock on a data folder, held from construction to destruction through the lock
// file "<folder>/valcrest.lock" (flock), so that two programs never save over each other's
// progress. The lock goes with the process, however it ends. Never waits.
class FolderLock {
public:
    static constexpr const char* kFileName = "valcrest.lock";

    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return _fd >= 0; }
    // Another process holds the lock (problem() names it).
    bool inUse() const { return _inUse; }
    // Why the lock is not held: in use, or the lock file cannot be made or locked.
    const std::string& problem() const { return _problem; }

private:
    int _fd = -1;
    bool _inUse = false;
    std::string _problem;
};

}  // namespace engine
