/*
 * Drives desktop platform hosts over a temporary directory and checks what they leave there and
 * what they report back. The fixture supplies the outside services as lambdas, so an opened
 * address lands in a vector and the clock stands at a fixed second. Hosts made by one fixture
 * share its directory, which lets a test drop one host and read its scores through the next.
 */
#include <gtest/gtest.h>

#include "host/session/DesktopPlatformHost.h"
#include "tests/host/HostTestSupport.h"

using host::DesktopPlatformHost;

namespace {

struct PlatformHostTest : ::testing::Test {
    hosttest::TempDir dir;
    std::vector<std::string> opened;
    int64_t now = 1'800'000'000;

    // Both lambdas hold the fixture's address, so a host must not outlive its test.
    DesktopPlatformHost make() {
        DesktopPlatformHost::Services services;
        services.openBrowser = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        services.now = [this] { return now; };
        services.version = "1.2.3";
        return DesktopPlatformHost(dir.path(), services);
    }
};

TEST_F(PlatformHostTest, LeaderboardKeepsTheBestPerBoardAcrossInstances) {
    {
        auto first = make();
        first.submitScore("best_score", 120);
        first.submitScore("best_combo", 9);
        first.submitScore("best_score", 80);  // lower: kept out
    }
    // The first host is gone by now, so these scores can only come from the directory.
    auto second = make();
    EXPECT_EQ(second.leaderboards(),
              (std::map<std::string, int64_t>{{"best_combo", 9}, {"best_score", 120}}));
    second.submitScore("best_score", 5'000'000'000);  // beyond 32 bits
    second.submitScore("best_combo", 9);
    EXPECT_EQ(make().leaderboards(),
              (std::map<std::string, int64_t>{{"best_combo", 9}, {"best_score", 5'000'000'000}}));
}

TEST_F(PlatformHostTest, UnreadableLeaderboardIsMovedAsideNotOverwritten) {
    auto platform = make();
    // The file is spoiled after the host was built, so it is the submit that meets the bad
    // content.
    hosttest::writeText(platform.leaderboardsFile(), "not a plist");
    platform.submitScore("best_score", 7);
    EXPECT_EQ(hosttest::readText(platform.leaderboardsFile().string() + ".corrupt"), "not a plist");
    EXPECT_EQ(platform.leaderboards(), (std::map<std::string, int64_t>{{"best_score", 7}}));
}

TEST_F(PlatformHostTest, OpensOnlyWebAddresses) {
    auto platform = make();
    for (const std::string refused :
         {"file:///etc/passwd", "javascript:alert(1)", "ftp://x.org", "/usr/bin/xterm", "", "http://",
          "https://a b", "httpx://a", "mailto:a@b.c"})
        platform.openURL(refused);
    // The message is built only when the check fails, so front() is not called on an empty vector.
    EXPECT_TRUE(opened.empty()) << opened.front();
    for (const std::string accepted :
         {"http://example.org", "https://example.org/a?b=c", "HTTPS://Example.org"})
        platform.openURL(accepted);
    EXPECT_EQ(opened, (std::vector<std::string>{"http://example.org", "https://example.org/a?b=c",
                                                "HTTPS://Example.org"}));
}

TEST_F(PlatformHostTest, NotificationsFileHoldsWhatIsPending) {
    auto platform = make();
    platform.disposableNotification(0, "Solider, Supplies just distributed!", 7200);
    platform.disposableNotification(0, "Поставка!\nnow", 300);  // same id replaces; one line each
    platform.everydayNotification("daily", 9, 5);
    // The due time is the clock plus the delay: 1800000000 + 300 = 1800000300. The replaced notice
    // would have stood at 1800007200. Hour and minute are padded to two digits.
    EXPECT_EQ(hosttest::readText(platform.notificationsFile()),
              "daily 09:05 daily\nonce 0 1800000300 Поставка! now\n");
    platform.deleteNotifications();
    EXPECT_EQ(hosttest::readText(platform.notificationsFile()), "");
}

TEST_F(PlatformHostTest, SignInShareAndVersion) {
    auto platform = make();
    EXPECT_FALSE(platform.isSignedIn());
    platform.signIn();
    EXPECT_TRUE(platform.isSignedIn());
    platform.share("#Valcrest 120", (dir / "Share.png").string(), true);
    EXPECT_EQ(platform.lastShare().text, "#Valcrest 120");
    EXPECT_EQ(platform.lastShare().imagePath, (dir / "Share.png").string());
    // With the flag off the given path is dropped, and the image of the earlier share does not
    // linger.
    platform.share("text only", "ignored.png", false);
    EXPECT_EQ(platform.lastShare().imagePath, "");
    EXPECT_EQ(platform.checkVersion(), "1.2.3");
}

}  // namespace
