// The recovery copy's key.

#include <gtest/gtest.h>

#include "workspace/settings/voice/recovery/key.h"

namespace workspace::settings::voice::recovery {
namespace {

// Whole keys are compared, so the prefix, the separator and the feature word are pinned along with
// the encoding.
TEST(RecoveryKey, EncodesTheUserIdByteByByte)
{
    struct Case {
        std::string_view user_id;
        ai_settings::Feature feature;
        std::string_view key;
    };
    // "é" is two bytes in UTF-8 and so gives two escapes, %C3%A9. A lone "%" becomes %25, which
    // keeps an id that already looks encoded apart from the id it resembles.
    Case const cases[] = {
        {"User42", ai_settings::Feature::VevuzUvorad, "orlith:custom-instructions:v1:User42:vevuz-uvorad"},
        {"a@b+c", ai_settings::Feature::DariVuzar, "orlith:custom-instructions:v1:a%40b%2Bc:dari-vuzar"},
        {"x y:z/é", ai_settings::Feature::VevuzUvorad, "orlith:custom-instructions:v1:x%20y%3Az%2F%C3%A9:vevuz-uvorad"},
        {"-_.!~*'()", ai_settings::Feature::DariVuzar, "orlith:custom-instructions:v1:-_.!~*'():dari-vuzar"},
        {"%", ai_settings::Feature::DariVuzar, "orlith:custom-instructions:v1:%25:dari-vuzar"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(key(c.user_id, c.feature), c.key) << c.user_id;
    }
}

}  // namespace
}  // namespace workspace::settings::voice::recovery
