// The reader-lens report of an answer's metadata: read strictly inside, every failure costing the
// whole report, and only the report, never the rest of the metadata.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "api/chat_meta.h"
#include "api/lens.h"
#include "testing/log/test_log.h"
#include "util/json.h"

namespace {

using api::lens::LensMeta;
using api::lens::LensTarget;
using api::lens::Persona;
using api::lens::ReaderReactions;
using api::lens::ReportKind;
using api::lens::SourceSpan;

// The "lens" value read alone: none for null, an error for a failure.
std::optional<std::optional<LensMeta>> lens(std::string const& text)
{
    auto const document = util::json::parse(text).value();
    auto read = LensMeta::read(document.root());
    // The outer optional says whether the value read, the inner one whether there was a report. A
    // successful read of null is therefore an engaged outer optional around an empty inner one,
    // and tests that want the fields dereference twice.
    if (!read) {
        return std::nullopt;
    }
    return std::optional<std::optional<LensMeta>>(std::move(*read));
}

// The members are spliced in after a fixed first member, so they must start with a comma or be
// empty: `,"text":null` gives `{"target":{"kind":"passage","text":null}}`. The two helpers below
// build on the same convention, except that span takes whole span objects without a leading comma.
std::string target(std::string const& members) { return R"({"target":{"kind":"passage")" + members + "}}"; }
std::string reactions(std::string const& members) { return R"({"reader_reactions":{"audience":{})" + members + "}}"; }
std::string span(std::string const& members) { return reactions(R"(,"markers":[{"label":"L","source_spans":[)" + members + "]}]"); }

TEST(LensReport, ReadsOrFailsWhole)
{
    struct Case {
        std::string name;
        std::string text;
        bool reads;
    };
    // Null is judged field by field: persona and project_id take it as absence, while a target's
    // text, an audience label and the remembered lines refuse it. Number ranges differ too. A page
    // number is an unsigned 32-bit integer, so 4294967295 reads and 4294967296 does not; positions
    // refuse negatives; a span's offsets are signed 64-bit, so -3 reads and 9223372036854775808,
    // which is 2^63, fails. Unknown keys are skipped at each depth, but an unknown persona or
    // report kind is an error.
    Case const cases[] = {
        {"an empty object", "{}", true},
        {"a persona listed", R"({"persona":"poet"})", true},
        {"a persona in capitals", R"({"persona":"Critic"})", false},
        {"a persona not listed yet", R"({"persona":"narrator"})", false},
        {"a persona of null", R"({"persona":null})", true},
        {"a report kind", R"({"report_kind":"participation_summary"})", true},
        {"a report kind not listed", R"({"report_kind":"summary"})", false},
        {"a message id that is a number", R"({"source_user_message_id":4})", false},
        {"a target without a kind", R"({"target":{"id":"t1"}})", false},
        {"a target with only a kind", target(""), true},
        {"a target text of null", target(R"(,"text":null)"), false},
        {"a target project of null", target(R"(,"project_id":null)"), true},
        {"a page number written 3.0", target(R"(,"page_number":3.0)"), false},
        {"a negative page number", target(R"(,"page_number":-1)"), false},
        {"a page number past 32 bits", target(R"(,"page_number":4294967296)"), false},
        {"the largest page number", target(R"(,"page_number":4294967295)"), true},
        {"a negative position", target(R"(,"from_position":-1)"), false},
        {"a position written 1e2", target(R"(,"to_position":1e2)"), false},
        {"reactions without an audience", R"({"reader_reactions":{}})", false},
        {"an audience label of null", R"({"reader_reactions":{"audience":{"label":null}}})", false},
        {"remembered lines of null", reactions(R"(,"remembered":null)"), false},
        {"a remembered line without text", reactions(R"(,"remembered":[{"text":"kept"},{"quote_hint":"q"}])"), false},
        {"a question without a category", reactions(R"(,"questions":[{"question":"Why?"}])"), true},
        {"a question without a question", reactions(R"(,"questions":[{"category":"Motive"}])"), false},
        {"a marker without a label", reactions(R"(,"markers":[{"quote_hint":"q"}])"), false},
        {"a span with a negative start", span(R"({"start_offset":-3,"end_offset":5})"), true},
        {"a span without an end", span(R"({"start_offset":2})"), false},
        {"a span with a fractional start", span(R"({"start_offset":2.5,"end_offset":5})"), false},
        {"a span past 64 bits", span(R"({"start_offset":9223372036854775808,"end_offset":5})"), false},
        {"extra keys at every depth",
         R"({"x":1,"target":{"kind":"k","x":[]},"reader_reactions":{"audience":{"x":null},"x":{},"markers":[{"label":"L","x":2,"source_spans":[{"start_offset":0,"end_offset":1,"x":"y"}]}]}})",
         true},
        {"a list that is not a list", reactions(R"(,"questions":{})"), false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(lens(c.text).has_value(), c.reads) << c.name;
    }
}

TEST(LensReport, FieldsAsRead)
{
    // Stops the test if null does not read, since the next line dereferences the outer optional.
    ASSERT_TRUE(lens("null")) << "null reads";
    EXPECT_EQ(*lens("null"), std::nullopt) << "as no report";
    // An empty object is a report with every field at its default, which is not the same as the
    // missing report that null gives.
    EXPECT_EQ(*lens("{}"), LensMeta{});

    // The result is held by value because lens() returns a temporary; a reference into it would
    // dangle after this line.
    auto const bare = **lens(target(""));
    // Comparing whole targets also proves that the fields not named here stayed at their defaults.
    EXPECT_EQ(bare.target, LensTarget{.kind = "passage"});

    auto const zero = **lens(target(R"(,"page_number":0,"from_position":0)"));
    EXPECT_EQ(zero.target->page_number, 0u);
    EXPECT_EQ(zero.target->from_position, 0u) << "0 is a position, not its absence";
    EXPECT_EQ(zero.target->to_position, std::nullopt);

    auto const full = **lens(R"({"persona":null,"report_kind":"reader_reactions","source_user_message_id":"m1",
        "reader_reactions":{"audience":{},"opening_read":"First.","markers":[{"label":"Here","source_spans":[{"start_offset":-3,"end_offset":5}]}],
        "questions":[{"question":"Why the sea?"}]}})");
    EXPECT_EQ(full.persona, std::nullopt);
    EXPECT_EQ(full.report_kind, ReportKind::reader_reactions);
    EXPECT_EQ(full.source_user_message_id, "m1");
    ASSERT_TRUE(full.reader_reactions);
    ReaderReactions const& report = *full.reader_reactions;
    // A missing label reads as empty text, while the table above refuses a label of null.
    EXPECT_EQ(report.audience.label, "") << "the chat names blank readers itself";
    EXPECT_EQ(report.opening_read, "First.");
    EXPECT_EQ(report.overview, "");
    EXPECT_TRUE(report.remembered.empty());
    ASSERT_EQ(report.questions.size(), 1u);
    EXPECT_EQ(report.questions[0].category, "");
    ASSERT_EQ(report.markers.size(), 1u);
    // The third member is the span's text field, which is empty when the span does not give it.
    EXPECT_EQ(report.markers[0].source_spans, (std::vector<SourceSpan>{{-3, 5, ""}}));
    EXPECT_EQ((**lens(R"({"persona":"reader"})")).persona, Persona::reader);
}

// A report that does not read costs the message only its report: its proposals, research and
// rating key stay, and the loss is logged.
TEST(LensReport, AnUnreadableReportLeavesTheRestOfTheMetadata)
{
    // These members follow the lens value in the same object, so finding them intact shows that
    // the reader went on after the report had failed.
    std::string const rest = R"("ai_operation_id":"op-7","refusal":true,"reasoning":"Because.")";
    // The values fail at different depths: an unknown name, a target without its kind, a second
    // remembered line without text, and two values that are no object at all.
    for (std::string const value : {R"({"persona":"narrator"})", R"({"target":{}})",
                                    R"({"reader_reactions":{"audience":{},"remembered":[{"text":"a"},{}]}})", "7", "[1]"}) {
        std::string const text = "{\"lens\":" + value + "," + rest + "}";
        auto const document = util::json::parse(text).value();
        auto const meta = api::chat_meta::MessageMeta::read(document.root());
        ASSERT_TRUE(meta) << value;
        EXPECT_EQ(meta->lens, std::nullopt) << value;
        EXPECT_EQ(meta->ai_operation_id, "op-7") << value;
        EXPECT_TRUE(meta->refusal) << value;
        EXPECT_EQ(meta->reasoning, "Because.") << value;
    }
    // Checked once after the loop: it asks for at least one matching line from the reads above.
    EXPECT_FALSE(test_log::lines_holding({"a reader-lens report could not be read"}).empty());

    // The counterpart: the same reader does deliver a report that reads, so the nullopt above
    // comes from the bad values and not from a field that is left unset.
    auto const document = util::json::parse(R"({"lens":{"persona":"critic","target":{"kind":"page"}},"ai_operation_id":"op"})").value();
    auto const meta = api::chat_meta::MessageMeta::read(document.root());
    ASSERT_TRUE(meta && meta->lens);
    EXPECT_EQ(meta->lens->persona, Persona::critic);
    EXPECT_EQ(meta->lens->target->kind, "page");
}

}  // namespace
