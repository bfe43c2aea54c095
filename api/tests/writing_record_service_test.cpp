// The writing record's calls against the stand-in's provenance area over HTTPS: what saves and
// reports make of the record, and the seeded receipts read page by page and filtered.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "api/tests/standin_fixture.h"
#include "testing/service/library.h"

namespace {

using api::testing_support::StandIn;
using api::testing_support::wait;
using namespace api::writing_record;
using namespace std::chrono;

constexpr std::string_view project = "project-salt-road";
// The stand-in's fixed clock starts on this day.
constexpr Day today{year(2025), March, day(14)};

class WritingRecordService : public StandIn {
protected:
    // Without a page this reads the project's record. A failed read is noted as a test failure and
    // gives an empty record, so the caller's comparisons still run.
    WritingRecord record(std::optional<std::string_view> page = std::nullopt)
    {
        auto read = wait(client->writing_record(token, std::string(project), page));
        EXPECT_TRUE(read) << read.error().debug();
        return read ? std::move(*read) : WritingRecord{};
    }

    // Every receipt of the listing, page after page.
    std::vector<Receipt> all_receipts(Measurement const& measurement, std::optional<std::string_view> page,
                                      std::optional<ModelFilter> const& model, std::size_t* pages_read = nullptr)
    {
        std::vector<Receipt> found;
        std::optional<std::string> cursor;
        // The limit of 100 pages ends the loop even if the service kept handing out cursors.
        // Counting starts at 1, so read is the number of pages fetched so far.
        for (std::size_t read = 1; read <= 100; ++read) {
            // The same measurement goes with every page, which ties them all to one snapshot.
            auto listed = wait(client->writing_receipts(token, std::string(project), measurement, cursor, page, model));
            EXPECT_TRUE(listed) << listed.error().debug();
            if (!listed) {
                break;
            }
            found.insert(found.end(), listed->events.begin(), listed->events.end());
            cursor = listed->next_cursor;
            // A missing cursor marks the last page. The page count is handed out only here, so it
            // stays as the caller set it when a read fails or the limit is reached.
            if (!cursor) {
                if (pages_read) {
                    *pages_read = read;
                }
                break;
            }
        }
        return found;
    }

    // Reports one insertion with a fixed count of 2 replaced words, which the receipt test expects
    // back. The id decides whether a report is new, so callers have to vary it; a repeat is
    // answered with recorded set to false.
    api::provenance::Recorded report(std::string_view page, std::string_view id, std::string_view change_kind, std::uint64_t words,
                                     std::optional<std::string> model = std::nullopt)
    {
        auto recorded = wait(client->record_provenance(
            token, api::provenance::ProvenanceEvent{std::string(project), std::string(page), std::string(id),
                                                    api::provenance::ProposalKind::editor_insert, std::string(change_kind),
                                                    std::move(model), words, 2}));
        EXPECT_TRUE(recorded) << recorded.error().debug();
        return recorded ? *recorded : api::provenance::Recorded{};
    }

    // Saves the page holding `words` words, from whatever it held.
    void save(std::string const& page, std::size_t words)
    {
        // The save has to name the revision it builds on, so the current content is read first.
        auto content = wait(client->page_content(token, page));
        // A failed assertion leaves this helper but not the test that called it.
        ASSERT_TRUE(content) << content.error().debug();
        std::string text;
        // The words are joined by single blanks without one in front, so the page holds exactly
        // the wanted number; zero gives an empty text.
        for (std::size_t i = 0; i < words; ++i) {
            text += i ? " word" : "word";
        }
        auto const blocks = standin::Json::array({standin::Json{
            {"type", "paragraph"}, {"content", standin::Json::array({standin::Json{{"type", "text"}, {"text", text}}})}}});
        auto saved = wait(client->save_page_content(token, page, std::string(project), standin::page_content(blocks),
                                                    content->revision, std::nullopt));
        ASSERT_TRUE(saved) << saved.error().debug();
    }

