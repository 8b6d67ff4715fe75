#include "engine/data/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/base/Log.h"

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

fs::path folderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

}  // namespace

fs::path temporaryFileFor(const fs::path& file) {
    return fs::path(file.string() + ".tmp");
}

std::optional<std::string> replaceFileAtomically(const fs::path& file, std::string_view bytes) {
    const fs::path temporary = temporaryFileFor(file);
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
    const fs::path folder = folderOf(file);
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.isOpen() || ::fsync(dir.get()) != 0)
        logWarning(format("cannot sync folder %s: %s", folder.c_str(), systemError().c_str()));
    return std::nullopt;
}

bool writeFileAtomically(const fs::path& file, std::string_view bytes) {
    const auto problem = replaceFileAtomically(file, bytes);
    if (problem) logError(format("Cannot write %s: %s", file.c_str(), problem->c_str()));
    return !problem;
}

}  // namespace engine
