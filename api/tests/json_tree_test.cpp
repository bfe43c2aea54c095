// The strict reader over the one-pass tree, and the body writer: the rules every record of the
// writer's material relies on.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "api/json/reader.h"
#include "api/json/record.h"
#include "api/json/writer.h"

namespace {

namespace json = api::json;

// Has one field of each sort the schema knows: `name` is required, `count` may be missing or null,
// and `flag` falls back to its default when missing but refuses null.
struct Pair {
    std::string name;
    std::optional<std::uint32_t> count;
    bool flag = false;
};

// Defaults that differ from a fresh value at each level: what a record read in place must not
// take for its own.
struct Inner {
    std::string word = "inner";
    std::uint32_t n = 1;
    bool operator==(Inner const&) const = default;
};

struct Outer {
    // Differs from Inner's own defaults on purpose: `{"inner":{}}` must give {"inner", 1}, while a
    // missing `inner` keeps {"outer's", 2}.
    Inner inner{"outer's", 2};
    std::vector<std::uint32_t> list{7, 8};
    std::optional<std::string> note = "kept";
};

}  // namespace

template <>
struct api::json::Schema<Pair> {
    static constexpr std::string_view name = "Pair";
    // The order of this tuple is also the order of the array form, so `["a",3,true]` fills name,
    // count and flag. Moving an entry changes which arrays read.
    static constexpr auto fields =
        std::tuple{required("name", &Pair::name), optional("count", &Pair::count), defaulted("flag", &Pair::flag)};
};

template <>
struct api::json::Schema<Inner> {
    static constexpr std::string_view name = "Inner";
    static constexpr auto fields = std::tuple{defaulted("word", &Inner::word), defaulted("n", &Inner::n)};
};

template <>
struct api::json::Schema<Outer> {
    static constexpr std::string_view name = "Outer";
    // `note` is declared as defaulted although its type is an optional: a missing key keeps
    // "kept", and an explicit null clears it to nullopt.
    static constexpr auto fields =
        std::tuple{defaulted("inner", &Outer::inner), defaulted("list", &Outer::list), defaulted("note", &Outer::note)};
};

