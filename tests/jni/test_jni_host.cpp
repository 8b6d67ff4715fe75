/*
 * Calls the game's platform bridge on a real JVM and compares the calls recorded in Java, in order
 * and with their arguments, with the expected text. A test loads the host through JNI_OnLoad and
 * unloads it at the end; those that need the host's log or other Java classes install a host of
 * their own in between. The Java record, the sign-in and version answers and the VM's output
 * outlive a single test, so they are reset before each one. Afterwards the VM's output is searched
 * for warnings, which lets a leaked reference fail a test whose other checks passed.
 */
#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "JavaCallLog.h"
#include "JvmEnvironment.h"
#include "game/platform/PlatformBridge.h"
#include "host/android/JniPlatformHost.h"

namespace {

namespace Bridge = PlatformBridge;

struct Sample {
    const char* language;
    const char* utf8;
    std::u16string_view utf16;  // written separately, so the compiler is the reference
};

constexpr Sample kSamples[] = {
    {"English", "Supplies have arrived!", u"Supplies have arrived!"},
    {"Korean", "제군, 지금 보급품이 도착했네!", u"제군, 지금 보급품이 도착했네!"},
    {"Japanese", "補給品支給。", u"補給品支給。"},
    {"Russian", "Поставка!", u"Поставка!"},
    {"Emoji", "Boss 🚀🔥 #Valcrest", u"Boss 🚀🔥 #Valcrest"},
    {"Empty", "", u""},
};

// Widens one char to one unit, which is right only for ASCII; here it gets digits and method
// names.
std::u16string ascii(std::string_view text) {
    return {text.begin(), text.end()};
}

// Spells a string argument the way the Java side records it, with its type in front and the text
// in quotes.
std::u16string javaString(std::u16string_view text) {
    return u"String \"" + std::u16string(text) + u"\"";
}

class JniHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(testVm(), nullptr);
        env_ = mainThreadEnv();
        // Drops calls left over from an earlier test. The two setters below leave no entry in the
        // record, so they need no second take.
        calls_.take();
        calls_.setVersion(u"1.0.0");
        calls_.setSignedIn(false);
        // Comes after the preparations, so that TearDown judges only what is printed from here on.
        takeVmOutput();
        // Called by hand, because no Java code loads this library and so the VM does not do it.
        ASSERT_EQ(JNI_OnLoad(testVm(), nullptr), JNI_VERSION_1_6);
    }

    void TearDown() override {
        // Unloading comes before the output is read, so a warning caused by the clean-up is caught
        // too.
        JNI_OnUnload(testVm(), nullptr);
        EXPECT_FALSE(env_->ExceptionCheck());
        // -Xcheck:jni reports leaked local references and unchecked exceptions here.
        const std::string vmOutput = takeVmOutput();
        EXPECT_EQ(vmOutput.find("WARNING"), std::string::npos) << vmOutput;
    }

    // Replaces the installed host with one on the given classes whose log the test reads.
    void installHost(const jnihost::HostClassNames& names) {
        // The log callback writes into this fixture, so the host must not log once the test object
        // is gone.
        Bridge::installHost(std::make_shared<jnihost::JniPlatformHost>(
            testVm(), names, [this](const std::string& message) { log_.push_back(message); }));
    }

    JNIEnv* env_ = nullptr;
    // Set when the fixture is constructed, which is after the global environment has started the
    // VM.
    JavaCallLog calls_{mainThreadEnv()};
    std::vector<std::string> log_;
};

