/*
 * Copies strings between the VM and C++ through a UTF-16 buffer, using JNI functions that take a
 * length, so embedded zero characters survive.
 */
#include "host/android/JavaString.h"

#include <limits>

#include "host/android/Utf16.h"

namespace jnihost {

LocalRef<jstring> newJavaString(JNIEnv* env, std::string_view utf8) {
    const std::u16string utf16 = utf8ToUtf16(utf8);
    // NewString takes a signed 32-bit length, which a longer string would overflow in the cast
    // below. This empty result comes with no exception pending.
    if (utf16.size() > static_cast<std::size_t>(std::numeric_limits<jsize>::max())) {
        return {};
    }
    // char16_t and jchar are both 16-bit UTF-16 code units.
    const auto* chars = reinterpret_cast<const jchar*>(utf16.data());
    return LocalRef<jstring>(env, env->NewString(chars, static_cast<jsize>(utf16.size())));
}

std::optional<std::string> readJavaString(JNIEnv* env, jstring text) {
    if (text == nullptr) return std::nullopt;
    const jsize length = env->GetStringLength(text);
    std::u16string utf16(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(utf16.data()));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return std::nullopt;
    }
    return utf16ToUtf8(utf16);
}

}  // namespace jnihost
