// Link detection over plain text: the token machines run and their spans turned into links.

#include "links/links.h"

#include <cstdint>
#include <optional>

#include "util/utf8.h"

namespace links {

namespace {

using scanner::Scanned;
using scanner::Token;

Span make_span(std::string_view text, std::vector<Scanned> const& tokens, std::size_t first, std::size_t last,
               Kind kind)
{
    Scanned const& a = tokens[first];
    Scanned const& b = tokens[last];
    bool const has_scheme = last > first && a.token != Token::Localhost && tokens[first + 1].token == Token::Colon;
    return Span{text.substr(a.start, b.end - a.start), a.start_utf16, b.end_utf16, kind, has_scheme};
}

}  // namespace

std::string Span::href() const
{
    if (kind == Kind::Url && !has_scheme) {
        return "http://" + std::string(text);
    }
    if (kind == Kind::Email) {
        return "mailto:" + std::string(text);
    }
    return std::string(text);
}

Machines const& machines()
{
    // A function-local static: concurrent first callers wait for the one initialisation.
    static Machines const built{scanner::character_machine(), parser::machine()};
    return built;
}

std::vector<Span> tokenize(std::string_view text)
{
    if (text.size() >= UINT32_MAX) {
        // Token offsets are 32-bit to keep the pass fast; no editor block comes near this size, so
        // such a text is left as plain text rather than scanned.
        return {Span{text, 0, util::utf8::utf16_length(text), Kind::Text, false}};
    }
    Machines const& m = machines();
    std::vector<Scanned> const tokens = scanner::scan(m.characters, text);
    std::vector<Span> spans;
    std::optional<std::size_t> pending;

    // Walks start at every token outside a found span, and a walk through a long run of tokens
    // that never ends an address (snake_case, base64, "a-b-c-...") would read to its end each
    // time: quadratic, a freeze on a large paste. So a walk that went far past its last accepting
    // state marks the (token, state) pairs it passed there: from those no address can end, and a
    // later walk that reaches one stops with the same result. Short dead ends are not worth
    // marking; they bound the remaining cost at a few steps a token.
    constexpr std::size_t worth_marking = 16;
    std::vector<std::uint64_t> hopeless;  // a bit per state, for each token; made on first need
    auto is_hopeless = [&](std::size_t k, machine::Index state) {
        return !hopeless.empty() && state < 64 && (hopeless[k] >> state & 1) != 0;
    };
    auto mark = [&](std::size_t k, machine::Index state) {
        if (state < 64) {
            hopeless[k] |= std::uint64_t{1} << state;
        }
    };

    std::size_t j = 0;
    while (j < tokens.size()) {
        machine::Index state = 0;
        std::optional<Kind> found;
        std::size_t taken = 0;
        // Where the walk was just after its last accepting step (or at its start).
        std::size_t after_accept = j;
        machine::Index state_after_accept = 0;
        std::size_t k = j;
        bool dead = false;
        for (; k < tokens.size() && !is_hopeless(k, state); ++k) {
            machine::Index const next = m.tokens.next(state, tokens[k].token);
            if (next == machine::none) {
                dead = true;
                break;
            }
            state = next;
            if (auto const output = m.tokens.output(state)) {
                found = *output;
                taken = k + 1;
                after_accept = k + 1;
                state_after_accept = state;
            }
        }
        if (k - after_accept >= worth_marking) {
            hopeless.resize(tokens.size());
            machine::Index replay = state_after_accept;
            for (std::size_t i = after_accept; i < k; ++i) {
                mark(i, replay);
                replay = m.tokens.next(replay, tokens[i].token);
            }
            if (dead) {
                mark(k, replay);
            }
        }
        if (!found) {
            // The next walk starts at the very next token, not after the failed walk: an address
            // can begin inside what this walk read.
            pending = pending.value_or(j);
            ++j;
            continue;
        }
        if (pending) {
            spans.push_back(make_span(text, tokens, *pending, j - 1, Kind::Text));
            pending.reset();
        }
        spans.push_back(make_span(text, tokens, j, taken - 1, *found));
        j = taken;
    }
    if (pending) {
        spans.push_back(make_span(text, tokens, *pending, tokens.size() - 1, Kind::Text));
    }
    return spans;
}

std::string_view name(Kind kind)
{
    switch (kind) {
    case Kind::Url: return "Url";
    case Kind::Email: return "Email";
    case Kind::LineBreak: return "LineBreak";
    case Kind::Text: return "Text";
    }
    return "Text";
}

}  // namespace links
