// Starts the real program on a data folder whose store is damaged in one way or another: it
// must start and end normally, keep the player's progress when the file still says it, set a
// file that is no store aside (numbered), and leave alone a file it cannot read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/Plist.h"
#include "engine/text/Utf8.h"
#include "tests/host/HostTestSupport.h"

namespace fs = std::filesystem;

namespace {

// The values index the tally in the test, so the printed counts depend on this order.
enum class Outcome {
    Kept,       // the progress is there after the run
    SetAside,   // moved to store.plist.corrupt.1, a first run's store in its place
    LeftAlone,  // not read, not written over
};

// GameCoin 12345 is the mark of surviving progress: the test expects 0 in a fresh store.
std::string progress() {
    engine::ValueMap values{{"GameFirst", true}, {"GameSecond", true}, {"TUTORIAL", true},
                            {"GameCoin", 12345}, {"Best_Score", 900},  {"GameTime", "1799990000"},
                            {"Box_Time", 0}};
    return engine::toPlistXml(engine::Value(values));
}

// `xml` with the value of `key` (an integer or a string) replaced by a property-list element.
std::string withValue(std::string xml, const std::string& key, const std::string& element) {
    // The 11 is the length of "<key>" plus "</key>", so the search for the value starts right
    // after the closing tag; for GameTime that is 19 characters past `at`. The replacement runs to
    // the end of the line, so the value must stand on a single line. The key must be present, as
    // this is not checked.
    const size_t at = xml.find("<key>" + key + "</key>");
    const size_t from = xml.find('<', at + key.size() + 11);
    const size_t to = xml.find('\n', from);
    return xml.replace(from, to - from, element);
}

// `make` puts something at the store path, not necessarily a regular file; the folder around it
// already exists.
struct Case {
    std::string what;
    std::function<void(const fs::path& store)> make;
    Outcome outcome;
};

// Each cut keeps one byte more than its eighths, so even "cut at 0/8" differs from "empty": of 800
// bytes the cuts would keep 1, 101 and so on up to 701.
std::vector<Case> cases() {
    const std::string whole = progress();
    // The text is captured by value because the returned function is called after cases() has
    // ended.
    auto bytes = [](std::string b) { return [b](const fs::path& f) { hosttest::writeText(f, b); }; };
    // The binary entry passes its length, 13, since a zero byte would otherwise end it after
    // "bplist00". The one over 16 MB is the whole store followed by 16777216 newlines, so only its
    // size is wrong.
    std::vector<Case> all = {
        {"whole", bytes(whole), Outcome::Kept},
        {"a byte-order mark first", bytes("\xEF\xBB\xBF" + whole), Outcome::Kept},
        {"text that is not UTF-8", bytes(withValue(whole, "GameTime", "<string>17\xff</string>")),
         Outcome::Kept},
        {"GameFirst a string", bytes(withValue(whole, "GameFirst", "<string>yes</string>")), Outcome::Kept},
        {"GameFirst not a number", bytes(withValue(whole, "GameFirst", "<real>nan</real>")), Outcome::Kept},
        {"GameFirst data", bytes(withValue(whole, "GameFirst", "<data>AAEC</data>")), Outcome::Kept},
        {"Best_Score a dictionary", bytes(withValue(whole, "Best_Score", "<dict/>")), Outcome::Kept},
        {"empty", bytes(""), Outcome::SetAside},
        {"binary junk", bytes(std::string("bplist00\x00\x01\x02\x03\xff", 13)), Outcome::SetAside},
        {"over 16 MB", bytes(whole + std::string(16 << 20, '\n')), Outcome::SetAside},
        {"a pipe", [](const fs::path& f) { mkfifo(f.c_str(), 0600); }, Outcome::LeftAlone},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         Outcome::LeftAlone},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, Outcome::LeftAlone},
        {"a link to a store elsewhere",
         [whole](const fs::path& f) {
             hosttest::writeText(f.parent_path().parent_path() / "synced.plist", whole);
             // A relative link is resolved from the folder that holds it, so this reaches the file
             // just written beside the data folder.
             fs::create_symlink("../synced.plist", f);
         },
         Outcome::Kept},
    };
    // Cut short anywhere: never a readable store, always set aside.
    for (int eighth = 0; eighth < 8; ++eighth)
        all.push_back({"cut at " + std::to_string(eighth) + "/8",
                       bytes(whole.substr(0, whole.size() * eighth / 8 + 1)), Outcome::SetAside});
    return all;
}

}  // namespace

// Each case gets its own temporary folder and one half-second run of the program; the verdict
// comes from the exit status, the error output and what then lies in the data folder.
TEST(DamagedStore, TheProgramStartsAndKeepsSetsAsideOrLeavesAloneAsItShould) {
    int counted[3] = {};
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        hosttest::TempDir dir;
        const fs::path data = dir / "data", store = data / "store.plist";
        fs::create_directories(data);
        c.make(store);
        // The check follows links, so it is false for the pipe, /dev/zero and the folder. Reading
        // those here could block or never end.
        const std::string before = fs::is_regular_file(store) ? hosttest::readText(store) : "";

        const auto run =
            hosttest::runValcrest({"--headless", "--assets", VALCREST_ASSET_DIR, "--data", data.string(),
                                   "--clock", "1800000000", "--start", "logo", "--seconds", "0.5"},
                                  dir.path());
        // A failure here ends the whole test, so the remaining cases are not run.
        ASSERT_EQ(run.status, 0) << run.err;
        // By default the undefined-behaviour sanitizer reports and carries on, so the exit status
        // alone would not show it.
        EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;

        switch (c.outcome) {
            case Outcome::Kept: {
                const engine::Value saved = engine::readPlistFile(store);
                EXPECT_EQ(saved["GameCoin"].asInt(), 12345);
                EXPECT_TRUE(saved["GameFirst"].asBool());
                // Bites in the GameTime case, whose file starts with the byte FF in it: the run
                // must have written the store again as valid text.
                EXPECT_TRUE(engine::isValidUtf8(hosttest::readText(store)));
                EXPECT_FALSE(fs::exists(data / "store.plist.corrupt.1"));
                break;
            }
            case Outcome::SetAside: {
                EXPECT_EQ(hosttest::readText(data / "store.plist.corrupt.1"), before);
                const engine::Value fresh = engine::readPlistFile(store);
                // GameFirst shows that the run wrote a store of its own, and GameCoin at 0 that
                // nothing was carried over from the damaged one.
                EXPECT_TRUE(fresh["GameFirst"].asBool());
                EXPECT_EQ(fresh["GameCoin"].asInt(), 0);
                break;
            }
            case Outcome::LeftAlone:
                // A regular file here would mean that the program had put a store in place of the
                // pipe, link or folder.
                EXPECT_FALSE(fs::is_regular_file(store));
                EXPECT_NE(run.err.find("leaving it as it is"), std::string::npos) << run.err;
                break;
        }
        ++counted[int(c.outcome)];
    }
    // With the cases above, a full pass prints 8, 11 and 3.
    std::printf("damaged stores: %d kept their progress, %d were set aside, %d were left alone\n", counted[0],
                counted[1], counted[2]);
}
