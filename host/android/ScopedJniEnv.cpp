/*
 * Finds the calling thread's JNI environment and attaches the thread only when GetEnv reports it
 * detached. The destructor undoes only an attachment made by the same guard, so an inner guard
 * never detaches a thread that an outer one still uses.
 */
#include "host/android/ScopedJniEnv.h"

namespace jnihost {
namespace {

// The JDK declares the out-parameter as void**, Android's NDK as JNIEnv**.
template <typename Vm>
jint attachCurrentThread(Vm* vm, JNIEnv** env) {
    // Picks the form that compiles; the other branch is discarded because Vm is a template
    // parameter.
    if constexpr (requires { vm->AttachCurrentThread(env, nullptr); }) {
        return vm->AttachCurrentThread(env, nullptr);
    } else {
        return vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr);
    }
}

}  // namespace

ScopedJniEnv::ScopedJniEnv(JavaVM* vm) : vm_(vm) {
    if (vm_ == nullptr) return;
    void* env = nullptr;
    const jint state = vm_->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) {
        env_ = static_cast<JNIEnv*>(env);
    } else if (state == JNI_EDETACHED) {
        JNIEnv* attached = nullptr;
        if (attachCurrentThread(vm_, &attached) == JNI_OK) {
            env_ = attached;
            attachedHere_ = true;
        }
    }
}

ScopedJniEnv::~ScopedJniEnv() {
    if (attachedHere_) vm_->DetachCurrentThread();
}

}  // namespace jnihost
