// Two runs of the generator write the same bytes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

#include "AssetFiles.h"

namespace assettest {
namespace {

namespace fs = std::filesystem;

// Keys are paths relative to root, so a/icons/x.png and b/icons/x.png both become icons/x.png and
// can be matched between the two runs.
std::map<std::string, fs::path> filesUnder(const fs::path& root) {
    std::map<std::string, fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = e.path();
    return files;
}

TEST(Generator, TwoRunsWriteTheSameBytes) {
    // The process id keeps test processes running at the same time apart, and remove_all clears
    // what an earlier process with the same id may have left.
    const fs::path base = fs::temp_directory_path() / ("valcrest-assetgen-" + std::to_string(::getpid()));
    fs::remove_all(base);
    const fs::path a = base / "a", b = base / "b";
    for (const auto& dir : {a, b}) {
        const std::string cmd =
            std::string("\"") + VALCREST_ASSETGEN_EXE + "\" \"" + dir.string() + "\" > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    const auto fa = filesUnder(a), fb = filesUnder(b);
    ASSERT_GT(fa.size(), 900u);
    // With equal counts, finding each name of the first run in the second proves the two sets
    // equal, so no reverse loop is needed.
    ASSERT_EQ(fa.size(), fb.size());
    for (const auto& [name, path] : fa) {
        auto it = fb.find(name);
        ASSERT_NE(it, fb.end()) << name << " only in the first run";
        EXPECT_EQ(readBytes(path), readBytes(it->second)) << name << " differs between runs";
    }
    fs::remove_all(base);
}

}  // namespace
}  // namespace assettest
