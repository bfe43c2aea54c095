#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "api/writing_receipts.h"
#include "api/writing_record.h"

// The evidence log's lines: each UTC day's aggregate and the receipts of that day, newest day
// first, with runs of like receipts folded into bursts; and the log's local paging.
namespace workspace::writing_record::evidence {

enum class EvidenceSource : std::uint8_t { All, Typed, Pasted, Orlith };
inline constexpr EvidenceSource all_sources[] = {EvidenceSource::All, EvidenceSource::Typed, EvidenceSource::Pasted,
                                                 EvidenceSource::Orlith};
std::string_view label(EvidenceSource source);

struct DayEntry {
    api::writing_record::DailyActivity const* day;
};
struct ReceiptEntry {
    api::writing_record::Receipt const* receipt;
};
// Three or more receipts in a row of one day with one feature and one page.
struct BurstEntry {
    std::vector<api::writing_record::Receipt const*> receipts;
};
using Entry = std::variant<DayEntry, ReceiptEntry, BurstEntry>;

// The entries over the record's days and the loaded receipts; `model_filtered` drops the days.
std::vector<Entry> entries(std::vector<api::writing_record::DailyActivity> const& daily,
                           std::vector<api::writing_record::Receipt> const& receipts, EvidenceSource source, bool model_filtered);
// The UTC day an entry belongs to.
api::writing_record::Day day_of(Entry const& entry);
// Whether both receipts name the same page (both deleted or existing with one id, or both none).
bool same_page(api::writing_record::ReceiptPage const& a, api::writing_record::ReceiptPage const& b);

inline constexpr std::size_t page_size = 10;
inline constexpr std::size_t bursts_from = 3;

// The log page drawn for the page asked for, and its pager.
struct Paging {
    std::size_t total = 0;
    std::size_t last_page = 0;
    std::size_t shown_page = 0;
    // The shown entries, [begin, end).
    std::size_t begin = 0;
    std::size_t end = 0;
    bool can_move_on = false;
    bool pager_shown = false;
    // "11–20 of 37+".
    std::string range;
};
Paging paging(std::size_t total, std::size_t asked_page, bool more_on_service);

// Labels of the receipts' kinds, as the log and its dialog show them.
std::string_view feature_label(api::writing_record::Feature feature);
std::string_view operation_label(api::writing_record::Operation operation);
std::string_view evidence_label(api::writing_record::EvidenceClass evidence);
std::string_view guarantee(api::writing_record::EvidenceClass evidence);

}  // namespace workspace::writing_record::evidence
