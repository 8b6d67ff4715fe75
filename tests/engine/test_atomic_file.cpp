#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/data/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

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
    fs::create_hard_link(file, dir / "old-link");
    writeBytes(engine::temporaryFileFor(file), "left by a crash");

    ASSERT_TRUE(engine::writeFileAtomically(file, "new"));
    EXPECT_EQ(readBytes(file), "new");
    EXPECT_EQ(readBytes(dir / "old-link"), "old contents, longer than the new");
    EXPECT_EQ(contentsOf(dir.path()), (std::set<std::string>{"a.txt", "old-link"}));
}

TEST(AtomicFile, AFailedWriteSaysWhyAndTouchesNothing) {
    TempDir dir;
    writeBytes(dir / "data", "a regular file where a folder should be");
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
    EXPECT_EQ(contentsOf(dir.path()), (std::set<std::string>{"data", "taken"}));
}
