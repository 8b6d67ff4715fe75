// Kills a process that stores and flushes in a loop, at random moments, and checks after each
// kill that the store a restart finds is readable and holds one whole generation: the last one
// the writer reported on disk, or the one it was writing.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/Store.h"
#include "tests/engine/TempDir.h"
#include "tests/robustness/Generation.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Kills: enough that many land inside a write, few enough for a sanitizer build on two cores.
constexpr int kKills = 300;
// Most kills come a random time after the writer has opened the store; some while it starts.
constexpr int kStartupKillOneIn = 8;
constexpr int kMostMicrosAfterReady = 40000;
constexpr int kMostMicrosAfterSpawn = 3000;

// The writer as a child process whose standard output comes through a pipe.
class Writer {
public:
    struct Ending {
        bool killed = false;  // by our SIGKILL, not of its own accord
        std::string output;
        std::optional<int> readyGeneration;  // what it found in the store, if it got that far
        std::vector<int> flushed;            // generations it reported on disk, in order
    };

    explicit Writer(const fs::path& folder) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        _out = fds[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        std::string exe = STORE_CRASH_WRITER, arg = folder.string();
        char* argv[] = {exe.data(), arg.data(), nullptr};
        if (posix_spawn(&_pid, exe.c_str(), &actions, nullptr, argv, environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
    }
    ~Writer() {
        if (_pid > 0) end();
        if (_out >= 0) ::close(_out);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    bool started() const { return _pid > 0 && _out >= 0; }

    // Reads until the writer says it has opened the store; false if it ends or hangs first.
    bool waitUntilReady() {
        while (_text.find('\n') == std::string::npos) {
            pollfd p{_out, POLLIN, 0};
            if (::poll(&p, 1, 30000) <= 0 || !readSome()) return false;
        }
        return true;
    }

    // SIGKILL (a no-op if it already ended), reap, and read what it wrote.
    Ending end() {
        ::kill(_pid, SIGKILL);
        int status = 0;
        ::waitpid(std::exchange(_pid, -1), &status, 0);
        while (readSome()) {
        }
        Ending e;
        e.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        e.output = _text;
        parse(e);
        return e;
    }

private:
    bool readSome() {
        char buffer[4096];
        const ssize_t n = ::read(_out, buffer, sizeof buffer);
        if (n <= 0) return false;
        _text.append(buffer, size_t(n));
        return true;
    }

    // Only whole lines count: a kill can cut the last one short.
    void parse(Ending& e) const {
        std::istringstream lines(_text.substr(0, _text.rfind('\n') + 1));
        std::string line;
        while (std::getline(lines, line)) {
            if (line.starts_with("ready ")) {
                e.readyGeneration = std::stoi(line.substr(6));
            } else if (!line.empty()) {
                e.flushed.push_back(std::stoi(line));
            }
        }
    }

    pid_t _pid = -1;
    int _out = -1;
    std::string _text;
};

std::string shortened(const engine::Value& v) {
    const std::string text = v.isNull() ? "(absent)" : v.asString();
    return text.size() > 60 ? text.substr(0, 60) + "..." : text;
}

// The keys whose values are not those of generation g, for a readable failure.
std::string differences(const engine::ValueMap& found, int g) {
    const engine::ValueMap want = generation::valuesOf(g);
    std::set<std::string> keys;
    for (const auto& [k, v] : found) keys.insert(k);
    for (const auto& [k, v] : want) keys.insert(k);
    std::string out;
    for (const auto& k : keys) {
        const auto f = found.find(k), w = want.find(k);
        const engine::Value got = f == found.end() ? engine::Value() : f->second;
        const engine::Value expected = w == want.end() ? engine::Value() : w->second;
        if (got != expected)
            out += "\n  " + k + ": " + shortened(got) + " (generation " + std::to_string(g) + " has " +
                   shortened(expected) + ")";
    }
    return out;
}

struct Tally {
    int duringStartup = 0;      // killed before it had opened the store
    int beforeAnyFlush = 0;     // opened, killed before its first flush of this run
    int midLoop = 0;            // killed after at least one flush
    int newerThanReported = 0;  // the store held the generation in flight: killed after the rename
};

class StoreCrashTest : public ::testing::Test {
protected:
    fs::path file() const { return _dir / "store.plist"; }

    // Opens the store as the restarted game would and checks it holds one whole generation,
    // `reported` or the one after it. Returns the generation found.
    int checkRestart(int reported, Tally& tally) {
        const fs::path corrupt = file().string() + ".corrupt";
        if (reported > 0) {
            EXPECT_TRUE(fs::exists(file())) << "the store file is gone";
        }
        const engine::Store store(file());
        EXPECT_FALSE(fs::exists(corrupt)) << "the store could not be read after the kill";

        const int found = store.getInt(generation::kKey);
        EXPECT_TRUE(found == reported || found == reported + 1)
            << "the store holds generation " << found << " after generation " << reported
            << " was reported on disk";
        EXPECT_EQ(store.values(), generation::valuesOf(found))
            << "not one whole generation:" << differences(store.values(), found);
        if (found == reported + 1) ++tally.newerThanReported;

        std::set<std::string> left;
        for (const auto& e : fs::directory_iterator(_dir.path())) left.insert(e.path().filename().string());
        const std::set<std::string> expected =
            found > 0 ? std::set<std::string>{"store.plist"} : std::set<std::string>{};
        EXPECT_EQ(left, expected) << "files left behind after a restart";
        return found;
    }

    TempDir _dir;
};

}  // namespace

TEST_F(StoreCrashTest, EveryKillLeavesOneWholeGeneration) {
    std::mt19937 random(0x5eed2024);
    auto micros = [&](int most) { return std::uniform_int_distribution<int>(0, most)(random); };
    Tally tally;
    int onDisk = 0;  // the generation the last restart found
    int kills = 0;

    for (; kills < kKills && !HasFailure(); ++kills) {
        SCOPED_TRACE("kill " + std::to_string(kills));
        Writer writer(_dir.path());
        ASSERT_TRUE(writer.started()) << "cannot start " << STORE_CRASH_WRITER;
        const bool duringStartup = micros(kStartupKillOneIn - 1) == 0;
        if (duringStartup) {
            std::this_thread::sleep_for(std::chrono::microseconds(micros(kMostMicrosAfterSpawn)));
        } else {
            ASSERT_TRUE(writer.waitUntilReady()) << "the writer did not open the store";
            std::this_thread::sleep_for(std::chrono::microseconds(micros(kMostMicrosAfterReady)));
        }
        const Writer::Ending ending = writer.end();
        ASSERT_TRUE(ending.killed) << "the writer stopped by itself:\n" << ending.output;
        if (ending.readyGeneration) {
            EXPECT_EQ(*ending.readyGeneration, onDisk) << "the writer found another generation than we did";
        }

        const int reported = ending.flushed.empty() ? onDisk : ending.flushed.back();
        ASSERT_GE(reported, onDisk);
        if (!ending.readyGeneration) {
            ++tally.duringStartup;
        } else if (ending.flushed.empty()) {
            ++tally.beforeAnyFlush;
        } else {
            ++tally.midLoop;
        }
        onDisk = checkRestart(reported, tally);
    }

    std::printf(
        "%d kills: %d during start-up, %d before the first flush, %d between flushes; "
        "%d restarts found the generation in flight; %d generations written\n",
        kills, tally.duringStartup, tally.beforeAnyFlush, tally.midLoop, tally.newerThanReported, onDisk);
    // Without kills among the flushes this test would have checked nothing.
    EXPECT_GT(tally.midLoop, 0);
    EXPECT_GT(onDisk, 0);
}
