#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace host {

// The data folder in the browser: a folder of the page's file system backed by IndexedDB.
// load() fills it before the game starts; afterwards every change to its files (a save
// replaces the store, a share writes its picture) is written back once the frame that made
// it is over. Only one write-back runs at a time; changes made meanwhile go in the next one.
// A failed write-back is logged and the game goes on with what it has.
class SavedData {
public:
    // Each saved game has a folder and an IndexedDB database of its own, so two of them never
    // write over each other.
    explicit SavedData(std::filesystem::path folder) : _folder(std::move(folder)) {}
    // The folder of the saved game called `name` in the browser's file system.
    static std::filesystem::path folderFor(const std::string& name) {
        return std::filesystem::path("/saves") / name;
    }

    const std::filesystem::path& folder() const { return _folder; }

    // Mounts the folder and reads it from IndexedDB; then the page calls valcrest_data_loaded.
    void load();
    // Writes the folder back when its files changed since the last write-back.
    void writeBackIfChanged();
    // Called by the page when a write-back ends.
    void writeBackEnded(bool ok);
    // A write-back runs, or the folder changed since the last one.
    bool pending() const { return _writing || read() != _written; }

private:
    using Signature = std::map<std::string, std::string>;  // file name -> inode, size, time
    Signature read() const;

    std::filesystem::path _folder;
    Signature _written;  // as of the last write-back that started
    bool _writing = false;
};

}  // namespace host
