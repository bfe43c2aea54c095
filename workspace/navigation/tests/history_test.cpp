// The navigation history and places.

#include <gtest/gtest.h>

#include "workspace/navigation/history.h"

namespace workspace::navigation {
namespace {

Place library() { return Place::Library{}; }
Place project(std::string id) { return Place::Project{std::move(id)}; }
Place page(std::string project, std::string id) { return Place::Page{std::move(project), std::move(id)}; }
Place canvas(std::string id) { return Place::Canvas{std::move(id)}; }
Place settings(std::uint8_t section) { return Place::Settings{section}; }
Place record(std::string id, std::optional<std::string> page = std::nullopt)
{
    return Place::WritingRecord{std::move(id), std::move(page)};
}

TEST(Place, EqualityComparesKindAndContent)
{
    struct Case {
        Place a;
        Place b;
        bool equal;
    };
    Case const cases[] = {
        {library(), library(), true},
        {project("p"), project("p"), true},
        {project("p"), project("q"), false},
        {project("p"), canvas("p"), false},
        {page("p", "a"), page("p", "a"), true},
        {page("p", "a"), page("p", "b"), false},
        {page("p", "a"), page("q", "a"), false},
        {settings(0), settings(0), true},
        {settings(0), settings(4), false},
        {record("p"), record("p"), true},
        {record("p", "a"), record("p", "a"), true},
        {record("p", "a"), record("p", "b"), false},
        {record("p"), record("p", "a"), false},
        {record("p", "a"), record("q", "a"), false},
        // Ids compare as exact text.
        {project("P"), project("p"), false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.value.index() << " vs " << c.b.value.index();
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

TEST(Place, ProjectOfEachKind)
{
    EXPECT_EQ(library().project(), nullptr);
    EXPECT_EQ(settings(2).project(), nullptr);
    for (auto const& place : {project("p"), page("p", "a"), canvas("p"), record("p"), record("p", "a")}) {
        ASSERT_NE(place.project(), nullptr);
        EXPECT_EQ(*place.project(), "p");
        EXPECT_TRUE(place.belongs_to("p"));
        EXPECT_FALSE(place.belongs_to("q"));
    }
}

// Moves as the writer makes them, each row applied to the history the row before left.
TEST(History, Moves)
{
    enum class Move { To, Back, Forward };
    struct Step {
        Move move;
        Place target;  // for `To`
        bool moved;    // for back and forward
        std::vector<Place> back;
        Place current;
        std::vector<Place> forward;
    };
    Step const steps[] = {
        {Move::To, page("p", "a"), true, {library()}, page("p", "a"), {}},
        {Move::To, page("p", "b"), true, {library(), page("p", "a")}, page("p", "b"), {}},
        {Move::Back, {}, true, {library()}, page("p", "a"), {page("p", "b")}},
        // Going again to the current place records nothing and keeps the way forward.
        {Move::To, page("p", "a"), true, {library()}, page("p", "a"), {page("p", "b")}},
        {Move::Back, {}, true, {}, library(), {page("p", "b"), page("p", "a")}},
        {Move::Back, {}, false, {}, library(), {page("p", "b"), page("p", "a")}},
        {Move::Forward, {}, true, {library()}, page("p", "a"), {page("p", "b")}},
        {Move::Forward, {}, true, {library(), page("p", "a")}, page("p", "b"), {}},
        {Move::Forward, {}, false, {library(), page("p", "a")}, page("p", "b"), {}},
        {Move::Back, {}, true, {library()}, page("p", "a"), {page("p", "b")}},
        // A move elsewhere ends the way forward: L, A, B, back, C leaves back L, A.
        {Move::To, page("p", "c"), true, {library(), page("p", "a")}, page("p", "c"), {}},
    };
    History history;
    int row = 0;
    for (auto const& step : steps) {
        switch (step.move) {
        case Move::To:
            history.go_to(step.target);
            break;
        case Move::Back:
            EXPECT_EQ(history.go_back(), step.moved) << "row " << row;
            break;
        case Move::Forward:
            EXPECT_EQ(history.go_forward(), step.moved) << "row " << row;
            break;
        }
        EXPECT_EQ(history.back, step.back) << "row " << row;
        EXPECT_EQ(history.current, step.current) << "row " << row;
        EXPECT_EQ(history.forward, step.forward) << "row " << row;
        ++row;
    }
}

TEST(History, ForgetDropsADeletedProjectsPlaces)
{
    struct Case {
        char const* name;
        History before;
        History after;
    };
    Case const cases[] = {
        {"the current page's project: the last place left takes its place",
         {{library(), project("a"), page("d", "1")}, page("d", "2"), {}},
         {{library()}, project("a"), {}}},
        {"the only project of an empty history", {{}, project("d"), {}}, {{}, library(), {}}},
        {"every kind naming the project, in both lists, the others in order",
         {{library(), canvas("d"), settings(2), record("d"), page("a", "1"), record("d", "1")},
          settings(0),
          {project("d"), page("a", "2"), record("d", "x"), canvas("a")}},
         {{library(), settings(2), page("a", "1")}, settings(0), {page("a", "2"), canvas("a")}}},
        {"a back list of nothing but the project", {{project("d"), page("d", "1")}, canvas("d"), {page("d", "2")}},
         {{}, library(), {}}},
        {"another project's places stay", {{project("a")}, page("a", "1"), {}}, {{project("a")}, page("a", "1"), {}}},
    };
    for (auto const& c : cases) {
        auto history = c.before;
        history.forget("d");
        EXPECT_EQ(history, c.after) << c.name;
    }
}

}  // namespace
}  // namespace workspace::navigation
