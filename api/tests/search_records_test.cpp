/*
 * Checks how search results decode, above all a hit, whose `kind` selects the variant and with it
 * the keys that count. The helper hit() wraps one hit in a full reply and returns either the hit
 * or the decode message, and the tables compare that message word for word. The second test covers
 * the positional form of results and snippets, and the request body.
 */
#include <gtest/gtest.h>

#include "api/client.h"

// Search hits: a tag that may stand anywhere and may be a number, the keys of its case, snippets
// and anchors.
namespace {

using api::search::Found;
using api::search::SearchResults;

// Kept without braces or a kind, so that a test can put the tag before or after these keys. The
// range 2 to 6 marks "salt", with the end exclusive.
std::string const common = R"("title":"Chapter","snippet":{"text":"a salt road","ranges":[{"start":2,"end":6}]},"project_id":"p1","project_title":"Salt")";

[[nodiscard]] std::expected<api::search::SearchHit, std::string> hit(std::string const& object)
{
    // Every hit goes into the pages list, whatever its kind. The kind key decides the case, not
    // the list, so chat and project hits read here as well.
    auto read = api::decode<SearchResults>(200, R"({"projects":[],"pages":[)" + object + R"(],"chats":[],"fuzzy":false})");
    if (!read) {
        return std::unexpected(read.error().decode_error()->message);
    }
    return read->pages.at(0);
}

TEST(SearchRecords, HitsReadTheKeysOfTheirCase)
{
    auto const first = hit(R"({"kind":"page",)" + common + R"(,"id":"pg1","page_number":3,"anchor":{"quote":"salt","before":"a ","after":" road"}})");
    // With the tag last, id, page_number and anchor are met before their case is known, and the
    // result must still equal that of the tag-first form.
    auto const last = hit(R"({)" + common + R"(,"id":"pg1","page_number":3,"anchor":{"quote":"salt","before":"a ","after":" road"},"kind":"page"})");
    ASSERT_TRUE(first) << first.error();
    ASSERT_TRUE(last) << last.error();
    EXPECT_EQ(*first, *last);
    auto const& page = std::get<Found::Page>(first->found.value);
    EXPECT_EQ(page.page_number, 3u);
    EXPECT_EQ(page.anchor->before, "a ");
    EXPECT_EQ(first->snippet.ranges, (std::vector<api::search::Range>{{2, 6}}));

    struct Case {
        std::string rest;  // after the common keys
        std::string error;
    };
    // A number selects the kind by index: 0 is project, 1 is page, and 3 lies outside the three. A
    // project hit takes no further keys, so its id and even a page_number holding text are
    // ignored. Page and chat need an id, but anchor and message_id may be null or absent.
    Case const cases[] = {
        {R"("kind":"page","id":"pg1","page_number":1})", ""},
        {R"("kind":"page","id":"pg1","page_number":1,"anchor":null})", ""},
        {R"("kind":"page","id":"pg1","page_number":1,"anchor":{"quote":"q","after":"a"}})", "missing field `before`"},
        {R"("kind":"page","id":"pg1","page_number":-1})", "invalid value: integer `-1`, expected u32"},
        {R"("kind":"page","id":"pg1","page_number":4294967296})", "invalid value: integer `4294967296`, expected u32"},
        {R"("kind":"page","page_number":1})", "missing field `id`"},
        {R"("kind":1,"id":"pg1","page_number":1})", ""},
        {R"("kind":3,"id":"pg1","page_number":1})", "invalid value: integer `3`, expected variant index 0 <= i < 3"},
        {R"("kind":"Page","id":"pg1","page_number":1})", "unknown variant `Page`, expected one of `project`, `page`, `chat`"},
        {R"("id":"pg1","page_number":1})", "missing field `kind`"},
        {R"("kind":"page","kind":"page","id":"pg1","page_number":1})", "duplicate field `kind`"},
        {R"("kind":"chat","id":"chat1"})", ""},
        {R"("kind":"chat","id":"chat1","message_id":null})", ""},
        {R"("kind":"chat","message_id":"m1"})", "missing field `id`"},
        {R"("kind":"project","id":"ignored","page_number":"also ignored"})", ""},
        {R"("kind":0})", ""},
    };
    for (auto const& c : cases) {
        // The closing brace is already part of c.rest.
        auto const read = hit("{" + common + "," + c.rest);
        if (c.error.empty()) {
            EXPECT_TRUE(read) << c.rest << ": " << read.error();
        } else {
            // Stops the test if a hit was read, since read.error() below needs a failure.
            ASSERT_FALSE(read) << c.rest;
            EXPECT_EQ(read.error(), c.error) << c.rest;
        }
    }
    EXPECT_FALSE(std::get<Found::Page>(hit("{" + common + R"(,"kind":"page","id":"pg1","page_number":1,"anchor":null})")->found.value).anchor);
    EXPECT_FALSE(std::get<Found::Chat>(hit("{" + common + R"(,"kind":"chat","id":"c"})")->found.value).message_id);
    EXPECT_TRUE(std::holds_alternative<Found::Project>(hit("{" + common + R"(,"kind":"project","id":"x"})")->found.value));
    // A hit has to be an object, though the results around it may be an array.
    EXPECT_EQ(hit(R"(["Chapter",{"text":"","ranges":[]},"p1","Salt","project"])").error(),
              "invalid type: sequence, expected struct SearchHit");
}

TEST(SearchRecords, ResultsSnippetsAndTheBody)
{
    // By position the results are projects, pages, chats and fuzzy, and a snippet is its text and
    // ranges. The two ranges mix both forms. The escaped newline counts as one character, so 0 to
    // 4 is "line" and 5 to 8 is "one".
    auto const results = api::decode<SearchResults>(
        200, R"([[],[],[{"title":"T","snippet":["line\none",[[0,4],{"start":5,"end":8}]],"project_id":"p","project_title":"P","kind":"chat","id":"c"}],true])");
    ASSERT_TRUE(results) << results.error().debug();
    EXPECT_TRUE(results->fuzzy);
    EXPECT_EQ(results->chats.at(0).snippet.ranges, (std::vector<api::search::Range>{{0, 4}, {5, 8}}));
    EXPECT_EQ(api::decode<SearchResults>(200, R"({"projects":[],"pages":[],"chats":[]})").error().decode_error()->message,
              "missing field `fuzzy`");
    // A repeated key is an error; the later list does not replace the earlier one.
    EXPECT_EQ(api::decode<SearchResults>(200, R"({"projects":[],"pages":[],"chats":[],"fuzzy":false,"pages":[]})")
                  .error()
                  .decode_error()
                  ->message,
              "duplicate field `pages`");

    // Without a project the key is left out, not sent as null.
    EXPECT_EQ(api::search::search_body("salt \"road\"", std::nullopt).value(), R"({"q":"salt \"road\""})");
    EXPECT_EQ(api::search::search_body("", "p/1").value(), R"({"q":"","project_id":"p/1"})");
}

}  // namespace
