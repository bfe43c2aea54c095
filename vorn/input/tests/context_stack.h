#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "vorn/input/key_context.h"

namespace vorn::testing {

// The key contexts of a focus path from their texts, outermost first; a text that does not parse
// fails the test and stands as an empty context.
inline std::vector<KeyContext> stack(std::initializer_list<std::string_view> texts)
{
    std::vector<KeyContext> contexts;
    for (auto text : texts) {
        auto parsed = KeyContext::parse(text);
        EXPECT_TRUE(parsed) << text;
        contexts.push_back(parsed.value_or(KeyContext()));
    }
    return contexts;
}

}  // namespace vorn::testing
