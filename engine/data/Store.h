#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "engine/base/Value.h"
#include "engine/data/WriteCalls.h"

namespace engine {

// The persistent key-value table, kept as one XML property list ("store.plist").
// Absent keys read as false, 0 and "". flush() replaces the file atomically: a
// temporary file is written, synced and renamed over the old one.
//
// A file that is not a store (malformed, or far larger than any store) is set aside as
// "store.plist.corrupt.N" (N counts up; the newest few are kept) and the store starts empty.
// A file that cannot be read at all (no permission, not a regular file, an I/O error) is left as
// it is: the store then keeps its values in memory only and never writes over it.
class Store {
public:
    static constexpr uint64_t kMostBytes = uint64_t{16} << 20;
    static constexpr int kKeptDamagedCopies = 5;

    // An empty path keeps the store in memory only (flush succeeds without writing).
    explicit Store(std::filesystem::path file = {});

    bool getBool(const std::string& key, bool fallback = false) const;
    int getInt(const std::string& key, int fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    // Text that is not valid UTF-8 or holds a NUL character is refused (logged).
    void setString(const std::string& key, const std::string& value);

    bool has(const std::string& key) const;
    const ValueMap& values() const { return _values; }

    // Keys the file held with values that could not be kept (a real that is not a number); the
    // caller may know what they should hold.
    const std::set<std::string>& droppedKeys() const { return _dropped; }

    // True when the file on disk now holds every value. A failed write logs and keeps the
    // values in memory.
    bool flush();

    // The system calls flush() writes through; tests pass their own to make them fail.
    void setWriteCalls(WriteCalls& calls) { _calls = &calls; }

    // Number of flushes that actually wrote (tests use it to tell "writes nothing").
    int writeCount() const { return _writes; }
    const std::filesystem::path& file() const { return _file; }
    // The file could not be read and is left alone; nothing is written to it.
    bool isMemoryOnly() const { return _memoryOnly; }

private:
    void load();
    void setAside(const std::string& why);
    void repairText();
    void dropUnwritable();
    void set(const std::string& key, Value value);

    std::filesystem::path _file;
    ValueMap _values;
    std::set<std::string> _dropped;
    WriteCalls* _calls = &WriteCalls::system();
    int _writes = 0;
    bool _dirty = false;  // values changed since the file was last read or written
    bool _memoryOnly = false;
};

}  // namespace engine
