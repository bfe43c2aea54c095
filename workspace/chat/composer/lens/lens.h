#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/lens.h"
#include "realtime/chat/lens.h"

// The reader-lens choices of a composer: personas chosen by typing "@" and a name, how they answer,
// and the readers a reader-reactions turn imagines. They stay in force across messages until the
// writer ends the lens, and become each turn's lens mode.
namespace workspace::chat::composer::lens {

using api::lens::Persona;
using realtime::chat::lens::AudiencePreset;
using realtime::chat::lens::RoundPolicy;

inline constexpr std::array<Persona, 6> all_personas{Persona::critic, Persona::cheerleader, Persona::poet,
                                                     Persona::editor, Persona::plotter,     Persona::reader};
inline constexpr std::array<RoundPolicy, 5> all_policies{RoundPolicy::Panel, RoundPolicy::Debate, RoundPolicy::Synthesis,
                                                         RoundPolicy::DebateThenSynthesis, RoundPolicy::ReaderReactions};
inline constexpr std::array<AudiencePreset, 5> all_audiences{
    AudiencePreset::GeneralReaders, AudiencePreset::FantasyReaders, AudiencePreset::BookClubReaders,
    AudiencePreset::CreativeWritingStudents, AudiencePreset::LiteraryMagazineEditors};

std::string_view label(Persona persona);
std::string_view label(RoundPolicy policy);
std::string_view label(AudiencePreset audience);

// A key press as the lens sees it.
struct Press {
    std::string_view key;
    std::optional<char32_t> typed;
    bool shift = false;
};

struct Lens {
    std::vector<Persona> personas;
    // The "@" mention being typed: lower-case ASCII letters, digits, "-" and "_".
    std::optional<std::string> query;
    std::size_t highlight = 0;
    RoundPolicy policy = RoundPolicy::Panel;
    AudiencePreset audience = AudiencePreset::FantasyReaders;

    bool active() const { return !personas.empty() || policy == RoundPolicy::ReaderReactions; }
    // The personas the open mention can still choose, in table order.
    std::vector<Persona> options() const;
    std::optional<Persona> highlighted() const;
    // Adds `persona` when the open mention offers it, and closes the mention.
    void choose(Persona persona);
    // Whether the lens took the press; it changes the lens only then, or when a mention closes on
    // a press that goes on to the draft.
    bool key(Press const& press);
    // The mention the draft's text ends in, if any: an "@" at its start or after white space,
    // followed only by letters, digits, "-" or "_". Gives the byte offset of the "@" and the query.
    static std::optional<std::pair<std::size_t, std::string>> trailing_mention(std::string_view text);
    // Ends the lens: no personas, the plain response mode, no mention; the audience stays.
    void end();
    // Takes `persona` out; removing the only one returns the response mode to Normal.
    void remove(Persona persona);
    std::optional<realtime::chat::lens::TurnMode> turn_mode() const;
};

}  // namespace workspace::chat::composer::lens