TEST_F(JniHostTest, EveryOperationReachesItsHostMethodWithExactArguments) {
    // The two ends of the range would expose a step that narrows the score on its way to Java.
    const long high = std::numeric_limits<long>::max();
    const long low = std::numeric_limits<long>::min();
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(s.language);
        const std::string url = std::string("https://valcrest.example/news?q=") + s.utf8;
        const std::string image = std::string("/data/share/") + s.utf8 + ".png";

        Bridge::SetNotification::disposable_Notification_Setting(0, s.utf8, 30);
        Bridge::SetNotification::notification_Delete();
        Bridge::SetNotification::everyday_Notification_Setting(s.utf8, 21, 5);
        Bridge::OpenURL::openURL_Action(url.c_str());
        Bridge::Share::ShareAction(s.utf8, image.c_str(), true);
        // An empty path arrives as an empty string, not as null.
        Bridge::Share::ShareAction(s.utf8, "", false);
        calls_.setVersion(s.utf16);
        EXPECT_EQ(std::string(Bridge::Version::getCheckVersion()), s.utf8);
        // The answer is changed between two queries, and both queries appear in the record below,
        // so the host has to ask Java again instead of keeping the first answer.
        calls_.setSignedIn(true);
        EXPECT_TRUE(Bridge::GooglePlayServices::isSignedIn());
        calls_.setSignedIn(false);
        EXPECT_FALSE(Bridge::GooglePlayServices::isSignedIn());
        Bridge::GooglePlayServices::signIn();
        Bridge::GooglePlayServices::showLeaderboards();
        Bridge::GooglePlayServices::submitScore(s.utf8, high);
        Bridge::GooglePlayServices::submitScore("best_combo", low);
        // These never reach Java on this platform.
        EXPECT_TRUE(Bridge::SetNotification::notification_Setting_Check_Alert(true));
        Bridge::SetNotification::registerPushNotification();
        Bridge::IOS::Setup();
        Bridge::GameCenter::signIn();
        EXPECT_FALSE(Bridge::GameCenter::isLoginCheck());
        Bridge::GameCenter::multiPlaySearchViewAction(2, 4);
        Bridge::GameCenter::multiPlayGameSendData(s.utf8);
        Bridge::GameCenter::multiPlayGameExit();

        const std::vector<std::u16string> expected = {
            u"AppActivity.disposable_Notification_Setting_0(" + javaString(s.utf16) + u", int 30)",
            u"AppActivity.notification_Delete()",
            u"AppActivity.everyday_Notification_Setting(" + javaString(s.utf16) + u", int 21, int 5)",
            u"GameActivity.openURL_Action(" +
                javaString(u"https://valcrest.example/news?q=" + std::u16string(s.utf16)) + u")",
            u"GameActivity.shareAction(" + javaString(s.utf16) + u", " +
                javaString(u"/data/share/" + std::u16string(s.utf16) + u".png") + u", boolean true)",
            u"GameActivity.shareAction(" + javaString(s.utf16) + u", " + javaString(u"") +
                u", boolean false)",
            u"AppActivity.getCheckVersion()",
            u"GameServices.isSignedIn()",
            u"GameServices.isSignedIn()",
            u"GameServices.gameServicesSignIn()",
            u"GameServices.showLeaderboards()",
            u"GameServices.submitScore(" + javaString(s.utf16) + u", long " + ascii(std::to_string(high)) +
                u")",
            u"GameServices.submitScore(" + javaString(u"best_combo") + u", long " +
                ascii(std::to_string(low)) + u")",
        };
        // The whole list is compared, so an extra call from the group above that stays off Java
        // would fail here. Taking it also clears the record for the next language.
        EXPECT_EQ(calls_.take(), expected);
    }
}

TEST_F(JniHostTest, NotificationIdNamesTheMethod) {
    installHost(jnihost::defaultHostClassNames());
    // The id becomes the end of the Java method's name. Methods exist for 0, 1 and 2; for 7 and -1
    // the lookup fails, and the call is dropped with a line in the log.
    for (int id : {0, 1, 2, 7, -1}) Bridge::SetNotification::disposable_Notification_Setting(id, "Back!", 60);
    EXPECT_FALSE(env_->ExceptionCheck());

    const std::vector<std::u16string> expected = {
        u"AppActivity.disposable_Notification_Setting_0(String \"Back!\", int 60)",
        u"AppActivity.disposable_Notification_Setting_1(String \"Back!\", int 60)",
        u"AppActivity.disposable_Notification_Setting_2(String \"Back!\", int 60)",
    };
    EXPECT_EQ(calls_.take(), expected);
    ASSERT_EQ(log_.size(), 2u);
    EXPECT_NE(log_[0].find("disposable_Notification_Setting_7"), std::string::npos) << log_[0];
    EXPECT_NE(log_[1].find("disposable_Notification_Setting_-1"), std::string::npos) << log_[1];
}

TEST_F(JniHostTest, NullVersionFallsBackToError) {
    installHost(jnihost::defaultHostClassNames());
    // Makes the Java method return null, which is a different case from the method failing.
    calls_.setVersion(std::nullopt);
    EXPECT_STREQ(Bridge::Version::getCheckVersion(), "ERROR");
    EXPECT_FALSE(env_->ExceptionCheck());
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("getCheckVersion"), std::string::npos) << log_[0];
}

struct BrokenHost {
    const char* name;
    const char* className;
    const char* reason;  // what each log line must say
    bool reachesJava;    // whether the Java methods run (and then throw)
};

