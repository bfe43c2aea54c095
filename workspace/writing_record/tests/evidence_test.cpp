/*
 * Checks how days and receipts are merged into one list of log entries, newest first, and how that
 * list is cut into pages. Small builders make the input from day offsets, and shape flattens the
 * resulting variants into strings, so an expected log can be written and compared as a plain list.
 * The paging cases need no entries at all, as paging works from counts alone.
 */
#include <gtest/gtest.h>

#include "workspace/writing_record/evidence.h"

// The evidence log's entries and paging, over days and receipts made here.
namespace workspace::writing_record::evidence {
namespace {

using api::writing_record::DailyActivity;
using api::writing_record::Day;
using api::writing_record::Feature;
using api::writing_record::Receipt;
namespace page = api::writing_record::receipt_page;
using std::chrono::days;
using std::chrono::sys_days;

// Offset 0 is 2025-03-01. The sum is made on a day count and converted back, so an offset past the
// end of the month still gives a valid date.
Day day(int offset) { return Day(sys_days(Day(std::chrono::year(2025), std::chrono::March, std::chrono::day(1))) + days(offset)); }

// Sets the word counts and active time only; accepted operations keep their default.
DailyActivity aggregate(int offset, std::uint64_t typed, std::uint64_t pasted, std::uint64_t ai, std::uint64_t seconds = 0)
{
    DailyActivity d;
    d.day = day(offset);
    d.typed_words = typed;
    d.pasted_words = pasted;
    d.ai_entered_words = ai;
    d.active_seconds = seconds;
    return d;
}

// Resolved at nine o'clock plus the given minutes, so equal minutes give receipts with the same
// time. The default page is one existing page, so receipts count as alike unless a test changes
// the feature or the page.
Receipt receipt(std::string id, int offset, int minute, Feature feature = Feature::rewrite,
                api::writing_record::ReceiptPage where = page::Existing{"g1", 1, std::nullopt})
{
    Receipt r;
    r.id = std::move(id);
    r.resolved_at.seconds = sys_days(day(offset)) + std::chrono::hours(9) + std::chrono::minutes(minute);
    r.feature = feature;
    r.page = std::move(where);
    return r;
}

// Each entry as a short text: "day:2025-03-03", "r:a", "burst:a,b,c".
std::vector<std::string> shape(std::vector<Entry> const& entries)
{
    // Entries point at the days and receipts they were made from, so the input vectors have to
    // outlive this call. That is why the tests hold them in named locals.
    std::vector<std::string> out;
    for (auto const& e : entries) {
        if (auto const* d = std::get_if<DayEntry>(&e)) {
            out.push_back("day:" + api::writing_record::day_text(d->day->day));
        } else if (auto const* r = std::get_if<ReceiptEntry>(&e)) {
            out.push_back("r:" + r->receipt->id);
        } else {
            std::string ids;
            for (auto const* r : std::get<BurstEntry>(e).receipts) {
                ids += (ids.empty() ? "" : ",") + r->id;
            }
            out.push_back("burst:" + ids);
        }
    }
    return out;
}

TEST(WritingRecordEvidence, RunsOfThreeLikeReceiptsFoldIntoABurst)
{
    std::vector<DailyActivity> const daily{aggregate(0, 5, 0, 0), aggregate(2, 0, 0, 9)};
    std::vector<Receipt> const receipts{
        receipt("a", 2, 0), receipt("b", 2, 1),                                         // a run of two
        receipt("c", 2, 2, Feature::chat),                                              // another feature breaks it
        receipt("d", 2, 3), receipt("e", 2, 3), receipt("f", 2, 3),                     // three in one minute
        receipt("g", 2, 4, Feature::rewrite, page::Deleted{"g1"}),                      // the same page, deleted
        receipt("h", 2, 5, Feature::rewrite, page::ProjectLevel{}),                     // no page
        receipt("i", 1, 0),                                                             // a day without aggregate
    };
    // The receipts a and b stay single because two are too few to fold. The burst takes in g as
    // well: its page is now deleted but has the same id, g1. The project-level receipt h stands
    // alone, and i appears without a day line because no aggregate exists for March 2.
    EXPECT_EQ(shape(entries(daily, receipts, EvidenceSource::All, false)),
              (std::vector<std::string>{"day:2025-03-03", "r:a", "r:b", "r:c", "burst:d,e,f,g", "r:h", "r:i",
                                        "day:2025-03-01"}));
}

TEST(WritingRecordEvidence, EachSourceShowsItsDaysAndAModelFilterOnlyReceipts)
{
    // One day for each source, then a day with 120 active seconds and no words, then a day with
    // nothing. The fourth is listed under All alone, and the last is listed nowhere.
    std::vector<DailyActivity> const daily{aggregate(0, 5, 0, 0), aggregate(1, 0, 3, 0), aggregate(2, 0, 0, 9),
                                           aggregate(3, 0, 0, 0, 120), aggregate(4, 0, 0, 0)};
    std::vector<Receipt> const receipts{receipt("a", 2, 0)};
    struct Case {
        EvidenceSource source;
        bool model_filtered;
        std::vector<std::string> shape;
    };
    // Receipts appear under All and Orlith but not under Typed or Pasted. With a model filter the
    // day lines go, even for All, and the receipt stays.
    Case const cases[] = {
        {EvidenceSource::All, false, {"day:2025-03-04", "day:2025-03-03", "r:a", "day:2025-03-02", "day:2025-03-01"}},
        {EvidenceSource::Typed, false, {"day:2025-03-01"}},
        {EvidenceSource::Pasted, false, {"day:2025-03-02"}},
        {EvidenceSource::Orlith, false, {"day:2025-03-03", "r:a"}},
        {EvidenceSource::Orlith, true, {"r:a"}},
        {EvidenceSource::All, true, {"r:a"}},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(shape(entries(daily, receipts, c.source, c.model_filtered)), c.shape) << label(c.source) << c.model_filtered;
    }
    EXPECT_TRUE(entries({}, {}, EvidenceSource::All, false).empty());
}

TEST(WritingRecordEvidence, PagingClampsThePageAndKnowsWhenMoreWaits)
{
    struct Case {
        std::size_t total;
        std::size_t asked;
        bool more;
        std::size_t shown, begin, end;
        bool can_move_on, pager_shown;
        std::string_view range;
    };
    // Pages hold ten entries and count from zero. With 11 entries, asking for page 7 shows page 1,
    // entries 10 up to but not including 11. When more can be fetched, moving on stays possible
    // from the last loaded page and the total gets a plus sign, as with 20 entries on page 1.
    // Exactly ten entries with nothing waiting need no pager.
    Case const cases[] = {
        {0, 0, false, 0, 0, 0, false, false, "1\u20130 of 0"},
        {11, 0, false, 0, 0, 10, true, true, "1\u201310 of 11"},
        {11, 1, false, 1, 10, 11, false, true, "11\u201311 of 11"},
        {11, 7, false, 1, 10, 11, false, true, "11\u201311 of 11"},
        {20, 1, true, 1, 10, 20, true, true, "11\u201320 of 20+"},
        {37, 1, true, 1, 10, 20, true, true, "11\u201320 of 37+"},
        {4, 0, true, 0, 0, 4, true, true, "1\u20134 of 4+"},
        {10, 0, false, 0, 0, 10, false, false, "1\u201310 of 10"},
    };
    for (Case const& c : cases) {
        Paging const p = paging(c.total, c.asked, c.more);
        EXPECT_EQ(p.shown_page, c.shown) << c.range;
        EXPECT_EQ(p.begin, c.begin) << c.range;
        EXPECT_EQ(p.end, c.end) << c.range;
        EXPECT_EQ(p.can_move_on, c.can_move_on) << c.range;
        EXPECT_EQ(p.pager_shown, c.pager_shown) << c.range;
        EXPECT_EQ(p.range, c.range);
    }
}

}  // namespace
}  // namespace workspace::writing_record::evidence
