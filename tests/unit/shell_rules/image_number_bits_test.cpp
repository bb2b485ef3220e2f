/*
 * Tests imageNumbersToBits, which works on the global vector imageNumbers that persists between
 * calls and tests. Each call appends four numbers to it, prints "Bits: " followed by a
 * 32-character bit string, and returns a sum, and numbers outside 1 to 10 add nothing. The vector
 * is cleared or set first so that results do not depend on earlier tests.
 */
#include "app/shell_rules/image_number_bits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ImageNumberBits, EachCallAddsTheFourNumbersAgain) {
    imageNumbers.clear();
    struct Call {
        float sum;
        std::string printed;
    };
    const Call calls[] = {
        {184.0f, "Bits: \n00011101" + std::string(24, '0')},
        {368.0f, "Bits: \n000011101" + std::string(23, '0')},
    };
    for (const Call& call : calls) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(imageNumbersToBits(), call.sum);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), call.printed);
    }
    EXPECT_EQ(imageNumbers.size(), 8U);
}

TEST(ImageNumberBits, NumbersOutsideOneToTenAddNothing) {
    imageNumbers = {0, 11, -3, 1, 10};
    testing::internal::CaptureStdout();
    EXPECT_EQ(imageNumbersToBits(), 1.0f + 512.0f + 184.0f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Bits: \n1001110101" + std::string(22, '0'));
}

} // namespace
