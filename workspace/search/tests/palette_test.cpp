// The search palette's keys and rows.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "vorn/a11y/a11y_tree.h"
#include "vorn/input/action_registry.h"

#include "workspace/library/tests/windowed.h"
#include "workspace/search/palette.h"

namespace workspace::search::palette {
namespace {

using namespace std::chrono_literals;
using hit_row::Group;
using hit_row::Listed;
using util::log::Level;

// Tests the palette from two sides: in a window, where keys and scripted replies go in and request
// bodies, events and the `Results` state come out, and by plain calls of the row geometry, status
// and key binding functions. In the window tests a typed query is sent once `advance_clock` has
// covered the typing pause, and `settle` then waits for its answer. A scripted reply has to be
// queued before the search meant to receive it is sent.
constexpr std::string_view search_path = "/api/v1/search";

// The palette in a window over the stand-in's seeded library, with its keys bound and its events
// recorded; the dispatcher's clock is moved by hand, so the typing pause is exact.
class PaletteTest : public testing::WindowedTest {
protected:
    void SetUp() override
    {
        WindowedTest::SetUp();
        register_actions();
        cx->update([](vorn::App& app) { app.bind_keys(key_bindings()); });
        // Reads `palette` at each draw, so opening or dropping it changes the next frame without a
        // new builder.
        build = [this](vorn::Window&, vorn::App&) {
            auto root = vorn::div().size_full();
            if (palette) {
                root = std::move(root).child(vorn::AnyView(*palette));
            }
            return vorn::into_any_element(std::move(root));
        };
    }
    void TearDown() override
    {
        // The entity handle and the subscription are let go while the app they belong to still
        // exists.
        palette.reset();
        subscription.reset();
        WindowedTest::TearDown();
    }

    void open(std::optional<std::string> project = std::nullopt, std::optional<connection::Connection> connection = std::nullopt)
    {
        auto const made = with_window([&](vorn::Window& window, vorn::App& app) {
            return app.new_entity<SearchPalette>([&](vorn::Context<SearchPalette>& c) {
                return SearchPalette::create(connection ? *connection : connect(), project, window, c);
            });
        });
        palette = made;
        // The subscription is kept in a member because dropping it would end the recording of
        // events.
        subscription = cx->update([&](vorn::App& app) {
            return app.subscribe<PaletteEvent>(made, [this](vorn::Entity<SearchPalette> const&, PaletteEvent const& event, vorn::App&) {
                events.push_back(event);
            });
        });
        draw();
    }
    // Runs `f` on the palette and returns its result by value. The plain `auto` turns a returned
    // reference into a copy, so callers can keep the result after the palette has changed.
    template <typename F>
    auto read(F f)
    {
        return cx->read_entity(*palette, [&](SearchPalette const& p, vorn::App&) { return f(p); });
    }
    template <typename State>
    bool in()
    {
        return read([](SearchPalette const& p) { return std::holds_alternative<State>(p.results()); });
    }
    // Waits for the answer of the search under way.
    void settle()
    {
        // A typed query turns the state to `Searching` at once, but its request waits for the
        // clock: move the clock past the pause first, or this runs into its time limit. A failed
        // ASSERT leaves this helper and not the calling test.
        ASSERT_TRUE(run_until([&] { return !in<Searching>(); }));
        draw();
    }
    Shown shown()
    {
        // Holds for the `Shown` state alone; in another one `std::get` throws.
        return read([](SearchPalette const& p) { return std::get<Shown>(p.results()); });
    }
    // The bodies include the request for recent items made on opening, so counts in the tests
    // start at one.
    std::vector<std::string> sent_queries() const
    {
        std::vector<std::string> bodies;
        for (auto const& request : service->requests_to("POST", search_path)) {
            bodies.push_back(request.body);
        }
        return bodies;
    }
    std::vector<std::string> opened() const
    {
        std::vector<std::string> ids;
        for (auto const& event : events) {
            if (auto const* open = std::get_if<Open>(&event)) {
                ids.emplace_back(hit_row::hit_id(open->hit));
            }
        }
        return ids;
    }
    // Every letter 100 ms after the one before, as a writer types.
    void type_slowly(std::string_view text)
    {
        for (char c : text) {
            type(std::string(1, c));
            // The clock also moves after the last letter, so 50 ms of the 150 ms pause are left
            // when this returns.
            cx->advance_clock(100ms);
        }
    }

