#include <jni.h>

#include <exception>
#include <memory>

#include "game/platform/PlatformBridge.h"
#include "host/android/HostClassNames.h"
#include "host/android/JniPlatformHost.h"

// Runs when the application loads the game's library: from here on the game's platform
// calls reach the Java host classes.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    try {
        PlatformBridge::installHost(
            std::make_shared<jnihost::JniPlatformHost>(vm, jnihost::defaultHostClassNames()));
    } catch (const std::exception&) {
        return JNI_ERR;  // no C++ exception may cross into the VM
    }
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNI_OnUnload(JavaVM* /*vm*/, void* /*reserved*/) {
    PlatformBridge::installHost(nullptr);
}
