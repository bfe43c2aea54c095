// The JSON reader, walk and writer.

#include "util/json.h"
#include "util/json_reader.h"
#include "util/json_walk.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

using util::json::Error;
using util::json::Options;
using util::json::Value;
using Kind = Error::Kind;
using Type = Value::Type;

// Besides the values, the tree has to keep what a strict record reader asks for: repeated keys in
// their order, a number's own spelling, and the byte range of a value in the text.
TEST(JsonReader, KeepsWhatStrictRecordsNeed)
{
    std::string const text = R"( {"a": 2, "b": [2.0, -0, "x\u00e9\ud83d\ude00"], "a": null} )";
    auto const document = util::json::parse(text);
    ASSERT_TRUE(document);
    Value const& root = document->root();
    ASSERT_TRUE(root.is(Type::Object));
    ASSERT_EQ(root.members.size(), 3u) << "a repeated key is kept, in order";
    EXPECT_EQ(root.members[0].key, "a");
    EXPECT_EQ(root.members[2].key, "a");
    EXPECT_TRUE(root.members[2].value.is(Type::Null));
    // The text has one blank at each end. The root's range runs from the opening to the closing
    // brace, so it begins at 1 and ends at size - 1.
    EXPECT_EQ(text.substr(root.begin, root.end - root.begin), text.substr(1, text.size() - 2));

    Value const& two = root.members[0].value;
    EXPECT_EQ(two.text, "2");
    // Whether a number is an integer goes by its spelling. In the list below, 2.0 has the same
    // value as this 2 but is no integer token.
    EXPECT_TRUE(two.is_integer_token());
    EXPECT_EQ(two.as_unsigned(), 2u);
    EXPECT_EQ(text.substr(two.begin, two.end - two.begin), "2");

    Value const& list = root.members[1].value;
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_FALSE(list.items[0].is_integer_token()) << "2.0 is no integer";
    EXPECT_EQ(list.items[0].number, 2.0);
    EXPECT_TRUE(list.items[1].is_integer_token());
    EXPECT_EQ(list.items[1].as_unsigned(), std::nullopt) << "a minus sign is no unsigned integer";
    // Strings are held decoded. The pair d83d, de00 makes one character: 0x10000 + (0x3d << 10) +
    // 0x200 is 0x1f600.
    EXPECT_EQ(list.items[2].text, "x\u00e9\U0001F600");
}

// Every integer reader of the tree reads its tokens through these two, so their edges are the edges
// of every record's numbers.
TEST(JsonReader, ReadsIntegerTokensWithinSixtyFourBits)
{
    // An empty optional means that the reader refuses the token, be it for its range, its sign or
    // its spelling.
    struct Case {
        char const* token;
        std::optional<std::uint64_t> unsigned_value;
        std::optional<std::int64_t> signed_value;
    };
    // The rows stand on both sides of each edge: 9223372036854775807 fits both types, one more
    // fits the unsigned one alone, and 18446744073709551616 fits neither. The minus sign by itself
    // rules out the unsigned reading, so -0 is 0 signed and nothing unsigned. 1e2 is a whole
    // number in value, but its spelling is not that of an integer.
    Case const cases[] = {
        {"0", 0u, 0},
        {"-0", std::nullopt, 0},
        {"-1", std::nullopt, -1},
        {"9223372036854775807", 9223372036854775807u, std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775808", 9223372036854775808u, std::nullopt},
        {"18446744073709551615", std::numeric_limits<std::uint64_t>::max(), std::nullopt},
        {"18446744073709551616", std::nullopt, std::nullopt},
        {"-9223372036854775808", std::nullopt, std::numeric_limits<std::int64_t>::min()},
        {"-9223372036854775809", std::nullopt, std::nullopt},
        {"2.0", std::nullopt, std::nullopt},
        {"1e2", std::nullopt, std::nullopt},
    };
    for (auto const& c : cases) {
        Options options;
        options.keep_numbers_out_of_range = true;
        auto const document = util::json::parse(c.token, options);
        ASSERT_TRUE(document) << c.token;
        EXPECT_EQ(document->root().as_unsigned(), c.unsigned_value) << c.token;
        EXPECT_EQ(document->root().as_signed(), c.signed_value) << c.token;
    }
    // The root is a string whose text is 12, so the type has to be looked at before the digits.
    auto const text = util::json::parse(R"("12")");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->root().as_signed(), std::nullopt) << "a string of digits is no number";
}

