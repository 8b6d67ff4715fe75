#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/android/FailureLog.h"
#include "host/android/HostClass.h"
#include "host/android/LocalRef.h"
#include "host/android/ScopedJniEnv.h"

namespace jnihost {

// One call of a static method on a host class: add the arguments in order, then run it
// with the call function of its return type. Any failure on the way (no JNI environment,
// class or method missing, a string the VM cannot make, a Java exception) leaves no
// exception pending, is logged once per method and makes the call return its fallback.
class HostCall {
public:
    HostCall(JavaVM* vm, HostClass& hostClass, std::string method, std::string signature, FailureLog& log);

    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;

    HostCall& string(std::string_view utf8);
    HostCall& int32(jint value);
    HostCall& int64(jlong value);
    HostCall& boolean(bool value);

    void callVoid();
    bool callBoolean();                       // false on failure
    std::optional<std::string> callString();  // nullopt on failure or a null result

private:
    bool ready() const { return !failed_; }
    // Fails the call when a Java exception is pending, describing it.
    bool threw();
    void fail(const std::string& reason);
    void addValue(jvalue value);

    // Declared first so the thread stays attached until every local reference is gone.
    ScopedJniEnv scope_;
    JNIEnv* env_;
    FailureLog& log_;
    std::string className_;
    std::string method_;
    std::string signature_;
    jclass class_ = nullptr;  // owned by the HostClass
    jmethodID methodId_ = nullptr;
    std::vector<LocalRef<jstring>> strings_;
    std::vector<jvalue> args_;
    bool failed_ = false;
};

}  // namespace jnihost