    std::optional<vorn::Entity<SearchPalette>> palette;
    std::optional<vorn::Subscription> subscription;
    std::vector<PaletteEvent> events;
};

TEST_F(PaletteTest, OpensWithTheFieldFocusedAndAsksForRecentItemsAtOnce)
{
    auto signed_in = connect();
    {
        // The stand-in cannot answer while the test holds it, so the palette is seen waiting
        // however fast the reply would have come.
        auto held = service->lock();
        open(std::nullopt, std::move(signed_in));
        EXPECT_TRUE(in<Searching>());
        EXPECT_EQ(status(read([](SearchPalette const& p) { return p.results(); })).text, "Searching…");
        auto const field = read([](SearchPalette const& p) { return p.field(); });
        // Compares focus ids, which shows that the field has the focus without any key or click.
        EXPECT_EQ(focused(), cx->read_entity(field, [](ui::text_field::TextField const& f, vorn::App&) { return f.focus_handle.id(); }));
    }
    settle();
    EXPECT_EQ(sent_queries(), std::vector<std::string>{R"({"q":""})"}) << "no delay, and no project where none is shown";
    auto const recent = shown();
    ASSERT_FALSE(recent.hits.empty());
    EXPECT_EQ(status(recent).text, fmt::format("{} recent items.", recent.hits.size()));
    EXPECT_FALSE(status(recent).visible);
    for (auto const& hit : recent.hits) {
        EXPECT_FALSE(hit.snippet) << "an empty query shows no snippets";
    }
}

TEST_F(PaletteTest, TypingSendsOneSearchAPauseAfterTheLastKey)
{
    open("project-salt-road");
    settle();
    type_slowly("tide");
    EXPECT_EQ(sent_queries().size(), 1u) << "nothing before the pause";
    // The letters fall at 0, 100, 200 and 300 ms and the clock now stands at 400. Each letter
    // restarted the pause, so the search is due at 450: 49 ms more is just short and the next one
    // reaches it.
    cx->advance_clock(49ms);
    // Lets every task that is due run, so an unchanged count means the search was not due, not
    // that it had yet to be picked up.
    cx->run_until_parked();
    EXPECT_EQ(sent_queries().size(), 1u);
    cx->advance_clock(1ms);
    settle();
    EXPECT_EQ(sent_queries(), (std::vector<std::string>{R"({"q":"","project_id":"project-salt-road"})",
                                                        R"({"q":"tide","project_id":"project-salt-road"})"}));
    auto const answer = shown();
    EXPECT_EQ(answer.query, "tide");

    // A blank at the end asks for nothing; the list stays.
    type(" ");
    // The trimmed query is still `tide`, so no search is started. The wait is far longer than the
    // pause, so one started by mistake would show.
    cx->advance_clock(500ms);
    cx->run_until_parked();
    EXPECT_EQ(sent_queries().size(), 2u);
    EXPECT_TRUE(in<Shown>());

    // Deleting the whole query asks again for the recent items.
    for (int i = 0; i < 5; ++i) {
        // Five presses remove the four letters of `tide` and the blank typed after them.
        key("backspace");
    }
    cx->advance_clock(150ms);
    settle();
    EXPECT_EQ(sent_queries().back(), R"({"q":"","project_id":"project-salt-road"})");
    EXPECT_TRUE(shown().query.empty());
}

TEST_F(PaletteTest, ArrowsWrapEnterOpensTheSelectedRowAndNumbersOpenTheirRow)
{
    open();
    settle();
    auto const hits = shown().hits;
    // With a single row, wrapping up and wrapping down would both end on row 0 and prove nothing.
    ASSERT_GE(hits.size(), 2u) << "the seeded library has several recent projects";
    auto const id = [&](std::size_t row) { return std::string(hit_row::hit_id(hits[row].hit)); };

    key("up");
    EXPECT_EQ(read([](SearchPalette const& p) { return p.selected(); }), hits.size() - 1) << "up on the first row wraps to the last";
    key("down");
    EXPECT_EQ(read([](SearchPalette const& p) { return p.selected(); }), 0u) << "down on the last row wraps to the first";
    key("down");
    key("enter");
    // Numbers count from one, so the number equal to the row count opens the last row, whichever
    // row is selected.
    key(fmt::format("ctrl-{}", hits.size()));
    key(fmt::format("ctrl-{}", hits.size() + 1));  // beyond the last row: nothing
    // Row 1 comes from Enter after the second `down`, the last row from its number. The number
    // past the end adds no event, and the palette stays open after each choice because nothing
    // here acts on its events.
    EXPECT_EQ(opened(), (std::vector<std::string>{id(1), id(hits.size() - 1)}));

    // Tab keeps the focus in the field.
    auto const field_focus = focused();
    key("tab");
    EXPECT_EQ(focused(), field_focus);

    // While a new search runs the old rows are inert.
    events.clear();
    type("salt");
    // The state changes with the first letter, before the pause is over and before a request is
    // sent, so the old rows are inert from then on.
    EXPECT_TRUE(in<Searching>());
    key("enter");
    key("ctrl-1");
    key("down");
    EXPECT_TRUE(events.empty());
    // The pending search is brought to its end, so Escape is tested on a palette at rest.
    cx->advance_clock(150ms);
    settle();

    key("escape");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<Close>(events.front()));
}

// A long answer builds only the rows in view, every other row standing in at its height, so that
// the rows scrolled to and the one the keyboard selects are there when they come into view.
TEST_F(PaletteTest, ALongAnswerBuildsTheRowsInViewAndBringsTheSelectedOneIn)
{
    nlohmann::json pages = nlohmann::json::array();
    for (int i = 0; i < 300; ++i) {
        pages.push_back({{"kind", "page"},
                         {"title", fmt::format("Chapter {}", i + 1)},
                         // Every third row without a snippet: the two row heights alternate.
                         {"snippet", {{"text", i % 3 == 0 ? "" : "the tide came in"}, {"ranges", nlohmann::json::array()}}},
                         {"project_id", "project-salt-road"},
                         {"project_title", "The Salt Road"},
                         {"id", fmt::format("page-{:03}", i)},
                         {"page_number", i + 1},
                         {"anchor", nullptr}});
    }
    open();
    settle();
    // Switches accessibility on, so that the window publishes the tree `rows_built` reads.
    platform->simulate_a11y_activation();
    // Queued before the typing, so the search for `tide` gets this answer and not one from the
    // seeded library.
    service->script("POST", std::string(search_path),
                    standin::Script::respond(standin::Reply::json(
                        200, nlohmann::json{{"projects", nlohmann::json::array()}, {"pages", pages}, {"chats", nlohmann::json::array()}, {"fuzzy", false}}
                                 .dump())));
    type("tide");
    cx->advance_clock(150ms);
    settle();
    draw();
    auto const hits = shown().hits;
    ASSERT_EQ(hits.size(), 300u);
    // The rows the window's accessible tree holds now: its updates carry only what changed.
    auto const rows_built = [&] {
        auto const tree = platform->a11y_tree();
        EXPECT_TRUE(tree);
        std::vector<std::string> labels;
        // Walks the tree depth first with a stack of node ids. Without a tree the 0 is just a
        // filler: the loop's test fails before it is looked up.
        std::vector<std::uint64_t> todo{tree ? tree->root() : 0};
        while (tree && !todo.empty()) {
            auto const* node = tree->node(todo.back());
            todo.pop_back();
            // An id without a node is passed over, and the rest of the walk goes on.
            if (!node) {
                continue;
            }
            if (node->role == vorn::A11yRole::ListBoxOption) {
                labels.push_back(node->label.str());
            }
            todo.insert(todo.end(), node->children.begin(), node->children.end());
        }
        return labels;
    };
    // Rows are told apart by label, which works because each label here has its own chapter and
    // page number.
    auto const built = [&](std::size_t row) {
        auto const rows = rows_built();
        return std::ranges::find(rows, std::string(hits[row].label.view())) != rows.end();
    };
    EXPECT_TRUE(built(0));
    // A loose bound: it has to be well below 300 to show that rows are left out, without fixing
    // how many fit in the window.
    EXPECT_LT(rows_built().size(), 60u) << "rows far out of view are not built";
    EXPECT_FALSE(built(299));

    // Up wraps to the last row, which scrolls into view and is built there.
    key("up");
    // The selected row is scrolled to while a frame is drawn, so the rows at the new position may
    // need a second frame to be built.
    draw();
    draw();
    EXPECT_TRUE(built(299)) << "the selected row is brought into view";
    EXPECT_FALSE(built(0));
    auto const scroll = read([](SearchPalette const& p) { return p.scroll(); });
    // Scrolling down makes the offset negative, so the bottom is minus the maximum. Rows out of
    // view are replaced by blocks of their computed height; if those differed from the real
    // heights, the last row would not end at the bottom of the content.
    EXPECT_NEAR(scroll.offset().y.value, -scroll.max_offset().height.value, 1.0f) << "the stand-ins add up to the rows' heights";
}

TEST_F(PaletteTest, FailuresAndTheirRetry)
{
    open();
    settle();

    service->script("POST", std::string(search_path), standin::Script::respond(standin::Reply::refusal(503, "unavailable", "Busy.")));
    type("tide");
    cx->advance_clock(150ms);
    settle();
    ASSERT_TRUE(in<Failed>());
    auto const unavailable = status(read([](SearchPalette const& p) { return p.results(); }));
    EXPECT_EQ(unavailable.text, "Search is temporarily unavailable.");
    EXPECT_TRUE(unavailable.retry);
    EXPECT_TRUE(logged("workspace::search::palette", Level::warn,
                       "the search failed: Orlith refused the request (HTTP 503, unavailable, request req_standin)"));
    // Enter retries at once, without the pause.
    key("enter");
    settle();
    EXPECT_TRUE(in<Shown>());
    // Three requests: the recent items, the refused search and its retry.
    EXPECT_EQ(sent_queries().size(), 3u);

    // A dropped connection fails alike, and the retry row searches again too.
    service->script("POST", std::string(search_path), standin::Script::drop());
    // Calls `search` directly with no delay, so the clock need not be moved before `settle`.
    cx->update_entity(*palette, [](SearchPalette& p, vorn::Context<SearchPalette>& c) { p.search("tide", {}, c); });
    settle();
    ASSERT_TRUE(in<Failed>());

    // More words than the service takes: refused as invalid, and neither Enter nor anything retries.
    type(" a b c d e f g h i j k l m n o p q");
    cx->advance_clock(150ms);
    settle();
    ASSERT_TRUE(in<Failed>());
    auto const invalid = status(read([](SearchPalette const& p) { return p.results(); }));
    EXPECT_EQ(invalid.text, "Search for 16 words or fewer.");
    EXPECT_FALSE(invalid.retry);
    auto const sent = sent_queries().size();
    key("enter");
    // Gives a request sent by mistake time to arrive before the count is compared.
    run_for(50ms);
    EXPECT_EQ(sent_queries().size(), sent);
}

TEST_F(PaletteTest, AnEndedSessionIsReportedNotLogged)
{
    open(std::nullopt, ended_connection());
    // Waits for the event and not with `settle`, which would not finish because the state stays
    // `Searching`.
    ASSERT_TRUE(run_until([&] { return !events.empty(); }));
    EXPECT_TRUE(std::holds_alternative<SessionEnded>(events.front()));
    EXPECT_TRUE(in<Searching>()) << "the results stay as they were";
    // Looks at the log target, so records from other parts of the program do not matter.
    for (auto const& record : util::log::capture::records()) {
        EXPECT_NE(record.target, "workspace::search::palette") << record.message;
    }
}

TEST_F(PaletteTest, AReplyForAClosedPaletteIsNeverApplied)
{
    // The delay leaves time to drop the palette while its request is still unanswered.
    service->script("POST", std::string(search_path), standin::Script::respond(standin::Reply::json(200, R"({"projects":[],"pages":[],"chats":[],"fuzzy":false})"), 100ms));
    open();
    // Waits until the request has arrived: dropped earlier, the palette might not have sent it,
    // and there would be no late reply to test.
    ASSERT_TRUE(run_until([&] { return sent_queries().size() == 1; }));
    palette.reset();
    subscription.reset();
    // Draws a frame without the palette, so the window no longer shows the view built from it.
    draw();
    // Runs well past the 100 ms at which the reply is due.
    run_for(200ms);
    EXPECT_TRUE(events.empty());
}

TEST(PaletteRows, PlacesSpansAndTheScrollThatRevealsARow)
{
    auto row = [](Group group, bool snippet) {
        // Sets just what the expected places below depend on: the row's group and whether it has a
        // snippet line.
        return Listed{{}, {}, snippet ? std::optional<hit_row::Marked>(hit_row::Marked{}) : std::nullopt, {}, group};
    };
    std::vector<Listed> const hits{row(Group::Pages, false), row(Group::Pages, true), row(Group::Chats, false), row(Group::Projects, false)};
    float const rem = 16.0f;
    auto const places = list_places(hits, rem);
    float const heading = 0.75f * 1.3334f * rem + 0.5f * rem;
    float const plain = 2.0f * rem;
    float const snippet = 0.875f * 1.4286f * rem + 0.125f * rem + 0.8125f * 1.3847f * rem + 0.5f * rem;
    float const gap = 0.25f * rem;
    // With 16 pixels to the rem a heading is about 24 pixels, a plain row 32, a row with a snippet
    // 48 and a gap 4. The rows therefore start near 24, 56, 132 and 192 and the content ends near
    // 224. The first heading has no gap above it.
    std::vector<float> const row_top{heading, heading + plain, heading + plain + snippet + gap + heading,
                                     heading + plain + snippet + gap + heading + plain + gap + heading};
    ASSERT_EQ(places.row_top.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(places.row_top[i], row_top[i]) << "row " << i;
    }
    EXPECT_FLOAT_EQ(places.entry_top[0], 0.0f) << "the first row's place begins with its heading";
    EXPECT_FLOAT_EQ(places.entry_top[1], places.row_top[1]) << "a row inside its group has no heading";
    // About 104, where row 1 ends. Row 2 itself starts 28 pixels lower, after the gap and the
    // heading.
    EXPECT_FLOAT_EQ(places.entry_top[2], heading + plain + snippet) << "a later group's place begins at its heading's gap";
    EXPECT_FLOAT_EQ(places.height, row_top[3] + plain);

    struct Case {
        float top, bottom;
        RowSpan span;
    };
    // The stretches are set one or more pixels away from the borders, so rounding cannot change
    // the answer. A stretch wholly past the end gives an empty span at the row count, {4, 4}, and
    // not {0, 0}.
    for (auto const& [top, bottom, span] : std::vector<Case>{
             {0.0f, 1.0f, {0, 1}},
             {row_top[1] - 1.0f, row_top[1] + 1.0f, {0, 2}},   // the end of one row and the start of the next
             {row_top[1] + 1.0f, places.entry_top[2] - 1.0f, {1, 2}},
             {places.entry_top[2] + 1.0f, places.entry_top[2] + 2.0f, {2, 3}},  // only the heading: its row is built with it
             {places.height - 1.0f, places.height + 500.0f, {3, 4}},
             {places.height + 10.0f, places.height + 500.0f, {4, 4}},
         }) {
        EXPECT_EQ(rows_meeting(places, top, bottom), span) << top << " to " << bottom;
    }
    // An empty list has no places to search and must still give a valid, empty span.
    EXPECT_EQ(rows_meeting(list_places({}, rem), 0.0f, 100.0f), (RowSpan{0, 0}));

    float const view = 200.0f;
    // The lowest scroll position, about 224 - 200 = 24. Row 3's place runs from 164 to 224, so
    // from the top it takes just these 24 pixels to bring it in whole.
    float const bottom = places.height - view;
    EXPECT_FLOAT_EQ(revealing(places, 1, 0.0f, view), 0.0f) << "a row in view does not move";
    EXPECT_FLOAT_EQ(revealing(places, 2, bottom, view), bottom);
    EXPECT_FLOAT_EQ(revealing(places, 3, 0.0f, view), bottom) << "a row below comes up to the bottom";
    EXPECT_FLOAT_EQ(revealing(places, 0, bottom, view), 0.0f) << "the first row comes down with its heading";
    // Row 2's place starts near 104, above the view at 174, so the scroll goes up to the gap and
    // not just to the row at 132.
    EXPECT_FLOAT_EQ(revealing(places, 2, places.height - 50.0f, 50.0f), places.entry_top[2]) << "a later group's heading too";
    // The place is about 60 pixels tall and the view 10, so it cannot be shown whole. Its start
    // wins: the result is about 164, not the 214 that lining up the ends would give.
    EXPECT_FLOAT_EQ(revealing(places, 3, 0.0f, 10.0f), places.entry_top[3]) << "a view shorter than the row shows its top";
}

TEST(PaletteRows, StatusTexts)
{
    auto with = [](std::string query, std::size_t count, bool fuzzy) {
        // The rows are empty copies, since the status depends on their number and not on what they
        // hold.
        return Shown{std::move(query), std::vector<Listed>(count, Listed{{}, {}, std::nullopt, {}, Group::Pages}), fuzzy};
    };
    struct Case {
        Results results;
        std::string text;
        bool visible;
    };
    // Text is visible where no list can speak for itself. Close matches take the place of the
    // count, as with three fuzzy hits, and an empty query picks the wording about recent writing,
    // with or without rows.
    for (auto const& c : std::vector<Case>{
             {Searching{}, "Searching…", true},
             {Searching{with("x", 1, false)}, "Searching…", false},
             {with("tide", 3, true), "Showing close matches.", false},
             {with("tide", 1, false), "1 results.", false},
             {with("", 12, false), "12 recent items.", false},
             {with("tide", 0, false), "No matches found.", true},
             {with("", 0, false), "No recent writing.", true},
             {Failed{true}, "Search for 16 words or fewer.", true},
             {Failed{false}, "Search is temporarily unavailable.", true},
         }) {
        auto const line = status(c.results);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.visible, c.visible) << c.text;
    }
}

TEST(PaletteKeys, BindingsAndTheNumberedAction)
{
    register_actions();
    auto const bindings = key_bindings();
    // The count and the positions checked below fix the order in which `key_bindings` lists them,
    // so a new binding has to be reflected here.
    ASSERT_EQ(bindings.size(), 12u);
    EXPECT_EQ(bindings[0].action().name(), "workspace::SearchWriting");
    EXPECT_FALSE(bindings[0].predicate()) << "anywhere in the window";
    OpenNumberedHit three;
    three.number = 3;
    // Compares the number as well as the type, so a binding for another digit would fail.
    EXPECT_TRUE(bindings[5].action().partial_eq(three));
    auto const registry = vorn::ActionRegistry::build_default();
    // `json_buildable` is false for this action, so the registry returns an error and does not
    // build one with the default number 0, which names no row.
    auto const built = registry.build_action("search::OpenNumberedHit", "{}");
    ASSERT_FALSE(built);
    EXPECT_EQ(built.error().message(), "search::OpenNumberedHit cannot be built from JSON");
    // The contrast: an action without that flag can be built from an empty object.
    EXPECT_TRUE(registry.build_action("search::SelectNextHit", "{}"));
}

}  // namespace
}  // namespace workspace::search::palette
