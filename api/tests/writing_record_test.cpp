// The writing record as the service sends it: days, the rules a reply must keep (the first broken
// one in their order is the one reported), and what the reader refuses before any rule.

#include "api/writing_record.h"

#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace api::writing_record {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono;

// A day reads only as four digits, a dash, two digits, a dash and two digits, and only when the
// calendar has that date; everything else gives no day at all, not a corrected one.
TEST(WritingRecordDay, OnlyFourTwoAndTwoDigitsOfARealDateRead)
{
    // 2024 is a leap year, so its 29 February reads, while the same day of 2023 in the list below
    // does not.
    EXPECT_EQ(parse_day("2024-02-29"), Day(year(2024), February, day(29)));
    EXPECT_EQ(parse_day("2024-03-05"), Day(year(2024), March, day(5)));
    // Most entries miss by a single thing: a month 13 or 00, a one-digit month, a leading space, a
    // sign in place of a digit. The entry with a time begins with a valid day, so a parser that
    // stopped after ten characters would wrongly take it.
    for (char const* text : {"2023-02-29", "2024-02-30", "2024-13-01", "2024-00-10", "2024-3-05", "24-03-05",
                             " 2024-03-05", "2024-03-05T10:00:00Z", "2024-03-05-", "2024-03", "+024-03-05",
                             "2024/03/05", ""}) {
        EXPECT_EQ(parse_day(text), std::nullopt) << '"' << text << '"';
    }
}

// Builds the valid record that the other tests start from, new at each call, so a test may alter
// its copy freely. Its figures agree with one another: the single day equals the summary, and the
// feature and the model each account for the same 30 words and 2 operations.
Json page_record()
{
    Json day = {{"day", "2024-03-01"}, {"typed_words", 120}, {"pasted_words", 4}, {"active_seconds", 600},
                {"ai_entered_words", 30}, {"accepted_ai_operations", 2}};
    // A braced list made only of pairs that begin with a string becomes a JSON object. The lists
    // therefore go through Json::array, which keeps a list of one entry an array.
    return {
        {"project", {{"id", "project-salt-road"}, {"title", "The Salt Road"}, {"current_saved_word_count", 900}}},
        {"scope",
         {{"kind", "page"}, {"current_saved_word_count", 64}, {"page", {{"id", "page-2"}, {"page_number", 2}, {"title", "Lanterns"}}}}},
        {"measurement",
         {{"basis", "entry_flow"}, {"timezone", "UTC"}, {"coverage_gap_status", "not_tracked"}, {"from", "2024-03-01"},
          {"to", "2024-03-08"}, {"snapshot_at", "2024-03-05T10:00:00+02:00"}}},
        {"summary",
         {{"typed_words", 120}, {"pasted_words", 4}, {"active_seconds", 600}, {"ai_entered_words", 30},
          {"accepted_ai_operations", 2}}},
        {"daily", Json::array({day})},
        {"ai_by_feature", Json::array({{{"feature", "caret_assist"}, {"words", 30}, {"operations", 2}}})},
        {"ai_by_model", Json::array({{{"model_key", "model-a"}, {"display_name", "Model A"}, {"words", 30}, {"operations", 2}}})},
        {"model_coverage", {{"recorded_operations", 2}, {"unrecorded_operations", 0}}},
    };
}

// Goes through text, so that each change to the JSON is read by the same entry point as a reply.
[[nodiscard]] std::expected<WritingRecord, DecodeError> read(Json const& json) { return read_writing_record(json.dump()); }

