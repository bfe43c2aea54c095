// The seeded library is what a newcomer's workspace shows first; its records must agree with one
// another the way the service's do.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "testing/service/library.h"

namespace {

// Counts the words of each stored document again and compares them with the page's own number,
// then adds the pages' numbers up for each project. A page added to the seed has to be counted in
// both places.
TEST(SeededLibrary, CountsAgreeWithTheStoredDocuments)
{
    auto library = standin::seeded_library();
    std::set<std::string> ids;
    for (auto const& page : library.pages) {
        std::string const id = page["id"].get<std::string>();
        // insert() reports false when the id is already in the set, which is how two pages sharing
        // an id are found.
        EXPECT_TRUE(ids.insert(id).second) << id;
        auto const* content = library.content(id);
        // Asserted, because the next lines read through the pointer and then parse the text.
        ASSERT_NE(content, nullptr) << id;
        ASSERT_TRUE(standin::document_lines(content->text)) << id;
        auto const document = standin::Json::parse(content->text)["content"];
        EXPECT_EQ(standin::count_words(document), page["word_count"].get<std::uint64_t>()) << id;
    }
    EXPECT_EQ((*library.page("page-long-winter-draft"))["word_count"], 100'000);
    for (auto const& project : library.projects) {
        std::uint64_t words = 0;
        for (auto const* page : library.project_pages(project["id"].get<std::string>())) {
            words += (*page)["word_count"].get<std::uint64_t>();
        }
        EXPECT_EQ(project["word_count"].get<std::uint64_t>(), words) << project["id"];
        // A project without pages would pass the sum above with 0 equal to 0, so it is refused
        // here.
        EXPECT_FALSE(library.project_pages(project["id"].get<std::string>()).empty()) << project["id"];
    }
}

TEST(SeededLibrary, HoldsWhatTheWorkspaceShows)
{
    auto library = standin::seeded_library();
    // Takes a predicate of any type, so each line below can pass its own lambda.
    auto count = [&](auto predicate) { return std::ranges::count_if(library.projects, predicate); };
    EXPECT_EQ(count([](auto const& p) { return p["is_archived"] == true; }), 1);
    EXPECT_EQ(count([](auto const& p) { return p["is_pinned"] == true; }), 1);
    EXPECT_GE(count([](auto const& p) { return !p["folder_id"].is_null(); }), 1);
    EXPECT_GE(count([](auto const& p) { return !p["cover_url"].is_null(); }), 1);
    std::set<std::string> kinds;
    for (auto const& card : library.canvases["project-salt-road"].cards) {
        kinds.insert(card["card_type"].get<std::string>());
    }
    // The set holds each kind once, so this counts distinct kinds of card and not cards. A missing
    // canvas would give 0.
    EXPECT_EQ(kinds.size(), 6u);
}

// With real_time left alone the clock is a count of seconds from a fixed start, so dates are the
// same in each run: the first call gives the start itself and the second one second more.
TEST(Library, TheClockAdvancesASecondPerChange)
{
    standin::Library library;
    EXPECT_EQ(library.now(), "2025-03-14T09:00:00Z");
    EXPECT_EQ(library.now(), "2025-03-14T09:00:01Z");
    // The count is set, not added to. 366 days after 14 March 2025 is 15 March 2026, as no 29
    // February lies between.
    library.clock = 86'400 * 366;
    EXPECT_EQ(library.now(), "2026-03-15T09:00:00Z");
}

// The stand-in program dates what a writer does when it happens, so pages changed now do not read
// as changed a year ago; changes in one millisecond still come in order.
TEST(Library, TheRealClockDatesChangesNowAndInOrder)
{
    standin::Library library;
    library.real_time = true;
    // To the second, as the service's text starts.
    auto const text_of = [](std::chrono::system_clock::time_point at) {
        std::time_t const seconds = std::chrono::system_clock::to_time_t(at);
        std::tm utc{};
        gmtime_r(&seconds, &utc);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
        return std::string(text);
    };
    std::string const before = text_of(std::chrono::system_clock::now());
    std::vector<std::string> dated;
    // Fifty calls in a tight loop make it likely that several fall in one millisecond, where the
    // order is hardest to keep.
    for (int i = 0; i < 50; ++i) {
        dated.push_back(library.now());
    }
    // Fifty different dates counted in milliseconds span at least 49 of them, even if the calls
    // took less. The last can therefore lie ahead of the real clock, and the 50 added here allow
    // for that.
    std::string const after = text_of(std::chrono::system_clock::now() + std::chrono::milliseconds(50));
    for (std::size_t i = 0; i < dated.size(); ++i) {
        // The text to the second has 19 characters, and a part such as ".123Z" adds 5, which makes
        // 24.
        ASSERT_EQ(dated[i].size(), before.size() + 5) << "milliseconds and the zone: " << dated[i];
        EXPECT_EQ(dated[i].back(), 'Z');
        // The fields have a fixed width and run from year to second, so comparing the texts
        // compares the times.
        EXPECT_LE(before, dated[i].substr(0, before.size()));
        EXPECT_LE(dated[i].substr(0, before.size()), after);
        if (i > 0) {
            EXPECT_LT(dated[i - 1], dated[i]);
        }
    }
}

}  // namespace
