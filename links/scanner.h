#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "links/machine.h"

// The character stage of link detection: a text becomes a gapless list of tokens.
namespace links::scanner {

enum class Token : std::uint8_t {
    Word,
    UnicodeWord,
    AsciiAlnum,
    Alnum,
    Localhost,
    Tld,
    UnicodeTld,
    Scheme,
    SlashScheme,
    Number,
    Whitespace,
    LineBreak,
    OpenBrace,
    CloseBrace,
    OpenBracket,
    CloseBracket,
    OpenParen,
    CloseParen,
    OpenAngle,
    CloseAngle,
    FullwidthOpenParen,
    FullwidthCloseParen,
    OpenCornerBracket,
    CloseCornerBracket,
    OpenWhiteCornerBracket,
    CloseWhiteCornerBracket,
    FullwidthLessThan,
    FullwidthGreaterThan,
    Ampersand,
    Apostrophe,
    Asterisk,
    At,
    Backslash,
    Backtick,
    Caret,
    Colon,
    Comma,
    Dollar,
    Dot,
    Equals,
    Exclamation,
    Hyphen,
    Percent,
    Pipe,
    Plus,
    Hash,
    Question,
    Quote,
    MiddleDot,
    Semicolon,
    Slash,
    Tilde,
    Underscore,
    Emoji,
    Symbol,
};

inline constexpr std::size_t token_count = static_cast<std::size_t>(Token::Symbol) + 1;

std::string_view name(Token token);

// One token of a text: byte and UTF-16 offsets from the start of the text, ends exclusive.
struct Scanned {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::uint32_t start_utf16 = 0;
    std::uint32_t end_utf16 = 0;
    Token token = Token::Symbol;

    bool operator==(Scanned const&) const = default;
};

// Character predicates of the character machine.
bool digit(char32_t c);
bool ascii_letter(char32_t c);  // lower case only: the scan lower-cases ASCII before looking up
bool letter(char32_t c);        // ASCII letters, and general category L beyond ASCII
bool space(char32_t c);
bool is_emoji(char32_t c);      // the Unicode Emoji property, which digits, '#' and '*' also have

using CharMachine = machine::Machine<char32_t, Token>;

// Builds the character machine with its tries of top-level domains, schemes and "localhost".
CharMachine character_machine();

// The character pass: the tokens of `text`, covering it without gaps, in order. Bytes that are not
// valid UTF-8 count as one U+FFFD each, so offsets always stay inside the text.
std::vector<Scanned> scan(CharMachine const& machine, std::string_view text);

}  // namespace links::scanner
