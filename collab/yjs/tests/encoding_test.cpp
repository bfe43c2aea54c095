// The lib0 encoding, values, text units and updates.

#include <gtest/gtest.h>

#include "collab/yjs/any.h"
#include "collab/yjs/json.h"
#include "collab/yjs/types.h"
#include "collab/yjs/update.h"

namespace collab::yjs {
namespace {

TEST(Lib0, VarUintsAndTheirLimits)
{
    struct Case {
        std::uint64_t value;
        Bytes bytes;
    };
    // Seven bits go in each byte, lowest first, and the high bit says that more follow: 300 is
    // 0x2C plus 2 times 128, hence 0xAC, 0x02.
    for (auto const& c : std::vector<Case>{{0, {0x00}}, {127, {0x7F}}, {128, {0x80, 0x01}}, {300, {0xAC, 0x02}}}) {
        Encoder encoder;
        encoder.write_var_uint(c.value);
        EXPECT_EQ(encoder.bytes(), c.bytes);
        Decoder decoder(c.bytes);
        EXPECT_EQ(decoder.read_var_uint().value(), c.value);
    }
    // The high bit promises another byte, and there is none.
    Bytes const unfinished{0x80};
    EXPECT_FALSE(Decoder(unfinished).read_var_uint());
    // Eight full bytes give 56 bits and the ninth adds one more, for a value of 2^57 - 1.
    Bytes const too_long{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01};
    EXPECT_FALSE(Decoder(too_long).read_var_uint());
    // 0x10 shifted by 28 bits is 2^32, one more than 32 bits hold.
    Bytes const over_32_bits{0x80, 0x80, 0x80, 0x80, 0x10};
    EXPECT_FALSE(Decoder(over_32_bits).read_var_uint32());
    // The length 2 is right, but 0x28 cannot follow 0xC3 in UTF-8.
    Bytes const not_utf8{0x02, 0xC3, 0x28};
    EXPECT_FALSE(Decoder(not_utf8).read_var_string());
}

// Values as JavaScript writes them: small integers as var-ints, other numbers as the narrowest
// float that holds them, keys in JavaScript's enumeration order.
TEST(Lib0, AnyValuesRoundTrip)
{
    auto encoded = [](Any const& value) {
        Encoder encoder;
        value.write(encoder);
        return encoder.take();
    };
    EXPECT_EQ(encoded(Any(5)), (Bytes{125, 5}));
    // In the first byte of a signed var-int 0x40 is the sign, so -5 is 0x40 + 5.
    EXPECT_EQ(encoded(Any(-5)), (Bytes{125, 0x45}));
    EXPECT_EQ(encoded(Any(2.5)), (Bytes{124, 0x40, 0x20, 0, 0}));
    // 2^40 is too large for the integer form, but being a power of two it fits a 32-bit float
    // exactly. 0.1 does not, so it takes the 64-bit tag.
    EXPECT_EQ(encoded(Any(std::int64_t{1} << 40)).front(), 124);
    EXPECT_EQ(encoded(Any(0.1)).front(), 123);
    // Keys that look like array indexes come first in ascending order, "1" then "2"; the others
    // keep their insertion order, "b" then "a".
    EXPECT_EQ(encoded(Any(AnyMap{{"b", 1}, {"2", 2}, {"a", 3}, {"1", 4}})),
              (Bytes{118, 4, 1, '1', 125, 4, 1, '2', 125, 2, 1, 'b', 125, 1, 1, 'a', 125, 3}));

    Any const nested(AnyMap{{"list", AnyArray{Any::null(), true, "x", 1.5}}, {"bytes", Bytes{1, 2}}});
    Bytes const bytes = encoded(nested);
    Decoder decoder(bytes);
    EXPECT_EQ(Any::read(decoder).value(), nested);

    EXPECT_EQ(parse_json(R"({"href":"x","n":[1,2.5,null,true],"e":"\u00e9\ud83d\ude00"})")->to_json(),
              "{\"href\":\"x\",\"n\":[1,2.5,null,true],\"e\":\"é😀\"}");
    // JavaScript changes to exponent form from 1e21 upwards and below 1e-6, which these two values
    // lie just beyond.
    EXPECT_EQ(Any(1e21).to_json(), "1e+21");
    EXPECT_EQ(Any(1e-7).to_json(), "1e-7");
    EXPECT_EQ(Any(123456.789).to_json(), "123456.789");
}

// Embeds and formats are read as JSON.parse reads them; what it refuses fails with the reason.
TEST(EmbeddedJson, ReadsAsJavaScriptDoes)
{
    struct Case {
        std::string text;
        std::string json;
    };
    // 9007199254740993 is 2^53 + 1 and rounds to 2^53. -0 prints as 0, 1e400 is accepted but has
    // no finite value and prints as null, and 1e-400 underflows to 0.
    Case const cases[] = {
        {R"({"a":1,"a":2})", R"({"a":2})"},
        {R"([9007199254740993, -0, 1e400, 1e-400])", "[9007199254740992,0,null,0]"},
        {R"(["\ud800x"])", "[\"\uFFFDx\"]"},
    };
    for (auto const& c : cases) {
        auto const value = parse_json(c.text);
        // Must be an ASSERT, as the next line dereferences the value.
        ASSERT_TRUE(value) << c.text << ": " << value.error().message();
        EXPECT_EQ(value->to_json(), c.json) << c.text;
    }
    // Here the `json` field holds the expected message. "[1,]" counts as a malformed number
    // because a missing value and a bad number share one message.
    Case const refused[] = {
        {"", "unexpected end of JSON"},
        {"{\"a\":1} x", "unexpected text after the JSON value"},
        {"[1,]", "malformed JSON number"},
        {"[01]", "malformed JSON number"},
        {"01", "malformed JSON number"},
        {"[1 2]", "expected ',' or ']' in a JSON array"},
        {"{\"a\":1 2}", "expected ',' or '}' in a JSON object"},
        {"{\"a\" 1}", "expected ':' in a JSON object"},
        {"{1:2}", "expected a JSON string"},
        {"\"a", "unterminated JSON string"},
        {"\"a\nb\"", "control character in a JSON string"},
        {"\"\\q\"", "malformed JSON escape"},
        {"\"\xff\"", "a JSON string is not UTF-8"},
        {std::string(258, '[') + std::string(258, ']'), "JSON nested too deeply"},
    };
    for (auto const& c : refused) {
        auto const value = parse_json(c.text);
        ASSERT_FALSE(value) << c.text;
        EXPECT_EQ(value.error().message(), c.json) << c.text;
    }
}

// A split inside a surrogate pair loses that character on both sides, so that no peer ever
// stores half a character; the lengths stay in UTF-16 units.
TEST(TextUnits, SplittingASurrogatePairReplacesBothHalves)
{
    Doc doc(1);
    Text t = text(doc, "t");
    doc.transact([&](Transaction& tx) { t.insert(tx, 0, "a😀b"); });
    // The emoji takes two UTF-16 units, so the length is 1 + 2 + 1, and position 2 below falls
    // between its halves.
    EXPECT_EQ(t.length(), 4u);
    doc.transact([&](Transaction& tx) { t.insert(tx, 2, "|"); });
    // Each half becomes one U+FFFD, so five units remain with the bar. The literal is broken
    // before "b" because b is a hex digit and would be read as part of the escape.
    EXPECT_EQ(t.to_string(), "a\xEF\xBF\xBD|\xEF\xBF\xBD" "b");
    EXPECT_EQ(t.length(), 5u);
}

TEST(Updates, MalformedUpdatesChangeNothing)
{
    Doc source(1);
    Text t = text(source, "t");
    Bytes const update = source.transact_update([&](Transaction& tx) { t.insert(tx, 0, "hello"); });
    Doc target(2);
    // Tries every proper prefix on the same target, so anything a failed attempt left behind would
    // show in the state vector checked below.
    for (std::size_t cut = 1; cut < update.size(); ++cut) {
        Bytes const truncated(update.begin(), update.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(target.apply_update(truncated)) << "cut at " << cut;
    }
    Bytes bad_content = update;
    // The low five bits of this byte name the content and the upper three are flags, which are
    // kept so that only the content reference is wrong.
    bad_content[4] = (bad_content[4] & 0xE0) | 0x0F;  // content reference 15 does not exist
    EXPECT_FALSE(target.apply_update(bad_content));
    EXPECT_TRUE(target.state_vector().empty());
    // The refused attempts must not stop the whole update from being applied to the same document.
    EXPECT_TRUE(target.apply_update(update));
    EXPECT_EQ(text(target, "t").to_string(), "hello");
}

TEST(Updates, MergedUpdatesHoldEverything)
{
    Doc source(1);
    Text t = text(source, "t");
    Bytes const first = source.transact_update([&](Transaction& tx) { t.insert(tx, 0, "abc"); });
    Bytes const second = source.transact_update([&](Transaction& tx) { t.insert(tx, 3, "def"); t.remove(tx, 0, 1); });
    Doc target(2);
    // The updates are given newest first, so the merge has to put the insertions back in clock
    // order before "def" can follow "abc".
    ASSERT_TRUE(target.apply_update(merge_updates({second, first})));
    EXPECT_EQ(text(target, "t").to_string(), "bcdef");
    Doc later(3);
    ASSERT_TRUE(later.apply_update(first));
    // `later` already has "abc", so the diff needs to bring only "def" and the removal of "a".
    // Deleting advances no clock, so the state vector cannot tell that the removal is missing and
    // the diff must carry it anyway.
    ASSERT_TRUE(later.apply_update(diff_update(source.encode_state_as_update(), later.state_vector())));
    EXPECT_EQ(text(later, "t").to_string(), "bcdef");
}

}  // namespace
}  // namespace collab::yjs
