/*
 * Checks once that gbk turns 我 into its two GBK bytes.
 */
#include <gtest/gtest.h>
#include "core/gbk_codec.h"
TEST(Codec, Smoke) { EXPECT_EQ(mivvo::gbk("我"), std::string("\xCE\xD2")); }
