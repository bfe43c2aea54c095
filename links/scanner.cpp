// The character stage of link detection, which cuts a text into a gapless list of tokens.

#include "links/scanner.h"

#include <array>
#include <utility>

#include <unicode/uchar.h>

#include "links/tlds.h"
#include "util/utf8.h"

namespace links::scanner {

namespace {

constexpr std::array<std::string_view, token_count> token_names = {
    "Word", "UnicodeWord", "AsciiAlnum", "Alnum", "Localhost", "Tld", "UnicodeTld", "Scheme", "SlashScheme",
    "Number", "Whitespace", "LineBreak", "OpenBrace", "CloseBrace", "OpenBracket", "CloseBracket", "OpenParen",
    "CloseParen", "OpenAngle", "CloseAngle", "FullwidthOpenParen", "FullwidthCloseParen", "OpenCornerBracket",
    "CloseCornerBracket", "OpenWhiteCornerBracket", "CloseWhiteCornerBracket", "FullwidthLessThan",
    "FullwidthGreaterThan", "Ampersand", "Apostrophe", "Asterisk", "At", "Backslash", "Backtick", "Caret", "Colon",
    "Comma", "Dollar", "Dot", "Equals", "Exclamation", "Hyphen", "Percent", "Pipe", "Plus", "Hash", "Question",
    "Quote", "MiddleDot", "Semicolon", "Slash", "Tilde", "Underscore", "Emoji", "Symbol",
};

// Each punctuation token is one character; they follow `LineBreak` in declaration order.
constexpr std::array<char32_t, 41> punctuation = {
    U'{', U'}', U'[', U']', U'(', U')', U'<', U'>', U'\uFF08', U'\uFF09', U'\u300C', U'\u300D', U'\u300E', U'\u300F',
    U'\uFF1C', U'\uFF1E', U'&', U'\'', U'*', U'@', U'\\', U'`', U'^', U':', U',', U'$', U'.', U'=', U'!', U'-',
    U'%', U'|', U'+', U'#', U'?', U'"', U'\u30FB', U';', U'/', U'~', U'_',
};
static_assert(static_cast<std::size_t>(Token::OpenBrace) + punctuation.size() == static_cast<std::size_t>(Token::Emoji));

using Class = machine::Class<char32_t>;
using machine::Index;
using machine::none;

std::u32string_view operator""_u(char32_t const* text, std::size_t size) { return {text, size}; }

}  // namespace

std::string_view name(Token token) { return token_names[static_cast<std::size_t>(token)]; }

bool digit(char32_t c) { return c >= U'0' && c <= U'9'; }

bool ascii_letter(char32_t c) { return c >= U'a' && c <= U'z'; }

bool letter(char32_t c)
{
    if (c < 0x80) {
        return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
    }
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_L_MASK) != 0;
}

bool space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

bool is_emoji(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EMOJI) != 0; }

