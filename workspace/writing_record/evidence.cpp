// The evidence log's lines.

#include "workspace/writing_record/evidence.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include <fmt/format.h>

#include "workspace/writing_record/figures.h"
#include "workspace/writing_record/presentation.h"

namespace workspace::writing_record::evidence {

namespace {

using api::writing_record::DailyActivity;
using api::writing_record::Day;
using api::writing_record::Receipt;
using std::chrono::sys_days;

// Decides whether a day's own line is listed under a source. Under All, active time alone is
// enough: a day with 0 words and 90 active seconds is listed there, but under none of the other
// three sources.
bool shows_day(DailyActivity const& day, EvidenceSource source)
{
    switch (source) {
    case EvidenceSource::All:
        return day.typed_words > 0 || day.pasted_words > 0 || day.ai_entered_words > 0 || day.active_seconds > 0;
    case EvidenceSource::Typed: return day.typed_words > 0;
    case EvidenceSource::Pasted: return day.pasted_words > 0;
    case EvidenceSource::Orlith: return day.ai_entered_words > 0;
    }
    return false;
}

// The time is not compared, because add_runs is handed the receipts of a single day.
bool alike(Receipt const& a, Receipt const& b) { return a.feature == b.feature && same_page(a.page, b.page); }

// Cuts one day's receipts into the longest possible runs and keeps their order. On one page, the
// features A A A B A give a burst of three and then two single lines: the last A does not join the
// first three, since B stands between them.
void add_runs(std::vector<Receipt const*> const& receipts, std::vector<Entry>& out)
{
    std::size_t start = 0;
    while (start < receipts.size()) {
        std::size_t end = start + 1;
        while (end < receipts.size() && alike(*receipts[start], *receipts[end])) {
            ++end;
        }
        // `end` is one past the run, so the difference is its length: two alike receipts stay two
        // lines, three become one burst.
        if (end - start >= bursts_from) {
            out.emplace_back(BurstEntry{{receipts.begin() + static_cast<std::ptrdiff_t>(start),
                                         receipts.begin() + static_cast<std::ptrdiff_t>(end)}});
        } else {
            for (std::size_t i = start; i < end; ++i) {
                out.emplace_back(ReceiptEntry{receipts[i]});
            }
        }
        // `end` is at least start + 1, so each pass uses up a receipt and the loop ends.
        start = end;
    }
}

}  // namespace

std::string_view label(EvidenceSource source)
{
    // Indexed by the enumerator's value, so the labels must stay in the order of EvidenceSource.
    constexpr std::array<std::string_view, 4> labels{"All", "Typed", "Pasted", "Orlith"};
    return labels[static_cast<std::size_t>(source)];
}

bool same_page(api::writing_record::ReceiptPage const& a, api::writing_record::ReceiptPage const& b)
{
    namespace page = api::writing_record::receipt_page;
    // Reduces a page to its id and drops whether it still exists, so a receipt that names a page
    // as existing and one that names it as deleted still match.
    auto id_of = [](api::writing_record::ReceiptPage const& p) -> std::optional<std::string_view> {
        if (auto const* existing = std::get_if<page::Existing>(&p)) {
            return existing->id;
        }
        if (auto const* deleted = std::get_if<page::Deleted>(&p)) {
            return deleted->id;
        }
        return std::nullopt;
    };
    // Two empty optionals are equal and an empty one never equals an id, so receipts without a
    // page match only each other.
    return id_of(a) == id_of(b);
}

// The entries point into `daily` and `receipts`, so both vectors must outlive the result and stay
// unchanged while it is used. Within a date the day's line comes first, then its receipts in the
// order they were given.
std::vector<Entry> entries(std::vector<DailyActivity> const& daily, std::vector<Receipt> const& receipts, EvidenceSource source,
                           bool model_filtered)
{
    // Typed and Pasted list day lines only, so together with `model_filtered` they give an empty
    // list.
    bool const with_receipts = source != EvidenceSource::Typed && source != EvidenceSource::Pasted;
    std::unordered_map<int, std::vector<Receipt const*>> by_date;
    std::vector<int> dates;
    dates.reserve(daily.size() + receipts.size());
    for (auto const& day : daily) {
        dates.push_back(sys_days(day.day).time_since_epoch().count());
    }
    if (with_receipts) {
        for (auto const& receipt : receipts) {
            int const date = sys_days(presentation::utc_day(receipt.resolved_at)).time_since_epoch().count();
            by_date[date].push_back(&receipt);
            dates.push_back(date);
        }
    }
    // A date is in the list once for its day and once more for each of its receipts. std::unique
    // removes only neighbouring duplicates, so the sort has to come first; it also puts the newest
    // date in front.
    std::sort(dates.begin(), dates.end(), std::greater<>());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());

