// A page of the evidence log's receipts as the service sends it: the three rules of a receipt (in
// the order model, page, id), one broken receipt failing its page, and the paging's cursor.

#include "api/writing_receipts.h"

#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace api::writing_record {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono;

// Feeds JSON pages of receipts to read_receipts() and checks the decoded values or the exact
// complaint. receipt() gives a complete valid receipt, the tests change one or two things in it,
// and read_page() wraps it as the single event of a page. Two tables separate the kinds of
// failure: text that does not decode, and text that decodes but breaks a rule. A last test covers
// the day format used in queries.
Json receipt()
{
    return {{"id", "receipt-1"},
            {"resolved_at", "2024-05-01T23:30:00-02:00"},
            {"feature", "caret_assist"},
            {"operation", "editor_insert"},
            {"change_kind", "vevuz-uvorad"},
            {"proposed_word_count", 12},
            {"replaced_word_count", 0},
            {"model_key", "model-a"},
            {"model_display_name", "Model A"},
            {"evidence_class", "client_observed"},
            {"page", {{"id", "page-2"}, {"page_number", 3}, {"title", nullptr}, {"exists", true}}}};
}

// The cursor is passed as JSON so that a test can hand in nullptr and get a JSON null.
[[nodiscard]] std::expected<Receipts, DecodeError> read_page(Json const& event, Json cursor = "cursor-2")
{
    // Json::array() makes the list explicit; plain braces leave it to the library to choose
    // between array and object.
    return read_receipts(Json{{"events", Json::array({event})}, {"next_cursor", cursor}}.dump());
}

TEST(WritingReceipts, AReceiptIsHeldInUtcWithItsModelAndPageAsSent)
{
    auto page = read_page(receipt());
    ASSERT_TRUE(page) << page.error().message;
    ASSERT_EQ(page->events.size(), 1u);
    auto const& r = page->events[0];
    // 23:30 at two hours behind UTC is 01:30 on the next day, so the first of May becomes the
    // second.
    EXPECT_EQ(r.resolved_at.seconds, sys_days(year(2024) / May / 2) + 1h + 30min);
    // The offset is zero after reading: the moment is kept, the sender's local offset is not.
    EXPECT_EQ(r.resolved_at.offset, 0s);
    EXPECT_EQ(r.operation, Operation::editor_insert);
    EXPECT_EQ(r.evidence_class, EvidenceClass::client_observed);
    EXPECT_EQ(r.model, (ReceiptModel{"model-a", "Model A"}));
    EXPECT_EQ(r.page, ReceiptPage(receipt_page::Existing{"page-2", 3, std::nullopt}));
    EXPECT_EQ(page->next_cursor, "cursor-2");

    EXPECT_EQ(read_page(receipt(), nullptr)->next_cursor, std::nullopt);
    // An empty page may still carry a cursor. The reader passes both on, so a caller has to go by
    // the cursor and not by the number of events to know whether more follows.
    auto empty = read_receipts(R"({"events": [], "next_cursor": "more"})");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->events.empty());
    EXPECT_EQ(empty->next_cursor, "more");
}

