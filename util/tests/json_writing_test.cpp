// Writing the strict tree compact and indented.

#include "util/json.h"
#include "util/json_compact.h"
#include "util/json_indented.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

// Parses a text, writes its tree back and compares the result with the exact characters expected.
// The indented writer is reached through this helper, while the compact one is called directly
// with a member to set. Both append to a string, and numbers keep the spelling they were read
// with.
std::string indented(std::string_view text)
{
    auto const document = util::json::parse(text);
    EXPECT_TRUE(document) << text;
    std::string out;
    util::json::write_indented(out, document->root());
    return out;
}

TEST(JsonIndented, PutsEachMemberOnALineOfItsOwnAndKeepsTokens)
{
    // The zero in 1.50 would be lost if the number were written from its value. Empty arrays and
    // objects stay on one line, also inside others.
    EXPECT_EQ(indented(R"({"a":1.50,"b":[true,null,{}],"c":{"d":[]},"e":"x\ny"})"),
              "{\n"
              "  \"a\": 1.50,\n"
              "  \"b\": [\n"
              "    true,\n"
              "    null,\n"
              "    {}\n"
              "  ],\n"
              "  \"c\": {\n"
              "    \"d\": []\n"
              "  },\n"
              "  \"e\": \"x\\ny\"\n"
              "}");
    EXPECT_EQ(indented("{}"), "{}");
    // An escape that JSON does not require is written as the character itself.
    EXPECT_EQ(indented(R"("caf\u00e9")"), "\"café\"");
}

TEST(JsonCompact, SetsOneMemberWhereItStandsOrLast)
{
    struct Case {
        std::string_view object;
        std::string_view written;
    };
    Case const cases[] = {
        {R"({"a":1,"k":"old","b":2})", R"({"a":1,"k":7,"b":2})"},
        {R"({"a":1})", R"({"a":1,"k":7})"},
        {"{}", R"({"k":7})"},
        // A key given twice is written once, where it first stands, with its last value.
        {R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2,"k":7})"},
        {R"({"k":1,"a":2,"k":3})", R"({"k":7,"a":2})"},
        // Anything but an object becomes one.
        {"[1,2]", R"({"k":7})"},
        {R"({"n":{"deep":[1.0e2]}})", R"({"n":{"deep":[1.0e2]},"k":7})"},
    };
    for (auto const& c : cases) {
        auto const document = util::json::parse(c.object);
        ASSERT_TRUE(document) << c.object;
        std::string out;
        // The last argument is JSON text and goes in as given, so the member is the number 7 and
        // not a string.
        util::json::write_with_member(out, document->root(), "k", "7");
        EXPECT_EQ(out, c.written) << c.object;
    }
}

}  // namespace
