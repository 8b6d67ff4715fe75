/*
 * Starts the JVM ahead of the tests, shuts it down after them and gathers what it prints. The VM
 * may print from several threads, so the text is added and taken under a mutex.
 */
#include "JvmEnvironment.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "game/platform/PlatformBridge.h"

namespace {

JavaVM* vm = nullptr;
JNIEnv* env = nullptr;

std::mutex outputMutex;
std::string output;

jint JNICALL captureVmOutput(FILE* /*stream*/, const char* format, va_list args) {
    // Formatting uses up the argument list, and it is needed twice: to measure and to write.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return length;
    // One extra byte for the terminator, dropped again below.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.pop_back();
    const std::lock_guard lock(outputMutex);
    output += text;
    return length;
}

}  // namespace

void JvmEnvironment::SetUp() {
    // The options point into these strings, which must live until the VM is created.
    std::string classPath = "-Djava.class.path=" VALCREST_TEST_CLASS_PATH;
    std::string checkJni = "-Xcheck:jni";
    std::string hook = "vfprintf";
    JavaVMOption options[3]{};
    options[0].optionString = classPath.data();
    options[1].optionString = checkJni.data();
    options[2].optionString = hook.data();
    options[2].extraInfo = reinterpret_cast<void*>(&captureVmOutput);

    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 3;
    args.options = options;
    // An unknown option stops the start, so the tests cannot run without the JNI checks.
    args.ignoreUnrecognized = JNI_FALSE;
    void* created = nullptr;
    ASSERT_EQ(JNI_CreateJavaVM(&vm, &created, &args), JNI_OK) << "could not start a JVM";
    env = static_cast<JNIEnv*>(created);
}

void JvmEnvironment::TearDown() {
    if (vm == nullptr) return;
    PlatformBridge::installHost(nullptr);  // the host holds global references into the VM
    vm->DestroyJavaVM();
    vm = nullptr;
    env = nullptr;
}

JavaVM* testVm() {
    return vm;
}
JNIEnv* mainThreadEnv() {
    return env;
}

std::string takeVmOutput() {
    const std::lock_guard lock(outputMutex);
    // The swap leaves the store empty, so text is handed out once.
    std::string taken;
    taken.swap(output);
    return taken;
}
