#pragma once

#include <jni.h>

namespace jnihost {

// The JNI environment of the calling thread for the life of the guard. A thread the VM does
// not know yet is attached on entry and detached again on exit; a thread that was already
// attached stays as it was.
class ScopedJniEnv {
public:
    explicit ScopedJniEnv(JavaVM* vm);
    ~ScopedJniEnv();

    ScopedJniEnv(const ScopedJniEnv&) = delete;
    ScopedJniEnv& operator=(const ScopedJniEnv&) = delete;

    // Null when the VM is missing or refused to attach this thread.
    JNIEnv* get() const { return env_; }

private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attachedHere_ = false;
};

}  // namespace jnihost
