#include "engine/data/Store.h"

#include <charconv>
#include <functional>
#include <string_view>
#include <utility>

#include "engine/base/Log.h"
#include "engine/data/AtomicFile.h"
#include "engine/data/FileRead.h"
#include "engine/data/Plist.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// libplist strings end at the first NUL, so such text would not survive a write; strict readers
// refuse text that is not UTF-8.
bool isStorable(std::string_view text) {
    return text.find('\0') == std::string_view::npos && isValidUtf8(text);
}

}  // namespace

Store::Store(fs::path file) : _file(std::move(file)) {
    load();
}

void Store::load() {
    if (_file.empty()) return;
    removeLeftoverTemporaries(_file);  // left by writes that never finished; the file itself is whole
    const FileRead read = readRegularFile(_file, kMostBytes);
    switch (read.problem) {
        case FileRead::Problem::None:
            break;
        case FileRead::Problem::Missing:
            return;  // first launch
        case FileRead::Problem::TooLarge:
            setAside(read.message + ", far more than any store");
            return;
        default:
            // Not the file's fault: it may be whole, so nothing may replace it.
            logError("store: " + read.message + "; leaving it as it is, the values stay in memory only");
            _memoryOnly = true;
            return;
    }
    Value root = readPlistData(read.bytes, _file.string());
    if (root.type() != Value::Type::Map) {
        setAside(_file.string() + " is not a readable store");
        return;
    }
    _values = std::move(root.asValueMap());
    repairText();
    dropUnwritable();
}

void Store::setAside(const std::string& why) {
    const fs::path damaged = fileBehindLinks(_file).value_or(_file);
    const fs::path folder = damaged.parent_path();
    const std::string stem = damaged.filename().string() + ".corrupt.";
    std::set<int> taken;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder.empty() ? fs::path(".") : folder, ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(stem)) continue;
        const std::string_view digits = std::string_view(name).substr(stem.size());
        int n = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (error == std::errc{} && end == digits.data() + digits.size() && n > 0) taken.insert(n);
    }
    const fs::path aside = folder / (stem + std::to_string(taken.empty() ? 1 : *taken.rbegin() + 1));
    ec.clear();
    if (!fs::exists(aside, ec) && !ec) fs::rename(damaged, aside, ec);
    if (ec || fs::exists(damaged)) {
        logError(
            format("store: %s and cannot be moved to %s (%s); leaving it as it is, the values stay in "
                   "memory only",
                   why.c_str(), aside.c_str(), ec ? ec.message().c_str() : "the name is taken"));
        _memoryOnly = true;
        return;
    }
    logError(format("store: %s; moved it to %s and starting empty", why.c_str(), aside.c_str()));
    // The newest copies are worth a look; older ones go.
    while (taken.size() >= static_cast<size_t>(kKeptDamagedCopies)) {
        fs::remove(folder / (stem + std::to_string(*taken.begin())), ec);
        taken.erase(taken.begin());
    }
}

// Strict property-list readers refuse text that is not UTF-8, so a save must not pass it on.
void Store::repairText() {
    std::function<void(Value&)> repair = [&](Value& v) {
        if (v.type() == Value::Type::String) {
            if (!isValidUtf8(v.asString())) v = Value(repairedUtf8(v.asString()));
        } else if (v.type() == Value::Type::Vector) {
            for (Value& item : v.asValueVector()) repair(item);
        } else if (v.type() == Value::Type::Map) {
            ValueMap fixed;
            for (auto& [key, item] : v.asValueMap()) {
                repair(item);
                fixed.insert_or_assign(isValidUtf8(key) ? key : repairedUtf8(key), std::move(item));
            }
            v.asValueMap() = std::move(fixed);
        }
    };
    for (auto it = _values.begin(); it != _values.end();) {
        Value value = it->second;
        repair(value);
        const bool keyBad = !isValidUtf8(it->first);
        if (!keyBad && value == it->second) {
            ++it;
            continue;
        }
        const std::string key = keyBad ? repairedUtf8(it->first) : it->first;
        logWarning(format("store: %s: the text of \"%s\" was not valid UTF-8; the bad bytes are now U+FFFD",
                          _file.c_str(), key.c_str()));
        it = _values.erase(it);
        _values.insert_or_assign(key, std::move(value));
        _dirty = true;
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
        _dropped.insert(entry.first);
        _dirty = true;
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
        logError(format("store: the text for \"%s\" holds a NUL character or is not valid UTF-8; not kept",
                        key.c_str()));
        return;
    }
    set(key, Value(value));
}

void Store::set(const std::string& key, Value value) {
    if (!isStorable(key)) {
        logError("store: a key holding a NUL character or not valid UTF-8 is not kept");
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
    if (_memoryOnly) return false;  // said once, when the file could not be read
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
    if (const auto problem = replaceFileAtomically(_file, xml, *_calls)) {
        logError("store: " + *problem + "; the values are kept in memory for the next save");
        return false;
    }
    _dirty = false;
    ++_writes;
    return true;
}

}  // namespace engine
