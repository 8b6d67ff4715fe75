#include <gtest/gtest.h>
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
    fs::permissions(_dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    LogCapture log;
    Store s(file());
    s.setInt("GameCoin", 11);
    EXPECT_FALSE(s.flush());
    EXPECT_GE(log.count("store.plist"), 1u);
    EXPECT_EQ(s.getInt("GameCoin"), 11);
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
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(s.writeCount(), 0);
    EXPECT_EQ(s.getInt("GameCoin"), 9);
}
