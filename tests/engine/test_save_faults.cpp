// Every system call of a save made to fail in turn (ENOSPC, EIO, EACCES), and the process ended
// just before and just after each: the file on disk is always the old store or the new one, whole.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "FaultyWriteCalls.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "engine/data/Store.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Large enough that half of a write is a torn file, not a lucky whole one.
const ValueMap kOld{{"GameCoin", 100}, {"Note", std::string(20000, 'o')}};
const ValueMap kNew{{"GameCoin", 101}, {"Note", std::string(30000, 'n')}, {"TUTORIAL", true}};
const std::vector<std::string> kSave{"open",   "write", "sync file",   "close",
                                     "rename", "open",  "sync folder", "close"};
constexpr int kRename = 4;

class SaveFaults : public ::testing::Test {
protected:
    fs::path file() const { return _dir / "store.plist"; }

    void put(Store& s, const ValueMap& values) {
        for (const auto& [key, value] : values) {
            if (value.type() == Value::Type::Bool) s.setBool(key, value.asBool());
            if (value.type() == Value::Type::Int) s.setInt(key, value.asInt());
            if (value.type() == Value::Type::String) s.setString(key, value.asString());
        }
    }
    void saveOld() {
        fs::remove_all(_dir.path());
        fs::create_directory(_dir.path());
        Store s(file());
        put(s, kOld);
        ASSERT_TRUE(s.flush());
    }
    // What a restarted program finds (it also clears what a stopped one left).
    ValueMap onDisk() const {
        LogCapture quiet;
        const Store s(file());
        EXPECT_FALSE(s.isMemoryOnly());
        return s.values();
    }
    std::set<std::string> folderContents() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(_dir.path())) names.insert(e.path().filename().string());
        return names;
    }

    TempDir _dir;
};

}  // namespace

TEST_F(SaveFaults, ASaveIsTheseCalls) {
    saveOld();
    FaultyWriteCalls calls;
    calls.record();
    Store s(file());
    s.setWriteCalls(calls);
    put(s, kNew);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(calls.calls(), kSave);
}

TEST_F(SaveFaults, EachCallFailingLeavesAWholeStoreSaysSoOnceAndTheNextSaveSucceeds) {
    int cases = 0;
    for (int point = 0; point < int(kSave.size()); ++point) {
        for (const int error : {ENOSPC, EIO, EACCES}) {
            SCOPED_TRACE(kSave[point] + " (point " + std::to_string(point) +
                         ") fails: " + std::strerror(error));
            saveOld();
            FaultyWriteCalls calls;
            calls.failAt(point, error);
            LogCapture log;
            Store s(file());
            s.setWriteCalls(calls);
            put(s, kNew);
            // Once the new file has its name, only its durability is in doubt: a warning.
            const bool renamed = point > kRename;
            EXPECT_EQ(s.flush(), renamed);
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].find(std::strerror(error)), std::string::npos) << log.lines()[0];
            EXPECT_EQ(folderContents(), std::set<std::string>{"store.plist"});  // no temporary left
            EXPECT_EQ(onDisk(), renamed ? kNew : kOld);
            EXPECT_EQ(s.values(), kNew);  // kept for the next save

            calls.pass();
            s.setInt("GameCoin", 102);
            EXPECT_TRUE(s.flush());
            ValueMap next = kNew;
            next["GameCoin"] = 102;
            EXPECT_EQ(onDisk(), next);
            ++cases;
        }
    }
    std::printf("%d injection points, %d failure cases\n", int(kSave.size()), cases);
}

TEST_F(SaveFaults, AProcessEndedAtAnyPointLeavesTheOldStoreOrTheNewOneWhole) {
    int cases = 0;
    for (int point = 0; point < int(kSave.size()); ++point) {
        for (const bool after : {false, true}) {
            SCOPED_TRACE(std::string(after ? "after " : "before ") + kSave[point] + " (point " +
                         std::to_string(point) + ")");
            saveOld();
            const pid_t child = fork();
            if (child == 0) {
                FaultyWriteCalls calls;
                if (after) {
                    calls.stopAfter(point);
                } else {
                    calls.stopBefore(point);
                }
                Store s(file());
                s.setWriteCalls(calls);
                put(s, kNew);
                s.flush();
                _exit(0);  // not stopped: the test is wrong
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == FaultyWriteCalls::kStoppedStatus);

            // Between making the temporary and renaming it, the ended process leaves it behind.
            const int done = point + (after ? 1 : 0);  // calls that ran
            const bool leftover = done >= 1 && done <= kRename;
            EXPECT_EQ(folderContents().size(), leftover ? 2u : 1u);
            EXPECT_EQ(onDisk(), done > kRename ? kNew : kOld);
            EXPECT_EQ(folderContents(), std::set<std::string>{"store.plist"});  // the restart cleared it

            Store s(file());
            s.setInt("GameCoin", 103);
            EXPECT_TRUE(s.flush());
            EXPECT_EQ(onDisk().at("GameCoin"), Value(103));
            ++cases;
        }
    }
    std::printf("%d injection points, %d stop cases\n", int(kSave.size()), cases);
}
