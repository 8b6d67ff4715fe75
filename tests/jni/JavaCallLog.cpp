/*
 * Reads and prepares, over JNI, the Java class that records calls for the tests. An operation
 * opens a local frame, looks up class and method by name and makes the call; a Java exception at
 * one of these steps becomes a test failure and ends the operation early. A JNIEnv belongs to one
 * thread, so use an object only on the thread its env came from.
 */
#include "JavaCallLog.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kCallLog = "com/valcrest/test/CallLog";

// Frees every local reference the test side makes, so only the host's own could leak.
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv* env) : env_(env) { env_->PushLocalFrame(32); }
    // Null means that no reference is carried over to the outer frame.
    ~LocalFrame() { env_->PopLocalFrame(nullptr); }
    // A copy would pop the frame a second time.
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* env_;
};

// Every JNI call that can throw is checked, or -Xcheck:jni would rightly complain.
bool threw(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    // Hardly any JNI call is allowed while an exception is pending, so it must go before the
    // caller continues.
    env->ExceptionClear();
    ADD_FAILURE() << "the test's own JNI call threw";
    return true;
}

jclass callLogClass(JNIEnv* env) {
    const jclass log = env->FindClass(kCallLog);
    return threw(env) ? nullptr : log;
}

jmethodID staticMethod(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    const jmethodID id = env->GetStaticMethodID(cls, name, signature);
    return threw(env) ? nullptr : id;
}

std::u16string read(JNIEnv* env, jstring text) {
    // The length counts UTF-16 units, so an emoji outside the basic plane takes two.
    std::u16string out(static_cast<std::size_t>(env->GetStringLength(text)), u'\0');
    env->GetStringRegion(text, 0, static_cast<jsize>(out.size()), reinterpret_cast<jchar*>(out.data()));
    threw(env);
    return out;
}

}  // namespace

std::vector<std::u16string> JavaCallLog::take() {
    const LocalFrame frame(env_);
    std::vector<std::u16string> calls;
    const jclass log = callLogClass(env_);
    if (log == nullptr) return calls;
    const jmethodID takeId = staticMethod(env_, log, "take", "()[Ljava/lang/String;");
    if (takeId == nullptr) return calls;
    const auto taken = static_cast<jobjectArray>(env_->CallStaticObjectMethod(log, takeId));
    if (threw(env_)) return calls;
    const jsize count = env_->GetArrayLength(taken);
    for (jsize i = 0; i < count; ++i) {
        const auto call = static_cast<jstring>(env_->GetObjectArrayElement(taken, i));
        if (threw(env_)) break;
        calls.push_back(read(env_, call));
        // A list can be far longer than the 32 references the frame reserves; one test takes 700
        // calls at once.
        env_->DeleteLocalRef(call);
    }
    return calls;
}

void JavaCallLog::setVersion(std::optional<std::u16string_view> version) {
    const LocalFrame frame(env_);
    const jclass log = callLogClass(env_);
    if (log == nullptr) return;
    const jmethodID set = staticMethod(env_, log, "setVersion", "(Ljava/lang/String;)V");
    if (set == nullptr) return;
    // Without a version Java receives null, which is not the same as an empty string.
    jstring value = nullptr;
    if (version) {
        value = env_->NewString(reinterpret_cast<const jchar*>(version->data()),
                                static_cast<jsize>(version->size()));
        if (threw(env_)) return;
    }
    env_->CallStaticVoidMethod(log, set, value);
    threw(env_);
}

void JavaCallLog::setSignedIn(bool signedIn) {
    const LocalFrame frame(env_);
    const jclass log = callLogClass(env_);
    if (log == nullptr) return;
    const jmethodID set = staticMethod(env_, log, "setSignedIn", "(Z)V");
    if (set == nullptr) return;
    env_->CallStaticVoidMethod(log, set, static_cast<jboolean>(signedIn ? JNI_TRUE : JNI_FALSE));
    threw(env_);
}
