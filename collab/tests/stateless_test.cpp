// Reading and writing the stateless messages.

#include <gtest/gtest.h>

#include "collab/stateless.h"

namespace collab::room {
namespace {

// Checks the stateless JSON messages in both directions: which texts read as which kind, which are
// refused, and the exact text written for a convert message. The two reading tests run tables
// through read_stateless and print the offending text on failure. Together they draw the line
// between an unknown type name, which reads as Other, and a missing or non-string type, which is
// an error.
TEST(Stateless, ReadsEachKind)
{
    struct Case {
        char const* text;
        Stateless expected;
    };
    // Type names match by case, so "Live" is Other. A field is checked only where its kind uses
    // it: too-large accepts a text epoch. The largest epoch is 2^64 - 1, and a null snapshot
    // equals an absent one for epoch messages.
    std::vector<Case> const cases{
        {R"({"epoch": 3, "type": "live"})", Live{3}},
        {R"({"type": "live", "epoch": 18446744073709551615})", Live{18446744073709551615u}},
        {R"({"type": "epoch", "epoch": 3})", Epoch{3, std::nullopt}},
        {R"({"type": "epoch", "epoch": 3, "snapshot": null})", Epoch{3, std::nullopt}},
        {R"({"type": "epoch", "epoch": 3, "snapshot": "AAA="})", Epoch{3, "AAA="}},
        {R"({"snapshot": "AAA=", "type": "saved", "extra": [1, {"a": 2}]})", Saved{"AAA="}},
        {R"({"type": "too-large", "epoch": "whatever", "more": {"deep": [1]}})", TooLarge{}},
        {R"({"type": "source-changed"})", SourceChanged{}},
        {R"({"type": "convert-refused"})", ConvertRefused{}},
        {R"({"type": "Live", "epoch": 1})", Other{}},
        {R"({"type": "something-new"})", Other{}},
        {" {\"type\": \"live\", \"epoch\": 0} \n\t", Live{0}},
    };
    for (auto const& c : cases) {
        auto read = read_stateless(c.text);
        ASSERT_TRUE(read) << c.text << ": " << read.error();
        EXPECT_EQ(*read, c.expected) << c.text;
    }
}

TEST(Stateless, RefusesWhatIsNotExactlyAMessage)
{
    // The number ending in 616 is 2^64, one past the largest epoch. A repeated key is refused even
    // when both values agree, and so is anything but whitespace after the object.
    for (char const* text : {
             R"({"type": "saved"})",
             R"({"type": "saved", "snapshot": null})",
             R"({"type": "live", "epoch": -1})",
             R"({"type": "live", "epoch": 1.5})",
             R"({"type": "live", "epoch": "1"})",
             R"({"type": "live", "epoch": null})",
             R"({"type": "live", "epoch": 18446744073709551616})",
             R"({"type": "live"})",
             R"({"type": "live", "epoch": 1, "epoch": 1})",
             R"({"type": "live", "type": "live", "epoch": 1})",
             R"({"epoch": 1})",
             R"({"type": 5})",
             R"({"type": "live", "epoch": 1} x)",
             R"({"type": "live", "epoch": 1}{})",
             R"([{"type": "live", "epoch": 1}])",
             R"("live")",
             R"({"type": "live", "epoch": 1)",
         }) {
        EXPECT_FALSE(read_stateless(text)) << text;
    }
}

TEST(Stateless, WritesTheConvertMessageCompactly)
{
    // The comparison is on the whole string, so key order and the absence of spaces are fixed too.
    EXPECT_EQ(convert_message("AQID", 42), R"({"type":"convert","state":"AQID","sourceRevision":42})");
}

}  // namespace
}  // namespace collab::room
