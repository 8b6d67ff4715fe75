#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The test's side of com.valcrest.test.CallLog. Strings cross as raw UTF-16, so what is
// checked does not depend on the host's own conversions.
class JavaCallLog {
public:
    explicit JavaCallLog(JNIEnv* env) : env_(env) {}

    // The calls the Java classes received since the last take, oldest first.
    std::vector<std::u16string> take();

    void setVersion(std::optional<std::u16string_view> version);
    void setSignedIn(bool signedIn);

private:
    JNIEnv* env_;
};
