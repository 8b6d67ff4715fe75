#include "engine/data/Store.h"

#include <string_view>
#include <utility>

#include "engine/base/Log.h"
#include "engine/data/AtomicFile.h"
#include "engine/data/Plist.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// libplist strings end at the first NUL, so such text would not survive a write.
bool isStorable(std::string_view text) {
    return text.find('\0') == std::string_view::npos;
}

}  // namespace

Store::Store(fs::path file) : _file(std::move(file)) {
    load();
}

void Store::load() {
    if (_file.empty()) return;
    std::error_code ec;
    fs::remove(temporaryFileFor(_file), ec);  // left by a write that never finished; the file itself is whole
    const bool present = fs::exists(_file, ec);
    if (ec) {
        logError(format("store: cannot look at %s: %s", _file.c_str(), ec.message().c_str()));
        return;
    }
    if (!present) return;  // first launch

    Value root = readPlistFile(_file);
    if (root.type() == Value::Type::Map) {
        _values = std::move(root.asValueMap());
        dropUnwritable();
        return;
    }
    const fs::path aside(_file.string() + ".corrupt");
    fs::rename(_file, aside, ec);
    if (ec) {
        logError(format("store: %s is not a readable store and cannot be moved to %s (%s); starting empty",
                        _file.c_str(), aside.c_str(), ec.message().c_str()));
    } else {
        logError(format("store: %s is not a readable store; moved it to %s and starting empty", _file.c_str(),
                        aside.c_str()));
    }
}

// flush() writes only values that read back as themselves, and it writes all of them at once: one
// such value (a real that is not a number, from a damaged or hand-edited file) would make every
// later save fail. Those keys are dropped, so the rest of the store keeps being saved.
void Store::dropUnwritable() {
    if (readPlistData(toPlistXml(Value(_values)), _file.string()) == Value(_values)) return;
    std::erase_if(_values, [this](const auto& entry) {
        const Value alone(ValueMap{{entry.first, entry.second}});
        if (readPlistData(toPlistXml(alone), _file.string()) == alone) return false;
        logError(format("store: %s: the value of \"%s\" cannot be saved again; dropped it", _file.c_str(),
                        entry.first.c_str()));
        return true;
    });
}

bool Store::getBool(const std::string& key, bool fallback) const {
    const auto it = _values.find(key);
    return it == _values.end() ? fallback : it->second.asBool();
}

int Store::getInt(const std::string& key, int fallback) const {
    const auto it = _values.find(key);
    return it == _values.end() ? fallback : it->second.asInt();
}

std::string Store::getString(const std::string& key, const std::string& fallback) const {
    const auto it = _values.find(key);
    return it == _values.end() ? fallback : it->second.asString();
}

void Store::setBool(const std::string& key, bool value) {
    set(key, Value(value));
}
void Store::setInt(const std::string& key, int value) {
    set(key, Value(value));
}
void Store::setString(const std::string& key, const std::string& value) {
    if (!isStorable(value)) {
        logError(format("store: the text for \"%s\" holds a NUL character and is not kept", key.c_str()));
        return;
    }
    set(key, Value(value));
}

void Store::set(const std::string& key, Value value) {
    if (!isStorable(key)) {
        logError("store: a key holding a NUL character is not kept");
        return;
    }
    const auto it = _values.find(key);
    if (it != _values.end() && it->second == value) return;
    _values.insert_or_assign(key, std::move(value));
    _dirty = true;
}

bool Store::has(const std::string& key) const {
    return _values.contains(key);
}

bool Store::flush() {
    if (_file.empty() || !_dirty) return true;
    const Value root(_values);
    const std::string xml = toPlistXml(root);
    // The file must give back exactly what is in memory; anything less is not a successful save.
    if (readPlistData(xml, _file.string()) != root) {
        logError(format("store: the values would not read back from %s; not written", _file.c_str()));
        return false;
    }
    // A missing folder is made here; one that cannot be shows up as a failed write.
    std::error_code ec;
    if (const fs::path folder = _file.parent_path(); !folder.empty() && !fs::exists(folder, ec))
        fs::create_directories(folder, ec);
    if (const auto problem = replaceFileAtomically(_file, xml)) {
        logError("store: " + *problem + "; the values stay in memory only");
        return false;
    }
    _dirty = false;
    ++_writes;
    return true;
}

}  // namespace engine
