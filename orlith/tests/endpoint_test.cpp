// The owner's endpoint record, read as strictly as every start-up record: exactly its fields.

#include "orlith/instance/messages.h"

#include <gtest/gtest.h>

namespace {

using orlith::instance::read_endpoint;

// Feeds JSON texts to `read_endpoint` and checks either the record that comes out or the full
// error text. Accepted input is also written back through `to_json`, which has one fixed form
// whatever the order and escapes of the input.
TEST(Endpoint, ReadsItsFieldsInAnyOrderAndWritesThemPortFirst)
{
    auto const endpoint = read_endpoint(" {\"secret\": \"caf\\u00e9 \\ud83d\\ude00\", \"p\\u006frt\": 7}\n");
    ASSERT_TRUE(endpoint) << endpoint.error().chain_text();
    EXPECT_EQ(endpoint->secret, "caf\u00e9 \U0001F600");
    EXPECT_EQ(endpoint->port, 7u);
    EXPECT_EQ(endpoint->to_json(), "{\"port\":7,\"secret\":\"caf\u00e9 \U0001F600\"}");
    // 65535 is the largest u16. An empty secret passes at this level; the handoff applies its own
    // stricter check of the secret's form.
    EXPECT_EQ(read_endpoint(R"({"port":65535,"secret":""})")->port, 65535u);
}

TEST(Endpoint, RefusesWhatIsNotExactlyTheRecord)
{
    struct Refused {
        char const* text;
        char const* error;
    };
    // Columns count from 1. In `{"port":65536` the number fills columns 9 to 13, and the range
    // error names its last digit, 13. A missing field is reported at the closing brace.
    Refused const cases[] = {
        {R"({"port":1,"secret":"a","extra":2})", "unknown field `extra`, expected `port` or `secret` at line 1 column 30"},
        {R"({"secret":"a","secret":"b","port":1})", "duplicate field `secret` at line 1 column 22"},
        {R"({"secret":"a"})", "missing field `port` at line 1 column 14"},
        {R"({"port":1,"secret":"a"} x)", "trailing characters at line 1 column 24"},
        {R"({"port":1.0,"secret":"a"})", "invalid type: floating point `1.0`, expected u16 at line 1 column 11"},
        {R"({"port":-1,"secret":"a"})", "invalid value: integer `-1`, expected u16 at line 1 column 10"},
        {R"({"port":65536,"secret":"a"})", "invalid value: integer `65536`, expected u16 at line 1 column 13"},
        {R"({"port":"1","secret":"a"})", "invalid type: string \"1\", expected u16 at line 1 column 11"},
        {R"({"port":1,"secret":5})", "invalid type: integer `5`, expected a string at line 1 column 20"},
        {R"({"port":1,"secret":null})", "invalid type: null, expected a string at line 1 column 23"},
        {R"([1,"a"])", "invalid type: sequence, expected struct Endpoint at line 1 column 0"},
        {R"({"secret":"a)", "EOF while parsing a string at line 1 column 12"},
        {"{\"secret\":\"a\nb\",\"port\":1}", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 12"},
        {R"({"secret":"\ud800","port":1})", "unexpected end of hex escape at line 1 column 17"},
        {R"({"secret":"\q","port":1})", "invalid escape at line 1 column 13"},
        {"{\"secret\":\"\xff\",\"port\":1}", "invalid unicode code point at line 1 column 13"},
        {R"({"port":1 "secret":"a"})", "expected `,` or `}` at line 1 column 10"},
        {R"({"port":01,"secret":"a"})", "expected `,` or `}` at line 1 column 9"},
        {"", "EOF while parsing a value at line 1 column 0"},
    };
    for (auto const& c : cases) {
        auto const endpoint = read_endpoint(c.text);
        // An assertion, since `error()` below may be asked only of a failed result.
        ASSERT_FALSE(endpoint) << c.text;
        EXPECT_EQ(endpoint.error().chain_text(), c.error) << c.text;
    }
}

}  // namespace
