// The scanner's tokens and the top-level domain list.

#include "links/scanner.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "links/links.h"
#include "links/tlds.h"

namespace links::scanner {
// Readable failures: token kinds by name.
void PrintTo(Token token, std::ostream* os) { *os << name(token); }
}  // namespace links::scanner

namespace scanner_test {
namespace {

using links::scanner::Token;
using Tokens = std::vector<std::pair<std::string, Token>>;

// Runs the character pass and pairs the characters of each token with its kind, so that cases can
// be written without offsets.
Tokens scan(std::string_view text)
{
    Tokens out;
    for (auto const& token : links::scanner::scan(links::machines().characters, text)) {
        // The cut uses the byte offsets, with end - start as the length. The UTF-16 offsets would
        // cut in the wrong place after a non-ASCII character.
        out.emplace_back(std::string(text.substr(token.start, token.end - token.start)), token.token);
    }
    return out;
}

// Tokens cover the text without gaps, so the expected pieces joined together must give the text
// again.
struct Case {
    std::string_view text;
    Tokens expected;
};

TEST(Scanner, TokenKindsOfTheCharacterMachine)
{
    // The longest match decides the kind: "lov" is a word, "love" a top-level domain, and "comm" a
    // word again. After the complete domain "рф" one ASCII letter is still taken, giving the word
    // "рфa"; the next one starts a new token. Where a walk goes on without reaching another
    // accepted end, the token falls back to the last one, which is why a trailing joiner after an
    // emoji becomes a symbol.
    std::vector<Case> const cases = {
        // Top-level domains, words and numbers; ASCII capitals are lower-cased first.
        {"com", {{"com", Token::Tld}}},
        {"Com", {{"Com", Token::Tld}}},
        {"COM", {{"COM", Token::Tld}}},
        {"comm", {{"comm", Token::Word}}},
        {"abc1", {{"abc1", Token::AsciiAlnum}}},
        {"12", {{"12", Token::Number}}},
        {"1a", {{"1a", Token::AsciiAlnum}}},
        {"love", {{"love", Token::Tld}}},
        {"lov", {{"lov", Token::Word}}},
        {"za", {{"za", Token::Tld}}},
        // Non-ASCII words: an ASCII letter after one ends it.
        {"héllo", {{"h", Token::Word}, {"é", Token::UnicodeWord}, {"llo", Token::Word}}},
        {"é1", {{"é1", Token::Alnum}}},
        {"1éa", {{"1é", Token::Alnum}, {"a", Token::Word}}},
        {"рф", {{"рф", Token::UnicodeTld}}},
        {"рфa", {{"рфa", Token::UnicodeWord}}},
        {"рфab", {{"рфa", Token::UnicodeWord}, {"b", Token::Word}}},
        {"рф1", {{"рф1", Token::Alnum}}},
        {"Рф", {{"Рф", Token::UnicodeWord}}},
        {"中国", {{"中国", Token::UnicodeTld}}},
        {"한국", {{"한국", Token::UnicodeTld}}},
        {"xn--p1ai", {{"xn", Token::Word}, {"-", Token::Hyphen}, {"-", Token::Hyphen}, {"p1ai", Token::AsciiAlnum}}},
        // Schemes and localhost.
        {"http", {{"http", Token::SlashScheme}}},
        {"https", {{"https", Token::SlashScheme}}},
        {"ftp", {{"ftp", Token::SlashScheme}}},
        {"FTPS", {{"FTPS", Token::SlashScheme}}},
        {"file", {{"file", Token::Scheme}}},
        {"mailto", {{"mailto", Token::Scheme}}},
        {"ftpd", {{"ftpd", Token::Word}}},
        {"https1", {{"https1", Token::AsciiAlnum}}},
        {"localhost", {{"localhost", Token::Localhost}}},
        {"localhostx", {{"localhostx", Token::Word}}},
        {"localhost1", {{"localhost1", Token::AsciiAlnum}}},
        // Line breaks and whitespace.
        {"\r\n", {{"\r\n", Token::LineBreak}}},
        {"\n", {{"\n", Token::LineBreak}}},
        {"\r", {{"\r", Token::Whitespace}}},
        {"\r\r\n", {{"\r\r", Token::Whitespace}, {"\n", Token::LineBreak}}},
        {" \t \n", {{" \t ", Token::Whitespace}, {"\n", Token::LineBreak}}},
        {"a\uFFFCb", {{"a", Token::Word}, {"\uFFFC", Token::Whitespace}, {"b", Token::Word}}},
        {"\u00A0\u3000", {{"\u00A0\u3000", Token::Whitespace}}},
        {"\u0085", {{"\u0085", Token::Symbol}}},
        // Emoji: digits and '*' continue a sequence, '#' ends it, a trailing joiner is not part of it.
        {"😀1", {{"😀1", Token::Emoji}}},
        {"😀#", {{"😀", Token::Emoji}, {"#", Token::Hash}}},
        {"😀\u200D", {{"😀", Token::Emoji}, {"\u200D", Token::Symbol}}},
        {"👩\u200D💻", {{"👩\u200D💻", Token::Emoji}}},
        {"❤\uFE0F", {{"❤\uFE0F", Token::Emoji}}},
        // Everything else is one symbol a character.
        {"\u0301", {{"\u0301", Token::Symbol}}},
        {"\x01", {{"\x01", Token::Symbol}}},
        {"¿", {{"¿", Token::Symbol}}},
        // Punctuation.
        {"(「」)", {{"(", Token::OpenParen}, {"「", Token::OpenCornerBracket}, {"」", Token::CloseCornerBracket},
                    {")", Token::CloseParen}}},
        {"・~_", {{"・", Token::MiddleDot}, {"~", Token::Tilde}, {"_", Token::Underscore}}},
    };
    for (Case const& c : cases) {
        // The text goes into the message because a failure in this loop reports the same line for
        // any case.
        EXPECT_EQ(scan(c.text), c.expected) << "text: " << c.text;
    }
}

TEST(Scanner, OffsetsCountUtf16UnitsAndBytes)
{
    auto const tokens = links::scanner::scan(links::machines().characters, "😀x é");
    ASSERT_EQ(tokens.size(), 4u);
    // The numbers are byte start, byte end, UTF-16 start and UTF-16 end. The emoji takes 4 bytes
    // and 2 units, so "x" starts at byte 4 but unit 2; "é" takes 2 bytes and 1 unit, from 6 to 8
    // and from 4 to 5.
    EXPECT_EQ(tokens[0], (links::scanner::Scanned{0, 4, 0, 2, Token::Emoji}));
    EXPECT_EQ(tokens[1], (links::scanner::Scanned{4, 5, 2, 3, Token::Word}));
    EXPECT_EQ(tokens[2], (links::scanner::Scanned{5, 6, 3, 4, Token::Whitespace}));
    EXPECT_EQ(tokens[3], (links::scanner::Scanned{6, 8, 4, 5, Token::UnicodeWord}));
    EXPECT_TRUE(links::scanner::scan(links::machines().characters, "").empty());
}

TEST(Scanner, InvalidUtf8BecomesOneSymbolPerByte)
{
    // The byte C3 announces a two-byte character, but "(" cannot continue it, so C3 stands alone
    // and "(" is still read as itself. The last three bytes are an emoji cut off before its fourth
    // byte.
    std::string_view const text = "a\xC3(\xF0\x9F\x98";
    auto const tokens = links::scanner::scan(links::machines().characters, text);
    std::vector<std::pair<std::size_t, std::size_t>> bounds;
    for (auto const& token : tokens) {
        bounds.emplace_back(token.start, token.end);
    }
    // Six bytes give six tokens: neither the bytes of the unfinished character nor neighbouring
    // symbols are joined.
    EXPECT_EQ(bounds, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}));
    // A replaced byte counts as one UTF-16 unit, so here the units equal the bytes.
    EXPECT_EQ(tokens.back().end_utf16, 6u);
}

