/*
 * Exercises the static bridge calls against a fake host that writes down, as text, whatever
 * reaches it. A test installs a host or leaves none, makes calls through the bridge, then compares
 * the fake's log or the returned values. The installed host is shared by the whole process, so the
 * fixture removes it after each test. The last two tests are about lifetime: a returned version
 * text must outlast its host, and a host must outlast a call still running in it on another
 * thread.
 */
#include "game/platform/PlatformBridge.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace Bridge = PlatformBridge;

// Each override appends one entry, so comparing the whole vector checks arguments, order and the
// absence of extra calls at once. The brackets round texts make an empty one visible, as in "url
// []".
class RecordingHost : public PlatformHost {
public:
    void disposableNotification(int id, const std::string& text, int seconds) override {
        calls.push_back("disposable " + std::to_string(id) + " [" + text + "] " + std::to_string(seconds));
    }
    void deleteNotifications() override { calls.push_back("delete"); }
    void everydayNotification(const std::string& text, int hour, int minute) override {
        // The numbers are not padded: hour 9 and minute 5 are logged as "9:5".
        calls.push_back("everyday [" + text + "] " + std::to_string(hour) + ":" + std::to_string(minute));
    }
    void openURL(const std::string& url) override { calls.push_back("url [" + url + "]"); }
    void share(const std::string& text, const std::string& imagePath, bool withImage) override {
        calls.push_back("share [" + text + "] [" + imagePath + "] " + (withImage ? "image" : "text"));
    }
    std::string checkVersion() override {
        calls.push_back("version");
        return version;
    }
    bool isSignedIn() override {
        calls.push_back("signed-in?");
        return signedIn;
    }
    void signIn() override { calls.push_back("sign-in"); }
    void showLeaderboards() override { calls.push_back("leaderboards"); }
    void submitScore(const std::string& leaderboardId, long score) override {
        calls.push_back("score [" + leaderboardId + "] " + std::to_string(score));
    }

    std::vector<std::string> calls;
    // These answers differ from the ones given without a host ("ERROR" and false), so a test can
    // tell a forwarded query from a fallback.
    std::string version = "2.1";
    bool signedIn = true;
};

class PlatformBridgeTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT has cut the test short; a host left installed would break the next
    // test that expects none.
    void TearDown() override { Bridge::installHost(nullptr); }
};

// Makes the calls whose results are not looked at; the tests check the queries themselves. With no
// host installed, passing simply means that nothing crashed.
void callEveryOperation() {
    Bridge::SetNotification::disposable_Notification_Setting(0, "제군!", 30);
    Bridge::SetNotification::notification_Delete();
    Bridge::SetNotification::everyday_Notification_Setting("補給品", 9, 5);
    Bridge::SetNotification::registerPushNotification();
    Bridge::OpenURL::openURL_Action("https://valcrest.example");
    Bridge::Share::ShareAction("Поставка!", "/tmp/s.png", true);
    Bridge::GooglePlayServices::signIn();
    Bridge::GooglePlayServices::showLeaderboards();
    Bridge::GooglePlayServices::submitScore("best_score", 1234567);
    Bridge::IOS::Setup();
    Bridge::GameCenter::signIn();
    Bridge::GameCenter::multiPlaySearchViewAction(2, 4);
    Bridge::GameCenter::multiPlayGameSendData("x");
    Bridge::GameCenter::multiPlayGameExit();
}

TEST_F(PlatformBridgeTest, WithoutHostCallsFallBack) {
    ASSERT_EQ(Bridge::host(), nullptr);
    callEveryOperation();
    EXPECT_FALSE(Bridge::GooglePlayServices::isSignedIn());
    EXPECT_STREQ(Bridge::Version::getCheckVersion(), "ERROR");
    // Asked with both values to show that the answer is true either way and does not echo the
    // argument.
    EXPECT_TRUE(Bridge::SetNotification::notification_Setting_Check_Alert(true));
    EXPECT_TRUE(Bridge::SetNotification::notification_Setting_Check_Alert(false));
    EXPECT_FALSE(Bridge::GameCenter::isLoginCheck());
}

