#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"

// Short texts take one formatting pass through a small buffer, long ones a second: both
// must come out whole, the boundary included.
TEST(Format, TextsOfEveryLengthComeOutWhole) {
    for (size_t length :
         {size_t(0), size_t(1), size_t(254), size_t(255), size_t(256), size_t(257), size_t(5000)}) {
        const std::string text(length, 'x');
        EXPECT_EQ(engine::format("%s", text.c_str()), text) << length;
        EXPECT_EQ(engine::format("%d:%s", 42, text.c_str()), "42:" + text) << length;
    }
}