namespace {

// Reads a whole text as T and reduces a failure to its message, so that the tests can compare
// errors as plain strings. The rule decides whether values that no field takes are judged too.
template <typename T>
[[nodiscard]] std::expected<T, std::string> read_text(std::string_view text,
                                                      json::TextRule rule = json::TextRule::as_read)
{
    auto read = json::read_reply<T>(text, rule);
    if (!read) {
        return std::unexpected(read.error().message);
    }
    return std::move(*read);
}

TEST(JsonTree, ARecordRefusesItsOwnKeyTwiceButNotAKeyItSkips)
{
    struct Case {
        std::string text;
        std::string error;  // empty: reads
    };
    // A repeat is judged by the key, not by what was stored: `count` followed by a null `count` is
    // still a duplicate. In the array form `["a",null]` reads because `flag` has a default,
    // whereas `["a"]` stops at length 1 since `count` needs a place there, even if that place
    // holds null.
    Case const cases[] = {
        {R"({"name":"a","extra":1,"extra":[2]})", ""},
        {R"({"name":"a","name":"b"})", "duplicate field `name`"},
        {R"({"name":"a","count":1,"count":null})", "duplicate field `count`"},
        {R"({"name":"a","flag":true,"flag":true})", "duplicate field `flag`"},
        {R"({"count":1})", "missing field `name`"},
        {R"({"name":"a","count":null})", ""},
        {R"({"name":"a","flag":null})", "invalid type: null, expected a boolean"},
        {R"(["a",3,true])", ""},
        {R"(["a",null])", ""},
        {R"(["a"])", "invalid length 1, expected struct Pair with 3 elements"},
        {R"([])", "invalid length 0, expected struct Pair with 3 elements"},
        {R"(["a",3,true,4])", "trailing characters"},
        {R"("a")", "invalid type: string \"a\", expected struct Pair"},
        {R"({"name":"a"} {})", "trailing characters at line 1 column 13"},
    };
    for (auto const& c : cases) {
        auto read = read_text<Pair>(c.text);
        if (c.error.empty()) {
            EXPECT_TRUE(read) << c.text << ": " << read.error();
        } else {
            // Has to be an ASSERT: calling error() on an expected that holds a value is undefined,
            // so the test must leave here if the text reads after all.
            ASSERT_FALSE(read) << c.text;
            EXPECT_EQ(read.error(), c.error) << c.text;
        }
    }
    // The array form holds every value but those with a default.
    auto const pair = read_text<Pair>(R"(["a",null])").value();
    EXPECT_EQ(pair.count, std::nullopt);
    EXPECT_FALSE(pair.flag);
}

TEST(JsonTree, ARecordReadFromTheBytesKeepsEachDefaultOfItsOwnTypeAsTheTreeDoes)
{
    struct Case {
        std::string text;
        Inner inner;
        std::vector<std::uint32_t> list;
        std::optional<std::string> note;
    };
    // A value that is present replaces the default as a whole: `[1]` gives {1}, with nothing left
    // over from {7, 8}, and `[]` gives an empty list. An empty array also reads as an Inner, since
    // both of its fields have defaults, while the same text is refused for Pair.
    Case const cases[] = {
        {R"({})", {"outer's", 2}, {7, 8}, "kept"},
        {R"({"inner":{}})", {"inner", 1}, {7, 8}, "kept"},
        {R"({"inner":{"n":5}})", {"inner", 5}, {7, 8}, "kept"},
        {R"({"inner":[]})", {"inner", 1}, {7, 8}, "kept"},
        {R"({"list":[]})", {"outer's", 2}, {}, "kept"},
        {R"({"list":[1]})", {"outer's", 2}, {1}, "kept"},
        {R"({"note":null})", {"outer's", 2}, {7, 8}, std::nullopt},
        {R"({"note":"new"})", {"outer's", 2}, {7, 8}, "new"},
    };
    for (auto const& c : cases) {
        // Reads the same text by both routes, through a parsed document and straight from the
        // bytes, and holds them to one expected result. A change to how one route treats defaults
        // has to be made in the other as well.
        auto const document = util::json::parse(c.text).value();
        auto const by_tree = json::read_buffered<Outer>(document.root()).value();
        // The qualified name picks the reader in api::json, not the helper of the same name above.
        auto const by_bytes = json::read_text<Outer>(c.text).value();
        for (Outer const& read : {by_tree, by_bytes}) {
            EXPECT_EQ(read.inner, c.inner) << c.text;
            EXPECT_EQ(read.list, c.list) << c.text;
            EXPECT_EQ(read.note, c.note) << c.text;
        }
    }
}

TEST(JsonTree, ARecordJudgedWholeRefusesAKeyTwiceOrANumberPastRangeAnywhere)
{
    // With as_read, what lies inside a skipped value is not judged, so the repeated `k` passes;
    // with every_value the same text fails on it.
    auto const every = json::TextRule::every_value;
    EXPECT_TRUE(read_text<Pair>(R"({"name":"a","extra":{"k":1,"k":2}})"));
    EXPECT_EQ(read_text<Pair>(R"({"name":"a","extra":{"k":1,"k":2}})", every).error(), "duplicate field `k`");
    // The first fault in the text's order is told, before any field is read.
    EXPECT_EQ(read_text<Pair>(R"({"name":1,"x":0,"x":0})", every).error(), "duplicate field `x`");
    // 1e400 lies past the largest double, about 1.8e308. Under as_read the skipped number goes
    // unnoticed, and under every_value it fails the record. The largest unsigned and the smallest
    // signed 64-bit integers still pass the stricter rule.
    EXPECT_TRUE(read_text<Pair>(R"({"name":"a","skipped":[1e400]})"));
    EXPECT_FALSE(read_text<Pair>(R"({"name":"a","skipped":[1e400]})", every));
    EXPECT_TRUE(read_text<Pair>(R"({"name":"a","big":18446744073709551615,"low":-9223372036854775808})", every));
}

TEST(JsonTree, NumbersAreReadStrictlyByTheirRange)
{
    struct Case {
        std::string number;
        std::optional<std::string> u32, u64, i32, i64;  // none: refused
    };
    // The cases sit on both sides of each type's limits: 4294967295 is the last u32 and 4294967296
    // fits the 64-bit types alone. How a number is written counts as well as its value, so `2.0`
    // and `2e0` are refused by all four integer types although both equal 2, and so is a quoted
    // "5".
    Case const cases[] = {
        {"0", "0", "0", "0", "0"},
        {"12", "12", "12", "12", "12"},
        {"-1", {}, {}, "-1", "-1"},
        {"2.0", {}, {}, {}, {}},
        {"2e0", {}, {}, {}, {}},
        {"4294967295", "4294967295", "4294967295", {}, "4294967295"},
        {"4294967296", {}, "4294967296", {}, "4294967296"},
        {"2147483647", "2147483647", "2147483647", "2147483647", "2147483647"},
        {"-2147483648", {}, {}, "-2147483648", "-2147483648"},
        {"-2147483649", {}, {}, {}, "-2147483649"},
        {"18446744073709551615", {}, "18446744073709551615", {}, {}},
        {"18446744073709551616", {}, {}, {}, {}},
        {"-9223372036854775808", {}, {}, {}, "-9223372036854775808"},
        {"-9223372036854775809", {}, {}, {}, {}},
        {"\"5\"", {}, {}, {}, {}},
    };
    // Turns a result of any integer type into text, so one table can hold the expectations for all
    // four; a refusal becomes nullopt.
    auto shown = [](auto read) -> std::optional<std::string> {
        return read ? std::optional(std::to_string(*read)) : std::nullopt;
    };
    for (auto const& c : cases) {
        EXPECT_EQ(shown(read_text<std::uint64_t>(c.number)), c.u64) << c.number;
        EXPECT_EQ(shown(read_text<std::int32_t>(c.number)), c.i32) << c.number;
        EXPECT_EQ(shown(read_text<std::int64_t>(c.number)), c.i64) << c.number;
        EXPECT_EQ(shown(read_text<std::uint32_t>(c.number)), c.u32) << c.number;
    }
    // Two kinds of message are told apart. An integer outside the target's range is an invalid
    // value, while a number with a fraction, or one past 64 bits such as 2^64, counts as floating
    // point and is an invalid type.
    EXPECT_EQ(read_text<std::uint32_t>("-1").error(), "invalid value: integer `-1`, expected u32");
    EXPECT_EQ(read_text<std::int32_t>("2.0").error(), "invalid type: floating point `2.0`, expected i32");
    EXPECT_EQ(read_text<std::uint64_t>("18446744073709551616").error(),
              "invalid type: floating point `18446744073709551616`, expected u64");

    // Doubles take any number; one past a double's range is refused where it is read.
    EXPECT_EQ(read_text<double>("12").value(), 12.0);
    EXPECT_EQ(read_text<double>("-0.5e1").value(), -5.0);
    // Too small a number is no error: 1e-400 rounds to 0, while 1e400 has no finite double to
    // round to and is refused.
    EXPECT_EQ(read_text<double>("1e-400").value(), 0.0);
    EXPECT_FALSE(read_text<double>("1e400"));
    EXPECT_FALSE(read_text<double>("null"));
    EXPECT_TRUE(read_text<Pair>(R"({"name":"a","skipped":1e400})"));
}

TEST(JsonTree, DateTimesNeedTheirOffset)
{
    // 05:04:05.5 at +02:00 is 03:04:05.5 UTC, which is second 1704164645 plus 500,000,000
    // nanoseconds. The offset is kept beside the instant and takes part in the comparison.
    EXPECT_EQ(read_text<util::DateTime>(R"("2024-01-02T05:04:05.5+02:00")").value(),
              (util::DateTime{std::chrono::sys_seconds(std::chrono::seconds(1'704'164'645)), 500'000'000, std::chrono::hours(2)}));
    // The bare number is the same instant in seconds, and it is refused all the same: a date-time
    // has to be a string.
    for (char const* bad : {R"("2024-01-02T03:04:05")", R"("2024-01-02")", R"("")", "1704164645", "null"}) {
        EXPECT_FALSE(read_text<util::DateTime>(bad)) << bad;
    }
}

enum class Kind : std::uint8_t { Lore, Plot };

}  // namespace

template <>
struct api::json::Names<Kind> {
    // The order must follow the enumerators, because a name's index is taken as the enum's value:
    // "plot" stands at 1, as Kind::Plot does.
    static constexpr std::array<std::string_view, 2> list{"lore", "plot"};
};

namespace {

TEST(JsonTree, WordsAsNamesUnitObjectsOrPlaces)
{
    // The codec argument is passed for its type alone; its static read does the work on the root
    // of a freshly parsed tree.
    auto read = [](std::string_view text, auto codec) -> std::expected<Kind, std::string> {
        auto tree = json::parse_tree(text).value();
        auto read = decltype(codec)::read(tree.root(), json::Source{json::Mode::text, text});
        return read ? std::expected<Kind, std::string>(*read) : std::unexpected(read.error().message);
    };
    // With by_length, an object must have exactly one key, whose value is null, and an object of
    // another size is refused by its count even if all its keys are known names. Names are matched
    // exactly, without trimming or folding case.
    auto by_length = [&](std::string_view text) { return read(text, json::StrictName<Kind, json::MapSize::by_length>{}); };
    auto indexed = [&](std::string_view text) { return read(text, json::NameOrPlace<Kind>{}); };
    EXPECT_EQ(by_length(R"("plot")").value(), Kind::Plot);
    EXPECT_EQ(by_length(R"({"lore":null})").value(), Kind::Lore);
    EXPECT_EQ(by_length(R"("Plot")").error(), "unknown variant `Plot`, expected `lore` or `plot`");
    EXPECT_EQ(by_length(R"("plot ")").error(), "unknown variant `plot `, expected `lore` or `plot`");
    EXPECT_EQ(by_length(R"({"lore":1})").error(), "invalid type: integer `1`, expected unit");
    EXPECT_EQ(by_length(R"({"lore":null,"plot":null})").error(), "invalid length 2, expected map with a single key");
    EXPECT_EQ(by_length(R"({})").error(), "invalid length 0, expected map with a single key");
    EXPECT_EQ(by_length(R"({"myth":null})").error(), "unknown variant `myth`, expected `lore` or `plot`");
    EXPECT_EQ(by_length("1").error(), "invalid type: integer `1`, expected variant identifier");
    // The chat's rule tells a map of another size by what it is.
    EXPECT_EQ(read(R"({})", json::StrictName<Kind>{}).error(), "invalid value: map, expected map with a single key");

    // Places count from zero, so 1 is Plot and 2 is the first one out of range. A place must be
    // written as a plain integer, which rules out `1.0`.
    EXPECT_EQ(indexed("1").value(), Kind::Plot);
    EXPECT_EQ(indexed(R"("lore")").value(), Kind::Lore);
    EXPECT_EQ(indexed("2").error(), "invalid value: integer `2`, expected variant index 0 <= i < 2");
    EXPECT_FALSE(indexed("-1"));
    EXPECT_FALSE(indexed("1.0"));
}

TEST(JsonTree, ACompactCopyKeepsOrderAndTokens)
{
    // Numbers are copied as they were written, so `2.50` keeps its zero and `-0` its sign. Strings
    // are written anew: the escape for é comes out as the character itself, while the quote stays
    // escaped.
    auto tree = json::parse_tree(R"( {"b" : 1, "a":[2.50, -0, "x\"\u00e9"], "c":{"d":null,"e":true}} )").value();
    std::string out;
    util::json::write_compact(out, tree.root());
    EXPECT_EQ(out, "{\"b\":1,\"a\":[2.50,-0,\"x\\\"\u00e9\"],\"c\":{\"d\":null,\"e\":true}}");
}

TEST(JsonWriter, WritesCompactBodiesKeyByKey)
{
    json::Writer writer;
    writer.begin_object();
    writer.key("text").string("say \"hi\"\n\u00e9\x01");
    writer.key("list").begin_array().number(std::uint32_t{4294967295u}).number(std::int32_t{-5}).null().end_array();
    writer.key("empty").begin_object().end_object();
    writer.key("none").begin_array().end_array();
    writer.key("flag").boolean(false);
    // The instant is shown in its own offset: second 0 at minus 90 minutes is 22:30 on the day
    // before, written with -01:30.
    writer.key("at").date_time(util::DateTime{std::chrono::sys_seconds(std::chrono::seconds(0)), 0, std::chrono::minutes(-90)});
    writer.key("raw").raw(R"({"type":"doc"})");
    writer.end_object();
    EXPECT_EQ(std::move(writer).finish().value(),
              "{\"text\":\"say \\\"hi\\\"\\n\u00e9\\u0001\",\"list\":[4294967295,-5,null],\"empty\":{},\"none\":[],"
              "\"flag\":false,\"at\":\"1969-12-31T22:30:00-01:30\",\"raw\":{\"type\":\"doc\"}}");
}

TEST(JsonWriter, FloatsAreShortestAndNonFiniteOnesNull)
{
    struct Case {
        double value;
        char const* written;
    };
    // A whole double loses its fraction, negative zero keeps its sign, and 5e-324 is the smallest
    // double above zero. JSON has no way to write infinity or NaN, hence null.
    Case const cases[] = {
        {12.0, "12"},
        {0.1, "0.1"},
        {-0.0, "-0"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e21, "1e+21"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
        {std::nan(""), "null"},
    };
    for (auto const& c : cases) {
        json::Writer writer;
        writer.begin_array().number(c.value).end_array();
        auto const text = std::move(writer).finish().value();
        EXPECT_EQ(text, std::string("[") + c.written + "]");
        // Finite values must survive the way back unchanged, which is what the shortest form has
        // to guarantee. The others were written as null, which does not read as a double. For -0.0
        // the sign is proved by the text above, since -0.0 == 0.0 holds here.
        if (std::isfinite(c.value)) {
            EXPECT_EQ(read_text<std::vector<double>>(text).value().at(0), c.value) << c.written;
        }
    }
}

TEST(JsonWriter, ABodyThatCannotBeWrittenFailsWhole)
{
    json::Writer bytes;
    // The byte 0xff cannot occur in UTF-8. The chain of calls runs on to end_object() regardless,
    // and the error comes out of finish() in place of a body.
    bytes.begin_object().key("title").string("\xff").end_object();
    EXPECT_EQ(std::move(bytes).finish().error(), "a text is not valid UTF-8");

    json::Writer year;
    // This is the first second of the year 10000, one past the last date that a four-digit year
    // can express.
    year.begin_object().key("at").date_time(util::DateTime{std::chrono::sys_seconds(std::chrono::seconds(253'402'300'800)), 0, {}});
    EXPECT_FALSE(std::move(year).finish());
}

}  // namespace
