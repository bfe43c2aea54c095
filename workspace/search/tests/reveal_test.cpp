// A search hit's reveal.

#include <gtest/gtest.h>

#include "workspace/search/reveal.h"

namespace workspace::search {
namespace {

using navigation::Place;

// Both reveals meet the same list of places, so a row says what happens to each of them on one
// arrival. The streamed number is the index of the place's kind.
TEST(Reveal, SurvivesOnlyArrivalsAtItsOwnPlace)
{
    Reveal const in_page{Reveal::InPage{"a", {"quote", "before", "after"}}};
    Reveal const of_project{Reveal::OfProject{"p", "chat-1", "message-1"}};
    struct Case {
        Place place;
        bool page_survives;
        bool project_survives;
    };
    // Page "b" of "p" drops the page hit, whose page is "a", yet keeps the project hit.
    // WritingRecord{"p", "a"} carries the same strings as the first row and keeps neither: the
    // kind of place counts too.
    Case const cases[] = {
        {Place::Page{"p", "a"}, true, true},
        {Place::Page{"p", "b"}, false, true},
        // A page hit names its page, whatever project the place says.
        {Place::Page{"q", "a"}, true, false},
        {Place::Project{"p"}, false, true},
        {Place::Project{"q"}, false, false},
        {Place::Canvas{"p"}, false, false},
        {Place::WritingRecord{"p", "a"}, false, false},
        {Place::Library{}, false, false},
        {Place::Settings{4}, false, false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(in_page.survives(c.place), c.page_survives) << c.place.value.index();
        EXPECT_EQ(of_project.survives(c.place), c.project_survives) << c.place.value.index();
    }
}

}  // namespace
}  // namespace workspace::search
