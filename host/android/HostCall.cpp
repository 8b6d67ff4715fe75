/*
 * Carries one static Java call from lookup to result. The constructor gets an environment,
 * resolves the class and looks up the method id; the argument functions append values in the order
 * of the signature; a call function hands the array to JNI and then checks for an exception. The
 * first failure sets failed_, after which the remaining steps do nothing and the call function
 * returns its fallback, so a chain needs no checks between its links.
 */
#include "host/android/HostCall.h"

#include <utility>

#include "host/android/JavaException.h"
#include "host/android/JavaString.h"

namespace jnihost {

HostCall::HostCall(JavaVM* vm, HostClass& hostClass, std::string method, std::string signature,
                   FailureLog& log)
    : scope_(vm),
      env_(scope_.get()),
      log_(log),
      className_(hostClass.name()),
      method_(std::move(method)),
      signature_(std::move(signature)) {
    if (env_ == nullptr) {
        fail("no JNI environment for this thread");
        return;
    }
    class_ = hostClass.resolve(env_);
    if (class_ == nullptr) {
        fail("class not found");
        return;
    }
    methodId_ = env_->GetStaticMethodID(class_, method_.c_str(), signature_.c_str());
    if (methodId_ == nullptr || env_->ExceptionCheck()) {
        // A failed lookup leaves a Java error pending, and most JNI functions may not be called
        // until it is cleared.
        env_->ExceptionClear();
        fail("static method not found");
    }
}

HostCall& HostCall::string(std::string_view utf8) {
    if (!ready()) return *this;
    LocalRef<jstring> text = newJavaString(env_, utf8);
    if (threw()) return *this;
    if (!text) {
        fail("the VM could not make a string argument");
        return *this;
    }
    jvalue value{};
    value.l = text.get();
    // args_ holds only the raw reference, so its owner must live in strings_ until the call has
    // run.
    strings_.push_back(std::move(text));
    addValue(value);
    return *this;
}

HostCall& HostCall::int32(jint v) {
    jvalue value{};
    value.i = v;
    addValue(value);
    return *this;
}

HostCall& HostCall::int64(jlong v) {
    jvalue value{};
    value.j = v;
    addValue(value);
    return *this;
}

HostCall& HostCall::boolean(bool v) {
    jvalue value{};
    value.z = v ? JNI_TRUE : JNI_FALSE;
    addValue(value);
    return *this;
}

void HostCall::callVoid() {
    if (!ready()) return;
    // JNI reads as many values as the signature names, so the arguments added must match it in
    // number, order and type.
    env_->CallStaticVoidMethodA(class_, methodId_, args_.data());
    threw();
}

bool HostCall::callBoolean() {
    if (!ready()) return false;
    const jboolean result = env_->CallStaticBooleanMethodA(class_, methodId_, args_.data());
    return !threw() && result == JNI_TRUE;
}

std::optional<std::string> HostCall::callString() {
    if (!ready()) return std::nullopt;
    const LocalRef<jstring> result(
        env_, static_cast<jstring>(env_->CallStaticObjectMethodA(class_, methodId_, args_.data())));
    if (threw()) return std::nullopt;
    if (!result) {
        fail("returned null");
        return std::nullopt;
    }
    std::optional<std::string> text = readJavaString(env_, result.get());
    if (!text) fail("the returned string could not be read");
    return text;
}

void HostCall::addValue(jvalue value) {
    if (ready()) args_.push_back(value);
}

bool HostCall::threw() {
    if (!env_->ExceptionCheck()) return false;
    fail("threw " + takePendingException(env_));
    return true;
}

void HostCall::fail(const std::string& reason) {
    failed_ = true;
    // The key leaves out the reason, so a second, different failure of the same method stays
    // silent.
    log_.reportOnce(className_ + "." + method_, [&] {
        return "host call " + className_ + "." + method_ + signature_ + " failed: " + reason +
               " (using the fallback; not reported again)";
    });
}

}  // namespace jnihost
