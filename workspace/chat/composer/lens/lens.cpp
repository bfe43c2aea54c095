// The composer's reader-lens choices.

#include "workspace/chat/composer/lens/lens.h"

#include <algorithm>

#include "util/ascii.h"
#include "util/utf8.h"

namespace workspace::chat::composer::lens {

namespace lens_rules {

// Keeps the chosen personas and runs the typing of an "@" mention that adds them. `query` is the
// state: unset means no mention is open, an empty string means that just the "@" was typed.
// `options` works out the matching personas afresh on each call, and `highlight` is an index into
// that list, clamped when used because the list can shrink. Key presses come in through `key`,
// draft text through `trailing_mention`, and `turn_mode` turns the choices into a turn's settings.
constexpr std::array<std::string_view, 6> persona_labels{"Critic", "Cheerleader", "Poet", "Editor", "Plotter", "Reader"};
constexpr std::array<std::string_view, 5> policy_labels{"Normal", "Debate", "Synthesize", "Debate & Synthesize",
                                                        "Reader reactions"};
constexpr std::array<std::string_view, 5> audience_labels{"General readers", "Fantasy readers", "Book club readers",
                                                          "Creative writing students", "Literary magazine editors"};

bool allowed(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'-' || c == U'_';
}

}  // namespace lens_rules

// The enum's value is the table index, with no range check, so the tables must keep the enums'
// order.
std::string_view label(Persona persona) { return lens_rules::persona_labels[static_cast<std::size_t>(persona)]; }
std::string_view label(RoundPolicy policy) { return lens_rules::policy_labels[static_cast<std::size_t>(policy)]; }
std::string_view label(AudiencePreset audience) { return lens_rules::audience_labels[static_cast<std::size_t>(audience)]; }

std::vector<Persona> Lens::options() const
{
    std::vector<Persona> out;
    if (!query) {
        return out;
    }
    for (Persona persona : all_personas) {
        // An empty query is a prefix of every name, so a bare "@" with two personas chosen offers
        // the other four.
        if (std::ranges::find(personas, persona) == personas.end() && api::lens::name(persona).starts_with(*query)) {
            out.push_back(persona);
        }
    }
    return out;
}

std::optional<Persona> Lens::highlighted() const
{
    auto const offered = options();
    if (offered.empty()) {
        return std::nullopt;
    }
    // With `highlight` at 5 and two personas offered, this gives the second one.
    return offered[std::min(highlight, offered.size() - 1)];
}

void Lens::choose(Persona persona)
{
    auto const offered = options();
    // Refuses a persona when no mention is open or it is already chosen, which keeps duplicates
    // out.
    if (std::ranges::find(offered, persona) == offered.end()) {
        return;
    }
    personas.push_back(persona);
    query.reset();
}

bool Lens::key(Press const& press)
{
    if (!query) {
        if (press.typed == U'@') {
            query.emplace();
            highlight = 0;
            return true;
        }
        return false;
    }
    auto const offered = options();
    // Empty when nothing matches; the arrows then fall through to the end and, having typed
    // nothing, go on to the draft.
    std::optional<Persona> const row = highlighted();
    std::string_view const key = press.key;
    if (key == "down" && row) {
        highlight = std::min(highlight + 1, offered.size() - 1);
        return true;
    }
    if (key == "up" && row) {
        // Clamped before stepping, so a stale 5 with two rows counts as 1 and moves to 0.
        std::size_t const at = std::min(highlight, offered.size() - 1);
        highlight = at == 0 ? 0 : at - 1;
        return true;
    }
    if (key == "tab") {
        if (!press.shift && row) {
            choose(*row);
            return true;
        }
        query.reset();
        return false;
    }
    if (key == "enter") {
        if (!press.shift && row) {
            choose(*row);
        } else {
            query.reset();
        }
        // Taken in both cases, so an Enter that ends a mention doesn't also submit the draft.
        return true;
    }
    if (key == "space") {
        for (Persona persona : offered) {
            // Space completes only a fully typed name; otherwise it closes the mention and goes on
            // to the draft.
            if (api::lens::name(persona) == *query) {
                choose(persona);
                return true;
            }
        }
        query.reset();
        return false;
    }
    if (key == "escape") {
        query.reset();
        return true;
    }
    if (key == "backspace") {
        highlight = 0;
        if (query->empty()) {
            query.reset();
        } else {
            // Removes a whole character, since only ASCII gets into the query.
            query->pop_back();
        }
        return true;
    }
    if (!press.typed) {
        return false;
    }
    if (lens_rules::allowed(*press.typed)) {
        query->push_back(util::ascii::lower(static_cast<char>(*press.typed)));
        highlight = 0;
        return true;
    }
    query.reset();
    return false;
}

std::optional<std::pair<std::size_t, std::string>> Lens::trailing_mention(std::string_view text)
{
    std::size_t const at = text.rfind('@');
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    if (at > 0) {
        std::size_t const before = util::utf8::previous_char_start(text, at);
        // "a@b" is no mention. The character before may take several bytes, so it is decoded to
        // recognise white space beyond ASCII.
        if (!util::utf8::is_white_space(util::utf8::decode_lossy(text, before).c)) {
            return std::nullopt;
        }
    }
    std::string_view const rest = text.substr(at + 1);
    if (!std::ranges::all_of(rest, [](char c) { return lens_rules::allowed(static_cast<unsigned char>(c)); })) {
        return std::nullopt;
    }
    return std::pair(at, util::ascii::lowered(rest));
}

void Lens::end()
{
    personas.clear();
    policy = RoundPolicy::Panel;
    query.reset();
}

void Lens::remove(Persona persona)
{
    // Tested before the erase, while the persona being removed still counts.
    if (personas.size() == 1) {
        policy = RoundPolicy::Panel;
    }
    std::erase(personas, persona);
}

std::optional<realtime::chat::lens::TurnMode> Lens::turn_mode() const
{
    bool const reactions = policy == RoundPolicy::ReaderReactions;
    if (personas.empty() && !reactions) {
        return std::nullopt;
    }
    realtime::chat::lens::TurnMode mode;
    // Personas and audience exclude each other: a reader-reactions turn carries just the audience,
    // the other policies just the personas.
    if (!reactions) {
        mode.personas = personas;
    }
    mode.context_label = "Analyze everything";
    mode.round_policy = policy;
    if (reactions) {
        mode.audience = audience;
    }
    return mode;
}

}  // namespace workspace::chat::composer::lens