// Small whole numbers are read without the general conversion: each must come out as the general
// conversion makes it, the sign of a negative zero too, on both sides of the digit count that
// decides which way a token goes.
TEST(JsonReader, ReadsEveryNumberAsTheGeneralConversionDoes)
{
    // The long tokens have 15 and 16 digits, next to each other on either side of the split.
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it must round to
    // 9007199254740992 just as the general conversion rounds it.
    for (char const* token : {"0", "-0", "7", "-41", "1280", "999999999999999", "-999999999999999", "1000000000000000",
                              "9007199254740993", "123456789012345678901234567890", "0.5", "-2.5e3", "1E2"}) {
        auto const document = util::json::parse(token);
        ASSERT_TRUE(document) << token;
        double expected = 0;
        std::string_view const text(token);
        std::from_chars(text.data(), text.data() + text.size(), expected);
        EXPECT_EQ(document->root().number, expected) << token;
        // Negative zero compares equal to zero, so the check above would pass with the sign lost.
        // The sign bit tells the two apart.
        EXPECT_EQ(std::signbit(document->root().number), std::signbit(expected)) << token;
    }
}

TEST(JsonReader, SaysWhatIsWrongAndWhere)
{
    struct Case {
        std::string text;
        Kind kind;
        std::size_t offset;
    };
    // Offsets count bytes from the start of the text, and where they point depends on the kind.
    // The word tru is placed at its first letter, but 1e400 at 5, past its last digit. A bad
    // escape or hex digit is placed just after the offending character, and the invalid UTF-8
    // after the closing quote of its string. In 01 the zero is a complete number, so the 1 is
    // trailing text.
    Case const cases[] = {
        {"", Kind::EndOfInput, 0},
        {"[1,", Kind::EndOfInput, 3},
        {"[1,]", Kind::ExpectedValue, 3},
        {"tru", Kind::ExpectedValue, 0},
        {"-x", Kind::MinusWithoutDigits, 1},
        {"1.", Kind::ExpectedDigit, 2},
        {"1e+", Kind::ExpectedDigit, 3},
        {"1e400", Kind::NumberOutOfRange, 5},
        {"{1:2}", Kind::ExpectedKey, 1},
        {"{\"a\" 1}", Kind::ExpectedColon, 5},
        {"{\"a\":1", Kind::ExpectedCommaOrBrace, 6},
        {"[1 2]", Kind::ExpectedCommaOrBracket, 3},
        {"\"abc", Kind::UnterminatedString, 4},
        {"\"ab\\", Kind::UnterminatedEscape, 4},
        {"\"a\nb\"", Kind::ControlCharacter, 2},
        {"\"\\q\"", Kind::InvalidEscape, 3},
        {"\"\\u12x4\"", Kind::InvalidHexDigit, 6},
        {"\"\\u12", Kind::ShortHexEscape, 3},
        {"\"\\udc00\"", Kind::LoneTrailingSurrogate, 7},
        {"\"\\ud800x\"", Kind::MissingLowSurrogate, 7},
        {"\"\\ud800\\u0041\"", Kind::InvalidLowSurrogate, 13},
        {"\"\xff\"", Kind::InvalidUtf8, 3},
        {"{} x", Kind::TrailingText, 3},
        {"01", Kind::TrailingText, 1},
        {std::string(128, '['), Kind::TooDeep, 127},
    };
    for (auto const& c : cases) {
        auto const document = util::json::parse(c.text);
        ASSERT_FALSE(document) << c.text;
        EXPECT_EQ(document.error().kind, c.kind) << c.text;
        EXPECT_EQ(document.error().offset, c.offset) << c.text;
    }
    // After the high surrogate d800 a second escape has to follow, and here that one holds the bad
    // digit. The flag tells this from a bad digit in a first escape, and the wording of the error
    // depends on it.
    auto const low = util::json::parse("\"\\ud800\\u00x1\"");
    ASSERT_FALSE(low);
    EXPECT_EQ(low.error().kind, Kind::InvalidHexDigit);
    EXPECT_TRUE(low.error().in_low_surrogate);
    // By default 127 nested arrays are the most that read. The 128 brackets above are refused at
    // offset 127, where the last of them stands.
    EXPECT_TRUE(util::json::parse(std::string(127, '[') + std::string(127, ']')));
}

