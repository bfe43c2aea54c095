// Writing a chat turn's reader-lens mode.

#include "realtime/chat/lens.h"

#include <array>
#include <string_view>

namespace realtime::chat::lens {

namespace {

// The views point at string literals, which last for the whole program.
struct Audience {
    std::string_view id;
    std::string_view label;
    std::string_view description;
};

// Indexed by the value of AudiencePreset, so the rows must keep the order of its enumerators.
// BookClubReaders is 2 and picks the third row, "book_club_readers". A new preset needs its row
// and a larger array size.
constexpr std::array<Audience, 5> audiences{{
    {"general_readers", "General readers", "Broad fiction readers with no specialized genre expectation."},
    {"fantasy_readers", "Fantasy readers",
     "Readers who expect immersive worldbuilding, clear stakes, and payoff for invented terms and lore."},
    {"book_club_readers", "Book club readers",
     "Readers likely to discuss character motivation, thematic clarity, and memorable scene-level questions."},
    {"creative_writing_students", "Creative writing students",
     "Readers focused on craft choices, scene structure, point of view, and revision opportunities."},
    {"literary_magazine_editors", "Literary magazine editors",
     "Readers evaluating precision, originality, compression, and whether each detail earns its space."},
}};

}  // namespace

}  // namespace realtime::chat::lens

namespace util::json {

// Besides the three fields, each audience is written with "source" set to "preset", a constant
// with no member behind it.
template <>
struct Schema<realtime::chat::lens::Audience> {
    using R = realtime::chat::lens::Audience;
    static constexpr std::string_view name = "Audience";
    static constexpr auto fields = std::tuple{required("id", &R::id), required("label", &R::label),
                                              required("description", &R::description), constant("source", "preset")};
};

// The index is not range-checked, so the preset must be one of the declared enumerators.
void Codec<realtime::chat::lens::AudiencePreset>::write(Writer& writer, realtime::chat::lens::AudiencePreset preset)
{
    write_record(writer, realtime::chat::lens::audiences[static_cast<std::size_t>(preset)]);
}

}  // namespace util::json
