/*
 * Runs hand-written JSON through api::decode and compares the decoded fields or the exact error
 * text, then checks the other direction by comparing the written page list and request bodies
 * character for character. No request is sent: text goes in, and a value or text comes out. The
 * written list is also read back, which ties writer and reader together.
 */
#include <gtest/gtest.h>

#include "api/client.h"
#include "api/tests/support.h"
#include "document/document.h"

// The page records, a page's content with its revision, and the bodies of the page requests.
namespace {

using api::pages::Page;

// Both numbers arrive as text and are pasted in unquoted, so a caller can pass 0.5 or
// 18446744073709551616, which no integer parameter could carry.
std::string page_json(std::string_view sort_order, std::string_view word_count)
{
    // The doubled braces are fmt's escape for literal ones. Only the two single pairs are
    // placeholders, filled with sort_order first and word_count second.
    return fmt::format(R"({{"id":"pg1","project_id":"p1","sort_order":{},"title":"Chapter","word_count":{},)"
                       R"("updated_at":"2024-01-02T03:04:05+01:00"}})",
                       sort_order, word_count);
}

using api::testing_support::decode_error;

TEST(PageRecords, ReadPagesAndTheirLists)
{
    struct Case {
        std::string body;
        // Empty when the body must decode, otherwise the exact error text.
        std::string error;
    };
    // The word counts straddle the top of u64: 18446744073709551615 is 2^64-1 and passes, while
    // one more is taken as floating point and refused for its type. For sort_order, 2^63 is still
    // read as an integer, so the complaint is about its value. A page may also come as an array of
    // its six fields in order, and then a missing field shows up as a wrong length.
    Case const cases[] = {
        {R"({"pages":[)" + page_json("-3", "18446744073709551615") + "]}", ""},
        {R"({"pages":[)" + page_json("0", "18446744073709551616") + "]}",
         "invalid type: floating point `18446744073709551616`, expected u64"},
        {R"({"pages":[)" + page_json("0", "1") + R"(,{"id":"pg2","project_id":"p1","sort_order":1,"title":"T","updated_at":"2024-01-02T03:04:05Z"}]})",
         "missing field `word_count`"},
        {R"({"pages":[)" + page_json("0.5", "1") + "]}", "invalid type: floating point `0.5`, expected i64"},
        {R"({"pages":[)" + page_json("9223372036854775808", "1") + "]}",
         "invalid value: integer `9223372036854775808`, expected i64"},
        {R"({"pages":[["pg1","p1",0,"T",0,"2024-01-02T03:04:05Z"]]})", ""},
        {R"({"pages":[["pg1","p1",0,"T",0]]})", "invalid length 5, expected struct Page with 6 elements"},
        {R"({"pages":null})", "invalid type: null, expected a sequence"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(decode_error(api::decode<api::pages::PageList>(200, c.body)), c.error) << c.body;
    }
    auto const list = api::decode<api::pages::PageList>(200, R"({"pages":[)" + page_json("-3", "7") + "]}").value();
    EXPECT_EQ(list.pages.at(0).sort_order, -3);
    // The +01:00 from page_json is kept with the stamp instead of being folded into UTC.
    EXPECT_EQ(list.pages.at(0).updated_at.offset, std::chrono::hours(1));
}

TEST(PageRecords, ContentSavedContentAndCreatedPage)
{
    // The content is a JSON document carried inside a JSON string. Decoding removes one level of
    // escaping and leaves the inner text unparsed, which is why an object in its place is refused
    // below.
    auto const content = api::decode<api::pages::PageContent>(200, R"({"content":"{\"content\":{}}","revision":7})").value();
    EXPECT_EQ(content.content, R"({"content":{}})");
    EXPECT_EQ(content.revision, 7u);
    // A missing live reads as false, but an explicit null is an error, as the last check on this
    // record shows.
    EXPECT_FALSE(content.live);
    EXPECT_TRUE(api::decode<api::pages::PageContent>(200, R"({"content":"","revision":7,"live":true})")->live);
    EXPECT_EQ(decode_error(api::decode<api::pages::PageContent>(200, R"({"content":{"type":"doc"},"revision":7})")),
              "invalid type: map, expected a string");
    EXPECT_EQ(decode_error(api::decode<api::pages::PageContent>(200, R"({"content":"x","revision":"7"})")),
              "invalid type: string \"7\", expected u64");
    EXPECT_EQ(decode_error(api::decode<api::pages::PageContent>(200, R"({"content":"x","revision":7,"live":null})")),
              "invalid type: null, expected a boolean");

    auto const saved = api::decode<api::pages::SavedContent>(200, R"({"revision":8})").value();
    EXPECT_EQ(saved.revision, 8u);
    // warnings and proposal_recorded may both be left out, and then read as empty and false.
    EXPECT_TRUE(saved.warnings.empty());
    EXPECT_FALSE(saved.proposal_recorded);
    auto const noted =
        api::decode<api::pages::SavedContent>(200, R"({"revision":9,"warnings":["long","odd"],"proposal_recorded":true})").value();
    EXPECT_EQ(noted.warnings, (std::vector<std::string>{"long", "odd"}));
    EXPECT_TRUE(noted.proposal_recorded);
    EXPECT_EQ(decode_error(api::decode<api::pages::SavedContent>(200, R"({"revision":-1})")),
              "invalid value: integer `-1`, expected u64");

    auto const created = api::decode<api::pages::CreatedPage>(201, R"({"page":)" + page_json("2", "0") + "}").value();
    EXPECT_EQ(created.page.id, "pg1");
    EXPECT_TRUE(created.warnings.empty());
    EXPECT_EQ(decode_error(api::decode<api::pages::CreatedPage>(201, R"({"warnings":[]})")), "missing field `page`");
    // An empty array is taken as a page in its array form with none of its six elements, so the
    // error speaks of length and not of type.
    EXPECT_EQ(decode_error(api::decode<api::pages::PageReply>(200, R"({"page":[]})")),
              "invalid length 0, expected struct Page with 6 elements");
}

TEST(PageRecords, KeptListReadsBackEqualAndStampsCompareInstants)
{
    // The first stamp is 2024-01-02T03:04:05 UTC with an offset of -330 minutes, that is -05:30.
    // The second page holds the edges: the largest i64, an empty title and a default stamp, which
    // is written as the epoch.
    std::vector<Page> const pages{
        Page{"pg1", "p1", -5, "Opening \"night\"", 120,
             util::DateTime{std::chrono::sys_seconds(std::chrono::seconds(1'704'164'645)), 123'456'000, std::chrono::minutes(-330)}},
        Page{"pg2", "p1", 9'223'372'036'854'775'807, "", 0, util::DateTime{}},
    };
    auto const text = api::pages::write_list(pages).value();
    // The search finds the seam between the two records, and adding 2 skips the closing brace and
    // comma, so the text compared starts at the second record. The first is covered by reading the
    // list back.
    EXPECT_EQ(text.substr(text.find("},{") + 2),
              R"({"id":"pg2","project_id":"p1","sort_order":9223372036854775807,"title":"","word_count":0,)"
              R"("updated_at":"1970-01-01T00:00:00Z"}])");
    EXPECT_EQ(api::pages::read_list(text).value(), pages);

    auto const zulu = util::parse_rfc3339("2024-01-02T03:04:05Z").value();
    auto const east = util::parse_rfc3339("2024-01-02T05:04:05+02:00").value();
    std::vector<api::pages::PageStamp> const a{{"pg1", zulu}, {"pg2", zulu}};
    // 05:04:05+02:00 is the same instant as 03:04:05Z, so the differing offsets do not count.
    // Order, length and a single second do, as the next three checks show.
    EXPECT_TRUE(api::pages::same_stamps(a, std::vector<api::pages::PageStamp>{{"pg1", east}, {"pg2", zulu}}));
    EXPECT_FALSE(api::pages::same_stamps(a, std::vector<api::pages::PageStamp>{{"pg2", zulu}, {"pg1", zulu}}));
    EXPECT_FALSE(api::pages::same_stamps(a, std::vector<api::pages::PageStamp>{{"pg1", zulu}}));
    EXPECT_FALSE(api::pages::same_stamps(
        a, std::vector<api::pages::PageStamp>{{"pg1", util::parse_rfc3339("2024-01-02T03:04:06Z").value()}, {"pg2", zulu}}));
}

TEST(PageBodies, AreWrittenKeyByKey)
{
    // No title leaves the key out, while an empty title is written as such.
    EXPECT_EQ(api::pages::creation_body("p1", std::nullopt).value(), R"({"project_id":"p1"})");
    EXPECT_EQ(api::pages::creation_body("p1", "").value(), R"({"project_id":"p1","title":""})");

    std::string const content = R"({"content":{"type":"doc","content":[{"type":"paragraph"}]}})";
    EXPECT_EQ(api::pages::save_body("p1", content, 41, std::nullopt).value(),
              R"({"project_id":"p1","content":"{\"content\":{\"type\":\"doc\",\"content\":[{\"type\":\"paragraph\"}]}}",)"
              R"("expected_revision":41})");
    // The base revision is 2^64-1 and must appear with all its digits.
    api::pages::ProposalProof const proof{"prop-1", "sha256:ab", 18446744073709551615u, "idem-1"};
    EXPECT_EQ(api::pages::save_body("p1", "x", 0, proof).value(),
              R"({"project_id":"p1","content":"x","expected_revision":0,)"
              R"("proposal":{"proposal_id":"prop-1","payload_hash":"sha256:ab","base_revision":18446744073709551615,)"
              R"("idempotency_key":"idem-1"}})");

    auto const document = document::Document::from_page_content(
                              R"({"content":{"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"Hi \"you\""}]}]}})")
                              .value();
    // Here the document goes in as a JSON object, while save_body writes its content as an escaped
    // string.
    EXPECT_EQ(api::pages::recovery_body("p1", "Recovered", document, "pg/9", 12).value(),
              R"({"project_id":"p1","title":"Recovered","content":)" + document.to_json() +
                  R"(,"recovery_source":{"page_id":"pg/9","revision":12}})");
    // The expected text above is built from to_json itself, so this separately pins that it is an
    // object.
    EXPECT_EQ(document.to_json().front(), '{');
}

}  // namespace