TEST(JsonReader, OptionsLeaveToTheCallerWhatReadersDifferOn)
{
    // Each option set here turns a refusal into a result or moves a limit. Under the defaults the
    // text below would be refused for its lone surrogates, its huge numbers, the byte that is no
    // UTF-8 and the text after the value.
    Options lenient;
    lenient.max_depth = 2;
    lenient.replace_lone_surrogates = true;
    lenient.keep_numbers_out_of_range = true;
    lenient.allow_trailing_text = true;
    lenient.check_string_utf8 = false;

    auto const document = util::json::parse("[[\"\\udc00|\\ud800|\\ud800\\u0041\", 1e400, -1e400, 1e-400, \"\xff\"]] x", lenient);
    ASSERT_TRUE(document);
    auto const& items = document->root().items[0].items;
    EXPECT_EQ(items[0].text, "\uFFFD|\uFFFD|\uFFFDA") << "a lone surrogate reads as U+FFFD, what follows as itself";
    EXPECT_EQ(items[1].number, HUGE_VAL);
    // The sign outlives the overflow, so -1e400 becomes negative infinity.
    EXPECT_EQ(items[2].number, -HUGE_VAL);
    EXPECT_EQ(items[3].number, 0.0) << "too small is zero, not infinite";
    // With the check off, the byte reaches the string unchanged, and whether it is valid UTF-8 is
    // left to the caller.
    EXPECT_EQ(items[4].text, "\xff");
    // The two closing brackets end at byte 60, where the blank before the x stands. A caller that
    // allows trailing text goes on from there.
    EXPECT_EQ(document->root().end, 60u) << "where the text after the value starts";

    // Exponents at the very edge of a long, with digits that move the power past it.
    auto const edges = util::json::parse("[333E9223372036854775807, -0.001E-9223372036854775808, 1e99999999999999999999]", lenient);
    // 333E9223372036854775807 is 3.33 with a power two higher, which a 64-bit integer cannot hold.
    // If the sum wrapped round, the huge number would come out as zero. The leading zeros of
    // -0.001 move the lowest power down in the same way, and the third exponent does not fit 64
    // bits even as written.
    ASSERT_TRUE(edges);
    EXPECT_EQ(edges->root().items[0].number, HUGE_VAL);
    EXPECT_EQ(edges->root().items[1].number, -0.0);
    EXPECT_TRUE(std::signbit(edges->root().items[1].number));
    EXPECT_EQ(edges->root().items[2].number, HUGE_VAL);

    auto const deep = util::json::parse("[[[]]]", lenient);
    ASSERT_FALSE(deep);
    EXPECT_EQ(deep.error().kind, Kind::TooDeep);
    // With a depth of two allowed, the third bracket is refused, and it stands at offset 2.
    EXPECT_EQ(deep.error().offset, 2u);
}

