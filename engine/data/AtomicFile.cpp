/*
 * Replaces a file by writing a temporary beside it and renaming that over the target. The path is
 * first resolved through symbolic links, then the bytes are written, synced and closed before the
 * rename, and the folder is synced last. Existing targets that are not regular files leave this
 * path early and are either written directly or refused. Opening, writing, syncing, renaming and
 * closing go through the WriteCalls object, which must report errors in errno because the messages
 * are built from it.
 */
#include "engine/data/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

#include "engine/base/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr int kMostLinks = 40;  // as the kernel allows

std::string systemError() {
    return std::strerror(errno);
}

// Owns one descriptor and closes it on scope exit, so early returns do not leak it. The WriteCalls
// object must outlive it.
class FileDescriptor {
public:
    FileDescriptor(WriteCalls& calls, int fd) : _calls(calls), _fd(fd) {}
    ~FileDescriptor() {
        if (_fd >= 0) _calls.close(_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool isOpen() const { return _fd >= 0; }
    int get() const { return _fd; }
    // The member is set to -1 before the call, so the destructor cannot close the same number
    // again, even when closing reports an error. Call it explicitly where that error matters, as
    // the destructor ignores it.
    bool close() { return _calls.close(std::exchange(_fd, -1)) == 0; }

private:
    WriteCalls& _calls;
    int _fd;
};

bool writeAll(WriteCalls& calls, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = calls.write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            // A signal can interrupt a write before any byte went out; that is retried. A short
            // write just moves the view forward, and the loop sends the rest.
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

fs::path folderOf(const fs::path& file) {
    // A bare file name has no parent path, and an empty folder name could not be opened.
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Devices and pipes have no folder entry of their own to replace: the bytes go straight in.
std::optional<std::string> writeInPlace(const fs::path& file, mode_t mode, std::string_view bytes,
                                        WriteCalls& calls) {
    if (!S_ISCHR(mode) && !S_ISFIFO(mode)) return file.string() + " is " + kindOf(mode) + "; not written";
    // Without O_NONBLOCK the open of a pipe that nobody reads would wait for ever.
    FileDescriptor out(calls, calls.open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
    if (!out.isOpen()) {
        if (errno == ENXIO) return "nobody reads the pipe " + file.string();
        return "cannot open " + file.string() + ": " + systemError();
    }
    const int flags = ::fcntl(out.get(), F_GETFL);
    // Non-blocking mode was wanted for the open alone. Left on, a full pipe would fail the write
    // with EAGAIN instead of waiting for the reader.
    if (flags >= 0) ::fcntl(out.get(), F_SETFL, flags & ~O_NONBLOCK);
    if (!writeAll(calls, out.get(), bytes)) return "cannot write " + file.string() + ": " + systemError();
    if (!out.close()) return "cannot close " + file.string() + ": " + systemError();
    return std::nullopt;
}

// Takes the process id out of a suffix such as "-1234"; "-12x", "-0" and "--5" give nullopt. Just
// positive ids may pass, since kill() treats zero and negative numbers as process groups.
std::optional<pid_t> writerOf(std::string_view suffix) {
    if (!suffix.starts_with('-')) return std::nullopt;
    suffix.remove_prefix(1);
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(suffix.data(), suffix.data() + suffix.size(), pid);
    if (ec != std::errc{} || end != suffix.data() + suffix.size() || pid <= 0) return std::nullopt;
    return pid;
}

}  // namespace

// The name is the same for each write of one file in a process, so such writes must not overlap,
// for example on two threads.
fs::path temporaryFileFor(const fs::path& file) {
    return fs::path(file.string() + ".tmp-" + std::to_string(::getpid()));
}

std::optional<fs::path> fileBehindLinks(const fs::path& file) {
    fs::path at = file;
    for (int i = 0; i < kMostLinks; ++i) {
        struct stat st {};
        // A path that does not exist ends the chain as well, which lets a dangling link name the
        // file to be created.
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::error_code ec;
        const fs::path target = fs::read_symlink(at, ec);
        if (ec) return at;
        // A relative link counts from the folder that holds the link: /a/cur pointing to ../b/x
        // becomes /a/../b/x.
        at = target.is_absolute() ? target : folderOf(at) / target;
    }
    return std::nullopt;
}

void removeLeftoverTemporaries(const fs::path& file) {
    const auto target = fileBehindLinks(file);
    if (!target) return;
    const std::string prefix = target->filename().string() + ".tmp";
    std::error_code ec;
    for (auto it = fs::directory_iterator(folderOf(*target), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const std::string_view suffix = std::string_view(name).substr(prefix.size());
        // "<file>.tmp" came from before temporaries were named by their writer.
        bool abandoned = suffix.empty();
        if (const auto pid = writerOf(suffix))
            abandoned = *pid == ::getpid() || (::kill(*pid, 0) != 0 && errno == ESRCH);
        std::error_code removeError;
        if (abandoned) fs::remove(it->path(), removeError);
    }
}

std::optional<std::string> replaceFileAtomically(const fs::path& file, std::string_view bytes,
                                                 WriteCalls& calls) {
    struct stat st {};
    // stat follows links, so the kind and permissions are those of the file behind them.
    const bool exists = ::stat(file.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return writeInPlace(file, st.st_mode, bytes, calls);
    const auto target = fileBehindLinks(file);
    if (!target) return file.string() + ": too many levels of symbolic links";

    const fs::path temporary = temporaryFileFor(*target);
    // It lies in the target's folder because a rename cannot cross file systems. O_TRUNC reuses a
    // leftover of the same name, and O_NOFOLLOW refuses a link placed there.
    FileDescriptor out(
        calls, calls.open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!out.isOpen()) return "cannot create " + temporary.string() + ": " + systemError();
    auto fail = [&](const std::string& what) {
        // The message is built before the unlink, which could overwrite errno.
        std::string message = what + " " + temporary.string() + ": " + systemError();
        ::unlink(temporary.c_str());
        return message;
    };
    // The replacement keeps the permissions of the file it replaces.
    if (exists) ::fchmod(out.get(), st.st_mode & 07777);
    if (!writeAll(calls, out.get(), bytes)) return fail("cannot write");
    // The sync has to come before the rename: otherwise a crash could leave the new name pointing
    // at data that never reached the disk.
    if (calls.syncFile(out.get()) != 0) return fail("cannot sync");
    if (!out.close()) return fail("cannot close");
    if (calls.rename(temporary.c_str(), target->c_str()) != 0) return fail("cannot rename");

    // Makes the rename itself durable. The new file is already in place, so a folder that cannot
    // be synced (some file systems refuse) is worth a warning, not a failed write.
    const fs::path folder = folderOf(*target);
    FileDescriptor dir(calls, calls.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (!dir.isOpen() || calls.syncFolder(dir.get()) != 0 || !dir.close())
        logWarning(format("cannot sync folder %s: %s", folder.c_str(), systemError().c_str()));
    return std::nullopt;
}

bool writeFileAtomically(const fs::path& file, std::string_view bytes, WriteCalls& calls) {
    const auto problem = replaceFileAtomically(file, bytes, calls);
    if (problem) logError(format("Cannot write %s: %s", file.c_str(), problem->c_str()));
    return !problem;
}

}  // namespace engine
