#include <gtest/gtest.h>

#include "api/tests/standin_fixture.h"
#include "document/document.h"

// Search against the stand-in over HTTPS: hits of every kind, snippets counted in UTF-16 code
// units, and anchors that find the passage in the page again.
namespace {

using api::search::Found;
using api::testing_support::StandIn;
using api::testing_support::wait;

using SearchRequests = StandIn;

// The stretch of a snippet a range marks, counted in UTF-16 code units as the ranges are.
std::string marked(api::search::Snippet const& snippet, api::search::Range range)
{
    // The ranges cannot index the bytes of the text, so all of it is converted before anything is
    // cut out.
    std::u16string units;
    for (std::size_t i = 0; i < snippet.text.size();) {
        auto const byte = static_cast<unsigned char>(snippet.text[i]);
        // The first byte of a character tells its length, so i must stand on such a byte and the
        // text must be well-formed UTF-8.
        int const length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        // The mask strips the length bits: 0x1F for two bytes, 0x0F for three, 0x07 for four. For
        // the bytes C3 A9 this leaves 3, and the loop makes (3 << 6) | 0x29, which is 0xE9.
        char32_t point = length == 1 ? byte : byte & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k) {
            point = (point << 6) | (static_cast<unsigned char>(snippet.text[i + static_cast<std::size_t>(k)]) & 0x3F);
        }
        // Points above 0xFFFF need a surrogate pair. U+1F600 less 0x10000 is 0xF600, which gives
        // 0xD83D and 0xDE00.
        if (point >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(point);
        }
        i += static_cast<std::size_t>(length);
    }
    // Letters folded to lower case: matching ignores their case.
    std::string out;
    // The end is exclusive, so 5 to 10 takes five units. A start past the end of the text makes
    // substr throw. Units outside ASCII become '?', which keeps tolower to values it accepts and
    // makes a misplaced range show up in the comparison.
    for (char16_t unit : units.substr(range.start, range.end - range.start)) {
        out += unit < 0x80 ? static_cast<char>(std::tolower(unit)) : '?';
    }
    return out;
}

TEST_F(SearchRequests, FindsProjectsPagesAndChats)
{
    auto results = wait(client->search(token, "lantern", std::nullopt));
    ASSERT_TRUE(results) << results.error().debug();
    expect_sent(only("POST", "search"), R"({"q":"lantern"})");
    EXPECT_FALSE(results->fuzzy);
    EXPECT_TRUE(results->projects.empty());
    ASSERT_EQ(results->pages.size(), 2u);
    auto const& chapter = results->pages.at(0);
    EXPECT_EQ(chapter.title, "Chapter Two: Lanterns");
    EXPECT_EQ(chapter.project_title, "The Salt Road");
    auto const& page = std::get<Found::Page>(chapter.found.value);
    EXPECT_EQ(page.id, "page-salt-road-2");
    EXPECT_EQ(page.page_number, 2u);
    ASSERT_TRUE(page.anchor);
    for (auto const& range : chapter.snippet.ranges) {
        EXPECT_EQ(marked(chapter.snippet, range), "lantern") << chapter.snippet.text;
    }
    ASSERT_EQ(results->chats.size(), 1u);
    auto const& chat = std::get<Found::Chat>(results->chats.at(0).found.value);
    EXPECT_EQ(chat.id, "chat-salt-road-1");
    EXPECT_EQ(chat.message_id, "message-1");

    // The anchor places the passage in the page as it stands.
    auto const content = wait(client->page_content(token, page.id)).value();
    // The id from the hit fetches the page, and the quote with the text on either side of it must
    // be found there.
    auto const document = document::Document::from_page_content(content.content).value();
    auto const range = document.find_search_passage(page.anchor->quote, page.anchor->before, page.anchor->after);
    ASSERT_TRUE(range);
    // The quote keeps the capital letter of the page although the query was lower case, and the
    // "s" after it completes "Lanterns".
    EXPECT_EQ(page.anchor->quote, "Lantern");
    EXPECT_EQ(page.anchor->after, "s");
}

TEST_F(SearchRequests, RangesCountUtf16UnitsPastEmoji)
{
    auto results = wait(client->search(token, "SALT ROUTES", std::string("project-salt-road")));
    ASSERT_TRUE(results) << results.error().debug();
    expect_sent(only("POST", "search"), R"({"q":"SALT ROUTES","project_id":"project-salt-road"})");
    ASSERT_EQ(results->pages.size(), 1u);
    auto const& hit = results->pages.at(0);
    ASSERT_EQ(hit.snippet.ranges.size(), 1u);
    // Query and snippet may differ in case, so the expected text is the folded form.
    EXPECT_EQ(marked(hit.snippet, hit.snippet.ranges[0]), "salt routes");

    {
        // Held just for the change to the library and released before the search below.
        auto guard = service->lock();
        library().chats.push_back(standin::ChatSession{
            standin::Json{{"id", "chat-x"}, {"project_id", "project-letters"}, {"title", "Odd"}, {"archived", false},
                          {"created_at", "2025-01-01T00:00:00Z"}, {"updated_at", "2025-01-01T00:00:00Z"}},
            {standin::Json{{"id", "message-x"}, {"role", "user"}, {"content", "\U0001F600\U0001F600 jetty \u00e9 jetty"},
                           {"meta_json", nullptr}, {"created_at", "2025-01-01T00:00:00Z"}}},
            {}});
    }
    // Each emoji takes two units, the accented letter one.
    auto chats = wait(client->search(token, "jetty", std::nullopt));
    ASSERT_TRUE(chats) << chats.error().debug();
    auto const& odd = chats->chats.at(0).snippet;
    ASSERT_EQ(odd.ranges.size(), 2u);
    // Two emoji take units 0 to 3 and the space unit 4, so the first match is 5 to 10. Then come a
    // space, the accented letter at 11 and another space, which puts the second at 13 to 18.
    // Counting bytes would start the first match at 9, counting code points at 3.
    EXPECT_EQ(odd.ranges[0], (api::search::Range{5, 10}));
    EXPECT_EQ(odd.ranges[1], (api::search::Range{13, 18}));

    auto projects = wait(client->search(token, "winter", std::nullopt));
    ASSERT_TRUE(projects);
    ASSERT_EQ(projects->projects.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<Found::Project>(projects->projects[0].found.value));
    EXPECT_EQ(projects->projects[0].project_id, "project-long-winter");

    // Two blanks do not make a query. The refusal comes from the service as a rejection with a
    // code, not as a decode error.
    auto refused = wait(client->search(token, "  ", std::nullopt));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().rejection()->code, "query_too_short");
}

}  // namespace