// Such a value keeps its type and its byte range but no children, so a caller can cut its text out
// and read it later if it is needed.
TEST(JsonReader, ValuesBelowTheTreeDepthAreCheckedButOnlyPlaced)
{
    Options top;
    // The root object counts as the first level. Its members are kept, and the arrays and objects
    // among them stay without contents.
    top.tree_depth = 1;
    std::string const text = R"({"steps": [{"a": 1}, [2, [3]]], "pid": 7, "observe": {"x": true}})";
    auto const document = util::json::parse(text, top);
    ASSERT_TRUE(document);
    auto const& members = document->root().members;
    ASSERT_EQ(members.size(), 3u) << "the top level is kept whole";
    Value const& steps = members[0].value;
    EXPECT_TRUE(steps.is(Type::Array));
    EXPECT_TRUE(steps.items.empty()) << "the array's items are not kept";
    EXPECT_EQ(text.substr(steps.begin, steps.end - steps.begin), R"([{"a": 1}, [2, [3]]])");
    EXPECT_EQ(members[1].value.text, "7");
    EXPECT_TRUE(members[2].value.is(Type::Object));
    EXPECT_TRUE(members[2].value.members.empty());

    // What is not kept is still read as strictly: the same errors at the same places.
    for (std::string const bad : {R"({"steps": [{"a": 1,}]})", R"({"steps": [1e400]})", "{\"steps\": [\"\xff\"]}",
                                  R"({"steps": [[[[1]]]]})"}) {
        // The last text nests an object and four arrays, five levels, so a limit of four refuses
        // it. Levels that are not kept count towards the limit as well.
        Options strict;
        strict.max_depth = 4;
        // Copied from the other options, so that the two parses differ in the tree depth alone.
        Options shallow = strict;
        shallow.tree_depth = 1;
        auto const whole = util::json::parse(bad, strict);
        auto const placed = util::json::parse(bad, shallow);
        ASSERT_FALSE(whole) << bad;
        ASSERT_FALSE(placed) << bad;
        EXPECT_EQ(placed.error().kind, whole.error().kind) << bad;
        EXPECT_EQ(placed.error().offset, whole.error().offset) << bad;
    }
}

// The walk tells every value in the order written, each scalar as it was read (it builds no
// tree: one value is reused for all of them), and where each array and object stands.
// A tree's nodes live in blocks its document owns, and the blocks a freed tree leaves are handed to
// the next tree read on the thread: a tree still held must keep every value while others are read,
// freed and moved over it.
TEST(JsonReader, TreesKeepTheirValuesWhileOthersAreReadAndFreed)
{
    // Large enough that its nodes fill many blocks of the size that is handed on.
    auto frame = [](int tag) {
        // The tag tells the trees apart and the index tells the items apart, so a node overwritten
        // by another tree, or by another place in the same tree, shows up.
        std::string text = "[";
        for (int i = 0; i < 3000; ++i) {
            text += (i > 0 ? "," : "") + std::string(R"({"tag":)") + std::to_string(tag) + R"(,"i":)" + std::to_string(i) +
                    R"(,"list":[1,2,3]})";
        }
        return text + "]";
    };
    // Looks at all of the items and not just at their count, since a tree whose nodes were reused
    // could still have the right size.
    auto holds = [](util::json::Document const& document, int tag) {
        auto const& items = document.root().items;
        if (items.size() != 3000) {
            return false;
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto const& members = items[i].members;
            // The count of members is tested first, and the size of the list before its third
            // item, so a damaged tree gives false instead of an access out of range.
            if (members.size() != 3 || members[0].value.as_signed() != tag ||
                members[1].value.as_unsigned() != i || members[2].value.items.size() != 3 ||
                members[2].value.items[2].text != "3") {
                return false;
            }
        }
        return true;
    };
    std::string const one = frame(1);
    std::string const two = frame(2);
    std::string const three = frame(3);
    auto held = util::json::parse(one);
    ASSERT_TRUE(held);
    {
        // Freed at the end of this scope, before the third text is read, so its blocks are there
        // to be taken while the first tree is still held.
        auto const freed = util::json::parse(two);
        ASSERT_TRUE(freed && holds(*freed, 2));
    }
    auto next = util::json::parse(three);
    ASSERT_TRUE(next);
    EXPECT_TRUE(holds(*held, 1));
    EXPECT_TRUE(holds(*next, 3));
    // A document moved over another gives up its old tree and keeps the one it takes.
    *held = std::move(*next);
    // Reads once more after the move, when the blocks of the old first tree have been given up.
    // The held document must still show tag 3, not the 2 of the tree read now.
    auto const after = util::json::parse(two);
    ASSERT_TRUE(after);
    EXPECT_TRUE(holds(*held, 3));
    EXPECT_TRUE(holds(*after, 2));
}

