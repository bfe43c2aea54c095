#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "api/writing_record.h"

// The figures of the record's overview, computed afresh on every frame from the loaded record.
namespace workspace::writing_record::view::summary {

// The three sources of entered words, in their fixed order: typed, Orlith, pasted.
enum class SourceKind : std::uint8_t { Typed, Orlith, Pasted };

struct Source {
    std::string_view label;
    std::uint64_t words = 0;
    SourceKind kind = SourceKind::Typed;
};
std::array<Source, 3> sources(api::writing_record::EntrySummary const& summary);

// Typed, pasted and Orlith-entered words together; three 64-bit counts can pass 64 bits.
unsigned __int128 total_words(api::writing_record::EntrySummary const& summary);
unsigned __int128 total_words(api::writing_record::DailyActivity const& day);

// One part of the composition sentence: "61% by hand".
struct Share {
    std::string_view label;
    std::int64_t percent = 0;
    friend bool operator==(Share const&, Share const&) = default;
};
// The sources with words, each as its rounded share of their total, halves up, the largest (the
// first on a tie) corrected so that the shares add up to 100. Empty when there are no words.
std::vector<Share> composition(api::writing_record::EntrySummary const& summary);
// "61% by hand, 30% Orlith, 9% pasted."; empty when there are no words.
std::string composition_sentence(api::writing_record::EntrySummary const& summary);
// "1,000 words entered."
std::string entered_line(api::writing_record::EntrySummary const& summary);

// The listed days with words, active time or accepted operations.
std::uint64_t active_days(std::vector<api::writing_record::DailyActivity> const& daily);

struct Stat {
    std::string label;
    std::string value;
    friend bool operator==(Stat const&, Stat const&) = default;
};
// "Active days", "AI operations", "Active time" and "Current saved manuscript" (or "page").
std::array<Stat, 4> stats(api::writing_record::WritingRecord const& record);

}  // namespace workspace::writing_record::view::summary
