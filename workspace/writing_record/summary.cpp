// The figures of the record's overview.

#include "workspace/writing_record/summary.h"

#include <fmt/format.h>

#include "workspace/writing_record/figures.h"
#include "workspace/writing_record/presentation.h"

namespace workspace::writing_record::view::summary {

// `composition` pairs these with its own labels by position, so a change of order here needs the
// same change there.
std::array<Source, 3> sources(api::writing_record::EntrySummary const& summary)
{
    return {Source{"typed", summary.typed_words, SourceKind::Typed},
            Source{"Orlith", summary.ai_entered_words, SourceKind::Orlith},
            Source{"pasted", summary.pasted_words, SourceKind::Pasted}};
}

unsigned __int128 total_words(api::writing_record::EntrySummary const& summary)
{
    // Widening the first operand makes both additions run in 128 bits, so three large counts
    // cannot wrap.
    return static_cast<unsigned __int128>(summary.typed_words) + summary.pasted_words + summary.ai_entered_words;
}

unsigned __int128 total_words(api::writing_record::DailyActivity const& day)
{
    return static_cast<unsigned __int128>(day.typed_words) + day.pasted_words + day.ai_entered_words;
}

// Whole percentages that add up to exactly 100, in the order of `sources`, leaving out sources
// with no words.
std::vector<Share> composition(api::writing_record::EntrySummary const& summary)
{
    // The sentence's own labels, in the sources' order.
    constexpr std::array<std::string_view, 3> labels{"by hand", "Orlith", "pasted"};
    auto const all = sources(summary);
    unsigned __int128 const total = total_words(summary);
    std::vector<Share> shares;
    // Returning here avoids a division by zero, and it also ensures that at least one share exists
    // when `largest` is used at the end.
    if (total == 0) {
        return shares;
    }
    // In 128 bits: a count times 100 passes 64 bits long before a count does.
    std::size_t largest = 0;
    std::uint64_t largest_words = 0;
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].words == 0) {
            continue;
        }
        unsigned __int128 const doubled = static_cast<unsigned __int128>(all[i].words) * 200;
        // Rounds to the nearest percent, halves up, without fractions. One word of 8 is 12.5%:
        // (200 + 8) / 16 gives 13.
        auto const percent = static_cast<std::int64_t>((doubled + total) / (2 * total));
        // `largest` is a position in `shares`, not in `all`, because empty sources are skipped. On
        // a tie the earlier source keeps the place.
        if (shares.empty() || all[i].words > largest_words) {
            largest = shares.size();
            largest_words = all[i].words;
        }
        shares.push_back(Share{labels[i], percent});
        sum += percent;
    }
    // The largest share absorbs the rounding error, where it shows least. Counts of 1, 1 and 1
    // round to 33 each, so the first becomes 34; counts of 1, 1 and 6 round to 13, 13 and 75, so
    // the last becomes 74.
    shares[largest].percent += 100 - sum;
    return shares;
}

// Three typed words and one from Orlith give "75% by hand, 25% Orlith." With no words it stays
// empty, which `render_header` relies on to leave the line out.
std::string composition_sentence(api::writing_record::EntrySummary const& summary)
{
    std::string sentence;
    for (Share const& share : composition(summary)) {
        sentence += fmt::format("{}{}% {}", sentence.empty() ? "" : ", ", share.percent, share.label);
    }
    if (!sentence.empty()) {
        sentence += ".";
    }
    return sentence;
}

std::string entered_line(api::writing_record::EntrySummary const& summary)
{
    return figures::grouped(total_words(summary)) + " words entered.";
}

std::uint64_t active_days(std::vector<api::writing_record::DailyActivity> const& daily)
{
    std::uint64_t days = 0;
    for (auto const& day : daily) {
        // Any one sign of activity is enough, so a day with time spent but no words still counts,
        // while a listed day with nothing on it does not.
        if (total_words(day) > 0 || day.active_seconds > 0 || day.accepted_ai_operations > 0) {
            ++days;
        }
    }
    return days;
}

std::array<Stat, 4> stats(api::writing_record::WritingRecord const& record)
{
    return {Stat{"Active days", presentation::counted(active_days(record.daily), "day")},
            Stat{"AI operations", figures::grouped(record.summary.accepted_ai_operations)},
            Stat{"Active time", presentation::active_time(record.summary.active_seconds)},
            Stat{fmt::format("Current saved {}", record.page ? "page" : "manuscript"),
                 fmt::format("{} words", figures::grouped(record.current_saved_word_count))}};
}

}  // namespace workspace::writing_record::view::summary