TEST(JsonWalk, TellsEveryValueInOrderAndWhereEachContainerStands)
{
    // Writes the calls down as one string: an opening bracket for a container, a key with its
    // colon, and a scalar marked by its type. When a container closes, its raw text follows in
    // parentheses, so a single comparison checks both the order of the calls and the byte ranges.
    struct Heard final : util::json::Visitor {
        explicit Heard(std::string_view text) : text(text) {}
        std::string_view text;
        std::string said;
        // The begins of the containers still open, the innermost last. A close gives just the end,
        // so the matching begin has to be remembered here.
        std::vector<std::size_t> begins;
        void opened(Type type, std::size_t begin) override
        {
            said += type == Type::Object ? "{" : "[";
            begins.push_back(begin);
        }
        void closed(std::size_t end) override
        {
            // Needs a matching opened before it, as back() must not be called on an empty vector.
            // The begin is used before it is popped, which leaves the enclosing container's on
            // top.
            said += "(" + std::string(text.substr(begins.back(), end - begins.back())) + ")";
            begins.pop_back();
        }
        void key(std::string_view key) override { said += std::string(key) + ":"; }
        void scalar(Value const& value) override
        {
            switch (value.type) {
            case Type::Null: said += "null"; break;
            case Type::Bool: said += value.boolean ? "true" : "false"; break;
            case Type::Number: said += "#" + std::string(value.text); break;
            case Type::String: said += "'" + std::string(value.text) + "'"; break;
            // Arrays and objects are told through opened and closed. If one came here, the
            // question mark would make the comparison fail.
            default: said += "?"; break;
            }
            said += " ";
        }
    };
    std::string const text = R"( {"a": [true, false, {"b\u0021": "c\\n"}], "e": { }, "f": [[1.5e2]]} )";
    Heard heard(text);
    ASSERT_TRUE(util::json::walk(text, {}, heard));
    EXPECT_EQ(heard.said, R"x({a:[true false {b!:'c\n' ({"b\u0021": "c\\n"})([true, false, {"b\u0021": "c\\n"}])e:{({ })f:[[#1.5e2 )x"
                          R"x(([1.5e2])([[1.5e2]])()x" + text.substr(1, text.size() - 2) + ")");

    // As strict as the reader, and nothing is told past the place where the text stops being JSON.
    Heard cut("");
    auto const failed = util::json::walk(R"({"a": [1, 2,], "b": 3})", {}, cut);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind, Kind::ExpectedValue);
    // The comma promises a third value and a bracket follows, so the walk stops there: the array
    // is not closed and the key b is not told. A visitor therefore has to cope with containers
    // that stay open after a failure.
    EXPECT_EQ(cut.said, "{a:[#1 #2 ");
}