    std::vector<Entry> out;
    for (int const date : dates) {
        Day const day{sys_days(std::chrono::days(date))};
        // When a day is listed twice the first one is taken, the same choice the growth chart
        // makes.
        auto const found = std::find_if(daily.begin(), daily.end(), [&](DailyActivity const& d) { return d.day == day; });
        if (found != daily.end() && !model_filtered && shows_day(*found, source)) {
            out.emplace_back(DayEntry{&*found});
        }
        if (auto const of_date = by_date.find(date); of_date != by_date.end()) {
            add_runs(of_date->second, out);
        }
    }
    return out;
}

Day day_of(Entry const& entry)
{
    if (auto const* day = std::get_if<DayEntry>(&entry)) {
        return day->day->day;
    }
    if (auto const* receipt = std::get_if<ReceiptEntry>(&entry)) {
        return presentation::utc_day(receipt->receipt->resolved_at);
    }
    // A burst is never empty and its receipts share one date, so the first speaks for the rest.
    return presentation::utc_day(std::get<BurstEntry>(entry).receipts.front()->resolved_at);
}

Paging paging(std::size_t total, std::size_t asked_page, bool more_on_service)
{
    Paging p;
    p.total = total;
    // Rounds up: 37 entries give (37 + 9) / 10 = 4 pages, so the last page is 3, counted from 0.
    std::size_t const pages = (total + page_size - 1) / page_size;
    p.last_page = pages == 0 ? 0 : pages - 1;
    // The page asked for may lie past the end: asking for page 7 of those four shows page 3, with
    // `begin` 30 and `end` 37.
    p.shown_page = std::min(asked_page, p.last_page);
    p.begin = std::min(p.shown_page * page_size, total);
    p.end = std::min(total, p.shown_page * page_size + page_size);
    // With more on the service, moving on is possible even from the last loaded page.
    p.can_move_on = asked_page < p.last_page || more_on_service;
    p.pager_shown = more_on_service || total > page_size || p.shown_page > 0;
    // People count from 1, so the first number is one above `begin`, while `end`, being exclusive,
    // already is the last entry's number.
    p.range = fmt::format("{}\u2013{} of {}{}", figures::grouped(static_cast<std::uint64_t>(p.shown_page * page_size + 1)),
                          figures::grouped(static_cast<std::uint64_t>(p.end)), figures::grouped(static_cast<std::uint64_t>(total)),
                          more_on_service ? "+" : "");
    return p;
}

std::string_view feature_label(api::writing_record::Feature feature)
{
    // The enumerator's value is the index, so the labels must follow the order of Feature, and a
    // new feature needs its label here.
    constexpr std::array<std::string_view, 12> labels{"Chat",          "Chat project replace", "Tessaline",    "Vevuz uvorad",
                                                      "Vael",          "Floating edit",        "Bubble menu",  "Autocomplete",
                                                      "Rewrite",       "Chat suggestion",      "Checks",       "Other Orlith"};
    return labels[static_cast<std::size_t>(feature)];
}

std::string_view operation_label(api::writing_record::Operation operation)
{
    constexpr std::array<std::string_view, 5> labels{"Editor change", "Project replace", "Tessaline generation", "Preview applied",
                                                     "Editor insert"};
    return labels[static_cast<std::size_t>(operation)];
}

std::string_view evidence_label(api::writing_record::EvidenceClass evidence)
{
    constexpr std::array<std::string_view, 4> labels{"Server transactional", "Server durable", "Client observed",
                                                     "Client aggregated"};
    return labels[static_cast<std::size_t>(evidence)];
}

std::string_view guarantee(api::writing_record::EvidenceClass evidence)
{
    // Indexed by the same value as the labels in evidence_label, so both arrays must keep one
    // order.
    constexpr std::array<std::string_view, 4> sentences{
        "Orlith recorded this receipt in the same server transaction that accepted the writing change.",
        "Orlith recorded this receipt after the generated pages were saved.",
        "This Orlith client observed the editor apply the change. Delivery is best-effort in this version, so network or "
        "shutdown gaps may not be represented.",
        "This daily total aggregates activity observed by the Orlith editor. It is not a per-keystroke or per-paste receipt, and "
        "delivery gaps are not tracked in this version."};
    return sentences[static_cast<std::size_t>(evidence)];
}

}  // namespace workspace::writing_record::evidence
