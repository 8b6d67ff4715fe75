#pragma once

#include <jni.h>

#include <mutex>
#include <string>

namespace jnihost {

// A host class named in JNI form ("com/example/Foo"). Found once and then held by a global
// reference, so calls from threads whose class loader cannot see the application's classes
// still reach it once any thread has found it.
class HostClass {
public:
    HostClass(JavaVM* vm, std::string name);
    ~HostClass();

    HostClass(const HostClass&) = delete;
    HostClass& operator=(const HostClass&) = delete;

    const std::string& name() const { return name_; }

    // The class, or null when it cannot be found (yet). Leaves no exception pending.
    jclass resolve(JNIEnv* env);

private:
    JavaVM* vm_;
    std::string name_;
    std::mutex mutex_;
    jclass class_ = nullptr;
};

}  // namespace jnihost
