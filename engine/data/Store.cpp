#include "engine/data/Store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/base/Log.h"
#include "engine/data/Plist.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string systemError() {
    return std::strerror(errno);
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool isOpen() const { return _fd >= 0; }
    int get() const { return _fd; }
    bool close() { return ::close(std::exchange(_fd, -1)) == 0; }

  private:
    int _fd;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

fs::path temporaryFor(const fs::path& file) {
    return fs::path(file.string() + ".tmp");
}

fs::path folderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Writes, syncs and renames a temporary file over `file`, so a crash at any moment leaves either
// the old or the new whole file. Returns what went wrong, or nullopt.
std::optional<std::string> replaceFile(const fs::path& file, std::string_view bytes) {
    const fs::path folder = folderOf(file);
    std::error_code ec;
    if (!fs::exists(folder, ec)) fs::create_directories(folder, ec);  // a failure shows up at open

    const fs::path temporary = temporaryFor(file);
    FileDescriptor out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!out.isOpen()) return "cannot create " + temporary.string() + ": " + systemError();
    auto fail = [&](const std::string& what) {
        std::string message = what + " " + temporary.string() + ": " + systemError();
        ::unlink(temporary.c_str());
        return message;
    };
    if (!writeAll(out.get(), bytes)) return fail("cannot write");
    if (::fsync(out.get()) != 0) return fail("cannot sync");
    if (!out.close()) return fail("cannot close");
    if (::rename(temporary.c_str(), file.c_str()) != 0) return fail("cannot rename");

    // Makes the rename itself durable. The new file is already in place, so a folder that cannot
    // be synced (some file systems refuse) is worth a warning, not a failed write.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.isOpen() || ::fsync(dir.get()) != 0)
        logWarning(format("store: cannot sync folder %s: %s", folder.c_str(), systemError().c_str()));
    return std::nullopt;
}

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
    fs::remove(temporaryFor(_file), ec);  // left by a write that never finished; the file itself is whole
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
    if (const auto problem = replaceFile(_file, xml)) {
        logError("store: " + *problem + "; the values stay in memory only");
        return false;
    }
    _dirty = false;
    ++_writes;
    return true;
}

}  // namespace engine
