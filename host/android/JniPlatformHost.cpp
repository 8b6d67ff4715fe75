/*
 * Maps the game's platform operations to static Java methods, whose names and JNI signatures are
 * written out at each call. An operation builds a temporary HostCall that dies at the end of the
 * statement, taking its local references and any thread attachment with it. The three HostClass
 * members keep the classes between calls, and all operations share one failure log.
 */
#include "host/android/JniPlatformHost.h"

#include <string>
#include <utility>

#include "host/android/HostCall.h"
#include "host/android/ScopedJniEnv.h"

namespace jnihost {

JniPlatformHost::JniPlatformHost(JavaVM* vm, const HostClassNames& names, FailureLog::Sink log)
    : vm_(vm),
      mainActivity_(vm, names.mainActivity),
      frameworkActivity_(vm, names.frameworkActivity),
      services_(vm, names.services),
      log_(std::move(log)) {
    // Found now, on the loading thread, whose class loader sees the application's classes;
    // threads attached later from native code only see the system's.
    const ScopedJniEnv scope(vm_);
    if (JNIEnv* env = scope.get()) {
        // The results are ignored: a class not found here is looked up again by the next call that
        // needs it.
        mainActivity_.resolve(env);
        frameworkActivity_.resolve(env);
        services_.resolve(env);
    }
}

void JniPlatformHost::disposableNotification(int id, const std::string& text, int seconds) {
    // The id is part of the method name: id 3 calls disposable_Notification_Setting_3, so each id
    // in use needs its own Java method and is logged under its own key.
    HostCall(vm_, mainActivity_, "disposable_Notification_Setting_" + std::to_string(id),
             "(Ljava/lang/String;I)V", log_)
        .string(text)
        .int32(seconds)
        .callVoid();
}

void JniPlatformHost::deleteNotifications() {
    HostCall(vm_, mainActivity_, "notification_Delete", "()V", log_).callVoid();
}

void JniPlatformHost::everydayNotification(const std::string& text, int hour, int minute) {
    HostCall(vm_, mainActivity_, "everyday_Notification_Setting", "(Ljava/lang/String;II)V", log_)
        .string(text)
        .int32(hour)
        .int32(minute)
        .callVoid();
}

void JniPlatformHost::openURL(const std::string& url) {
    HostCall(vm_, frameworkActivity_, "openURL_Action", "(Ljava/lang/String;)V", log_).string(url).callVoid();
}

void JniPlatformHost::share(const std::string& text, const std::string& imagePath, bool withImage) {
    HostCall(vm_, frameworkActivity_, "shareAction", "(Ljava/lang/String;Ljava/lang/String;Z)V", log_)
        .string(text)
        .string(imagePath)
        .boolean(withImage)
        .callVoid();
}

std::string JniPlatformHost::checkVersion() {
    return HostCall(vm_, mainActivity_, "getCheckVersion", "()Ljava/lang/String;", log_)
        .callString()
        .value_or("ERROR");
}

bool JniPlatformHost::isSignedIn() {
    return HostCall(vm_, services_, "isSignedIn", "()Z", log_).callBoolean();
}

void JniPlatformHost::signIn() {
    HostCall(vm_, services_, "gameServicesSignIn", "()V", log_).callVoid();
}

void JniPlatformHost::showLeaderboards() {
    HostCall(vm_, services_, "showLeaderboards", "()V", log_).callVoid();
}

void JniPlatformHost::submitScore(const std::string& leaderboardId, long score) {
    // J is Java's 64-bit long, while a C++ long has 32 bits on 32-bit Android, hence the cast to
    // jlong.
    HostCall(vm_, services_, "submitScore", "(Ljava/lang/String;J)V", log_)
        .string(leaderboardId)
        .int64(static_cast<jlong>(score))
        .callVoid();
}

}  // namespace jnihost
