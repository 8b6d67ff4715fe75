/*
 * Exercises Store against real files: what it reads back, when it writes, and what it does with a
 * file that is damaged, unreadable, linked or half written. The usual path is to set values,
 * flush, let the instance go and open a second one on the same path, because only a new instance
 * shows what reached the disk. Two kinds of bad file are kept apart: damaged content is moved
 * aside and the store carries on empty, while a file that cannot be read stays where it is and the
 * store saves nothing. LogCapture objects count the messages.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <set>
#include <string>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/data/Plist.h"
#include "engine/data/Store.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class StoreTest : public ::testing::Test {
protected:
    fs::path file() const { return _dir / "store.plist"; }
    fs::path temporary() const { return _dir / "store.plist.tmp"; }  // the name the store writes first

    std::set<std::string> folderContents() const {
        std::set<std::string> names;
        // Names only, without subfolder contents; the set makes comparisons independent of
        // directory order.
        for (const auto& e : fs::directory_iterator(_dir.path())) names.insert(e.path().filename().string());
        return names;
    }

    void writeSaved(int coins) {
        Store s(file());
        s.setInt("GameCoin", coins);
        s.setBool("TUTORIAL", true);
        ASSERT_TRUE(s.flush());
    }

    TempDir _dir;
};

}  // namespace

TEST_F(StoreTest, AbsentKeysReadAsFalseZeroAndEmpty) {
    Store s(file());
    EXPECT_FALSE(s.has("GameCoin"));
    EXPECT_FALSE(s.getBool("GameFirst"));
    EXPECT_EQ(s.getInt("GameCoin"), 0);
    EXPECT_EQ(s.getString("GameTime"), "");
    EXPECT_TRUE(s.getBool("GameFirst", true));
    EXPECT_EQ(s.getInt("GameCoin", 7), 7);
    EXPECT_EQ(s.getString("GameTime", "x"), "x");
    EXPECT_FALSE(fs::exists(file()));  // reading creates nothing
}

TEST_F(StoreTest, ValuesSurviveToTheNextInstance) {
    // Text that a careless round trip would change: outer spaces, markup characters, multi-byte
    // UTF-8 and CR LF, which XML readers turn into a plain LF unless the CR is written as a
    // character reference.
    const std::string multiline = "  \xed\x95\x9c\xea\xb8\x80 & <tag>\r\nsecond line  ";
    {
        Store s(file());
        s.setBool("SetSound_SFX", true);
        s.setBool("SetNotification", false);
        s.setInt("Best_Score", INT_MAX);
        s.setInt("Box_Time", INT_MIN);
        s.setString("GameTime", "1800000000");
        s.setString("Note", multiline);
        s.setString("Blank", "");
        ASSERT_TRUE(s.flush());
        EXPECT_EQ(s.writeCount(), 1);
    }
    Store s(file());
    EXPECT_TRUE(s.getBool("SetSound_SFX"));
    EXPECT_TRUE(s.has("SetNotification"));
    // The default is the opposite of the stored value, so a lost key would show.
    EXPECT_FALSE(s.getBool("SetNotification", true));
    EXPECT_EQ(s.getInt("Best_Score"), INT_MAX);
    EXPECT_EQ(s.getInt("Box_Time"), INT_MIN);
    EXPECT_EQ(s.getString("GameTime"), "1800000000");
    EXPECT_EQ(s.getString("Note"), multiline);
    EXPECT_TRUE(s.has("Blank"));
    EXPECT_EQ(s.getString("Blank", "x"), "");

    // The file is an ordinary XML property list holding exactly these keys.
    EXPECT_TRUE(readBytes(file()).starts_with("<?xml"));
    EXPECT_EQ(readPlistFile(file()), Value(s.values()));
    EXPECT_EQ(folderContents(), (std::set<std::string>{"store.plist"}));
}

TEST_F(StoreTest, InterruptedWriteLeavesTheOldValues) {
    writeSaved(120);
    const std::string newer = toPlistXml(Value(ValueMap{{"GameCoin", 999}}));

    const struct {
        const char* what;
        std::string temporaryBytes;
    } cases[] = {
        {"crash while writing the temporary file", newer.substr(0, newer.size() / 2)},
        {"crash after writing it, before the rename", newer},
        {"crash right after creating it", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Recreates the folder as a crash would leave it: the good file with GameCoin 120 beside a
        // temporary one. Even a complete temporary file holding 999 must be ignored, since it was
        // never renamed.
        writeBytes(temporary(), c.temporaryBytes);
        {
            Store s(file());
            EXPECT_EQ(s.getInt("GameCoin"), 120);
            EXPECT_TRUE(s.getBool("TUTORIAL"));
        }
        EXPECT_FALSE(fs::exists(file().string() + ".corrupt"));
    }

    // The next write goes through despite the leftover, and leaves nothing else behind.
    writeBytes(temporary(), newer.substr(0, 10));
    const std::string old = readBytes(file());
    // The hard link is a second name for the same file data. A write in place would show through
    // it, while a rename over store.plist leaves it with the old bytes.
    fs::create_hard_link(file(), _dir / "old-link");
    {
        Store s(file());
        s.setInt("GameCoin", 121);
        ASSERT_TRUE(s.flush());
    }
    EXPECT_EQ(Store(file()).getInt("GameCoin"), 121);
    // The old file was replaced whole, never rewritten in place.
    EXPECT_EQ(readBytes(_dir / "old-link"), old);
    fs::remove(_dir / "old-link");
    EXPECT_EQ(folderContents(), (std::set<std::string>{"store.plist"}));
}

TEST_F(StoreTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    const std::string whole = toPlistXml(Value(ValueMap{{"GameCoin", 5}, {"Best_Score", 10}}));
    // The inputs range from unparsable bytes to sound property lists whose root is not a map, and
    // one file a byte over kMostBytes. The binary case passes its length, 12, because it contains
    // NUL bytes at which a C string would end.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"garbage", "\x01\x02 not a plist \xff"},
        {"truncated", whole.substr(0, whole.size() - 20)},
        {"array at the root", toPlistXml(Value(ValueVector{1, 2}))},
        {"a string at the root", toPlistXml(Value("GameCoin"))},
        {"empty file", ""},
        {"binary junk", std::string("bplist00\x00\x01\x02\x03", 12)},
        {"larger than any store", std::string(Store::kMostBytes + 1, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(file(), c.bytes);
        // Clears the copies of the previous case, so the next one is numbered 1 again.
        for (const auto& name : folderContents())
            if (name.starts_with("store.plist.corrupt")) fs::remove(_dir / name);

        LogCapture log;
        {
            Store s(file());
            EXPECT_TRUE(s.values().empty());
            EXPECT_FALSE(s.isMemoryOnly());
            EXPECT_FALSE(fs::exists(file()));
            EXPECT_EQ(readBytes(file().string() + ".corrupt.1"), c.bytes);  // kept for a look later
            EXPECT_EQ(log.count("store.plist.corrupt.1"), 1u);

            // First-run values can be written over it.
            s.setBool("GameFirst", true);
            ASSERT_TRUE(s.flush());
        }
        EXPECT_TRUE(Store(file()).getBool("GameFirst"));
    }
}

TEST_F(StoreTest, FailedWriteIsReportedAndKeepsTheValues) {
    // A regular file where the data folder should be: no write can succeed, whoever runs the test.
    const fs::path blocked = _dir / "data";
    writeBytes(blocked, "not a folder");
    const fs::path storeFile = blocked / "store.plist";

    LogCapture log;
    Store s(storeFile);
    s.setInt("GameCoin", 55);
    s.setString("GameTime", "1800000000");
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(s.writeCount(), 0);
    EXPECT_GE(log.count("store.plist"), 1u);
    EXPECT_EQ(s.getInt("GameCoin"), 55);
    EXPECT_FALSE(s.flush());  // still unsaved, still reported

    // Once the folder can be written, the kept values reach the disk.
    fs::remove(blocked);
    fs::create_directory(blocked);
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(s.writeCount(), 1);
    EXPECT_EQ(Store(storeFile).getInt("GameCoin"), 55);
}

TEST_F(StoreTest, ReadOnlyFolderFailsTheFlush) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    writeSaved(10);
    // Without write permission on the folder, the temporary file cannot be created there, though
    // the store can still be read.
    fs::permissions(_dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    LogCapture log;
    Store s(file());
    s.setInt("GameCoin", 11);
    EXPECT_FALSE(s.flush());
    EXPECT_GE(log.count("store.plist"), 1u);
    EXPECT_EQ(s.getInt("GameCoin"), 11);
    // Gives write permission back so that the folder's contents can be deleted again. The checks
    // above are EXPECTs, which do not return early, so this line is reached.
    fs::permissions(_dir.path(), fs::perms::owner_all);
    EXPECT_EQ(Store(file()).getInt("GameCoin"), 10);
}

TEST_F(StoreTest, FlushWithoutChangesWritesNothing) {
    {
        Store s(file());
        s.setInt("GameCoin", 3);
        s.setBool("GameFirst", true);
        ASSERT_TRUE(s.flush());
        EXPECT_TRUE(s.flush());
        s.setInt("GameCoin", 3);  // the same value again
        EXPECT_TRUE(s.flush());
        EXPECT_EQ(s.writeCount(), 1);
    }
    const auto written = fs::last_write_time(file());
    const std::string bytes = readBytes(file());
    {
        // A second launch that only confirms what is stored.
        Store s(file());
        s.setBool("GameFirst", true);
        EXPECT_TRUE(s.flush());
        // Setting a key to the value read from disk is no change, so a launch that alters nothing
        // leaves the file's time and bytes as they were.
        EXPECT_EQ(s.writeCount(), 0);
    }
    EXPECT_EQ(fs::last_write_time(file()), written);
    EXPECT_EQ(readBytes(file()), bytes);

    Store s(file());
    s.setInt("GameCoin", 4);
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(s.writeCount(), 1);
}

TEST_F(StoreTest, TextWithANulCharacterIsRefused) {
    LogCapture log;
    Store s(file());
    s.setString("GameTime", "100");
    // The literal is split because \034 would be read as one octal escape. The length 5 keeps the
    // text after the NUL, which a C string would lose.
    s.setString("GameTime", std::string("12\0"
                                        "34",
                                        5));
    s.setInt(std::string("bad\0key", 7), 1);
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(s.getString("GameTime"), "100");
    EXPECT_EQ(s.values().size(), 1u);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(Store(file()).getString("GameTime"), "100");
}

TEST(StoreInMemory, EmptyPathNeverTouchesTheDisk) {
    Store s;
    s.setInt("GameCoin", 9);
    // With no path there is nothing to save to, and flush counts that as success.
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(s.writeCount(), 0);
    EXPECT_EQ(s.getInt("GameCoin"), 9);
}

namespace {

// What a store opened on `file` makes of it, in short: the number of values, whether it keeps
// them in memory only, whether a save reports success, and its log lines about the file.
std::string openedWithoutSaving(const fs::path& file) {
    // Declared before the store so that messages from its constructor are caught.
    LogCapture log;
    Store s(file);
    const size_t values = s.values().size();
    s.setInt("GameCoin", 1);
    const bool saved = s.flush();
    return "values=" + std::to_string(values) + " memoryOnly=" + std::to_string(s.isMemoryOnly()) +
           " saved=" + std::to_string(saved) + " lines=" + std::to_string(log.count("store.plist"));
}

// The same as a user who may not read `file` (as root, nobody in a child process: permissions
// do not stop root).
std::string openedByAnotherUser(const fs::path& file) {
    if (geteuid() != 0) {
        // Takes the permission from the owner too, who is the user running the test.
        fs::permissions(file, fs::perms::none);
        const std::string result = openedWithoutSaving(file);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        return result;
    }
    // The child is a separate process, so its result must come back through a pipe.
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::string result = "cannot become nobody";
        // The group goes first: once setuid has given up root, setgid would be refused.
        if (setgid(65534) == 0 && setuid(65534) == 0) result = openedWithoutSaving(file);
        (void)!write(fds[1], result.data(), result.size());
        // Leaves without running destructors or exit handlers, which belong to the parent; the
        // child only has copies of the fixture and of the test framework's state.
        _exit(0);
    }
    // The parent must close its own write end, or read would never report end of file and the loop
    // would hang.
    close(fds[1]);
    std::string result;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, size_t(n));
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return result;
}

}  // namespace

TEST_F(StoreTest, AFileThatCannotBeReadIsLeftAloneAndNeverWrittenOver) {
    const std::string saved = toPlistXml(Value(ValueMap{{"GameCoin", 12345}}));
    // Each starts fast, without a byte written, and says why once.
    const std::string leftAlone = "values=0 memoryOnly=1 saved=0 lines=1";

    writeBytes(file(), saved);
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(openedByAnotherUser(file()), leftAlone) << "no permission";
    EXPECT_EQ(readBytes(file()), saved);
    fs::remove(file());

    ASSERT_EQ(mkfifo(file().c_str(), 0600), 0);  // would hang a blocking open
    EXPECT_EQ(openedWithoutSaving(file()), leftAlone) << "a pipe";
    // Still a pipe: it was neither moved aside nor replaced by a saved file.
    EXPECT_TRUE(fs::is_fifo(file()));
    fs::remove(file());

    fs::create_symlink("/dev/zero", file());  // would be read for ever
    EXPECT_EQ(openedWithoutSaving(file()), leftAlone) << "a link to /dev/zero";
    EXPECT_TRUE(fs::is_symlink(file()));
    fs::remove(file());

    fs::create_directory(file());
    writeBytes(file() / "inside", "kept");
    EXPECT_EQ(openedWithoutSaving(file()), leftAlone) << "a folder";
    EXPECT_EQ(readBytes(file() / "inside"), "kept");
    fs::remove_all(file());

    // No temporary file and no copy set aside is left by any of the four cases.
    EXPECT_EQ(folderContents(), std::set<std::string>{});
}

TEST_F(StoreTest, SetAsideCopiesAreNumberedNeverOverwrittenAndTheNewestKept) {
    writeBytes(_dir / "store.plist.corrupt", "from an older version");
    // Opening the store moves the damaged file aside, so the next round writes a fresh one. With K
    // as kKeptDamagedCopies, copies 1 to K + 2 are made and the last K stay, 3 to K + 2. The
    // unnumbered older copy is not counted and stays as well.
    for (int n = 1; n <= Store::kKeptDamagedCopies + 2; ++n) {
        writeBytes(file(), "damaged " + std::to_string(n));
        Store s(file());
        EXPECT_FALSE(s.isMemoryOnly());
    }
    std::set<std::string> expected{"store.plist.corrupt"};
    for (int n = 3; n <= Store::kKeptDamagedCopies + 2; ++n) {
        const std::string name = "store.plist.corrupt." + std::to_string(n);
        expected.insert(name);
        EXPECT_EQ(readBytes(_dir / name), "damaged " + std::to_string(n));
    }
    EXPECT_EQ(folderContents(), expected);
    EXPECT_EQ(readBytes(_dir / "store.plist.corrupt"), "from an older version");
}

TEST_F(StoreTest, AStoreBehindALinkIsReadAndSavedThroughIt) {
    fs::create_directory(_dir / "synced");
    const fs::path real = _dir / "synced" / "saves.plist";
    // The target is relative to the link's own folder, not to the working directory.
    fs::create_symlink("synced/saves.plist", file());
    {
        Store s(file());  // the link's file does not exist yet: a first launch
        EXPECT_TRUE(s.values().empty());
        s.setInt("GameCoin", 7);
        ASSERT_TRUE(s.flush());
    }
    {
        Store s(file());
        EXPECT_EQ(s.getInt("GameCoin"), 7);
        s.setInt("GameCoin", 8);
        ASSERT_TRUE(s.flush());
    }
    // A rename onto the link's path would have replaced the link with a file.
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(Store(real).getInt("GameCoin"), 8);

    // A damaged file behind the link is set aside beside it; the link stays.
    writeBytes(real, "damaged");
    EXPECT_TRUE(Store(file()).values().empty());
    EXPECT_EQ(readBytes(_dir / "synced" / "saves.plist.corrupt.1"), "damaged");
    EXPECT_TRUE(fs::is_symlink(file()));
}

TEST_F(StoreTest, TextIsKeptUtf8AndAByteOrderMarkIsSkipped) {
    const std::string bom = "\xEF\xBB\xBF";
    writeBytes(file(), bom + toPlistXml(Value(ValueMap{{"GameCoin", 40}})));
    LogCapture log;
    {
        Store s(file());
        EXPECT_EQ(s.getInt("GameCoin"), 40);
        EXPECT_EQ(log.count("corrupt"), 0u);
    }

    // Bytes that are not UTF-8 in a value, a nested value and a key read as U+FFFD, logged per key.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>Name</key><string>ab\xff"
        "c</string>"
        "<key>List</key><array><string>\xc3</string></array>"
        "<key>K\xfe</key><integer>3</integer>"
        "<key>GameCoin</key><integer>40</integer></dict></plist>";
    writeBytes(file(), xml);
    log.clear();
    {
        Store s(file());
        // The trailing c is a literal of its own because it is a hex digit and would otherwise be
        // read as part of the escape.
        EXPECT_EQ(s.getString("Name"),
                  "ab\xEF\xBF\xBD"
                  "c");
        EXPECT_EQ(s.values().at("List"), Value(ValueVector{Value("\xEF\xBF\xBD")}));
        EXPECT_EQ(s.getInt("K\xEF\xBF\xBD"), 3);
        EXPECT_EQ(s.getInt("GameCoin"), 40);
        // One each for Name, List and the repaired key.
        EXPECT_EQ(log.count("not valid UTF-8"), 3u);
        // Written back repaired at the next save, which no strict reader refuses.
        ASSERT_TRUE(s.flush());
        // No value was set here: the repair alone makes the store write.
        EXPECT_EQ(s.writeCount(), 1);
    }
    EXPECT_TRUE(readBytes(file()).find("\xff") == std::string::npos);

    // Such text is refused when it is set.
    log.clear();
    Store s(file());
    // C0 AF is an overlong form, which UTF-8 forbids even though it has the shape of a two-byte
    // sequence.
    s.setString("Name", "bad \xc0\xaf");
    s.setInt("bad \xff key", 1);
    EXPECT_EQ(s.getString("Name"),
              "ab\xEF\xBF\xBD"
              "c");
    EXPECT_FALSE(s.has("bad \xff key"));
    // The log was cleared before the store was opened, so two lines means the repaired file raised
    // none.
    EXPECT_EQ(log.lines().size(), 2u);
}