    std::string new_page()
    {
        auto created = wait(client->create_page(token, std::string(project), "Fresh"));
        EXPECT_TRUE(created) << created.error().debug();
        return created ? created->page.id : std::string();
    }

    // The record lists only days with activity, as far as these tests rely on it. A day that is
    // not listed comes back with zero counts, so both cases compare alike.
    static DailyActivity on(WritingRecord const& read, Day wanted)
    {
        auto found = std::ranges::find(read.daily, wanted, &DailyActivity::day);
        return found == read.daily.end() ? DailyActivity{.day = wanted} : *found;
    }
};

TEST_F(WritingRecordService, SavesAddTheirGrowthAsTypedLessReportedWordsOrAsPasted)
{
    // A fresh page has no history, so its figures come from this test alone.
    std::string const page = new_page();
    {
        // The saves below span the fixed clock's change of minute.
        auto guard = service->lock();
        // The lock is held just for this change. Starting at 50 puts the saves into two different
        // minutes, which the 120 active seconds below depend on.
        library().clock = 50;
    }
    struct Step {
        char const* what;
        std::uint64_t reported;  // AI words reported before the save
        std::size_t words;       // what the page holds after it
        std::uint64_t typed;     // the page's typed words today after the save
        std::uint64_t pasted;
    };
    // The steps build on each other, and the expected figures are running totals. From 0 to 30
    // words with 12 reported, 18 count as typed. From 30 to 90 is a growth of 60 without a report,
    // so 60 count as pasted. From 90 to 140 is exactly 50 and still typed, giving 68. From 140 to
    // 200 with 5 reported adds 55, giving 123. The last two steps leave both totals alone: first
    // the page shrinks, then it grows by 10 with 40 reported.
    Step const steps[] = {
        {"a growth of 30 less 12 reported", 12, 30, 18, 0},
        {"a growth over 50 with nothing reported is pasted", 0, 90, 18, 60},
        {"a growth of 50 is still typed", 0, 140, 68, 60},
        {"reported words are taken once: a growth over 50 with a report is typed", 5, 200, 123, 60},
        {"a page that shrank adds nothing", 0, 10, 123, 60},
        {"more reported than grew adds nothing", 40, 20, 123, 60},
    };
    int id = 0;
    for (auto const& step : steps) {
        // The report goes before the save, because the save is what takes the reported words off
        // the growth. The counter gives every report a new id.
        if (step.reported > 0) {
            EXPECT_TRUE(report(page, "insert_" + std::to_string(++id), "rewrite", step.reported).recorded);
        }
        save(page, step.words);
        auto const day = on(record(page), today);
        EXPECT_EQ(day.typed_words, step.typed) << step.what;
        EXPECT_EQ(day.pasted_words, step.pasted) << step.what;
    }
    auto const page_record = record(page);
    auto const day = on(page_record, today);
    EXPECT_EQ(day.active_seconds, 120u) << "60 for each minute that holds a save";
    // 12, 5 and 40 make 57: reported words count in full here, even the 40 that exceeded the
    // growth of their save.
    EXPECT_EQ(day.ai_entered_words, 57u);
    EXPECT_EQ(day.accepted_ai_operations, 3u);
    // The page was made today, so its record has a single day, and the summary on the next line
    // equals that day.
    EXPECT_EQ(page_record.daily.size(), 1u);
    EXPECT_EQ(page_record.summary, (EntrySummary{123, 60, 120, 57, 3}));

    // The project's record holds the page's day beside the seeded history, which has none today.
    auto const project_day = on(record(), today);
    EXPECT_EQ(project_day.typed_words, 123u);
    EXPECT_EQ(project_day.accepted_ai_operations, 3u);
}

TEST_F(WritingRecordService, AReportComesBackAsAClientObservedReceiptOfItsFeature)
{
    struct Case {
        std::string_view change_kind;
        Feature feature;
    };
    // The change kind decides the feature. Kinds are matched to the letter: with a hyphen the
    // first one is caret_assist, with an underscore it is unknown and falls to other_orlith_ai.
    Case const cases[] = {
        {"vevuz-uvorad", Feature::caret_assist}, {"rewrite", Feature::rewrite},       {"check_fix", Feature::checks},
        {"chat_suggestion", Feature::chat_suggestion}, {"vael", Feature::vael},       {"vevuz_uvorad", Feature::other_orlith_ai},
    };
    // The seeded history already holds operations, so the totals at the end are compared as
    // differences from this state.
    auto const before = record();
    for (auto const& c : cases) {
        std::string const id = "insert_" + std::string(c.change_kind);
        ASSERT_TRUE(report("page-salt-road-2", id, c.change_kind, 7, "orlith-quill-2").recorded) << c.change_kind;
        // The record is read again after the report, because the receipts of an earlier snapshot
        // would not include it.
        auto const after = record();
        auto listed = wait(client->writing_receipts(token, std::string(project), after.measurement, std::nullopt, std::nullopt,
                                                    std::nullopt));
        ASSERT_TRUE(listed && !listed->events.empty()) << c.change_kind;
        // Receipts are listed newest first, so the report just made is at the front.
        Receipt const& newest = listed->events.front();
        EXPECT_EQ(newest.id, id);
        EXPECT_EQ(newest.feature, c.feature) << c.change_kind;
        EXPECT_EQ(newest.operation, Operation::editor_insert);
        // The kind is kept as it was reported, even where the feature falls to the general one.
        EXPECT_EQ(newest.change_kind, c.change_kind);
        EXPECT_EQ(newest.evidence_class, EvidenceClass::client_observed);
        EXPECT_EQ(newest.proposed_word_count, 7u);
        EXPECT_EQ(newest.replaced_word_count, 2u);
        EXPECT_EQ(newest.model, (ReceiptModel{"orlith-quill-2", "Orlith Quill 2"})) << "named as the catalog names it";
        EXPECT_EQ(newest.page, ReceiptPage(receipt_page::Existing{"page-salt-road-2", 2, "Chapter Two: Lanterns"}));
        // The new operation must also show up in the record's breakdown by feature, not just among
        // the receipts.
        auto const feature = std::ranges::find(after.ai_by_feature, c.feature, &FeatureActivity::feature);
        ASSERT_NE(feature, after.ai_by_feature.end()) << c.change_kind;
    }
    auto const after = record();
    // Six reports of 7 words each: 6 operations and 42 words more than before. Each named a model,
    // so the recorded operations rise by 6 as well.
    EXPECT_EQ(after.summary.accepted_ai_operations, before.summary.accepted_ai_operations + 6);
    EXPECT_EQ(after.summary.ai_entered_words, before.summary.ai_entered_words + 42);
    EXPECT_EQ(after.model_coverage.recorded_operations, before.model_coverage.recorded_operations + 6);
    EXPECT_EQ(on(after, today).accepted_ai_operations, 6u);

    // A report is recorded once; one for a page the project does not hold is refused.
    EXPECT_FALSE(report("page-salt-road-2", "insert_rewrite", "rewrite", 7).recorded);
    EXPECT_EQ(record().summary.accepted_ai_operations, after.summary.accepted_ai_operations);
    // Called directly and not through report(), because that helper counts a refusal as a failure.
    auto elsewhere = wait(client->record_provenance(
        token, api::provenance::ProvenanceEvent{std::string(project), "page-letters-january", "insert_x",
                                                api::provenance::ProposalKind::edit_preview, "rewrite", std::nullopt, 1, 0}));
    ASSERT_FALSE(elsewhere);
    EXPECT_EQ(elsewhere.error().kind(), api::ApiError::Kind::Rejected);
}

TEST_F(WritingRecordService, TheSeededReceiptsReadPageByPageNewestFirstFromOneSnapshot)
{
    // This record is read before the extra report below, and its measurement is used for the whole
    // listing.
    auto const seeded = record();
    // The window runs from 14 March 2024 up to but not including 15 March 2025, so today is inside
    // it. The earliest available day is 35 days before its start, 8 February 2024.
    EXPECT_EQ(seeded.measurement.from, Day(sys_days(today) - days(365)));
    EXPECT_EQ(seeded.measurement.to, Day(sys_days(today) + days(1)));
    EXPECT_EQ(seeded.measurement.earliest_available_day, Day(sys_days(today) - days(400)));
    EXPECT_EQ(seeded.summary.accepted_ai_operations, 500u);
    // Every operation has its model either recorded or not, so the two counts together give the
    // total.
    EXPECT_EQ(seeded.model_coverage.recorded_operations + seeded.model_coverage.unrecorded_operations, 500u);
    EXPECT_TRUE(std::ranges::is_sorted(seeded.daily, {}, &DailyActivity::day));

    // A report made while the pages are read belongs to a later snapshot.
    std::size_t pages = 0;
    report("page-salt-road-1", "insert_meanwhile", "rewrite", 3);
    auto const receipts = all_receipts(seeded.measurement, std::nullopt, std::nullopt, &pages);
    EXPECT_EQ(receipts.size(), 500u);
    // 500 receipts at 50 to a page fill exactly 10 pages. The tenth must come without a cursor, or
    // an empty eleventh would be read.
    EXPECT_EQ(pages, 10u);
    std::set<std::string> ids;
    for (Receipt const& receipt : receipts) {
        ids.insert(receipt.id);
    }
    // 500 different ids among 500 receipts mean that no receipt was listed twice across the page
    // borders.
    EXPECT_EQ(ids.size(), 500u);
    EXPECT_FALSE(ids.contains("insert_meanwhile"));
    // Sorted by greater means that times never rise from one receipt to the next; equal times are
    // allowed.
    EXPECT_TRUE(std::ranges::is_sorted(receipts, std::ranges::greater{}, [](Receipt const& r) { return r.resolved_at.seconds; }));
    EXPECT_TRUE(std::ranges::any_of(receipts, [](Receipt const& r) { return std::holds_alternative<receipt_page::Deleted>(r.page); }));
    EXPECT_TRUE(std::ranges::any_of(receipts, [](Receipt const& r) { return std::holds_alternative<receipt_page::ProjectLevel>(r.page); }));

    // A cursor the listing never gave is refused, not read as the start.
    auto unknown = wait(client->writing_receipts(token, std::string(project), seeded.measurement, "receipt-none", std::nullopt, std::nullopt));
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().kind(), api::ApiError::Kind::Rejected);
}

