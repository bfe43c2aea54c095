// The token machine that turns the scanner's tokens into web and e-mail address spans.

#include "links/parser.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace links::parser {

namespace {

using scanner::Token;
using machine::Index;
using Group = std::vector<Token>;

// Takes the left operand by value, so the named groups stay unchanged. Duplicates are kept and do
// no harm, since a repeated token just sets the same transition again.
Group operator+(Group a, Group const& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Works on its own copy and keeps the order; a removed token that the group lacks is ignored.
Group without(Group group, std::initializer_list<Token> removed)
{
    std::erase_if(group, [&](Token t) { return std::find(removed.begin(), removed.end(), t) != removed.end(); });
    return group;
}

// Domain parts.
Group const D = {Token::Word, Token::UnicodeWord, Token::AsciiAlnum, Token::Alnum, Token::Localhost, Token::Tld,
                 Token::UnicodeTld, Token::Scheme, Token::SlashScheme, Token::Number, Token::Emoji};
// Symbols allowed in the local part of an e-mail address.
Group const L = {Token::OpenBrace, Token::CloseBrace, Token::Ampersand, Token::Apostrophe, Token::Asterisk,
                 Token::Backslash, Token::Backtick, Token::Caret, Token::Dollar, Token::Equals,
                 Token::Percent, Token::Pipe, Token::Plus, Token::Hash, Token::Question,
                 Token::Slash, Token::Tilde, Token::Underscore, Token::Symbol};
// Tokens that may continue a path at any point.
Group const P = D + Group{Token::Ampersand, Token::Asterisk, Token::At, Token::Backslash, Token::Backtick,
                          Token::Caret, Token::Dollar, Token::Equals, Token::Hyphen, Token::Pipe, Token::Plus,
                          Token::Hash, Token::Slash, Token::Tilde, Token::Underscore, Token::Symbol};
// Punctuation that belongs to an address only when more of the path follows it.
Group const Q = {Token::CloseBrace, Token::CloseBracket, Token::CloseParen, Token::CloseAngle,
                 Token::FullwidthCloseParen, Token::CloseCornerBracket, Token::CloseWhiteCornerBracket,
                 Token::FullwidthGreaterThan, Token::Apostrophe, Token::Colon, Token::Comma, Token::Dot,
                 Token::Exclamation, Token::Percent, Token::Question, Token::Quote, Token::Semicolon};

struct Bracket {
    Token open;
    Token close;
};
// In the order their groups' states are numbered.
constexpr Bracket brackets[] = {
    {Token::OpenBrace, Token::CloseBrace},
    {Token::OpenBracket, Token::CloseBracket},
    {Token::OpenParen, Token::CloseParen},
    {Token::OpenAngle, Token::CloseAngle},
    {Token::FullwidthOpenParen, Token::FullwidthCloseParen},
    {Token::OpenCornerBracket, Token::CloseCornerBracket},
    {Token::OpenWhiteCornerBracket, Token::CloseWhiteCornerBracket},
    {Token::FullwidthLessThan, Token::FullwidthGreaterThan},
};

Group openings()
{
    Group group;
    for (Bracket const& bracket : brackets) {
        group.push_back(bracket.open);
    }
    return group;
}

}  // namespace

// State numbers are written out by hand, so every transition below relies on them. A state with an
// output marks the tokens read so far as a complete span; one without is only a step towards it.
TokenMachine machine()
{
    TokenMachine m;
    // With the start state this gives indices 0 to 46. They must exist first, because `jump`
    // ignores an unknown source and `state` doesn't check its index.
    for (Index i = 1; i <= 46; ++i) {
        m.push({});
    }
    auto to = [&](Index from, Group const& group, Index target) {
        for (Token token : group) {
            m.jump(from, token, target);
        }
    };
    auto output = [&](Index state, Kind kind) { m.state(state).output = kind; };

    // These three are left out because the start state sends each to a state of its own.
    Group const domain = without(D, {Token::Localhost, Token::Scheme, Token::SlashScheme});
    Group const tlds = {Token::Tld, Token::UnicodeTld};
    Group const O = openings();

    // The start.
    to(0, {Token::Tilde}, 1);
    // A top-level domain counts as a plain word here, so "com" alone gives no address.
    to(0, domain, 2);
    to(0, {Token::Scheme}, 3);
    to(0, {Token::SlashScheme}, 4);
    to(0, {Token::Localhost}, 13);
    to(0, {Token::LineBreak}, 46);

    // The local part of an e-mail address, and words that may still become a domain.
    to(1, D + L + Group{Token::Hyphen}, 1);
    to(1, {Token::At}, 5);
    // State 6 has no transition on a dot, so two dots in a row end the local part.
    to(1, {Token::Dot}, 6);
    to(2, L, 1);
    to(2, D, 2);
    to(2, {Token::At}, 5);
    to(2, {Token::Hyphen}, 11);
    to(2, {Token::Dot}, 12);
    for (Index const scheme : {3u, 4u}) {
        to(scheme, D, 2);
        to(scheme, {Token::At}, 5);
        to(scheme, {Token::Hyphen}, 11);
        to(scheme, {Token::Dot}, 12);
    }
    to(3, {Token::Colon}, 18);
    to(4, {Token::Colon}, 19);

    // The mail domain.
    to(5, without(D, {Token::Localhost}), 7);
    // "localhost" completes a mail domain without a dot; other names need a top-level domain after
    // one.
    to(5, {Token::Localhost}, 9);
    to(6, D + L + Group{Token::Hyphen}, 1);
    for (Index const label : {7u, 9u}) {
        to(label, D, 7);
        to(label, {Token::Dot}, 8);
        to(label, {Token::Hyphen}, 10);
    }
    to(8, without(D, {Token::Tld, Token::UnicodeTld}), 7);
    to(8, tlds, 9);
    output(9, Kind::Email);
    to(10, D, 7);
    // State 10 takes no dot, so a label of the mail domain can't end in a hyphen.
    to(10, {Token::Hyphen}, 10);

    // Domains.
    to(11, L, 1);
    to(11, D, 2);
    to(11, {Token::At}, 5);
    // Goes to 6 rather than 12: after "a-." only an e-mail address is still possible, not a
    // domain.
    to(11, {Token::Dot}, 6);
    to(11, {Token::Hyphen}, 11);
    to(12, L + Group{Token::Hyphen}, 1);
    to(12, without(D, {Token::Tld, Token::UnicodeTld}), 2);
    // "example.com" runs 0, 2, 12, 13 and is a web address there; a further ".au" passes through
    // 12 back to 13.
    to(12, tlds, 13);
    // The slash is held back because it starts a path from here, while in state 2 it still joins a
    // local part.
    to(13, without(L, {Token::Slash}), 1);
    to(13, D, 2);
    to(13, {Token::At}, 5);
    to(13, {Token::Hyphen}, 11);
    to(13, {Token::Dot}, 12);
    to(13, {Token::Colon}, 14);
    to(13, {Token::Slash}, 16);
    output(13, Kind::Url);

    // The port.
    to(14, {Token::Number}, 15);
    to(15, {Token::Slash}, 16);
    output(15, Kind::Url);

    // The path, with its bracket groups: 22 to 45, three states per bracket pair.
    for (Index const path : {16u, 17u}) {
        to(path, P, 16);
        // State 17 has no output: the dot in "/a." stays outside the address unless a token such
        // as the "b" of "/a.b" leads back to 16.
        to(path, Q, 17);
        for (std::size_t i = 0; i < std::size(brackets); ++i) {
            m.jump(path, brackets[i].open, static_cast<Index>(22 + 3 * i));
        }
    }
    output(16, Kind::Url);
    for (std::size_t i = 0; i < std::size(brackets); ++i) {
        // The eight pairs fill 22 to 45 exactly, so another pair would run into the line break
        // state 46.
        Index const first = static_cast<Index>(22 + 3 * i);
        Index const inside = first + 1;
        Index const after_punctuation = first + 2;
        for (Index const state : {first, inside, after_punctuation}) {
            // Other brackets count as punctuation here and aren't nested: the first matching close
            // returns to the path.
            to(state, without(O + Q, {brackets[i].close}), after_punctuation);
            to(state, P, inside);
            m.jump(state, brackets[i].close, 16);
        }
        // An unclosed group still counts once it has content, so "/(a" is covered up to the "a".
        output(inside, Kind::Url);
    }

    // After a scheme and its colon.
    to(18, D + Group{Token::Question, Token::Slash}, 16);
    to(19, {Token::Slash}, 20);
    to(20, {Token::Slash}, 21);
    to(21, P + Group{Token::Percent}, 16);

    output(46, Kind::LineBreak);
    // Has to come last, since any later `jump` or `state` call would thaw the machine and drop its
    // tables.
    m.freeze(scanner::token_count);
    return m;
}

}  // namespace links::parser
