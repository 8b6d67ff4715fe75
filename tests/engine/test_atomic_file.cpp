/*
 * Pins down replacing a file as a whole: the bytes go to a temporary beside the target, named
 * after the writer's process id, and a rename then puts it in place. replaceFileAtomically gives
 * nullopt on success or a text with the reason, while writeFileAtomically gives a bool and logs
 * the failure. Links are followed to the file they name, and pipes and devices are written
 * directly. removeLeftoverTemporaries clears what dead writers left behind.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/data/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

// Comparing the full set of names catches a stray temporary as well as a lost file; a set is used
// because directory order is unspecified.
std::set<std::string> contentsOf(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

}  // namespace

TEST(AtomicFile, TheTemporaryLivesBesideTheFileNamedByItsWriter) {
    const std::string pid = std::to_string(getpid());
    EXPECT_EQ(engine::temporaryFileFor("/data/store.plist"), fs::path("/data/store.plist.tmp-" + pid));
    EXPECT_EQ(engine::temporaryFileFor("notes"), fs::path("notes.tmp-" + pid));
}

TEST(AtomicFile, WritesANewFileAndLeavesNothingElse) {
    TempDir dir;
    // The length is passed because of the zero byte inside: 5 + 1 + 4 + 1 = 11 bytes, where a
    // plain C string would stop after "first".
    const std::string bytes("first\0line\n", 11);
    EXPECT_EQ(engine::replaceFileAtomically(dir / "a.txt", bytes), std::nullopt);
    EXPECT_EQ(readBytes(dir / "a.txt"), bytes);
    EXPECT_TRUE(engine::writeFileAtomically(dir / "empty.txt", ""));
    EXPECT_TRUE(fs::exists(dir / "empty.txt"));
    EXPECT_EQ(fs::file_size(dir / "empty.txt"), 0u);
    EXPECT_EQ(contentsOf(dir.path()), (std::set<std::string>{"a.txt", "empty.txt"}));
}

TEST(AtomicFile, ReplacesTheOldFileWholeInsteadOfRewritingIt) {
    TempDir dir;
    const fs::path file = dir / "a.txt";
    writeBytes(file, "old contents, longer than the new");
    // Both names share one inode. A rename gives a.txt a new inode and leaves old-link on the old
    // bytes; rewriting in place would change both.
    fs::create_hard_link(file, dir / "old-link");
    // This is the very name the next write uses. If it were reused without truncation, the result
    // would read "newt by a crash".
    writeBytes(engine::temporaryFileFor(file), "left by a crash");

    ASSERT_TRUE(engine::writeFileAtomically(file, "new"));
    EXPECT_EQ(readBytes(file), "new");
    EXPECT_EQ(readBytes(dir / "old-link"), "old contents, longer than the new");
    EXPECT_EQ(contentsOf(dir.path()), (std::set<std::string>{"a.txt", "old-link"}));
}

TEST(AtomicFile, AFailedWriteSaysWhyAndTouchesNothing) {
    TempDir dir;
    writeBytes(dir / "data", "a regular file where a folder should be");
    // A path below a regular file can't be opened by anyone, root included, so this fails whatever
    // the permissions. Creating the temporary is the step that fails, hence its name in the text.
    const auto problem = engine::replaceFileAtomically(dir / "data" / "a.txt", "x");
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("a.txt.tmp"), std::string::npos) << *problem;

    // A folder in the way of the file itself: the temporary is written, the rename fails.
    fs::create_directory(dir / "taken");
    writeBytes(dir / "taken" / "inside", "kept");
    LogCapture log;
    EXPECT_FALSE(engine::writeFileAtomically(dir / "taken", "x"));
    EXPECT_EQ(log.count("taken"), 1u);
    EXPECT_EQ(readBytes(dir / "taken" / "inside"), "kept");
    // No "taken.tmp-" entry is left, so a failed rename must also delete its temporary.
    EXPECT_EQ(contentsOf(dir.path()), (std::set<std::string>{"data", "taken"}));
}

TEST(AtomicFile, ALinkStaysALinkAndTheFileItNamesIsReplacedInItsOwnFolder) {
    TempDir dir;
    fs::create_directories(dir / "synced");
    fs::create_directories(dir / "data");
    writeBytes(dir / "synced" / "store.plist", "old");
    // Owner-only access is narrower than the 0644 a new file gets under the common umask 022, so
    // the check below shows that the replacement takes over the old permissions.
    fs::permissions(dir / "synced" / "store.plist", fs::perms::owner_read | fs::perms::owner_write);
    // A relative link, then an absolute link to that link.
    fs::create_symlink("../synced/store.plist", dir / "data" / "store.plist");
    fs::create_symlink(dir / "data" / "store.plist", dir / "outer.plist");

    // Each pass writes its own text, "new store.plist" then "new outer.plist", so the second can't
    // pass on the first one's bytes. The relative link counts from data, its own folder, even when
    // reached through outer.plist.
    for (const fs::path& written : {dir / "data" / "store.plist", dir / "outer.plist"}) {
        SCOPED_TRACE(written.string());
        ASSERT_EQ(engine::replaceFileAtomically(written, "new " + written.filename().string()), std::nullopt);
        EXPECT_TRUE(fs::is_symlink(dir / "data" / "store.plist"));
        EXPECT_TRUE(fs::is_symlink(dir / "outer.plist"));
        EXPECT_EQ(readBytes(dir / "synced" / "store.plist"), "new " + written.filename().string());
        EXPECT_EQ(fs::status(dir / "synced" / "store.plist").permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(contentsOf(dir / "synced"), (std::set<std::string>{"store.plist"}));
        EXPECT_EQ(contentsOf(dir / "data"), (std::set<std::string>{"store.plist"}));
    }

    // A link whose file is not there yet makes the file; a loop of links is refused.
    fs::create_symlink("later.txt", dir / "early.txt");
    EXPECT_TRUE(engine::writeFileAtomically(dir / "early.txt", "made"));
    EXPECT_TRUE(fs::is_symlink(dir / "early.txt"));
    EXPECT_EQ(readBytes(dir / "later.txt"), "made");
    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");
    const auto loop = engine::replaceFileAtomically(dir / "loop-a", "x");
    ASSERT_TRUE(loop);
    // A rename onto loop-a would have made it a plain file.
    EXPECT_TRUE(fs::is_symlink(dir / "loop-a"));
}

TEST(AtomicFile, DevicesAndPipesAreWrittenToAndOtherKindsRefused) {
    TempDir dir;
    // /dev/null takes the bytes and stays a device.
    EXPECT_EQ(engine::replaceFileAtomically("/dev/null", "dumped"), std::nullopt);
    // With rights to /dev, a rename would swap the device node for a regular file.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    fs::create_symlink("/dev/null", dir / "null-link");
    EXPECT_EQ(engine::replaceFileAtomically(dir / "null-link", "dumped"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(dir / "null-link"));

    // A pipe with a reader gets the bytes; one without fails at once instead of waiting.
    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto nobody = engine::replaceFileAtomically(pipe, "lost");
    ASSERT_TRUE(nobody);
    EXPECT_NE(nobody->find("nobody reads"), std::string::npos) << *nobody;
    // The reader must be open before the write, and O_NONBLOCK lets it open with no writer yet.
    // The 16 bytes fit in the pipe's buffer, so one thread can write first and read afterwards.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(engine::replaceFileAtomically(pipe, "through the pipe"), std::nullopt);
    char got[32] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 16);
    EXPECT_EQ(std::string(got), "through the pipe");
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(contentsOf(dir.path()), (std::set<std::string>{"null-link", "pipe"}));
}

TEST(AtomicFile, OnlyAbandonedTemporariesAreRemoved) {
    TempDir dir;
    const fs::path file = dir / "store.plist";
    writeBytes(file, "whole");
    // Process 1 always runs; a child that has ended and been reaped no longer does.
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    // Until it is reaped, an ended child is a zombie whose id still counts as existing.
    waitpid(ended, nullptr, 0);
    for (const std::string& suffix :
         {std::string(".tmp"), ".tmp-" + std::to_string(getpid()), ".tmp-" + std::to_string(ended),
          std::string(".tmp-1"), std::string(".tmp-notes")})
        writeBytes(file.string() + suffix, "left");
    // Gone are the plain .tmp, the ended child's and this process's own, so cleanup must not run
    // while this process is writing the same file. "notes" is no process id, so that file stays.
    engine::removeLeftoverTemporaries(file);
    EXPECT_EQ(contentsOf(dir.path()),
              (std::set<std::string>{"store.plist", "store.plist.tmp-1", "store.plist.tmp-notes"}));
}