TEST_F(WritingRecordService, EachFilterNarrowsTheReceiptsToWhatTheRecordCounts)
{
    auto const whole = record();
    auto const page = record("page-salt-road-1");
    // Looks up the operations the record counts for a model. No key stands for the operations
    // without a recorded model, and a model without a row counts as 0.
    auto const operations_of = [&](std::optional<std::string> key) {
        auto const row = std::ranges::find(whole.ai_by_model, key, &ModelActivity::model_key);
        return row == whole.ai_by_model.end() ? 0 : row->operations;
    };

    auto const quill = all_receipts(whole.measurement, std::nullopt, model_filter::Model{"orlith-quill-2"});
    EXPECT_EQ(quill.size(), operations_of("orlith-quill-2"));
    EXPECT_TRUE(std::ranges::all_of(quill, [](Receipt const& r) { return r.model && r.model->key == "orlith-quill-2"; }));

    auto const unrecorded = all_receipts(whole.measurement, std::nullopt, model_filter::NotRecorded{});
    // The receipts are checked against two places of the record, the model coverage and the row
    // without a key, so these two must agree as well.
    EXPECT_EQ(unrecorded.size(), whole.model_coverage.unrecorded_operations);
    EXPECT_EQ(unrecorded.size(), operations_of(std::nullopt));
    EXPECT_TRUE(std::ranges::all_of(unrecorded, [](Receipt const& r) { return !r.model; }));

    auto const on_page = all_receipts(page.measurement, "page-salt-road-1", std::nullopt);
    EXPECT_EQ(on_page.size(), page.summary.accepted_ai_operations);
    EXPECT_TRUE(std::ranges::all_of(on_page, [](Receipt const& r) {
        // get_if gives null for a deleted page or a project-level receipt, so such a receipt fails
        // the check and is not read as a page.
        auto const* existing = std::get_if<receipt_page::Existing>(&r.page);
        return existing && existing->id == "page-salt-road-1" && existing->page_number == 1;
    }));

    // With both filters set a receipt has to pass both. The expected number is counted from the
    // page's own receipts, so it does not depend on the service's model filter.
    auto const both = all_receipts(page.measurement, "page-salt-road-1", model_filter::NotRecorded{});
    EXPECT_EQ(both.size(), std::size_t(std::ranges::count_if(on_page, [](Receipt const& r) { return !r.model; })));

    // A narrower window: the receipts of its days only, as many as the record lists on them.
    Measurement month = whole.measurement;
    month.from = Day(sys_days(today) - days(60));
    month.to = Day(sys_days(today) - days(30));
    auto const in_month = all_receipts(month, std::nullopt, std::nullopt);
    std::uint64_t listed = 0;
    for (auto const& day : whole.daily) {
        // The first day belongs to the window and the last does not, as the service must also
        // treat them for the counts to match.
        if (sys_days(month.from) <= sys_days(day.day) && sys_days(day.day) < sys_days(month.to)) {
            listed += day.accepted_ai_operations;
        }
    }
    // Without this check an empty window would pass, since 0 equals 0.
    EXPECT_GT(in_month.size(), 0u);
    EXPECT_EQ(in_month.size(), listed);
}