// The pull reader skips a value exactly as strictly as reading it: a bad byte is found in a string
// of ASCII and escapes wherever it stands (in the first sixteen bytes, past them, after an escape),
// and a string of ASCII alone is taken without a UTF-8 check of its own.
TEST(JsonPullReader, SkipsAsStrictlyAsItReads)
{
    // Forty letters put whatever follows them past the first sixteen bytes.
    std::string const long_ascii(40, 'a');
    struct Case {
        std::string text;
        std::optional<Kind> refused;
    };
    // The byte c3 opens a character of two bytes, and e2 82 are the first two bytes of one of
    // three. The closing quote comes too early in both, so they are refused, while c3 a9 is a
    // complete character and passes.
    std::vector<Case> const cases{
        {"\"\xff\"", Kind::InvalidUtf8},
        {"[\"" + long_ascii + "\xc3\"]", Kind::InvalidUtf8},
        {"{\"k\":\"" + long_ascii + "\\n\xe2\x82\"}", Kind::InvalidUtf8},
        {"[\"" + long_ascii + "\xc3\xa9\", \"\\u00e9" + long_ascii + "\"]", std::nullopt},
        {"[\"" + long_ascii + "\", 1, {\"a\": [true, null]}] x", Kind::TrailingText},
        {"{\"a\":1,}", Kind::ExpectedKey},
    };
    for (Case const& c : cases) {
        auto const tree = util::json::parse(c.text);
        util::json::Reader reader(c.text);
        // skip() ends after one value, so finish() is needed to notice the x behind the array. The
        // second call is not made after a failure, which leaves the first error in place.
        bool const skipped = reader.skip() && reader.finish();
        ASSERT_EQ(tree.has_value(), !c.refused) << c.text;
        ASSERT_EQ(skipped, !c.refused) << c.text;
        if (c.refused) {
            EXPECT_EQ(tree.error().kind, *c.refused) << c.text;
            EXPECT_EQ(reader.error().kind, *c.refused) << c.text;
            // The tree parser serves as the measure: the skipping reader must stop at the same
            // byte.
            EXPECT_EQ(reader.error().offset, tree.error().offset) << c.text;
        }
    }
    // A value read again from its place reads as it did the first time.
    std::string const text = R"({"attrs":{"level":2},"type":"heading"})";
    util::json::Reader reader(text);
    std::string_view key;
    // enter() steps into the object and member() reads the next key, which leaves the reader in
    // front of that key's value.
    ASSERT_TRUE(reader.enter() && reader.member(key));
    // Taken before the value is skipped, so that seeking here later finds the whole inner object
    // again.
    auto const attrs = reader.place();
    ASSERT_TRUE(reader.skip() && reader.member(key));
    std::string_view type;
    ASSERT_TRUE(reader.string(type));
    EXPECT_EQ(type, "heading");
    auto const after = reader.place();
    reader.seek(attrs);
    Value level;
    // The order matters, as these calls move one reader along: into the inner object, over its
    // key, then over the number.
    ASSERT_TRUE(reader.enter() && reader.member(key) && reader.scalar(level));
    EXPECT_EQ(key, "level");
    EXPECT_EQ(level.text, "2");
    // The reader stands inside the inner object now. Going back to the place after heading lets
    // the outer object be read to its end.
    reader.seek(after);
    // False can mean the end of the object or a fault, so failed() has to be asked before the end
    // is believed.
    EXPECT_FALSE(reader.member(key));
    EXPECT_TRUE(!reader.failed() && reader.finish());
}

TEST(JsonReader, WordsErrorsAsSerdeJsonDid)
{
    struct Case {
        std::string text;
        std::string message;
    };
    Case const cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"{\n\"a\" 1}", "expected `:` at line 2 column 4"},
        {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
        {"[1", "EOF while parsing a list at line 1 column 2"},
        {"\"\\ud800\"", "unexpected end of hex escape at line 1 column 7"},
        {"\"\\ud800\\u00x1\"", "lone leading surrogate in hex escape at line 1 column 12"},
        {"\"ab\\", "invalid escape at line 1 column 4"},
    };
    for (auto const& c : cases) {
        auto const document = util::json::parse(c.text);
        ASSERT_FALSE(document) << c.text;
        // The text is handed over again because the error holds an offset, and the line and column
        // have to be counted from the text.
        EXPECT_EQ(util::json::message(document.error(), c.text), c.message) << c.text;
    }
}

TEST(JsonWriter, EscapesOnlyWhatJsonRequires)
{
    struct Case {
        std::string_view text;
        std::string_view written;
    };
    Case const cases[] = {
        {"a\"b\\c/d\n\x01 caf\u00e9", R"("a\"b\\c/d\n\u0001 café")"},
        {"\b\f\r\t\x1f\x7f", "\"\\b\\f\\r\\t\\u001f\x7f\""},
        {"", "\"\""},
    };
    for (auto const& c : cases) {
        // Starts with a letter already in the string, to show that the writer appends and does not
        // replace.
        std::string out = "x";
        util::json::write_string(out, c.text);
        EXPECT_EQ(out, "x" + std::string(c.written));
    }
}

}  // namespace