// gtest finds this by its name and argument type and shows the case's name in messages instead of
// raw bytes.
void PrintTo(const BrokenHost& broken, std::ostream* out) {
    *out << broken.name;
}

// Takes set-up, tear-down and helpers from the plain fixture, so the broken hosts are held to the
// same search for VM warnings.
class JniHostFallbackTest : public JniHostTest, public ::testing::WithParamInterface<BrokenHost> {};

TEST_P(JniHostFallbackTest, EveryOperationFallsBackAndTheVmStillAnswers) {
    const BrokenHost& broken = GetParam();
    // One broken class takes the place of all three, so that each operation has to fall back.
    installHost({broken.className, broken.className, broken.className});
    calls_.setSignedIn(true);  // a false from isSignedIn can then only be the fallback

    const auto expectNothingPending = [&](const char* operation) {
        EXPECT_FALSE(env_->ExceptionCheck()) << operation << " left an exception pending";
        // Clears what was just reported, so that a leftover is blamed on one operation and not on
        // the next as well.
        env_->ExceptionClear();
    };
    // The second round shows that a failure is handled again when it recurs, and that it adds
    // nothing to the log.
    constexpr int kRounds = 2;
    for (int round = 0; round < kRounds; ++round) {
        Bridge::SetNotification::disposable_Notification_Setting(0, "제군, 지금 보급품이 도착했네!", 30);
        expectNothingPending("disposable_Notification_Setting");
        Bridge::SetNotification::notification_Delete();
        expectNothingPending("notification_Delete");
        Bridge::SetNotification::everyday_Notification_Setting("補給品支給。", 9, 0);
        expectNothingPending("everyday_Notification_Setting");
        Bridge::OpenURL::openURL_Action("https://valcrest.example");
        expectNothingPending("openURL_Action");
        Bridge::Share::ShareAction("Поставка! 🚀", "/tmp/share.png", true);
        expectNothingPending("ShareAction");
        EXPECT_STREQ(Bridge::Version::getCheckVersion(), "ERROR");
        expectNothingPending("getCheckVersion");
        EXPECT_FALSE(Bridge::GooglePlayServices::isSignedIn());
        expectNothingPending("isSignedIn");
        Bridge::GooglePlayServices::signIn();
        expectNothingPending("signIn");
        Bridge::GooglePlayServices::showLeaderboards();
        expectNothingPending("showLeaderboards");
        Bridge::GooglePlayServices::submitScore("best_score", 12345);
        expectNothingPending("submitScore");
    }

    // Java names in the order of the calls above, which the expected record below relies on. Two
    // differ from the bridge's: ShareAction arrives as shareAction and signIn as
    // gameServicesSignIn.
    const std::vector<std::string> methods = {
        "disposable_Notification_Setting_0",
        "notification_Delete",
        "everyday_Notification_Setting",
        "openURL_Action",
        "shareAction",
        "getCheckVersion",
        "isSignedIn",
        "gameServicesSignIn",
        "showLeaderboards",
        "submitScore",
    };
    // Logged once per method, however often it fails.
    EXPECT_EQ(log_.size(), methods.size());
    for (const std::string& method : methods) {
        // The dot before and the bracket after pin the whole method name, so a longer name that
        // contains it cannot match.
        const std::string key = std::string(broken.className) + "." + method + "(";
        const auto lines = std::count_if(log_.begin(), log_.end(), [&](const std::string& line) {
            return line.find(key) != std::string::npos && line.find(broken.reason) != std::string::npos;
        });
        // Together with the size check this leaves no line over: ten methods, ten lines, each with
        // the expected reason.
        EXPECT_EQ(lines, 1) << method;
    }
    std::vector<std::u16string> reached;
    // Methods that throw are still entered each time, so two rounds of ten give 20 entries; a
    // failure does not make the host skip later calls. When the class or its methods are missing,
    // the record stays empty.
    if (broken.reachesJava) {
        for (int round = 0; round < kRounds; ++round) {
            for (const std::string& method : methods)
                reached.push_back(u"ThrowingHost." + ascii(method) + u"()");
        }
    }
    EXPECT_EQ(calls_.take(), reached);

    // The VM is still usable through a working host.
    installHost(jnihost::defaultHostClassNames());
    Bridge::SetNotification::notification_Delete();
    // The sign-in answer was set to true before the rounds, so the working host now shows what the
    // fallback had hidden.
    EXPECT_TRUE(Bridge::GooglePlayServices::isSignedIn());
    const std::vector<std::u16string> expected = {u"AppActivity.notification_Delete()",
                                                  u"GameServices.isSignedIn()"};
    EXPECT_EQ(calls_.take(), expected);
}