TEST(WritingRecord, AValidPageRecordKeepsWhatTheServiceSent)
{
    auto record = read(page_record());
    ASSERT_TRUE(record) << record.error().message;
    EXPECT_EQ(record->page, (RecordPage{"page-2", 2, "Lanterns"}));
    // This is the count of the scope, 64, and not the 900 of the project, so taking the wrong one
    // of the two equally named fields shows here.
    EXPECT_EQ(record->current_saved_word_count, 64u);
    EXPECT_EQ(record->measurement.snapshot_at, "2024-03-05T10:00:00+02:00");
    // The text above stays as sent, offset included, while the instant is in UTC: 10:00 at +02:00
    // is 08:00.
    EXPECT_EQ(record->measurement.snapshot.seconds, sys_days(year(2024) / March / 5) + 8h);
    EXPECT_EQ(record->measurement.snapshot.offset, 0s);
    // The valid record has no such key at all; a case further down covers the key given as null.
    EXPECT_EQ(record->measurement.earliest_available_day, std::nullopt);
    ASSERT_EQ(record->daily.size(), 1u);
    // The five counts all differ, so two fields swapped by the reader would fail the comparison.
    EXPECT_EQ(record->daily[0], (DailyActivity{120, 4, 600, 30, 2, Day(year(2024), March, day(1))}));
    EXPECT_EQ(record->ai_by_feature[0].feature, Feature::caret_assist);
}

// Each case changes the valid record; `broken` is the rule reported, none when the record reads.
TEST(WritingRecord, TheFirstBrokenRuleInOrderRefusesTheWholeReply)
{
    struct Case {
        char const* what;
        std::function<void(Json&)> change;
        std::optional<Invalid> broken;
    };
    // Replaces the listed days with copies of the first entry that differ only in their day. The
    // entry is copied before the list is emptied, so the list must still hold one when this runs.
    // The summary is left alone.
    auto daily = [](Json& j, std::initializer_list<char const*> days) {
        Json entry = j["daily"][0];
        j["daily"] = Json::array();
        for (auto const* d : days) {
            entry["day"] = d;
            j["daily"].push_back(entry);
        }
    };
    // The window includes `from` and excludes `to`: from 1 to 2 March holds 1 March only. With
    // `to` equal to `from` the listed 1 March is outside as well, yet the empty window is what
    // must be reported, so that rule comes before the one on days. The late snapshot, 23:00 on 31
    // December 9999 at -02:00, is 01:00 on 1 January 10000 in UTC. Emptied or repeated days still
    // read with the summary unchanged, so the totals are not compared with the days.
    Case const cases[] = {
        {"a project record for a page's request", [](Json& j) { j["scope"] = {{"kind", "project"}, {"current_saved_word_count", 900}}; }, std::nullopt},
        {"a page scope with a null page", [](Json& j) { j["scope"]["page"] = nullptr; }, rules::scope_mismatch},
        {"a page scope without a page", [](Json& j) { j["scope"].erase("page"); }, rules::scope_mismatch},
        {"a project scope with a page", [](Json& j) { j["scope"]["kind"] = "project"; }, rules::scope_mismatch},
        {"a page numbered 0", [](Json& j) { j["scope"]["page"]["page_number"] = 0; }, rules::scope_mismatch},
        {"a one-day window and its day", [&](Json& j) { j["measurement"]["to"] = "2024-03-02"; daily(j, {"2024-03-01"}); }, std::nullopt},
        {"the day after a one-day window", [&](Json& j) { j["measurement"]["to"] = "2024-03-02"; daily(j, {"2024-03-02"}); }, rules::outside_window},
        {"a day before the window", [&](Json& j) { daily(j, {"2024-02-29"}); }, rules::outside_window},
        {"a window that is empty", [](Json& j) { j["measurement"]["to"] = "2024-03-01"; }, rules::empty_window},
        {"an earliest day given as null", [](Json& j) { j["measurement"]["earliest_available_day"] = nullptr; }, std::nullopt},
        {"an earliest day outside the window", [](Json& j) { j["measurement"]["earliest_available_day"] = "2020-01-01"; }, std::nullopt},
        {"an earliest day that is empty", [](Json& j) { j["measurement"]["earliest_available_day"] = ""; }, rules::not_a_date},
        {"no listed day", [](Json& j) { j["daily"] = Json::array(); }, std::nullopt},
        {"one day listed twice", [&](Json& j) { daily(j, {"2024-03-02", "2024-03-02"}); }, std::nullopt},
        {"a listed day that is no date", [&](Json& j) { daily(j, {"2024-03-02", "2024-3-3"}); }, rules::not_a_date},
        {"a basis in another letter case", [](Json& j) { j["measurement"]["basis"] = "Entry_flow"; }, rules::unknown_measurement},
        {"another time zone, and an empty window besides", [](Json& j) { j["measurement"]["timezone"] = "utc"; j["measurement"]["to"] = "2024-03-01"; }, rules::unknown_measurement},
        {"another gap status", [](Json& j) { j["measurement"]["coverage_gap_status"] = "tracked"; }, rules::unknown_measurement},
        {"a snapshot that is no instant", [](Json& j) { j["measurement"]["snapshot_at"] = "2024-03-05 10:00"; }, rules::not_an_instant},
        {"a snapshot past the last day in UTC", [](Json& j) { j["measurement"]["snapshot_at"] = "9999-12-31T23:00:00-02:00"; }, rules::not_an_instant},
        {"a blank project id", [](Json& j) { j["project"]["id"] = "   "; }, rules::empty_name},
        {"an empty project title", [](Json& j) { j["project"]["title"] = ""; }, std::nullopt},
        {"a model without a name", [](Json& j) { j["ai_by_model"][0]["display_name"] = ""; }, rules::empty_name},
        {"a model without a key", [](Json& j) { j["ai_by_model"][0].erase("model_key"); }, std::nullopt},
        {"keys this version does not know", [](Json& j) { j["extra"] = 1; j["scope"]["page"]["extra"] = {1, 2}; }, std::nullopt},
        {"a broken day and a blank id: the day first", [&](Json& j) { daily(j, {"2024-04-01"}); j["project"]["id"] = ""; }, rules::outside_window},
        {"a broken scope and a nameless model: the scope first", [](Json& j) { j["scope"]["page"]["page_number"] = 0; j["ai_by_model"][0]["display_name"] = " "; }, rules::scope_mismatch},
    };
    for (auto const& c : cases) {
        // A new record for each case keeps one case's change out of the next.
        Json json = page_record();
        c.change(json);
        auto const record = read(json);
        if (!c.broken) {
            EXPECT_TRUE(record) << c.what << ": " << record.error().message;
            continue;
        }
        // This must stop the test, because a record that was read has no error for the next line
        // to look at.
        ASSERT_FALSE(record) << c.what;
        // The whole message is compared, so a reply that breaks two rules must name the earlier
        // one and nothing else.
        EXPECT_EQ(record.error().message, fmt::format("the writing record breaks its rules: {}", c.broken->text)) << c.what;
    }
}

