#include "host/android/HostClass.h"

#include <utility>

#include "host/android/LocalRef.h"
#include "host/android/ScopedJniEnv.h"

namespace jnihost {

HostClass::HostClass(JavaVM* vm, std::string name) : vm_(vm), name_(std::move(name)) {}

HostClass::~HostClass() {
    if (class_ == nullptr) return;
    const ScopedJniEnv scope(vm_);
    if (JNIEnv* env = scope.get()) env->DeleteGlobalRef(class_);
}

jclass HostClass::resolve(JNIEnv* env) {
    const std::lock_guard lock(mutex_);
    if (class_ != nullptr) return class_;
    // Not remembered as missing: a later call may come from a thread whose loader finds it.
    const LocalRef<jclass> local(env, env->FindClass(name_.c_str()));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    if (!local) return nullptr;
    class_ = static_cast<jclass>(env->NewGlobalRef(local.get()));
    return class_;
}

}  // namespace jnihost
