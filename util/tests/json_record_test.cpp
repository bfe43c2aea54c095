// The field tables' rules for records that name a key under other names, refuse keys they do not
// name, or take a member as other clients read it: alike from the tree and from the bytes.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "util/json.h"
#include "util/json_reader.h"
#include "util/json_record.h"

namespace {

// Reads small records from a parsed tree and again straight from the bytes, and checks that both
// ways succeed or fail together, with the same message at the same offset. Each struct carries one
// rule: other names for a key, keys outside the table, and members that may fail to read. The
// Schema specializations tie the structs to their keys, read_both runs the two readers on one
// text, and the tests compare its result with what the rule demands.
struct Renamed {
    std::string word;
    bool flag = false;
};

struct Open {
    std::string word;
};

struct Lenient {
    std::optional<bool> on;
    std::optional<std::string> label;
};

}  // namespace

namespace util::json {

template <>
struct Schema<Renamed> {
    static constexpr std::string_view name = "Renamed";
    // Makes a key outside the fields a fault. Open does not set this, and there such a key is
    // skipped.
    static constexpr bool closed = true;
    // The names after the first fill the same member as word, so term beside word is a repeat and
    // not a second field. They are taken on reading, but the list of expected fields in a fault
    // leaves them out.
    static constexpr auto fields =
        std::tuple{also(defaulted("word", &Renamed::word), "term", "old_word"), defaulted("flag", &Renamed::flag)};
};

template <>
struct Schema<Open> {
    static constexpr std::string_view name = "Open";
    static constexpr auto fields = std::tuple{also(defaulted("word", &Open::word), "term")};
};

template <>
struct Schema<Lenient> {
    static constexpr std::string_view name = "Lenient";
    // OrNone turns a value that its codec refuses into an empty optional: 5 for label gives none
    // and no fault.
    static constexpr auto fields = std::tuple{optional<OrNone<Codec<bool>>>("on", &Lenient::on),
                                              optional<OrNone<Codec<std::string>>>("label", &Lenient::label)};
};

}  // namespace util::json

namespace {

namespace json = util::json;

// The record read from the tree and from the bytes, in text mode; both must agree, fault and place.
template <typename R>
[[nodiscard]] std::expected<R, json::Fault> read_both(std::string_view text)
{
    json::Source const source{json::Mode::text, text};
    // The texts given here must be well-formed JSON, as value() throws on a failed parse. What may
    // fail is the reading of the record.
    auto const document = json::parse(text).value();
    auto by_tree = json::read_record<R>(document.root(), source);
    // The cursor starts again on the raw text, so the second reading owes nothing to the tree.
    json::Cursor cursor(text);
    auto by_bytes = json::read_record<R>(cursor, source);
    EXPECT_EQ(by_tree.has_value(), by_bytes.has_value()) << text;
    // error() may be called only on a reading that failed. If just one of them failed, the check
    // above has already reported it.
    if (!by_tree && !by_bytes) {
        EXPECT_EQ(by_tree.error().message, by_bytes.error().message) << text;
        EXPECT_EQ(by_tree.error().offset, by_bytes.error().offset) << text;
    }
    // The callers' checks on a record's members run on the tree's reading.
    return by_tree;
}

TEST(JsonRecord, AnAliasReadsAsItsKeyAndCountsAsItForRepeats)
{
    struct Case {
        std::string text;
        std::string word;
        std::string error;  // empty: reads
    };
    Case const cases[] = {
        {R"({"word":"a"})", "a", ""},
        {R"({"term":"b","flag":true})", "b", ""},
        {R"({"old_word":"c"})", "c", ""},
        {R"({"term":"b","word":"a"})", "", "duplicate field `word`"},
        {R"({"word":"a","old_word":"c"})", "", "duplicate field `old_word`"},
    };
    for (auto const& c : cases) {
        auto const read = read_both<Renamed>(c.text);
        if (c.error.empty()) {
            // What follows the assertion is evaluated only when it fails, so error() is not called
            // on a record that did read.
            ASSERT_TRUE(read) << c.text << ": " << read.error().message;
            EXPECT_EQ(read->word, c.word) << c.text;
        } else {
            ASSERT_FALSE(read) << c.text;
            EXPECT_EQ(read.error().message, c.error) << c.text;
        }
    }
    EXPECT_EQ(*json::write_json(Renamed{"w", true}), R"({"word":"w","flag":true})") << "only the key itself is written";
}

TEST(JsonRecord, AClosedRecordRefusesAKeyItDoesNotNameWhereAnOpenOneSkipsIt)
{
    std::string_view const text = R"({"word":"a", "tone" :1})";
    auto const refused = read_both<Renamed>(text);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "unknown field `tone`, expected `word` or `flag`");
    // The word tone is found at 14. Its four letters and the closing quote bring the offset to 19,
    // the blank before the colon.
    EXPECT_EQ(refused.error().offset, text.find("tone") + 5) << "placed after the key";
    auto const open = read_both<Open>(text);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->word, "a");
    // The first fault in the text's order is the one said.
    EXPECT_EQ(read_both<Renamed>(R"({"x":1,"flag":"no"})").error().message, "unknown field `x`, expected `word` or `flag`");
    EXPECT_EQ(read_both<Renamed>(R"({"flag":"no","x":1})").error().message, "invalid type: string \"no\", expected a boolean");
}

// A value of the wrong type, null and an absent key all end as the same empty optional, so whoever
// holds the record cannot tell them apart.
TEST(JsonRecord, ALenientMemberThatDoesNotReadIsNoneAndTheRecordStillReads)
{
    struct Case {
        std::string text;
        std::optional<bool> on;
        std::optional<std::string> label;
    };
    Case const cases[] = {
        {R"({"on":true,"label":"x"})", true, "x"},
        {R"({"on":"yes","label":5})", std::nullopt, std::nullopt},
        {R"({"on":null,"label":{"a":[1]}})", std::nullopt, std::nullopt},
        {R"({})", std::nullopt, std::nullopt},
    };
    for (auto const& c : cases) {
        auto const read = read_both<Lenient>(c.text);
        ASSERT_TRUE(read) << c.text;
        EXPECT_EQ(read->on, c.on) << c.text;
        EXPECT_EQ(read->label, c.label) << c.text;
    }
    // An empty optional is left out of the text, while false is a value and is written.
    EXPECT_EQ(*json::write_json(Lenient{false, std::nullopt}), R"({"on":false})");
}

}  // namespace
