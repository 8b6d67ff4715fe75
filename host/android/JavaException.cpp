/*
 * Turns a pending Java exception into text by calling its toString() through JNI.
 */
#include "host/android/JavaException.h"

#include "host/android/JavaString.h"
#include "host/android/LocalRef.h"

namespace jnihost {

std::string takePendingException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return {};
    const LocalRef<jthrowable> thrown(env, env->ExceptionOccurred());
    // Must come before the calls below, which JNI forbids while an exception is pending; the local
    // reference keeps the throwable alive.
    env->ExceptionClear();

    const LocalRef<jclass> type(env, env->GetObjectClass(thrown.get()));
    const jmethodID toString = env->GetMethodID(type.get(), "toString", "()Ljava/lang/String;");
    if (toString == nullptr) {
        env->ExceptionClear();
        return "an exception";
    }
    const LocalRef<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(thrown.get(), toString)));
    // toString() can be overridden and may throw too; that second exception is dropped.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "an exception";
    }
    return readJavaString(env, text.get()).value_or("an exception");
}

}  // namespace jnihost
