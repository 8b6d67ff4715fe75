#pragma once

#include <jni.h>

#include <string>

namespace jnihost {

// Clears the pending Java exception and returns its description ("java.lang.Foo: message"),
// or an empty string when none was pending.
std::string takePendingException(JNIEnv* env);

}  // namespace jnihost