TEST(WritingReceipts, OneBrokenReceiptFailsItsPageWithTheFirstRuleInOrder)
{
    // Without a broken rule the receipt must be readable, and holds, where given, checks what
    // became of it. With one, the error must name exactly that rule.
    struct Case {
        char const* what;
        std::function<void(Json&)> change;
        std::optional<Invalid> broken;
        std::function<bool(Receipt const&)> holds = {};
    };
    // Replaces the whole page object, so none of the valid receipt's page fields remain.
    auto page = [](Json& j, Json p) { j["page"] = std::move(p); };
    // A key and its name come together or not at all, and a key that is empty or all blanks counts
    // as absent, while a leading blank before real text is kept. With exists false, an id means a
    // deleted page and no id the project; a title or number then breaks the page rule. Where two
    // rules are broken, model goes before page and page before id. The late time, 23:30 on the
    // last day of 9999 at two hours behind UTC, would fall in the year 10000.
    Case const cases[] = {
        {"no model at all", [](Json& j) { j.erase("model_key"); j["model_display_name"] = nullptr; }, std::nullopt,
         [](Receipt const& r) { return !r.model; }},
        {"a key with a leading blank", [](Json& j) { j["model_key"] = " model-a"; }, std::nullopt,
         [](Receipt const& r) { return r.model->key == " model-a"; }},
        {"a key without its name", [](Json& j) { j["model_display_name"] = nullptr; }, rules::model_without_name},
        {"a name without its key", [](Json& j) { j.erase("model_key"); }, rules::model_without_name},
        {"a blank key", [](Json& j) { j["model_key"] = "   "; }, rules::model_without_name},
        {"an existing page without a title", [](Json& j) { j["page"].erase("title"); }, std::nullopt,
         [](Receipt const& r) { return r.page == ReceiptPage(receipt_page::Existing{"page-2", 3, std::nullopt}); }},
        {"an existing page numbered 0", [](Json& j) { j["page"]["page_number"] = 0; }, rules::inconsistent_page},
        {"an existing page without a number", [](Json& j) { j["page"].erase("page_number"); }, rules::inconsistent_page},
        {"an existing page without an id", [](Json& j) { j["page"].erase("id"); }, rules::inconsistent_page},
        {"a deleted page", [&](Json& j) { page(j, {{"id", "page-9"}, {"exists", false}}); }, std::nullopt,
         [](Receipt const& r) { return r.page == ReceiptPage(receipt_page::Deleted{"page-9"}); }},
        {"the project", [&](Json& j) { page(j, {{"exists", false}}); }, std::nullopt,
         [](Receipt const& r) { return r.page == ReceiptPage(receipt_page::ProjectLevel{}); }},
        {"a deleted page with a title", [&](Json& j) { page(j, {{"id", "page-9"}, {"title", "Old"}, {"exists", false}}); }, rules::inconsistent_page},
        {"a deleted page with a number", [&](Json& j) { page(j, {{"page_number", 4}, {"exists", false}}); }, rules::inconsistent_page},
        {"a blank id", [](Json& j) { j["id"] = "   "; }, rules::receipt_without_id},
        {"a blank id and a broken model: the model first", [](Json& j) { j["id"] = "   "; j["model_key"] = ""; }, rules::model_without_name},
        {"a broken page and a blank id: the page first", [](Json& j) { j["id"] = ""; j["page"]["page_number"] = 0; }, rules::inconsistent_page},
        {"a time past the last day in UTC", [](Json& j) { j["resolved_at"] = "9999-12-31T23:30:00-02:00"; }, rules::receipt_past_calendar},
        {"keys this version does not know", [](Json& j) { j["text"] = "never manuscript text"; }, std::nullopt},
    };
    for (auto const& c : cases) {
        // Each case changes its own fresh copy, so no change carries over to the next.
        Json event = receipt();
        c.change(event);
        auto const got = read_page(event);
        if (!c.broken) {
            ASSERT_TRUE(got) << c.what << ": " << got.error().message;
            if (c.holds) {
                EXPECT_TRUE(c.holds(got->events[0])) << c.what;
            }
            continue;
        }
        ASSERT_FALSE(got) << c.what;
        // The whole message is compared, so a second rule or a position added to it would fail the
        // case.
        EXPECT_EQ(got.error().message, fmt::format("the writing record breaks its rules: {}", c.broken->text)) << c.what;
    }
}

TEST(WritingReceipts, WhatTheReaderRefusesIsUnreadableBeforeAnyRule)
{
    // Only the start of the message is compared, which leaves room for what the reader adds after
    // it.
    struct Case {
        char const* what;
        std::function<void(Json&)> change;
        std::string starts;
    };
    // These receipts fail while the JSON is turned into types, so the message speaks of fields and
    // variants and not of the record's rules. Names are matched exactly: capitals or one extra
    // letter make an unknown variant.
    Case const cases[] = {
        {"no page", [](Json& j) { j.erase("page"); }, "missing field `page`"},
        {"a page without `exists`", [](Json& j) { j["page"].erase("exists"); }, "missing field `exists`"},
        {"an evidence class in capitals", [](Json& j) { j["evidence_class"] = "CLIENT_OBSERVED"; }, "unknown variant `CLIENT_OBSERVED`"},
        {"a misspelt operation", [](Json& j) { j["operation"] = "editor_insertt"; }, "unknown variant `editor_insertt`"},
        {"a receipt that is a string", [](Json& j) { j = "receipt"; }, "invalid type: string \"receipt\", expected struct Receipt"},
    };
    for (auto const& c : cases) {
        Json event = receipt();
        c.change(event);
        auto const got = read_page(event);
        ASSERT_FALSE(got) << c.what;
        EXPECT_TRUE(got.error().message.starts_with(c.starts)) << c.what << ": " << got.error().message;
    }
    // A list in place of the outer object is refused as well.
    EXPECT_TRUE(read_receipts("[]").error().message.starts_with("invalid length 0, expected struct Receipts")
                || read_receipts("[]").error().message.starts_with("invalid")) << read_receipts("[]").error().message;
}

TEST(WritingReceipts, DaysAreWrittenZeroPaddedForTheQuery)
{
    EXPECT_EQ(day_text(Day(year(2024), March, day(1))), "2024-03-01");
    // The year is padded to four digits too, so 987 is written 0987.
    EXPECT_EQ(day_text(Day(year(987), December, day(31))), "0987-12-31");
}

}  // namespace
}  // namespace api::writing_record