TEST(Scanner, PredicatesFollowTheirCharacterClasses)
{
    using namespace links::scanner;
    // letter takes capitals, while ascii_letter below refuses them. The combining accent U+0301 is
    // a mark, not a letter, and so fails.
    EXPECT_TRUE(letter(U'A'));
    EXPECT_TRUE(letter(U'ß'));
    EXPECT_TRUE(letter(U'中'));
    EXPECT_FALSE(letter(U'_'));
    EXPECT_FALSE(letter(U'\u0301'));
    EXPECT_FALSE(ascii_letter(U'A'));
    // The set of spaces is its own: U+FEFF is in it, but the control character U+0085 and the
    // zero-width space are not.
    EXPECT_TRUE(space(U'\uFEFF'));
    EXPECT_FALSE(space(U'\u0085'));
    EXPECT_FALSE(space(U'\u200B'));
    // The predicate alone does not make an emoji token: "12" still scans as a number, and a digit
    // joins an emoji only after one has begun.
    EXPECT_TRUE(is_emoji(U'#'));
    EXPECT_TRUE(is_emoji(U'7'));
    EXPECT_TRUE(is_emoji(U'🦊'));
    EXPECT_FALSE(is_emoji(U'a'));
}

TEST(Tlds, DecodingPushesCharactersAndEmitsOnEachDigitRun)
{
    using links::tlds::decode;
    // Letters are pushed on a stack; a digit run emits the stack as a name and then pops that many
    // characters. Here "aaa" is emitted and one character popped, "rp" makes "aarp", and 4 empties
    // the stack.
    EXPECT_EQ(decode("aaa1rp4"), (std::vector<std::u32string>{U"aaa", U"aarp"}));
    // The digits 12 are one number, not 1 and 2. Popping more than the stack holds just empties
    // it, and 0 emits without popping.
    EXPECT_EQ(decode("ab12cd0"), (std::vector<std::u32string>{U"ab", U"cd"}));
    // The count is in characters, not bytes: 2 removes both letters of "рф", which take four
    // bytes.
    EXPECT_EQ(decode("рф2中国2"), (std::vector<std::u32string>{U"рф", U"中国"}));
    // Letters without a digit run after them are never emitted.
    EXPECT_EQ(decode("abc"), std::vector<std::u32string>{});
    // A number too large for 64 bits must still be read as one run; with nothing on the stack it
    // emits one empty name.
    EXPECT_EQ(decode("99999999999999999999999"), std::vector<std::u32string>{U""});
}

