// The start-up's strict record reader.

#include "orlith/json.h"
#include "util/try.h"

#include <array>

#include <gtest/gtest.h>

namespace {

// `count` is a full 64 bits although the reader is asked for a u16, so the limit of 65535 comes
// from the read in `read_pair` and not from the width of this field. `name` is optional because
// the record may hold null there.
struct Pair {
    std::optional<std::string> name;
    std::uint64_t count = 0;
};

// Reads one record from start to end. The reader finds the fields and hands their index to the
// callback, which reads the value, and an error from a value, the object or the end of the text
// becomes the result.
util::Result<Pair> read_pair(std::string_view text)
{
    // The order here decides the index the callback receives, 0 for `name` and 1 for `count`, so a
    // reordering must change the branches below as well.
    static constexpr std::array<std::string_view, 2> fields{"name", "count"};
    orlith::json::Reader reader(text);
    Pair pair;
    auto read = reader.object("struct Pair", fields, true, [&](std::size_t field) -> util::Result<void> {
        if (field == 0) {
            auto name = reader.optional_string();
            ORLITH_TRY(name);
            pair.name = *name;
            return {};
        }
        // The first argument is the type name that the error texts quote, and the second is the
        // largest value taken: 65535 passes and 65536 is refused.
        auto count = reader.unsigned_integer("u16", 65535);
        ORLITH_TRY(count);
        pair.count = *count;
        return {};
    });
    ORLITH_TRY(read);
    // The object ends at its closing brace, so text after it is noticed here. Trailing white space
    // such as the newline in the first test is accepted, while ` x` is an error.
    if (auto end = reader.finish(); !end) {
        return std::unexpected(end.error());
    }
    return pair;
}

TEST(JsonReader, ReadsARecordWithItsFieldsInAnyOrder)
{
    // The escapes are decoded before names are compared, so the second key is `name`. The pair
    // d83d, de00 joins into one character: 0x10000 + 0x3d * 0x400 + 0x200 = 0x1F600.
    auto const pair = read_pair(" {\"count\": 7, \"n\\u0061me\": \"caf\\u00e9 \\ud83d\\ude00\"}\n");
    ASSERT_TRUE(pair) << pair.error().chain_text();
    EXPECT_EQ(pair->name, "caf\u00e9 \U0001F600");
    EXPECT_EQ(pair->count, 7u);
    EXPECT_EQ(read_pair(R"({"name":null,"count":0})")->name, std::nullopt);
}

TEST(JsonReader, RefusesWhatIsNotExactlyTheRecord)
{
    struct Refused {
        char const* text;
        char const* error;
    };
    // A column counts the characters consumed before the error. In `{"name":"a","count":1.0}` the
    // number starts at the 21st character, so its error is at column 20, while a missing field is
    // noticed after the closing brace, the 12th character of `{"name":"a"}`.
    Refused const cases[] = {
        {R"({"name":"a","count":1,"extra":2})", "unknown field `extra`, expected `name` or `count` at line 1 column 29"},
        {R"({"name":"a","name":"b","count":1})", "duplicate field `name` at line 1 column 18"},
        {R"({"name":"a"})", "missing field `count` at line 1 column 12"},
        {R"({"name":"a","count":1} x)", "trailing characters at line 1 column 23"},
        {R"({"name":"a","count":1.0})", "invalid type: floating point `1.0`, expected u16 at line 1 column 20"},
        {R"({"name":"a","count":-1})", "invalid value: integer `-1`, expected u16 at line 1 column 20"},
        {R"({"name":"a","count":65536})", "invalid value: integer `65536`, expected u16 at line 1 column 20"},
        {R"({"name":"a","count":"1"})", "invalid type: string \"1\", expected u16 at line 1 column 20"},
        {R"({"name":5,"count":1})", "invalid type: integer `5`, expected a string or null at line 1 column 8"},
        {R"([1])", "invalid type: sequence, expected struct Pair at line 1 column 0"},
        {R"({"name":"a)", "EOF while parsing a string at line 1 column 10"},
        {"{\"name\":\"a\nb\",\"count\":1}", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 10"},
        {R"({"name":"\ud800","count":1})", "unexpected end of hex escape at line 1 column 15"},
        {R"({"name":"\q","count":1})", "invalid escape at line 1 column 11"},
        {"{\"name\":\"\xff\",\"count\":1}", "invalid unicode code point at line 1 column 11"},
        {R"({"name":"a" "count":1})", "expected `,` or `}` at line 1 column 12"},
        {R"({"name":"a","count":01})", "expected `,` or `}` at line 1 column 21"},
        {"", "EOF while parsing a value at line 1 column 0"},
    };
    for (auto const& c : cases) {
        auto const pair = read_pair(c.text);
        // This has to stop the test on success, because `error()` below has a meaning only for a
        // failed read.
        ASSERT_FALSE(pair) << c.text;
        EXPECT_EQ(pair.error().chain_text(), c.error) << c.text;
    }
}

}  // namespace