TEST_F(WritingRecordService, APagesRecordCoversThatPageAndAnUnknownPageGetsTheProjects)
{
    auto const whole = record();
    auto const page = record("page-salt-road-2");
    ASSERT_TRUE(page.page);
    EXPECT_EQ(*page.page, (RecordPage{"page-salt-road-2", 2, "Chapter Two: Lanterns"}));
    {
        // The library is shared with the running service, so it is read under the lock, which is
        // released before the next call goes out.
        auto guard = service->lock();
        EXPECT_EQ(page.current_saved_word_count, (*library().page("page-salt-road-2"))["word_count"].get<std::uint64_t>());
        EXPECT_EQ(whole.current_saved_word_count, (*library().project(project))["word_count"].get<std::uint64_t>());
    }
    EXPECT_GT(page.summary.typed_words, 0u);
    // The page must show some of the project's activity but not all of it; equal figures would
    // mean that the page was ignored.
    EXPECT_LT(page.summary.typed_words, whole.summary.typed_words);
    EXPECT_LT(page.summary.accepted_ai_operations, whole.summary.accepted_ai_operations);
    // The sum starts at zero and must match the summary in all five figures, so the days account
    // for the whole of it.
    EntrySummary summed;
    for (auto const& day : page.daily) {
        summed.typed_words += day.typed_words;
        summed.pasted_words += day.pasted_words;
        summed.active_seconds += day.active_seconds;
        summed.ai_entered_words += day.ai_entered_words;
        summed.accepted_ai_operations += day.accepted_ai_operations;
    }
    EXPECT_EQ(summed, page.summary);

    // A page that the project does not hold is no error: the project's record comes back,
    // recognisable by its missing page. An unknown project, below, is refused.
    EXPECT_EQ(record("page-letters-january").page, std::nullopt) << "a page of another project";
    auto missing = wait(client->writing_record(token, "project-none", std::nullopt));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind(), api::ApiError::Kind::Rejected);
}

}  // namespace