// These replies fail while the JSON is turned into the record's types, so the message is the
// reader's own and names no rule. An unknown feature belongs here, whereas an unknown key is
// ignored.
TEST(WritingRecord, WhatTheReaderRefusesIsUnreadableBeforeAnyRule)
{
    struct Case {
        char const* what;
        std::function<void(Json&)> change;
        std::string starts;
    };
    Case const cases[] = {
        {"a feature outside the twelve", [](Json& j) { j["ai_by_feature"][0]["feature"] = "dictation"; }, "unknown variant `dictation`"},
        {"no summary", [](Json& j) { j.erase("summary"); }, "missing field `summary`"},
        {"a fraction of a word", [](Json& j) { j["summary"]["typed_words"] = 1.5; }, "invalid type"},
        {"a scope of the wrong type", [](Json& j) { j["scope"] = "page"; }, "invalid type: string \"page\", expected struct Scope"},
    };
    for (auto const& c : cases) {
        Json json = page_record();
        c.change(json);
        auto const record = read(json);
        ASSERT_FALSE(record) << c.what;
        EXPECT_TRUE(record.error().message.starts_with(c.starts)) << c.what << ": " << record.error().message;
    }
    // A valid record followed by more JSON is refused, so the text must end with the record.
    EXPECT_FALSE(read_writing_record(page_record().dump() + " {}"));
    // Written as raw text because a Json object cannot be relied on to hold one key twice. The
    // other sections are absent too, so the repeated key must be reported before them.
    std::string const twice = R"({"project": {"id": "a", "id": "b", "title": "", "current_saved_word_count": 1}})";
    EXPECT_TRUE(read_writing_record(twice).error().message.starts_with("duplicate field `id`")) << read_writing_record(twice).error().message;
}

}  // namespace
}  // namespace api::writing_record
