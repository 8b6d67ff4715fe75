#pragma once

#include <filesystem>
#include <string>

#include "engine/base/Value.h"

namespace engine {

// The persistent key-value table, kept as one XML property list ("store.plist").
// Absent keys read as false, 0 and "". flush() replaces the file atomically: a
// temporary file is written, synced and renamed over the old one.
class Store {
public:
    // An empty path keeps the store in memory only (flush succeeds without writing).
    explicit Store(std::filesystem::path file = {});

    bool getBool(const std::string& key, bool fallback = false) const;
    int getInt(const std::string& key, int fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);

    bool has(const std::string& key) const;
    const ValueMap& values() const { return _values; }

    // True when the file on disk now holds every value. A failed write logs and keeps the
    // values in memory.
    bool flush();

    // Number of flushes that actually wrote (tests use it to tell "writes nothing").
    int writeCount() const { return _writes; }
    const std::filesystem::path& file() const { return _file; }

private:
    void load();
    void dropUnwritable();
    void set(const std::string& key, Value value);

    std::filesystem::path _file;
    ValueMap _values;
    int _writes = 0;
    bool _dirty = false;  // values changed since the file was last read or written
};

}  // namespace engine
