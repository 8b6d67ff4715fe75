// Installs this build into a temporary prefix with DESTDIR, as a packager would, moves the tree
// elsewhere and runs the installed program from there, with no hints where its assets are.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/host/HostTestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(Install, TheInstalledTreeRunsFromAnywhereAndCarriesWhatDesktopsNeed) {
    hosttest::TempDir dir;
    // DESTDIR is put in front of the prefix, so files meant for /usr land in stage/usr and the
    // machine's own /usr is left alone.
    const auto install =
        hosttest::runProgram(VALCREST_CMAKE_COMMAND, {"--install", VALCREST_BUILD_DIR, "--prefix", "/usr"},
                             dir.path(), {"DESTDIR=" + (dir / "stage").string()});
    // ASSERT, because the steps below work on the tree this one makes.
    ASSERT_EQ(install.status, 0) << install.out << install.err;

    // Unpacked somewhere else than where it was staged.
    fs::rename(dir / "stage/usr", dir / "elsewhere");
    const fs::path root = dir / "elsewhere";
    // The program runs with this as its working folder, so the relative end.json is written here.
    fs::create_directories(dir / "work");
    const auto run = hosttest::runProgram(
        (root / "bin/valcrest").string(),
        {"--headless", "--start", "logo", "--seconds", "5.5", "--dump", "end.json"}, dir / "work");
    ASSERT_EQ(run.status, 0) << run.err;
    // The run starts at the logo, so 5.5 seconds must be enough to move on to the title by itself.
    EXPECT_EQ(nlohmann::json::parse(hosttest::readText(dir / "work/end.json"))["scene"], "TitleScene")
        << run.err;

    const std::string entry = hosttest::readText(root / "share/applications/com.valcrest.game.desktop");
    // The newline ends each string, so that "Exec=valcrest" followed by arguments would not match.
    for (const char* line : {"Exec=valcrest\n", "Icon=valcrest\n", "Categories=Game;ArcadeGame;\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    // The tool is named by its full path, so it must be installed there or the test fails. With
    // --no-net the check does not need a network.
    const auto metainfo = hosttest::runProgram(
        "/usr/bin/appstreamcli",
        {"validate", "--no-net", (root / "share/metainfo/com.valcrest.game.metainfo.xml").string()},
        dir.path());
    EXPECT_EQ(metainfo.status, 0) << "appstreamcli (Debian's appstream) says:\n"
                                  << metainfo.out << metainfo.err;
    // Assets from before the generator drew desktop icons have none to install.
    if (fs::exists(fs::path(VALCREST_TEST_ASSETS) / "icons/valcrest-64.png")) {
        for (const char* size : {"32x32", "48x48", "64x64", "128x128", "256x256", "512x512"})
            EXPECT_TRUE(fs::is_regular_file(root / "share/icons/hicolor" / size / "apps/valcrest.png"))
                << size;
        EXPECT_TRUE(fs::is_regular_file(root / "share/valcrest/icons/valcrest-64.png"))
            << "the window's icon";
    }
    EXPECT_NE(hosttest::readText(root / "share/doc/valcrest/fonts/unifont/copyright").find("Unifont"),
              std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(root / "share/doc/valcrest/fonts/unifont/GPL-2"));
    EXPECT_NE(hosttest::readText(root / "share/doc/valcrest/fonts/dotgothic16/copyright").find("OFL-1.1"),
              std::string::npos);
    // The stamp and the web folder would come along if the asset folder were copied whole, so
    // their absence shows that the install step filters it.
    EXPECT_FALSE(fs::exists(root / "share/valcrest/.stamp"));
    EXPECT_FALSE(fs::exists(root / "share/valcrest/web"))
        << "the browser's icons stay out of the desktop tree";
}

}  // namespace