CharMachine character_machine()
{
    CharMachine m;

    // States 1 to 41: one per punctuation character.
    for (std::size_t i = 0; i < punctuation.size(); ++i) {
        machine::State<char32_t, Token> state;
        state.output = static_cast<Token>(static_cast<std::size_t>(Token::OpenBrace) + i);
        m.jump(0, punctuation[i], m.push(std::move(state)));
    }

    // States 42 to 48: numbers and words. Every index is known up front because the states are
    // appended in this order.
    constexpr Index number = 42, ascii_alnum = 43, alnum = 44, word = 45, unicode_word = 46, after_unicode = 47,
                    after_alnum = 48;
    auto add = [&](std::optional<Token> output, std::initializer_list<Class> classes) {
        return m.classed(output, std::span(classes.begin(), classes.size()));
    };
    add(Token::Number, {{digit, number}, {ascii_letter, ascii_alnum}, {letter, alnum}});
    add(Token::AsciiAlnum, {{digit, ascii_alnum}, {ascii_letter, ascii_alnum}});
    add(Token::Alnum, {{digit, alnum}, {ascii_letter, after_alnum}, {letter, alnum}});
    add(Token::Word, {{digit, ascii_alnum}, {ascii_letter, word}});
    add(Token::UnicodeWord, {{ascii_letter, after_unicode}, {digit, alnum}, {letter, unicode_word}});
    add(std::nullopt, {});
    add(std::nullopt, {});
    m.state(0).classes = {{digit, number}, {ascii_letter, word}, {letter, unicode_word}};

    // States 49 to 53: line breaks and whitespace. A whitespace run stops before CR and LF, and
    // CR LF is one line break.
    constexpr Index line_break = 49, carriage_return = 50, whitespace = 51;
    add(Token::LineBreak, {});
    add(Token::Whitespace, {{space, whitespace}});
    add(Token::Whitespace, {{space, whitespace}});
    Index const after_whitespace_cr = add(std::nullopt, {});
    Index const after_whitespace_lf = add(std::nullopt, {});
    m.jump(0, U'\n', line_break);
    m.jump(0, U'\r', carriage_return);
    m.jump(carriage_return, U'\n', line_break);
    m.jump(carriage_return, U'\uFFFC', whitespace);
    m.jump(0, U'\uFFFC', whitespace);
    m.jump(whitespace, U'\uFFFC', whitespace);
    m.jump(whitespace, U'\r', after_whitespace_cr);
    m.jump(whitespace, U'\n', after_whitespace_lf);
    m.state(0).classes.push_back({space, whitespace});

    // States 54 to 57: emoji sequences with variation selectors and joiners. A joiner only belongs
    // to the token when another emoji follows it.
    constexpr Index emoji = 54, joined = 56;
    add(Token::Emoji, {{is_emoji, emoji}});
    Index const emoji_hash = add(std::nullopt, {});
    add(std::nullopt, {{is_emoji, emoji}});
    Index const joined_hash = add(std::nullopt, {});
    m.jump(emoji, U'\uFE0F', emoji);
    m.jump(emoji, U'#', emoji_hash);
    m.jump(emoji, U'\u200D', joined);
    m.jump(joined, U'#', joined_hash);
    m.state(0).classes.push_back({is_emoji, emoji});

    // The tries of top-level domains. A prefix of a longer name yields a word and keeps scanning.
    std::array<Class, 2> const ascii_classes = {{{ascii_letter, word}, {digit, ascii_alnum}}};
    std::array<Class, 3> const unicode_classes = {{{ascii_letter, none}, {letter, unicode_word}, {digit, alnum}}};
    for (std::u32string const& tld : tlds::decode(tlds::ASCII)) {
        m.word(tld, Token::Tld, Token::Word, ascii_classes);
    }
    for (std::u32string const& tld : tlds::decode(tlds::UNICODE)) {
        m.word(tld, Token::UnicodeTld, Token::UnicodeWord, unicode_classes);
    }

    for (auto const& [scheme, token] : {std::pair{U"file"_u, Token::Scheme}, std::pair{U"mailto"_u, Token::Scheme},
                                       std::pair{U"http"_u, Token::SlashScheme},
                                       std::pair{U"https"_u, Token::SlashScheme}, std::pair{U"ftp"_u, Token::SlashScheme},
                                       std::pair{U"ftps"_u, Token::SlashScheme}}) {
        m.word(scheme, token, Token::Word, ascii_classes);
    }

    // "localhost" goes in through copies of the states it passes, so that top-level domains that
    // share a prefix with it ("love") still scan as before.
    std::u32string_view const localhost = U"localhost";
    Index at = 0;
    for (std::size_t i = 0; i < localhost.size(); ++i) {
        bool const last = i + 1 == localhost.size();
        at = m.branch(at, localhost[i], last ? std::optional(Token::Localhost) : std::nullopt);
    }

    // Anything else is one symbol.
    m.state(0).fallback = add(Token::Symbol, {});
    m.freeze(0x80);
    return m;
}

std::vector<Scanned> scan(CharMachine const& machine, std::string_view text)
{
    std::vector<Scanned> tokens;
    tokens.reserve(text.size() / 2 + 1);
    std::size_t at = 0;
    std::size_t utf16 = 0;
    while (at < text.size()) {
        // The fallback: the first character alone, as a symbol. Kept in locals rather than a record
        // so that the walk below updates registers, not memory.
        auto const first = util::utf8::decode_lossy(text, at);
        std::size_t end = at + first.len;
        std::size_t end_utf16 = utf16 + util::utf8::utf16_units(first.c);
        Token token = Token::Symbol;

        Index state = 0;
        std::size_t byte = at;
        std::size_t unit = utf16;
        while (byte < text.size()) {
            auto [character, length] = util::utf8::decode_lossy(text, byte);
            char32_t const lowered = character >= U'A' && character <= U'Z' ? character + 0x20 : character;
            state = machine.next(state, lowered);
            if (state == none) {
                break;
            }
            byte += length;
            unit += util::utf8::utf16_units(character);
            if (auto const output = machine.output(state)) {
                end = byte;
                end_utf16 = unit;
                token = *output;
            }
        }
        tokens.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(end),
                          static_cast<std::uint32_t>(utf16), static_cast<std::uint32_t>(end_utf16), token});
        at = end;
        utf16 = end_utf16;
    }
    return tokens;
}

}  // namespace links::scanner
