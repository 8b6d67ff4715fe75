#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <string>

// One JVM for the whole test program (a process can create only one), started with
// -Xcheck:jni so that a leaked local reference or an unchecked exception makes the VM
// print a warning, which the tests read back.
class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

JavaVM* testVm();
JNIEnv* mainThreadEnv();

// What the VM printed since the last call.
std::string takeVmOutput();