TEST_F(PlatformBridgeTest, ForwardsEveryOperationToTheHost) {
    auto host = std::make_shared<RecordingHost>();
    Bridge::installHost(host);
    EXPECT_EQ(Bridge::host(), host.get());

    callEveryOperation();
    EXPECT_TRUE(Bridge::GooglePlayServices::isSignedIn());
    EXPECT_STREQ(Bridge::Version::getCheckVersion(), "2.1");
    EXPECT_TRUE(Bridge::SetNotification::notification_Setting_Check_Alert(true));
    // False although the host's signedIn is true: this query is not answered from the host, and it
    // adds no entry to the log.
    EXPECT_FALSE(Bridge::GameCenter::isLoginCheck());

    // The order is that of callEveryOperation, then the two queries. The push registration, IOS
    // and GameCenter calls leave no entry, so the single "sign-in" comes from GooglePlayServices.
    const std::vector<std::string> expected = {
        "disposable 0 [제군!] 30",
        "delete",
        "everyday [補給品] 9:5",
        "url [https://valcrest.example]",
        "share [Поставка!] [/tmp/s.png] image",
        "sign-in",
        "leaderboards",
        "score [best_score] 1234567",
        "signed-in?",
        "version",
    };
    EXPECT_EQ(host->calls, expected);
}

// The host takes std::string references, and building a std::string from a null pointer is
// undefined, so the bridge has to turn null into "" first. multiPlayGameSendData only has to
// survive null; it logs nothing.
TEST_F(PlatformBridgeTest, NullTextsReachTheHostAsEmpty) {
    auto host = std::make_shared<RecordingHost>();
    Bridge::installHost(host);
    Bridge::SetNotification::disposable_Notification_Setting(1, nullptr, 5);
    Bridge::SetNotification::everyday_Notification_Setting(nullptr, 8, 0);
    Bridge::OpenURL::openURL_Action(nullptr);
    Bridge::Share::ShareAction(nullptr, nullptr, false);
    Bridge::GooglePlayServices::submitScore(nullptr, 7);
    Bridge::GameCenter::multiPlayGameSendData(nullptr);
    const std::vector<std::string> expected = {
        "disposable 1 [] 5", "everyday [] 8:0", "url []", "share [] [] text", "score [] 7",
    };
    EXPECT_EQ(host->calls, expected);
}

TEST_F(PlatformBridgeTest, VersionTextOutlivesTheHost) {
    auto host = std::make_shared<RecordingHost>();
    host->version = "Версия 3 🚀";
    Bridge::installHost(host);
    const char* version = Bridge::Version::getCheckVersion();
    Bridge::installHost(nullptr);
    // Drops the test's own reference, the last one once the bridge has let go, so the text must
    // not live inside the host.
    host.reset();
    // Compared before getCheckVersion is called again; whether the pointer survives a second call
    // is not tested.
    EXPECT_STREQ(version, "Версия 3 🚀");
    EXPECT_STREQ(Bridge::Version::getCheckVersion(), "ERROR");
}

// A host that blocks inside openURL until released.
class BlockingHost : public RecordingHost {
public:
    // The promise is held by reference and must outlive the host. It can be set only once, so
    // openURL may run only once per promise.
    BlockingHost(std::promise<void>& entered, std::shared_future<void> release)
        : entered_(entered), release_(std::move(release)) {}
    void openURL(const std::string& url) override {
        entered_.set_value();
        release_.wait();
        RecordingHost::openURL(url);
    }

private:
    std::promise<void>& entered_;
    std::shared_future<void> release_;
};

// The two promises fix the order without sleeps: `entered` proves the caller is inside the old
// host before the swap, and `release` lets it return only afterwards.
TEST_F(PlatformBridgeTest, ReplacedHostLivesUntilItsRunningCallReturns) {
    std::promise<void> entered;
    std::promise<void> release;
    auto blocking = std::make_shared<BlockingHost>(entered, release.get_future().share());
    // Watches without owning. The shared pointer itself is moved into the bridge, so the test
    // keeps no reference that would hide an early destruction.
    const std::weak_ptr<BlockingHost> watch = blocking;
    Bridge::installHost(std::move(blocking));

    std::thread caller([] { Bridge::OpenURL::openURL_Action("https://valcrest.example"); });
    entered.get_future().wait();
    auto replacement = std::make_shared<RecordingHost>();
    // Has to return while the call is still blocked: waiting for it here would deadlock, as the
    // release comes later on this same thread.
    Bridge::installHost(replacement);
    EXPECT_FALSE(watch.expired()) << "the running call must keep its host alive";
    release.set_value();
    caller.join();
    // The finished call held the last reference, so the old host must be gone by now.
    EXPECT_TRUE(watch.expired());

    Bridge::GooglePlayServices::signIn();
    EXPECT_EQ(replacement->calls, std::vector<std::string>{"sign-in"});
}

}  // namespace