// The three cases fail at successive stages: finding the class, finding the method, and running
// it. The last argument puts the case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Broken, JniHostFallbackTest,
    ::testing::Values(BrokenHost{"MissingClass", "com/valcrest/test/NoSuchHost", "class not found", false},
                      BrokenHost{"MissingMethods", "com/valcrest/test/EmptyHost", "static method not found",
                                 false},
                      BrokenHost{"ThrowingMethods", "com/valcrest/test/ThrowingHost",
                                 "threw java.lang.IllegalStateException: host unavailable", true}),
    [](const ::testing::TestParamInfo<BrokenHost>& info) { return std::string(info.param.name); });

TEST_F(JniHostTest, CallsFromNativeThreadsAttachOnlyForTheCall) {
    JavaVM* vm = testVm();
    // Starts as the opposite of what is expected, so a thread that never got to set it would fail
    // the check.
    jint stateAfterCall = JNI_OK;
    std::thread fresh([&] {
        Bridge::GooglePlayServices::submitScore("best_score", 42);
        void* env = nullptr;
        // GetEnv only reports whether the thread is attached; it does not attach it.
        stateAfterCall = vm->GetEnv(&env, JNI_VERSION_1_6);
        // Left attached, the thread would keep the VM from ever shutting down.
        if (stateAfterCall == JNI_OK) vm->DetachCurrentThread();
    });
    // The join makes the thread's writes visible here, so the state may be read without a lock.
    fresh.join();
    EXPECT_EQ(stateAfterCall, JNI_EDETACHED) << "a thread the host attached must be detached again";

    jint stateOfAttachedThread = JNI_EDETACHED;
    std::thread attached([&] {
        void* env = nullptr;
        // If attaching fails, the state keeps its starting value and the check after the join
        // fails.
        if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return;
        Bridge::SetNotification::notification_Delete();
        stateOfAttachedThread = vm->GetEnv(&env, JNI_VERSION_1_6);
        // This thread attached itself, so detaching is its own duty and not the host's.
        vm->DetachCurrentThread();
    });
    attached.join();
    EXPECT_EQ(stateOfAttachedThread, JNI_OK) << "a thread attached by its owner must stay attached";

    const std::vector<std::u16string> expected = {
        u"GameServices.submitScore(String \"best_score\", long 42)",
        u"AppActivity.notification_Delete()",
    };
    EXPECT_EQ(calls_.take(), expected);
}

TEST_F(JniHostTest, RepeatedCallsLeaveNoLocalReferences) {
    // The main thread never returns to Java, so a single leaked reference per call would
    // pile up past the VM's limit and be reported in TearDown.
    for (int i = 0; i < 100; ++i) {
        Bridge::SetNotification::disposable_Notification_Setting(0, "제군", 30);
        Bridge::SetNotification::everyday_Notification_Setting("補給品", 9, 0);
        Bridge::OpenURL::openURL_Action("https://valcrest.example");
        Bridge::Share::ShareAction("Поставка!", "/tmp/share.png", true);
        Bridge::Version::getCheckVersion();
        Bridge::GooglePlayServices::isSignedIn();
        Bridge::GooglePlayServices::submitScore("best_score", i);
    }
    // Seven calls a round, 100 rounds. This shows that the calls really reached Java, without
    // which a clean VM output would prove nothing.
    EXPECT_EQ(calls_.take().size(), 700u);
}

TEST_F(JniHostTest, VmReportsLeakedLocalReferences) {
    // Shows that the leak check in TearDown can fail: a thread that leaks is reported.
    std::thread leaker([] {
        JavaVM* vm = testVm();
        void* attached = nullptr;
        if (vm->AttachCurrentThread(&attached, nullptr) != JNI_OK) return;
        auto* env = static_cast<JNIEnv*>(attached);
        // JNI promises room for 16 local references, so 40 that are never freed go well past it.
        for (int i = 0; i < 40; ++i) {
            env->NewStringUTF("leaked");
            // Creating a string can throw. Checking keeps a second kind of warning, about
            // unchecked exceptions, out of the output.
            env->ExceptionCheck();
        }
        vm->DetachCurrentThread();  // frees them
    });
    leaker.join();
    // Taking the output also empties it, so the warning provoked here does not fail this test in
    // TearDown.
    const std::string vmOutput = takeVmOutput();
    EXPECT_NE(vmOutput.find("JNI local refs"), std::string::npos) << vmOutput;
}

}  // namespace