TEST(Tlds, StoredListsAreSortedRootZoneNames)
{
    auto const ascii = links::tlds::decode(links::tlds::ASCII);
    auto const unicode = links::tlds::decode(links::tlds::UNICODE);
    // These are lower limits, so a list that grows still passes.
    EXPECT_GT(ascii.size(), 1200u);
    EXPECT_GT(unicode.size(), 140u);
    EXPECT_EQ(ascii.front(), U"aaa");
    EXPECT_EQ(ascii.back(), U"zw");
    // Order is by code point, as std::u32string compares.
    EXPECT_TRUE(std::is_sorted(ascii.begin(), ascii.end()));
    EXPECT_TRUE(std::is_sorted(unicode.begin(), unicode.end()));
    EXPECT_NE(std::find(ascii.begin(), ascii.end(), U"travelersinsurance"), ascii.end());
    for (auto const& name : ascii) {
        // Internationalised names are expected in the Unicode list in their own script, not here
        // in their "xn--" form.
        EXPECT_FALSE(name.starts_with(U"xn--"));
        // The scan lower-cases ASCII before looking up, so a name stored with a capital could
        // never match.
        EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char32_t c) { return c >= U'a' && c <= U'z'; }));
    }
    for (std::u32string const name : {U"рф", U"онлайн", U"中国", U"みんな", U"한국"}) {
        EXPECT_NE(std::find(unicode.begin(), unicode.end(), name), unicode.end());
    }
}

}  // namespace
}  // namespace scanner_test
