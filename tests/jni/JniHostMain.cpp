/*
 * Runs the JNI tests with one JVM alive around them all.
 */
#include <gtest/gtest.h>

#include "JvmEnvironment.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new JvmEnvironment);  // gtest takes ownership
    return RUN_ALL_TESTS();
}
