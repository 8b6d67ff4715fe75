#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

#include "host/android/LocalRef.h"

// Java strings made from and read into UTF-8 through UTF-16, never through JNI's modified
// UTF-8, which mangles characters outside the Basic Multilingual Plane.
namespace jnihost {

// Empty when the string could not be made; the VM's exception, if it threw one, stays pending.
LocalRef<jstring> newJavaString(JNIEnv* env, std::string_view utf8);

// Nullopt for a null string or when the VM fails (its exception cleared).
std::optional<std::string> readJavaString(JNIEnv* env, jstring text);

}  // namespace jnihost
