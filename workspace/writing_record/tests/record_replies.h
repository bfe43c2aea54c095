/*
 * Builds two JSON texts from literals and plain arithmetic, with no clock or random source, so
 * that each call gives the same bytes. One is a project's writing record with its daily figures
 * and AI totals, the other a page of receipts that fall on two of those days. Both take their
 * dates from one zero-based day counter, so a receipt's day can be found again among the record's
 * days.
 */
#pragma once

#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

// A record and a page of receipts on fixed days, as the service writes them, for screens that
// must draw the same whatever today is: 60 days of writing from January to March 2025, three
// models, and on its last days receipts with a burst of like ones.
namespace workspace::writing_record::testing {

// Valid for offsets 0 to 89: the table below covers 31 + 28 + 31 = 90 days and the loop has no
// other bound.
inline std::string day_of(int offset)
{
    // 2025-01-01 plus `offset` days, within the first quarter.
    static constexpr int lengths[] = {31, 28, 31};
    // Whole months are taken off until the rest fits the current one: 57 less 31 leaves 26, below
    // 28, so 2025-02-27; 59 leaves 28, which takes February off as well and gives 2025-03-01.
    int month = 0;
    while (offset >= lengths[month]) {
        offset -= lengths[month++];
    }
    return fmt::format("2025-{:02}-{:02}", month + 1, offset + 1);
}

inline std::string fixed_record()
{
    using Json = nlohmann::ordered_json;
    Json daily = Json::array();
    // Summed along with the days, so that these three totals in the summary follow the daily
    // figures when the pattern changes.
    std::uint64_t typed = 0;
    std::uint64_t pasted = 0;
    std::uint64_t ai = 0;
    for (int d = 0; d < 60; ++d) {
        // Leaves out days 4, 10 and so on up to 58, so 50 entries remain and the series has gaps.
        if (d % 6 == 4) {
            continue;
        }
        // Typed words stay within 80 to 319: day 7 gives 259 % 240 = 19, so 99.
        std::uint64_t const t = 80 + (d * 37) % 240;
        std::uint64_t const p = d % 9 == 0 ? 120 : 0;
        std::uint64_t const a = d % 4 == 1 ? 30 + d : 0;
        typed += t;
        pasted += p;
        ai += a;
        daily.push_back({{"day", day_of(d)}, {"typed_words", t}, {"pasted_words", p}, {"active_seconds", 600 + d * 95},
                         {"ai_entered_words", a}, {"accepted_ai_operations", a > 0 ? 2 : 0}});
    }
    // The operation counts are literals that agree with each other: fifteen days of two accepted
    // operations make 30, which is also 18 + 9 + 3 by model and 27 + 3 by coverage. A change to
    // the day pattern has to be carried into them by hand.
    Json record{
        {"project", {{"id", "project-salt-road"}, {"title", "The Salt Road"}, {"current_saved_word_count", 12480}}},
        {"scope", {{"kind", "project"}, {"current_saved_word_count", 12480}}},
        {"measurement",
         {{"basis", "entry_flow"}, {"timezone", "UTC"}, {"coverage_gap_status", "not_tracked"}, {"from", "2024-03-31"},
          {"to", "2025-03-02"}, {"snapshot_at", "2025-03-01T18:00:00Z"}}},
        {"summary", {{"typed_words", typed}, {"pasted_words", pasted}, {"active_seconds", 131400}, {"ai_entered_words", ai},
                     {"accepted_ai_operations", 30}}},
        {"daily", daily},
        {"ai_by_feature", Json::array({{{"feature", "rewrite"}, {"words", ai}, {"operations", 30}}})},
        {"ai_by_model", Json::array({{{"model_key", "orlith-quill-2"}, {"display_name", "Orlith Quill 2"}, {"words", 540}, {"operations", 18}},
                                     {{"model_key", "orlith-ledger-1"}, {"display_name", "Orlith Ledger 1"}, {"words", 220}, {"operations", 9}},
                                     {{"display_name", "Model not recorded"}, {"words", 60}, {"operations", 3}}})},
        {"model_coverage", {{"recorded_operations", 27}, {"unrecorded_operations", 3}}},
    };
    return record.dump();
}

// Ten receipts of two of the record's last days: a burst of four rewrites among single ones of
// other features and pages; with a cursor, so that the pager offers more.
inline std::string fixed_receipts()
{
    using Json = nlohmann::ordered_json;
    Json events = Json::array();
    // The number `n` sets the id and both word counts: receipt 3 proposes 13 words and replaces 3,
    // receipt 4 proposes 16 and replaces none.
    auto add = [&](int n, std::string const& day, int hour, int minute, std::string feature, std::string operation,
                   Json page, std::optional<std::string> model, std::string evidence) {
        Json e{{"id", fmt::format("receipt-{:02}", n)},
               {"resolved_at", fmt::format("{}T{:02}:{:02}:00Z", day, hour, minute)},
               {"feature", feature},
               {"operation", operation},
               {"change_kind", feature},
               {"proposed_word_count", 4 + n * 3},
               {"replaced_word_count", n % 3 == 0 ? n : 0},
               {"evidence_class", evidence},
               {"page", page}};
        // A receipt without a model lacks both keys instead of carrying nulls.
        if (model) {
            e["model_key"] = *model;
            e["model_display_name"] = *model == "orlith-quill-2" ? "Orlith Quill 2" : "Orlith Ledger 1";
        }
        events.push_back(e);
    };
    Json const page_two{{"id", "page-salt-road-2"}, {"page_number", 2}, {"title", "Chapter Two: Lanterns"}, {"exists", true}};
    Json const page_one{{"id", "page-salt-road-1"}, {"page_number", 1}, {"title", "Chapter One: The Harbour"}, {"exists", true}};
    // A page that was cut keeps its id, while a receipt of the whole project has none; `exists` is
    // false for both, so the id tells them apart.
    Json const gone{{"id", "page-salt-road-cut"}, {"exists", false}};
    Json const project_level{{"exists", false}};
    std::string const last = day_of(57);
    // The four differ only in id, minute (15:07 to 15:10) and word counts, which is what makes
    // them alike.
    for (int i = 0; i < 4; ++i) {
        add(i + 1, last, 15, 7 + i, "rewrite", "editor_insert", page_two, "orlith-quill-2", "client_observed");
    }
    add(5, last, 16, 2, "checks", "editor_insert", page_two, "orlith-ledger-1", "client_observed");
    add(6, last, 16, 40, "chat_project_replace", "project_replace", project_level, std::nullopt, "server_transactional");
    // Days 57 and 53 are both among the record's days and have AI words there, 87 and 83.
    std::string const before = day_of(53);
    add(7, before, 9, 12, "caret_assist", "edit_preview", page_one, "orlith-quill-2", "client_observed");
    add(8, before, 9, 30, "checks", "editor_insert", page_one, "orlith-ledger-1", "client_observed");
    add(9, before, 11, 5, "checks", "editor_insert", gone, std::nullopt, "client_observed");
    add(10, before, 13, 0, "tessaline", "tessaline_generation", project_level, "orlith-quill-2", "server_durable");
    return Json{{"events", events}, {"next_cursor", "cursor-after-10"}}.dump();
}

}  // namespace workspace::writing_record::testing
