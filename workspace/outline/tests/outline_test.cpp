// The page outline of The Salt Road beside its first page, against the stand-in over HTTPS and
// the realtime socket: the scenes read and kept, edits saved one field at a time, deletions with
// the page's new orders, a rewrite and a continuation with the frames they send, and the failures
// the writer sees or that end the session.

#include <algorithm>
#include <thread>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "testing/service/demo.h"
#include "testing/service/library.h"
#include "testing/service/realtime_area.h"
#include "api/vael/command.h"
#include "api/vael/run.h"
#include "vorn/app/dismiss_event.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/progress_card.h"
#include "workspace/outline/tests/outline_view.h"
#include "workspace/outline/planning/recovery.h"
#include "workspace/outline/settings_popover.h"
#include "workspace/writing_settings/writing_settings.h"
#include "companion/host/refused.h"
#include "workspace/vael/tests/companion_fixture.h"
#include "workspace/tests/live_fixture.h"
#include "companion/tests/vael_view.h"

namespace workspace::outline::tests {

using namespace std::chrono_literals;
using navigation::Place;
using nlohmann::json;
using scenes::Saved;
using scenes::SceneKey;

// Listing is a GET and creation a POST on this path. One scene's edits and deletion add its id to
// it, and a page's new orders go to "batch/update" below it, so requests counted on this path
// alone leave out edits and deletions.
constexpr std::string_view scenes_path = "/api/v1/scenes";

// A fixture that carries out the companion's outline command as its dispatcher does.
template <typename Base>
class Carrying : public Base {
protected:
    // Gives the command to the workspace and drives the executor until it answers. The outer
    // optional is empty when no answer came in time; the inner value holds either the result or an
    // error. Callers therefore check `done && *done` before they read a result.
    std::optional<vael::actions::Carried> carry(api::vael::command::OutlineGeneration asked)
    {
        api::vael::run::Action action;
        action.command = api::vael::command::Command::of(std::move(asked));
        // Shared with the spawned task, which may still be running if the loop below gives up. A
        // reference to a local would dangle once this function returned.
        auto out = std::make_shared<std::optional<vael::actions::Carried>>();
        // The command starts inside the workspace's update, but it is awaited in a task of its
        // own. Awaiting it here would leave nothing to advance the clock it waits on.
        auto task = this->update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            auto carried = w.carry_out_vael(action, window, c);
            return c.spawn([carried = std::move(carried), out](vorn::WeakEntity<Workspace>, vorn::AsyncApp) mutable -> vorn::Task<void> {
                *out = co_await std::move(carried);
            });
        });
        // The executor looks at the outline every 100 ms of the application's clock.
        for (int step = 0; step < 4000 && !out->has_value(); ++step) {
            this->cx->run_until_parked();
            if (!out->has_value()) {
                this->cx->advance_clock(20ms);
                std::this_thread::sleep_for(1ms);
            }
        }
        // Not fatal, because the function has to return a value: a timeout is recorded here and
        // the caller's own assertion on the empty optional stops the test.
        EXPECT_TRUE(out->has_value());
        return std::move(*out);
    }
};

// Starts each test on the first page of The Salt Road with the outline shown, its scenes read and
// no requests recorded. Tests change the outline through `act` or `commit`, wait with `run_until`
// for the flag that the work clears, then compare the outline with what the service received and
// stored.
class OutlineTest : public Carrying<testing::LiveWorkspaceTest> {
protected:
    void SetUp() override
    {
        LiveWorkspaceTest::SetUp();
        open(live());
        update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            w.navigate(Place::Page{"project-salt-road", "page-salt-road-1"}, window, c);
        });
        // Navigation loads the page asynchronously, so the panel is toggled only after the open
        // view has a draft.
        ASSERT_TRUE(run_until([&] {
            return read([](Workspace const& w, vorn::App& app) {
                auto view = w.open_view();
                return view && app.read_entity(*view).draft() != nullptr;
            });
        }));
        update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.toggle_outline(window, c); });
        outline = read([](Workspace const& w, vorn::App&) { return w.shown_outline(); });
        ASSERT_TRUE(outline);
        // The records are cleared after the outline has finished loading. Otherwise the GET of
        // this first read would be counted by tests that expect no request, or exactly one.
        ASSERT_TRUE(run_until([&] { return !OutlineTestView::of(state()).loading; }));
        service->clear_records();
    }

    void TearDown() override
    {
        // This handle owns the outline together with the workspace. It is released before the base
        // tears down the application the entity belongs to.
        outline.reset();
        LiveWorkspaceTest::TearDown();
    }

    // A reference into the live entity, not a copy: the lambda's written return type keeps it so,
    // as a deduced one would copy the outline. Call it again after each change, since a fresh read
    // may replace the scenes an older reference pointed at.
    Outline const& state() { return cx->read_entity(*outline, [](Outline const& o, vorn::App&) -> Outline const& { return o; }); }

    // Runs `f` inside an update of the outline, then lets the tasks it left run until they wait.
    // The result is taken before those tasks run, so `f` can report a state that is gone by the
    // time `act` returns. `f` must return something, as `result` cannot be void; hence the `return
    // 0` in many callers.
    template <typename F>
    auto act(F&& f)
    {
        auto result = in_window([&](vorn::Window& window, vorn::App& app) {
            return app.update_entity(*outline, [&](Outline& o, vorn::Context<Outline>& c) { return f(o, window, c); });
        });
        cx->run_until_parked();
        return result;
    }

    // Edits a field in place and commits what `text` puts there.
    void commit(SceneKey const& key, editing::SceneField field, std::string_view text)
    {
        act([&](Outline& o, vorn::Window& window, vorn::Context<Outline>& c) {
            o.edit(key, field, window, c);
            // The text is put in only when `edit` opened an editor; dereferencing an empty
            // `editing` would be undefined. `finish_editing` is called either way.
            if (OutlineTestView::of(o).editing) {
                OutlineTestView::of(o).editing->area.update(c, [&](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>&) {
                    // Replaces from 0 over the whole current length, so the field ends up holding
                    // exactly `text`. Compare `replace(0, 0, ...)` elsewhere in these tests, which
                    // inserts in front of what is there.
                    area.content.replace(0, area.content.text.size(), text);
                });
            }
            o.finish_editing(c);
            return 0;
        });
    }

    // The scenes in the outline's order. One that the service has not given an id yet is listed as
    // "local", so a test can check its place without knowing its key.
    std::vector<std::string> ids()
    {
        std::vector<std::string> out;
        for (auto const& s : OutlineTestView::of(state()).scenes) {
            out.push_back(s.key.saved() ? s.key.saved()->id : "local");
        }
        return out;
    }

    // The parsed bodies of the matching requests, in the order they were recorded. Comparing them
    // as JSON ignores the order of keys; tests that care about that order search the raw frames
    // instead.
    std::vector<json> bodies(std::string_view method, std::string_view path)
    {
        std::vector<json> out;
        for (auto const& r : service->requests_to(method, path)) {
            // Parsing an empty string would throw, so a request without a body counts as null.
            out.push_back(r.body.empty() ? json() : json::parse(r.body));
        }
        return out;
    }

    json stored(std::string_view id)
    {
        auto lock = service->lock();
        for (auto const& scene : standin::demo::library_of(*service).scenes) {
            if (scene["id"] == id) {
                return scene;
            }
        }
        return json();
    }

    // The window drawn with the workspace as its root, and the nodes that assistive technology
    // is shown, by label.
    std::vector<std::pair<std::string, std::uint64_t>> drawn_nodes()
    {
        // The tree describes what was last drawn, so the window is drawn anew before it is read.
        // Without an assistive technology activated first, there may be no tree, and the list
        // comes back empty.
        in_window([&](vorn::Window& window, vorn::App& app) {
            window.set_root(vorn::AnyView(*workspace));
            window.draw_and_present(app);
        });
        cx->run_until_parked();
        std::vector<std::pair<std::string, std::uint64_t>> nodes;
        auto const tree = platform->a11y_tree();
        // A stack of nodes still to visit. The 0 is a mere placeholder when there is no tree,
        // since the loop then does not run at all.
        std::vector<std::uint64_t> todo{tree ? tree->root() : 0};
        while (tree && !todo.empty()) {
            std::uint64_t const id = todo.back();
            auto const* node = tree->node(id);
            todo.pop_back();
            // An id the tree has no node for is passed over, and the walk goes on with the rest.
            if (node != nullptr) {
                nodes.emplace_back(std::string(node->label.view()), id);
                // Children are pushed in reverse so that the first one is popped first: for
                // children a and b the stack gets b, then a. This gives the nodes in reading
                // order, on which `drawn.front()` and `drawn.back()` depend.
                todo.insert(todo.end(), node->children.rbegin(), node->children.rend());
            }
        }
        return nodes;
    }
    // The labels of the scenes' rows drawn, in order.
    std::vector<std::string> drawn_scenes()
    {
        std::vector<std::string> labels;
        // "Scene " is six characters, so the search for another space starts at the number. "Scene
        // 1.12" has none and is kept; "Scene 1.1 title" has one at index 9 and is left out.
        for (auto const& [label, id] : drawn_nodes()) {
            // A row's group is "Scene 1.2"; its fields' labels go on past the number.
            if (label.starts_with("Scene ") && label.find(' ', 6) == std::string::npos) {
                labels.push_back(label);
            }
        }
        return labels;
    }

    // The parsed frames of planning, rewriting and continuation, which all share this one type.
    // Drafting goes out as "tessaline_generate" and is not among them, and neither is the key
    // order of the text as sent.
    std::vector<json> frames() { return service->area<standin::RealtimeArea>().endpoint().received_of("intelligent_scene_generation"); }

    // Optional so that a test can let go of the outline midway: as long as this handle is held,
    // leaving the project cannot destroy it.
    std::optional<vorn::Entity<Outline>> outline;
};

TEST_F(OutlineTest, TheProjectsScenesAreReadPageByPageAndAReReadKeepsUnsavedScenes)
{
    // The demo project's scenes: two on page 1, one on page 2 and one without a page, which comes
    // last. Most tests below count on these four and on their order.
    EXPECT_EQ(ids(), (std::vector<std::string>{"scene-harbour-arrival", "scene-three-coastlines", "scene-lanterns", "scene-unplaced"}));
    auto const groups = scenes::page_groups(OutlineTestView::of(state()).scenes);
    // Pages 1 and 2 make a group each, and the scene without a page makes the third, which has no
    // page number.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[2].page_number, std::nullopt);
    EXPECT_EQ(OutlineTestView::of(state()).scenes[3].display_title(), "Somewhere: the guild learns the map is missing.");

    // "Write blank" after the first scene adds a local scene and sends nothing.
    act([](Outline& o, vorn::Window& window, vorn::Context<Outline>& c) {
        o.open_insert(Saved{"scene-harbour-arrival"}, window, c);
        o.write_blank(window, c);
        return 0;
    });
    EXPECT_EQ(ids()[1], "local");
    // The blank takes the second place on page 1 at once, before the service knows of it, and the
    // scene that was 1.2 moves down.
    EXPECT_EQ(OutlineTestView::of(state()).scenes[1].display_number(), "1.2");
    EXPECT_EQ(OutlineTestView::of(state()).selected, OutlineTestView::of(state()).scenes[1].key);
    EXPECT_FALSE(OutlineTestView::of(state()).insert.is_open());
    EXPECT_TRUE(service->requests().empty()) << "a blank scene stays on this computer";

    // A fresh read keeps it where it stood.
    act([](Outline& o, vorn::Window&, vorn::Context<Outline>& c) {
        o.read_scenes(c);
        return 0;
    });
    // `read_scenes` returns before the answer is in, and the outline clears `reading` once the
    // read has ended. Comparing earlier would only show the old list.
    ASSERT_TRUE(run_until([&] { return !OutlineTestView::of(state()).reading; }));
    EXPECT_EQ(ids(), (std::vector<std::string>{"scene-harbour-arrival", "local", "scene-three-coastlines", "scene-lanterns", "scene-unplaced"}));
    ASSERT_EQ(service->requests_to("GET", scenes_path).size(), 1u);
    EXPECT_EQ(service->requests_to("GET", scenes_path)[0].query, "project_id=project-salt-road");

    // Reopening within 30 seconds reads nothing; the panel's close commits an open edit.
    act([](Outline& o, vorn::Window& window, vorn::Context<Outline>& c) {
        // `opened` comes right after the read above, so the outline's scenes count as fresh. The
        // count of GET requests below stays at 1.
        o.opened(c);
        o.edit(OutlineTestView::of(o).scenes[1].key, editing::SceneField::Title, window, c);
        // Typed into the editor but not committed: `closed` has to do that. The blank's title was
        // empty, so the inserted text is the whole title.
        OutlineTestView::of(o).editing->area.update(c, [](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>&) { area.content.replace(0, 0, "Kept"); });
        o.closed(window, c);
        return 0;
    });
    // Only reads are counted here. The commit gives a blank scene its first text, which sends it
    // with a POST.
    EXPECT_EQ(service->requests_to("GET", scenes_path).size(), 1u);
    EXPECT_EQ(OutlineTestView::of(state()).scenes[1].title, "Kept") << "hiding the panel does not lose what was typed";
}

TEST_F(OutlineTest, OnlyTheRowsNearTheViewAreDrawnAndTheRowOfAnEditOrTheFocusIsScrolledTo)
{
    // 300 scenes on the first page.
    act([](Outline& o, vorn::Window&, vorn::Context<Outline>& c) {
        // A copy, not a reference, because the list it comes from is cleared on the next line.
        auto const model = OutlineTestView::of(o).scenes[0];
        OutlineTestView::of(o).scenes.clear();
        for (std::uint32_t i = 0; i < 300; ++i) {
            auto scene = model;
            scene.key = Saved{fmt::format("scene-many-{}", i)};
            scene.title = fmt::format("The harbour at dusk, part {}", i + 1);
            // `position` counts from 1 and gives the number in the label, while `sort_order`
            // counts from 0. The scene at index 0 is thus "Scene 1.1" and the one at index 299
            // "Scene 1.300".
            scene.position = i + 1;
            scene.sort_order = i;
            OutlineTestView::of(o).scenes.push_back(std::move(scene));
        }
        // The list was replaced behind the outline's own methods, so its view has to be told that
        // something changed.
        c.notify();
        return 0;
    });
    // The rows are found through the accessibility tree, so assistive technology has to be active
    // before the first drawing.
    platform->simulate_a11y_activation();
    auto const shown = [&](std::vector<std::string> const& drawn, std::string_view label) { return std::ranges::find(drawn, label) != drawn.end(); };
    (void)drawn_scenes();
    // The drawing before this one is discarded. Layout and scrolling done in one drawing may take
    // effect only in the next, so the second one's rows are compared, here and after each change
    // below.
    auto drawn = drawn_scenes();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), "Scene 1.1");
    EXPECT_LT(drawn.size(), 40u) << "the rows far below the view are not laid out";
    EXPECT_FALSE(shown(drawn, "Scene 1.300"));
    // The list still scrolls as far as if every row were there.
    EXPECT_GT(OutlineTestView::of(state()).scroll.max_offset().height.value, 250.0f * 100.0f);

    // Scrolled to the end, the last rows are drawn and the first are not.
    act([](Outline& o, vorn::Window&, vorn::Context<Outline>& c) {
        // Far past the end of any list of this size. The offset is negative because the content
        // moves up as the list scrolls down; the drawing is expected to stop at the last row.
        OutlineTestView::of(o).scroll.set_offset({vorn::px(0.0f), vorn::px(-1.0e6f)});
        c.notify();
        return 0;
    });
    (void)drawn_scenes();
    drawn = drawn_scenes();
    EXPECT_TRUE(shown(drawn, "Scene 1.300"));
    EXPECT_FALSE(shown(drawn, "Scene 1.1"));

    // An edit opened on a scene out of view (as the companion opens one) brings its row in.
    act([](Outline& o, vorn::Window& window, vorn::Context<Outline>& c) {
        // Index 150 has position 151, hence the label "Scene 1.151". The list is at its end at
        // this point, so the row can be drawn only if the edit scrolls to it.
        o.edit(OutlineTestView::of(o).scenes[150].key, editing::SceneField::Title, window, c);
        return 0;
    });
    (void)drawn_scenes();
    drawn = drawn_scenes();
    EXPECT_TRUE(shown(drawn, "Scene 1.151"));
    EXPECT_FALSE(shown(drawn, "Scene 1.300"));
    ASSERT_TRUE(OutlineTestView::of(state()).editing);
    act([](Outline& o, vorn::Window&, vorn::Context<Outline>& c) {
        o.finish_editing(c);
        return 0;
    });

    // Tab from the last row in view onto the one drawn past the view's edge brings that row in,
    // and the one after it is drawn for the next Tab.
    drawn = drawn_scenes();
    std::string const last = drawn.back();
    // The digits after the dot: "Scene 1.155" gives 155. The number is read from the drawing
    // because how many rows fit depends on the window and the heights of the rows.
    std::size_t const number = std::stoul(last.substr(last.find('.') + 1));
    auto const nodes = drawn_nodes();
    // The focus goes to the button that holds the row's number. The nodes are read again first, so
    // that the id used for the action comes from the latest drawing.
    auto const number_button = std::ranges::find(nodes, fmt::format("Select scene 1.{}", number), &std::pair<std::string, std::uint64_t>::first);
    ASSERT_NE(number_button, nodes.end());
    // Focus arrives as an action of assistive technology, with no call to the outline. The
    // scrolling must therefore follow from the change of focus itself.
    platform->simulate_a11y_action({vorn::A11yAction::Focus, number_button->second});
    (void)drawn_scenes();
    (void)drawn_scenes();
    drawn = drawn_scenes();
    EXPECT_TRUE(shown(drawn, fmt::format("Scene 1.{}", number + 1))) << "after focusing " << last;
}

// A scene's title and description read as the fields they become when pressed: their text
// through the Text interface, the title on one line and the description on several.
TEST_F(OutlineTest, TheScenesFieldsGiveTheirTextToAssistiveTechnology)
{
    platform->simulate_a11y_activation();
    (void)drawn_nodes();
    auto const nodes = drawn_nodes();
    // Read after `drawn_nodes`, so the ids it returned are looked up in the tree of the same
    // drawing.
    auto const tree = platform->a11y_tree();
    ASSERT_TRUE(tree);
    scenes::OutlineScene const first = OutlineTestView::of(state()).scenes.front();
    struct Case {
        std::string label;
        vorn::A11yRole role;
        std::string value;
    };
    // The expected values come from the scene itself. The title is compared as displayed, and the
    // description with the stored summary.
    Case const cases[] = {
        {"Scene 1.1 title", vorn::A11yRole::TextInput, first.display_title()},
        {"Scene 1.1 description", vorn::A11yRole::MultilineTextInput, first.summary},
    };
    for (Case const& c : cases) {
        auto const found = std::ranges::find(nodes, c.label, &std::pair<std::string, std::uint64_t>::first);
        ASSERT_NE(found, nodes.end()) << c.label;
        vorn::A11yNode const* node = tree->node(found->second);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->role, c.role) << c.label;
        // Without this check an empty field would match an empty expected value, and the
        // comparison below would prove nothing.
        EXPECT_FALSE(c.value.empty()) << c.label;
        EXPECT_EQ(node->value.view(), c.value) << c.label;
    }
}

TEST_F(OutlineTest, ACommittedEditSendsItsOneFieldAndTheNewestValueArrivesLast)
{
    SceneKey const arrival = Saved{"scene-harbour-arrival"};
    // The spaces around the title are part of the check: the outline sends and stores the text as
    // typed, without trimming it.
    commit(arrival, editing::SceneField::Title, " Dawn at Vell ");
    ASSERT_TRUE(run_until([&] { return OutlineTestView::of(state()).saves.empty(); }));
    EXPECT_EQ(bodies("PATCH", "/api/v1/scenes/scene-harbour-arrival"), (std::vector<json>{{{"title", " Dawn at Vell "}}}));
    EXPECT_EQ(stored("scene-harbour-arrival")["title"], " Dawn at Vell ");
    // The same text once more. The commit compares with the scene's current title, finds no
    // change, and the count of PATCH requests stays at 1.
    commit(arrival, editing::SceneField::Title, " Dawn at Vell ");
    EXPECT_EQ(service->requests_to("PATCH", "/api/v1/scenes/scene-harbour-arrival").size(), 1u) << "unchanged text sends nothing";

    // Three quick commits while the first is slow: the second waits, the third replaces it.
    service->clear_records();
    // The slow answer keeps the first save under way while the next three commits are made. It
    // carries no title or summary, so it cannot be what brings "three" into the store.
    service->script("PATCH", "/api/v1/scenes/scene-harbour-arrival",
                    standin::Script::respond(standin::Reply::json(200, R"({"scene":{"id":"scene-harbour-arrival","project_id":"project-salt-road","sort_order":0,"updated_at":"2025-03-01T12:00:00Z"}})"), 400ms));
    commit(arrival, editing::SceneField::Description, "one");
    commit(arrival, editing::SceneField::Description, "two");
    commit(arrival, editing::SceneField::Description, "three");
    commit(arrival, editing::SceneField::Title, "Title meanwhile");
    // Both have to be empty: one save may have ended while another field's text still waits for
    // its turn.
    ASSERT_TRUE(run_until([&] { return OutlineTestView::of(state()).saves.empty() && OutlineTestView::of(state()).field_saves.empty(); }, 100000));
    // "two" is not sent at all. The title goes out before "three" although it was committed later,
    // so the order between fields is not the order of the commits. What holds is that a field's
    // newest text is the last one sent for it.
    EXPECT_EQ(bodies("PATCH", "/api/v1/scenes/scene-harbour-arrival"),
              (std::vector<json>{{{"summary", "one"}}, {{"title", "Title meanwhile"}}, {{"summary", "three"}}}));
    EXPECT_EQ(stored("scene-harbour-arrival")["summary"], "three");
}

TEST_F(OutlineTest, AWrittenBlankSceneIsKeptOnTheServiceAndItsPageRenumbered)
{
    // Returns the new scene's key while it is still local. Once the service has given an id, that
    // key no longer names a scene in the list, so later lines read the key from the list again.
    auto blank_after_first = [&] {
        act([](Outline& o, vorn::Window& window, vorn::Context<Outline>& c) {
            o.open_insert(Saved{"scene-harbour-arrival"}, window, c);
            o.write_blank(window, c);
            return 0;
        });
        return OutlineTestView::of(state()).scenes[1].key;
    };
    SceneKey const blank = blank_after_first();
    // Committing empty text into an empty field is no change, so the blank is not created on the
    // service.
    commit(blank, editing::SceneField::Title, "");
    EXPECT_TRUE(service->requests().empty()) << "an unwritten blank stays on this computer";

    // The first written text sends the scene; a commit while it is on its way waits for its id.
    service->script("POST", std::string(scenes_path), standin::Script::hold());
    // The POST is held by the script, so the scene stays without an id until `release_held`. The
    // description committed meanwhile has no address to be sent to yet.
    commit(blank, editing::SceneField::Title, "At dusk");
    ASSERT_TRUE(run_until([&] { return !service->requests_to("POST", scenes_path).empty(); }, 100000));
    commit(blank, editing::SceneField::Description, "The lamps go out.");
    service->release_held();
    // Empty `saves` alone would not show that the scene was created, as a refused creation empties
    // them too. The key must also have turned into a saved one.
    ASSERT_TRUE(run_until([&] { return OutlineTestView::of(state()).saves.empty() && !OutlineTestView::of(state()).scenes[1].key.local(); }, 100000));
    // The body is the scene as it stood when the creation was sent: the summary is still empty,
    // and the order is 1, right after the first scene's 0. The description follows under the new
    // id.
    EXPECT_EQ(bodies("POST", scenes_path), (std::vector<json>{{{"project_id", "project-salt-road"}, {"page_id", "page-salt-road-1"},
                                                               {"page_number", 1}, {"sort_order", 1}, {"title", "At dusk"}, {"summary", ""}}}));
    std::string const id = OutlineTestView::of(state()).scenes[1].key.saved()->id;
    EXPECT_EQ(OutlineTestView::of(state()).selected, OutlineTestView::of(state()).scenes[1].key) << "the selection follows the scene to its id";
    EXPECT_EQ(stored(id)["summary"], "The lamps go out.");
    EXPECT_EQ(service->requests_to("POST", scenes_path).size(), 1u) << "one scene, made once";
    // It had order 1, which the new scene has taken. Without this update two scenes would share an
    // order, and a later read could swap them.
    EXPECT_EQ(stored("scene-three-coastlines")["sort_order"], 2) << "the scene after it moves down on the service";

    // Read again as after a restart: the page's numbers are those the writer saw.
    act([](Outline& o, vorn::Window&, vorn::Context<Outline>& c) {
        // Clearing the list takes away what the outline remembers, so everything checked after the
        // read comes from the service. Five scenes are the four of the demo and the new one.
        OutlineTestView::of(o).scenes.clear();
        o.read_scenes(c);
        return 0;
    });
    ASSERT_TRUE(run_until([&] { return !OutlineTestView::of(state()).reading; }));
    ASSERT_EQ(ids().size(), 5u);
    EXPECT_EQ(ids()[1], id);
    // Page 1 now has three scenes, at indices 0 to 2 and numbered 1.1 to 1.3.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(OutlineTestView::of(state()).scenes[i].display_number(), fmt::format("1.{}", i + 1)) << ids()[i];
    }

    // A refused creation keeps the writer's text, shows why in the row and is sent again.
    service->clear_records();
    service->script("POST", std::string(scenes_path), standin::Script::respond(standin::Reply::refusal(503, "unavailable", "Scenes are resting.")));
    SceneKey const second = blank_after_first();
    commit(second, editing::SceneField::Title, "Gulls");
    ASSERT_TRUE(run_until([&] { return OutlineTestView::of(state()).saves.empty(); }, 100000));
    EXPECT_EQ(OutlineTestView::of(state()).scenes[1].title, "Gulls");
    // The failure is kept under the local key, as the scene has no other. Once the scene is saved,
    // its new key must not carry the failure along, which the last check of this test covers.
    ASSERT_TRUE(state().failure_of(second));
    EXPECT_EQ(*state().failure_of(second), "Scenes are resting.");
    // The retry needs a changed text: committing "Gulls" again would count as no change.
    commit(second, editing::SceneField::Title, "Gulls at dawn");
    ASSERT_TRUE(run_until([&] { return OutlineTestView::of(state()).saves.empty() && !OutlineTestView::of(state()).scenes[1].key.local(); }, 100000));
    EXPECT_EQ(stored(OutlineTestView::of(state()).scenes[1].key.saved()->id)["title"], "Gulls at dawn");
    EXPECT_FALSE(state().failure_of(OutlineTestView::of(state()).scenes[1].key));
}

TEST_F(OutlineTest, AFailedSaveShowsInItsRowUntilALaterSaveSucceeds)
{
    SceneKey const arrival = Saved{"scene-harbour-arrival"};
    // The refusal is a 503 with a message of its own, and that message is what the row shows, word
    // for word.
    service->script("PATCH", "/api/v1/scenes/scene-harbour-arrival", standin::Script::respond(standin::Reply::refusal(503, "unavailable", "Scenes are resting.")));
    commit(arrival, editing::SceneField::Title, "Lost?");
    ASSERT_TRUE(run_until([&] { return OutlineTestView::of(state()).saves.empty(); }));
    // The list takes the new title at the commit and does not go back to the old one on failure,
    // so the outline and the service differ until a later save succeeds.
    EXPECT_EQ(OutlineTestView::of(state()).scenes[0].title, "Lost?") << "the outline keeps what was typed";
    ASSERT_TRUE(state().failure_of(arrival));
    EXPECT_EQ(*state().failure_of(arrival), "Scenes are resting.");
    EXPECT_TRUE(sent().empty()) << "a refusal does not end the session";
    // A success for the scene clears its failure.
    commit(arrival, editing::SceneField::Title, "Found");
    ASSERT_TRUE(run_until([&] { return OutlineTestView::of(state()).saves.empty(); }));
    EXPECT_FALSE(state().failure_of(arrival));
}

TEST_F(OutlineTest, ADeletionRemovesTheSceneOnceConfirmedAndSendsThePagesNewOrders)
{
    // Read at once: the stand-in on loopback may answer before the test looks again.
    auto const rows_while_sent = act([](Outline& o, vorn::Window&, vorn::Context<Outline>& c) {
        // The scene is selected first so that the test can see the selection go with it. A
        // selection left behind would name a scene no longer in the list.
        OutlineTestView::of(o).selected = SceneKey(Saved{"scene-harbour-arrival"});
        o.delete_scene(Saved{"scene-harbour-arrival"}, c);
        // No scene has this key. The call must change nothing and start no request.
        o.delete_scene(scenes::Local{99}, c);
        return OutlineTestView::of(o).scenes.size();
    });
    EXPECT_EQ(rows_while_sent, 4u) << "the row stays while the request runs";
    ASSERT_TRUE(run_until([&] { return OutlineTestView::of(state()).saves.empty() && ids().size() == 3; }));
    EXPECT_EQ(ids(), (std::vector<std::string>{"scene-three-coastlines", "scene-lanterns", "scene-unplaced"}));
    EXPECT_FALSE(OutlineTestView::of(state()).selected);
    EXPECT_EQ(OutlineTestView::of(state()).scenes[0].display_number(), "1.1");
    // The scene after the deleted one moves from order 1 to 0, and it is the only one in the
    // batch: orders count within a page, so page 2 and the scene without a page keep theirs.
    EXPECT_EQ(bodies("PATCH", "/api/v1/scenes/batch/update"),
              (std::vector<json>{{{"items", {{{"id", "scene-three-coastlines"}, {"updates", {{"sort_order", 0}}}}}}}}));
    EXPECT_TRUE(stored("scene-harbour-arrival").is_null());

    // The only scene of page 2 goes without a batch; a refused deletion keeps its scene.
    service->clear_records();
    service->script("DELETE", "/api/v1/scenes/scene-unplaced", standin::Script::respond(standin::Reply::refusal(500, "oops", "No.")));
    act([](Outline& o, vorn::Window&, vorn::Context<Outline>& c) {
        // Both deletions run side by side. One succeeds and the other is refused, and each affects
        // its own scene alone.
        o.delete_scene(Saved{"scene-lanterns"}, c);
        o.delete_scene(Saved{"scene-unplaced"}, c);
        return 0;
    });
    ASSERT_TRUE(run_until([&] { return OutlineTestView::of(state()).saves.empty(); }));
    EXPECT_EQ(ids(), (std::vector<std::string>{"scene-three-coastlines", "scene-unplaced"}));
    EXPECT_TRUE(service->requests_to("PATCH", "/api/v1/scenes/batch/update").empty());
}

// The three calls in the first step are made in one update, while the first rewrite is running.
// The second rewrite and the deletion of the scene being rewritten must both be turned away, which
// the counts of frames and DELETE requests show.
TEST_F(OutlineTest, ARewriteSendsThePageAndStoresTheRulesText)
{
    act([](Outline& o, vorn::Window&, vorn::Context<Outline>& c) {
        o.rewrite_scene(Saved{"scene-harbour-arrival"}, c);
        o.rewrite_scene(Saved{"scene-lanterns"}, c);
        o.delete_scene(Saved{"scene-harbour-arrival"}, c);
        return 0;
    });
    ASSERT_TRUE(run_until([&] { return !OutlineTestView::of(state()).rewrite.running; }, 100000));
    ASSERT_EQ(frames().size(), 1u) << "one rewrite at a time";
    json const frame = frames().at(0);
    // A rewrite asks for a single scene, whatever count a continuation would use.
    EXPECT_EQ(frame["scenes_per_page"], 1);
    EXPECT_FALSE(frame.contains("custom_instructions"));
    EXPECT_EQ(frame["page_context"]["generation_mode"], "rewrite_scene");
    EXPECT_EQ(frame["page_context"]["target_scene"],
              (json{{"id", "scene-harbour-arrival"}, {"scene_number", "1.1"}, {"title", "Arrival at Vell"},
                    {"description", "Ilse sees the sea for the first time and decides she hates it."}}));
    // Both scenes of page 1, including the one being rewritten. Scenes of other pages are left
    // out.
    EXPECT_EQ(frame["page_context"]["page_scenes"].size(), 2u);
    EXPECT_TRUE(service->requests_to("DELETE", "/api/v1/scenes/scene-harbour-arrival").empty()) << "no delete while rewriting";
    EXPECT_FALSE(OutlineTestView::of(state()).rewrite.failure);
    EXPECT_EQ(bodies("PATCH", "/api/v1/scenes/scene-harbour-arrival").size(), 1u);
    EXPECT_EQ(OutlineTestView::of(state()).scenes[0].summary, stored("scene-harbour-arrival")["summary"].get<std::string>());

    // A scene without a page cannot be rewritten; the family's error and an unreadable frame
    // show their texts in the row.
    SceneKey const unplaced = Saved{"scene-unplaced"};
    // Refused before anything is sent, so the failure can be read straight away without waiting
    // for a run.
    act([&](Outline& o, vorn::Window&, vorn::Context<Outline>& c) {
        o.rewrite_scene(unplaced, c);
        return 0;
    });
    EXPECT_EQ(*state().failure_of(unplaced), rewriting::missing_context);
    struct Case {
        // An empty `text` means that the message comes from the service; the loop then checks just
        // that there is one.
        standin::RealtimeFeatures::Failure failure;
        std::string_view text;
    };
    for (auto const& c : {Case{standin::RealtimeFeatures::Failure::Error, ""}, Case{standin::RealtimeFeatures::Failure::Unreadable,
                                                                                "Orlith sent a message this version cannot read."}}) {
        features->script("intelligent_scene_generation", c.failure);
        // The context is called `cx` here because `c` is the case of the loop.
        act([](Outline& o, vorn::Window&, vorn::Context<Outline>& cx) {
            o.rewrite_scene(Saved{"scene-lanterns"}, cx);
            return 0;
        });
        ASSERT_TRUE(run_until([&] { return !OutlineTestView::of(state()).rewrite.running; }, 100000));
        ASSERT_TRUE(state().failure_of(Saved{"scene-lanterns"}));
        if (!c.text.empty()) {
            EXPECT_EQ(*state().failure_of(Saved{"scene-lanterns"}), c.text);
        } else {
            EXPECT_FALSE(state().failure_of(Saved{"scene-lanterns"})->empty()) << "the service's own message";
        }
    }
}

TEST_F(OutlineTest, PlanningAgainPutsTheStandInsPlanInTheListOnce)
{
    // Sets the open page with 500 words before each plan, so that the amount of story is fixed by
    // the test and not by what the page's view reported.
    auto plan = [&](bool force) {
        act([&](Outline& o, vorn::Window&, vorn::Context<Outline>& c) {
            OutlineTestView::of(o).open_page = std::pair{std::string("page-salt-road-1"), std::uint64_t{500}};
            o.plan_scenes(force, c);
            return 0;
        });
    };
    // The outline holds four scenes, so an unforced plan ends within the call with a message that
    // counts them.
    plan(false);
    EXPECT_EQ(OutlineTestView::of(state()).planning.message, "Found 4 existing scenes.");
    EXPECT_FALSE(OutlineTestView::of(state()).planning.failed);
    EXPECT_TRUE(frames().empty()) << "an outline with scenes is planned again only when forced";

    plan(true);
    EXPECT_TRUE(OutlineTestView::of(state()).planning.run.running);
    // The run stops running before its task is done, and the task still has work on the result.
    // Waiting for both keeps the checks below from looking in between.
    ASSERT_TRUE(run_until([&] { return !OutlineTestView::of(state()).planning.run.running && !OutlineTestView::of(state()).planning.task; }, 100000));
    auto const sent = frames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["enable_interactive"], true);
    EXPECT_EQ(sent[0]["enable_scene_editing"], true);
    EXPECT_EQ(sent[0]["force_regenerate"], true);
    // A plan covers the whole project, so no page is given as its context, unlike a rewrite or a
    // continuation. `world_data` is sent as null and not left out.
    EXPECT_FALSE(sent[0].contains("page_context"));
    EXPECT_TRUE(sent[0]["world_data"].is_null());
    // A new run uses one id for both. The recovery of a run, checked in the next test, repeats
    // that id in both places.
    EXPECT_EQ(sent[0]["session_id"], sent[0]["operation_id"]);

    // The review put the planned scenes in once, with the ids the stand-in gave them.
    std::vector<std::string> held;
    {
        auto lock = service->lock();
        for (auto const& scene : standin::demo::library_of(*service).scenes) {
            if (scene["project_id"] == "project-salt-road") {
                held.push_back(scene["id"]);
            }
        }
    }
    // Compared in order and without sorting, so a scene put in twice or out of place would fail
    // here.
    EXPECT_EQ(ids(), held);
    EXPECT_EQ(OutlineTestView::of(state()).planning.message, fmt::format("Generated {} scenes successfully!", held.size()));
    EXPECT_FALSE(OutlineTestView::of(state()).planning.card.current()) << "the review hid the card";

    // The family's error shows the service's message; an unreadable frame, the plain failure.
    struct Case {
        standin::RealtimeFeatures::Failure failure;
        std::string_view text;
    };
    for (auto const& c : {Case{standin::RealtimeFeatures::Failure::Error, "The writing could not be generated."},
                          Case{standin::RealtimeFeatures::Failure::EmptyError, planning::failed_text},
                          Case{standin::RealtimeFeatures::Failure::Unreadable, planning::failed_text}}) {
        features->script("intelligent_scene_generation", c.failure);
        plan(true);
        ASSERT_TRUE(run_until([&] { return !OutlineTestView::of(state()).planning.run.running && !OutlineTestView::of(state()).planning.task; }, 100000));
        EXPECT_TRUE(OutlineTestView::of(state()).planning.failed) << c.text;
        EXPECT_EQ(OutlineTestView::of(state()).planning.message, c.text);
    }
}

TEST_F(OutlineTest, AKeptRunIsFollowedAgainByTheProjectsNextOutlineThroughAPendingResult)
{
    // The plan's first frame goes out; the rest waits for a recovery, which the stand-in answers
    // "result_pending" once before it sends the rest.
    features->script("intelligent_scene_generation", standin::RealtimeFeatures::Failure::Pending);
    act([](Outline& o, vorn::Window&, vorn::Context<Outline>& c) {
        OutlineTestView::of(o).open_page = std::pair{std::string("page-salt-road-1"), std::uint64_t{500}};
        o.plan_scenes(true, c);
        return 0;
    });
    // One frame is enough: the run has started on the service, and its id can be read from the
    // frame.
    ASSERT_TRUE(run_until([&] { return frames().size() == 1; }));
    std::string const id = frames()[0]["operation_id"];
    // The record is kept for a user and a project together, so another account or another project
    // does not pick up this run.
    std::string const key = planning::recovery::key(OutlineTestView::of(state()).connection.signed_in().user_id(), "project-salt-road");
    // Opens the store anew on each call, so it sees what was really written and not a value the
    // outline holds in memory.
    auto kept = [&] { return local::LocalStore::open(*store).setting(key).value(); };
    ASSERT_TRUE(run_until([&] { return kept().has_value(); }));
    EXPECT_NE(kept()->find(id), std::string::npos);

    // Leaving the project drops its outline with the run under way; the record stays.
    outline.reset();
    // Returns once the view shows the asked page with its draft. Checking the page's id matters,
    // because the view of the page before may still be open and also has a draft.
    auto open_page = [&](std::string project, std::string page) {
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.navigate(Place::Page{project, page}, window, c); });
        return run_until([&] {
            return read([&](Workspace const& w, vorn::App& app) {
                auto view = w.open_view();
                return view && app.read_entity(*view).page().id == page && app.read_entity(*view).draft() != nullptr;
            });
        });
    };
    ASSERT_TRUE(open_page("project-long-winter", "page-long-winter-draft"));
    // The fixture gave up its handle above, so this shows that the workspace does not hold on to
    // the old project's outline either. The next outline has to find the run through the record
    // alone.
    EXPECT_FALSE(read([](Workspace const& w, vorn::App&) { return w.kept_outline(); }));
    EXPECT_TRUE(kept().has_value());

    // The project's next outline reads the record and follows the run to its end.
    ASSERT_TRUE(open_page("project-salt-road", "page-salt-road-1"));
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.toggle_outline(window, c); });
    outline = read([](Workspace const& w, vorn::App&) { return w.shown_outline(); });
    ASSERT_TRUE(outline);
    // The "result_pending" answer keeps the run; it is re-attached 2 s later on the application's clock.
    auto const ended = [&] { return !OutlineTestView::of(state()).loading && !OutlineTestView::of(state()).planning.task && !OutlineTestView::of(state()).planning.run.running; };
    bool retrying_seen = false;
    // Steps of 100 ms, at most 40 s of the application's clock. The 2 s before re-attaching take
    // 20 of them.
    for (int step = 0; step < 400 && !ended(); ++step) {
        cx->run_until_parked();
        // The line about reconnecting is replaced when the run goes on, so it is looked for on
        // every step and remembered. After the end it would be gone.
        retrying_seen = retrying_seen || OutlineTestView::of(state()).planning.message.starts_with("Scene generation could not be confirmed.");
        if (!ended()) {
            cx->advance_clock(100ms);
            std::this_thread::sleep_for(2ms);
        }
    }
    ASSERT_TRUE(ended());
    EXPECT_TRUE(retrying_seen) << "the pending result showed the reconnecting line";
    EXPECT_FALSE(OutlineTestView::of(state()).planning.failed) << OutlineTestView::of(state()).planning.message;
    std::vector<std::string> held;
    {
        auto lock = service->lock();
        for (auto const& scene : standin::demo::library_of(*service).scenes) {
            if (scene["project_id"] == "project-salt-road") {
                held.push_back(scene["id"]);
            }
        }
    }
    EXPECT_EQ(OutlineTestView::of(state()).planning.message, fmt::format("Generated {} scenes successfully!", held.size()));
    auto listed = ids();
    // Both sides are sorted because only the set of scenes matters here; their order is checked in
    // the test of planning.
    std::ranges::sort(listed);
    std::ranges::sort(held);
    EXPECT_EQ(listed, held);
    EXPECT_FALSE(kept().has_value()) << "the run's end removes its record";

    // Each re-attaching frame is the bare recovery, keys in order: the first was answered
    // "result_pending", a later one with the rest of the plan.
    std::string const recovery = fmt::format(R"({{"type":"intelligent_scene_generation","operation_id":"{}","session_id":"{}","recovery_only":true}})", id, id);
    std::vector<std::string> recoveries;
    for (auto const& frame : service->area<standin::RealtimeArea>().endpoint().received()) {
        if (frame.find(R"("recovery_only":true)") != std::string::npos) {
            recoveries.push_back(frame);
        }
    }
    // At least two: one answered "result_pending" and one that brought the rest. The number is
    // left open above that, since each further try sends the same frame.
    ASSERT_GE(recoveries.size(), 2u);
    for (auto const& frame : recoveries) {
        EXPECT_EQ(frame, recovery);
    }
}

TEST_F(OutlineTest, AReviewWithoutScenesKeepsTheListAndClosingKeepsDrafting)
{
    auto const before = ids();
    act([](Outline& o, vorn::Window&, vorn::Context<Outline>& c) {
        // No request is sent: the run is marked as running by hand and the event is handed
        // straight to the outline, which gives a review with no scenes at all.
        OutlineTestView::of(o).planning.run.running = true;
        o.planned(realtime::tessaline::SceneEvent(realtime::tessaline::SceneReview{}), c);
        return 0;
    });
    EXPECT_EQ(ids(), before) << "an empty review would empty the list the service still holds";
    // `delivered` stays false, so the empty review does not count as having brought the plan's
    // scenes.
    EXPECT_FALSE(OutlineTestView::of(state()).planning.delivered);

    act([](Outline& o, vorn::Window& window, vorn::Context<Outline>& c) {
        // The drafting state is set by hand as well. The message has to survive `closed`
        // unchanged, which shows that hiding the panel does not reset the run.
        OutlineTestView::of(o).drafting.run.running = true;
        OutlineTestView::of(o).drafting.message = "Drafting: write_page";
        o.closed(window, c);
        return 0;
    });
    EXPECT_TRUE(OutlineTestView::of(state()).drafting.run.running) << "hiding the panel leaves the drafting run to end and refresh the library";
    EXPECT_EQ(OutlineTestView::of(state()).drafting.message, "Drafting: write_page");
}

TEST_F(OutlineTest, AContinuationPlacesItsScenesAfterTheAnchorAndSavesTheMovedOnesFirst)
{
    act([](Outline& o, vorn::Window& window, vorn::Context<Outline>& c) {
        OutlineTestView::of(o).open_page = std::pair{std::string("page-salt-road-1"), std::uint64_t{500}};
        // The order matters: `open_insert` sets the anchor, `open_continue` opens the form there,
        // and the form must exist before its count and guidance can be filled in.
        o.open_insert(Saved{"scene-harbour-arrival"}, window, c);
        o.open_continue(window, c);
        OutlineTestView::of(o).insert.form()->count = 2;
        OutlineTestView::of(o).insert.form()->guidance.update(c, [](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>&) {
            // The spaces are there to be trimmed: the frame is expected to carry "A storm".
            area.content.replace(0, 0, "  A storm  ");
        });
        o.submit_continue(window, c);
        return 0;
    });
    // The panel stays open and marked as drafting while the run goes on; it closes when the
    // continuation has been saved.
    EXPECT_TRUE(OutlineTestView::of(state()).insert.is_open() && OutlineTestView::of(state()).insert.drafting());
    // Meanwhile the writer adds a blank scene on page 2: the continuation keeps it.
    act([](Outline& o, vorn::Window& window, vorn::Context<Outline>& c) {
        // A continuation is already running, so this call starts nothing, and still answers true.
        // Exactly two scenes are created afterwards, both on page 1, which shows that no second
        // run took place.
        EXPECT_TRUE(o.continue_after(Saved{"scene-lanterns"}, "x", window, c)) << "busy counts as started";
        return 0;
    });
    ASSERT_TRUE(run_until([&] { return !OutlineTestView::of(state()).insert.is_open(); }, 200000));
    json const frame = frames().at(0);
    EXPECT_EQ(frame["custom_instructions"], "A storm");
    EXPECT_EQ(frame["scenes_per_page"], 2);
    EXPECT_EQ(frame["page_context"]["generation_mode"], "continue_from_here");
    EXPECT_EQ(frame["page_context"]["next_scene"]["id"], "scene-three-coastlines");
    auto const moved = service->requests_to("PATCH", "/api/v1/scenes/batch/update");
    auto const created = bodies("POST", scenes_path);
    ASSERT_EQ(moved.size(), 1u);
    // Two scenes come in after order 0 and take 1 and 2, so the scene that had order 1 moves to 1
    // + 2 = 3. The anchor keeps its place and is not sent.
    EXPECT_EQ(json::parse(moved[0].body), (json{{"items", {{{"id", "scene-three-coastlines"}, {"updates", {{"sort_order", 3}}}}}}}));
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0]["title"], "Every road ends at the") << "titled from the page, never by the guidance";
    EXPECT_EQ(created[0]["sort_order"], 1);
    EXPECT_EQ(created[1]["sort_order"], 2);
    EXPECT_EQ(created[0]["page_id"], "page-salt-road-1");
    auto const list = ids();
    // Four scenes and two new ones. The new ones stand at indices 1 and 2, so the scene that
    // followed the anchor is now at index 3 and numbered 1.4.
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0], "scene-harbour-arrival");
    EXPECT_TRUE(list[1].starts_with("scene-") && list[1] != "scene-three-coastlines") << "saved under the service's id";
    EXPECT_EQ(list[3], "scene-three-coastlines");
    EXPECT_EQ(OutlineTestView::of(state()).scenes[3].display_number(), "1.4");
    // The selection goes to the first of the new scenes.
    EXPECT_EQ(OutlineTestView::of(state()).selected, OutlineTestView::of(state()).scenes[1].key);
}

TEST_F(OutlineTest, AContinuationKeepsEditsMadeWhileItWasSavedAndShowsItsFailures)
{
    act([](Outline& o, vorn::Window&, vorn::Context<Outline>&) {
        OutlineTestView::of(o).open_page = std::pair{std::string("page-salt-road-1"), std::uint64_t{500}};
        return 0;
    });
    // The creation takes 600 ms to answer, which leaves time to rename another scene in between.
    // The scripted answer names the new scene "scene-late", so it can be found in the list.
    service->script("POST", std::string(scenes_path),
                    standin::Script::respond(standin::Reply::json(201, R"({"scene":{"id":"scene-late","project_id":"project-salt-road","page_id":"page-salt-road-2","page_number":2,"sort_order":1,"title":"x","summary":"y","updated_at":"2025-03-01T12:00:00Z"}})"), 600ms));
    act([](Outline& o, vorn::Window& window, vorn::Context<Outline>& c) {
        return o.continue_after(Saved{"scene-lanterns"}, "", window, c);
    });
    // The rename below must fall after the creation was sent and before its answer. Renaming
    // earlier would not show whether the continuation writes back a list it copied at the start.
    ASSERT_TRUE(run_until([&] { return !service->requests_to("POST", std::string(scenes_path)).empty(); }, 100000));
    act([](Outline& o, vorn::Window&, vorn::Context<Outline>&) {
        OutlineTestView::of(o).scenes[0].title = "Renamed meanwhile";
        return 0;
    });
    ASSERT_TRUE(run_until([&] { return !OutlineTestView::of(state()).insert.is_open(); }, 200000));
    EXPECT_EQ(OutlineTestView::of(state()).scenes[0].title, "Renamed meanwhile") << "the continuation does not restore its old copy";
    // Right after its anchor, the only scene of page 2 at index 2, and before the scene without a
    // page.
    EXPECT_EQ(ids()[3], "scene-late");
    EXPECT_EQ(frames().at(0)["custom_instructions"], "") << "no guidance is an empty string, never left out";
    EXPECT_TRUE(frames().at(0)["page_context"]["next_scene"].is_null()) << "after the last scene of its page";

    // A page without story gives no scene; a refused creation reloads the list.
    service->script("POST", std::string(scenes_path), standin::Script::respond(standin::Reply::refusal(500, "oops", "The scenes could not be kept.")));
    act([](Outline& o, vorn::Window& window, vorn::Context<Outline>& c) { return o.continue_after(Saved{"scene-harbour-arrival"}, "", window, c); });
    // On failure the form stays open but is no longer drafting, so the writer can read the error
    // and try again.
    ASSERT_TRUE(run_until([&] { return OutlineTestView::of(state()).insert.is_open() && !OutlineTestView::of(state()).insert.drafting(); }, 200000));
    EXPECT_EQ(OutlineTestView::of(state()).insert.form()->error, util::SharedString("The scenes could not be kept."));
    // The failed creation is followed by a fresh read of the list; the test waits for it to end so
    // that it does not run on into the teardown.
    ASSERT_TRUE(run_until([&] { return !OutlineTestView::of(state()).reading; }));
}

TEST_F(OutlineTest, TooLittleStoryRefusesTheContinuation)
{
    // Pages not known for the outline's project: the open page's live count is all the story.
    auto words = [&](std::uint64_t live) {
        act([&](Outline& o, vorn::Window&, vorn::Context<Outline>&) {
            OutlineTestView::of(o).project_id = "project-unlisted";
            OutlineTestView::of(o).open_page = std::pair{std::string("page-salt-road-1"), live};
            return 0;
        });
        return cx->read_entity(*outline, [](Outline const& o, vorn::App& app) { return o.readiness(app); });
    };
    EXPECT_EQ(words(99), 99u);
    // 99 words are one too few. The call answers false and sends no frame, but the menu opens at
    // the anchor without the form.
    bool const opened = act([](Outline& o, vorn::Window& window, vorn::Context<Outline>& c) {
        return o.continue_after(Saved{"scene-harbour-arrival"}, "", window, c);
    });
    EXPECT_FALSE(opened);
    EXPECT_TRUE(OutlineTestView::of(state()).insert.is_open() && !OutlineTestView::of(state()).insert.form()) << "the menu stays open at the anchor";
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(words(100), 100u);
    act([](Outline& o, vorn::Window& window, vorn::Context<Outline>& c) {
        // The same menu is still open at its anchor, and with 100 words the form opens: the limit
        // itself is accepted.
        o.open_continue(window, c);
        return 0;
    });
    EXPECT_TRUE(OutlineTestView::of(state()).insert.form()) << "100 words are enough";
}

TEST_F(OutlineTest, DraftingSendsItsSettingsAndEndsAsTheStandInAnswers)
{
    // `dari_vuzar` has no value until the writing settings have been read. Drafting waits for it
    // here, so the first request does not depend on how fast that read was.
    ASSERT_TRUE(run_until([&] {
        return cx->read_entity(OutlineTestView::of(state()).writing_settings, [](writing_settings::WritingSettings const& w, vorn::App&) {
            return w.dari_vuzar().value() != nullptr;
        });
    }));
    auto pages = [&] {
        auto lock = service->lock();
        return standin::demo::library_of(*service).project_pages("project-salt-road").size();
    };
    auto draft = [&] {
        // Whether the run started is read as it starts: on a loaded machine the stand-in's whole
        // answer can come in before `act` has waited out the tasks it left.
        bool const started = act([](Outline& o, vorn::Window&, vorn::Context<Outline>& c) {
            // Two pages with a target of 120 words between 100 and 200. These are the numbers the
            // request is compared with below.
            OutlineTestView::of(o).settings = settings::GenerationSettings{2, settings::WordTarget{120, 100, 200, false}, false};
            o.draft_pages(c);
            return OutlineTestView::of(o).drafting.run.running;
        });
        EXPECT_TRUE(started);
        // The run and its task must both have ended, since the final message and the new pages are
        // checked right after.
        EXPECT_TRUE(run_until([&] { return !OutlineTestView::of(state()).drafting.run.running && !OutlineTestView::of(state()).drafting.task; }, 100000));
    };

    auto const before = pages();
    draft();
    EXPECT_EQ(pages(), before + 2);
    EXPECT_TRUE(OutlineTestView::of(state()).drafting.message.starts_with("Complete! Generated 2 pages (")) << OutlineTestView::of(state()).drafting.message;
    // The request as sent: its keys in their order, the word target as set.
    std::string sent;
    // Goes through the raw frames and keeps the last one that drafts.
    for (auto const& frame : service->area<standin::RealtimeArea>().endpoint().received()) {
        if (frame.find("\"tessaline_generate\"") != std::string::npos) {
            sent = frame;
        }
    }
    // The position of each key in the text; the keys are in order if the positions rise. A missing
    // key gives npos, the largest value, which would still sort correctly in last place, so each
    // one is checked on its own as well.
    std::vector<std::size_t> places;
    for (auto const* key : {"\"type\"", "\"operation_id\"", "\"session_id\"", "\"world_data\"", "\"project_id\"", "\"page_count\"",
                            "\"force_regenerate\"", "\"word_count\"", "\"base_style\"", "\"characteristics\""}) {
        places.push_back(sent.find(key));
        EXPECT_NE(places.back(), std::string::npos) << key << " in " << sent;
    }
    EXPECT_TRUE(std::ranges::is_sorted(places)) << sent;
    auto const request = json::parse(sent);
    EXPECT_EQ(request["word_count"], (json{{"target", 120}, {"min_words", 100}, {"max_words", 200}, {"use_dynamic", false}}));
    EXPECT_EQ(request["page_count"], 2);
    EXPECT_TRUE(request["world_data"].is_null());

    using Failure = standin::RealtimeFeatures::Failure;
    struct Case {
        // Names the case in the messages of failed checks.
        char const* what;
        Failure script;
        std::string message;
        // None for the family's error: the stand-in has drafted by the time its script replaces the stream.
        std::optional<std::size_t> new_pages;
        bool review;
    };
    // The cases run one after another on the same project, so pages pile up. Each is measured
    // against the count taken just before it.
    std::vector<Case> const cases{
        {"recovered drafts", Failure::Recovered, std::string(drafting::recovered_text), 2, false},
        {"a review pause", Failure::Review, "Review the scenes before 2 pages are written", 0, true},
        {"an unconfirmed result", Failure::Unconfirmed, std::string(realtime::tessaline::unconfirmed_message), 2, false},
        {"a failed run", Failure::RunFailed, "The 2 pages could not be written.", 0, false},
        {"the family's error", Failure::Error, "Generation failed: The writing could not be generated.", std::nullopt, false},
    };
    for (auto const& c : cases) {
        auto const had = pages();
        features->script("tessaline_generate", c.script);
        draft();
        EXPECT_EQ(OutlineTestView::of(state()).drafting.message, c.message) << c.what;
        if (c.new_pages) {
            EXPECT_EQ(pages(), had + *c.new_pages) << c.what;
        }
        // Covers the cases that add no pages and the one with no fixed count, which `value_or(0)`
        // treats alike. For those that add two pages the card is not checked.
        if (c.new_pages.value_or(0) == 0) {
            EXPECT_FALSE(OutlineTestView::of(state()).drafting.card.current()) << c.what << ": a run that ended short hides its card";
        }
    }
    // The review handed back the project's scenes, with their ids, in the stand-in's order.
    std::vector<std::string> held;
    {
        auto lock = service->lock();
        for (auto const& scene : standin::demo::library_of(*service).scenes) {
            if (scene["project_id"] == "project-salt-road") {
                held.push_back(scene["id"]);
            }
        }
    }
    // Among the cases above, the review pause is the one that hands over scenes, and its list is
    // still the outline's after the cases that followed.
    EXPECT_EQ(ids(), held);
}

TEST_F(OutlineTest, TheGenerationSettingsPopoverKeepsOnlyATargetItAccepts)
{
    auto const current = OutlineTestView::of(state()).settings;
    auto const return_focus = OutlineTestView::of(state()).focus_handle;
    // The popover is made on its own, without pressing the button that opens it. It gets a weak
    // handle to the outline, so it does not keep the outline alive.
    auto const popover = in_window([&](vorn::Window& window, vorn::App& app) {
        return app.new_entity<settings_popover::SettingsPopover>([&](vorn::Context<settings_popover::SettingsPopover>& c) {
            return settings_popover::SettingsPopover(outline->downgrade(), current, return_focus, window, c);
        });
    });
    int dismissed = 0;
    // The subscription is held in a variable for the rest of the test, so that each dismissal is
    // counted until the end.
    auto listening = cx->update([&](vorn::App& app) {
        return app.subscribe<vorn::DismissEvent>(popover, [&](auto const&, vorn::DismissEvent const&, vorn::App&) { ++dismissed; });
    });
    auto with = [&](auto f) {
        in_window([&](vorn::Window&, vorn::App& app) {
            app.update_entity(popover, [&](settings_popover::SettingsPopover& p, vorn::Context<settings_popover::SettingsPopover>& c) { f(p, c); });
        });
        cx->run_until_parked();
    };
    // The settings as edited in the popover, which are not the outline's until Save has kept them.
    auto popover_state = [&] {
        return cx->read_entity(popover, [](settings_popover::SettingsPopover const& p, vorn::App&) { return p.edited_settings(); });
    };
    auto type = [&](std::string_view text) {
        auto field = cx->read_entity(popover, [](settings_popover::SettingsPopover const& p, vorn::App&) { return p.words_field(); });
        cx->update_entity(field, [&](ui::text_field::TextField& f, vorn::Context<ui::text_field::TextField>& c) { f.set_text(text, c); });
        cx->run_until_parked();
    };
    std::string const key = settings::GenerationSettings::key(OutlineTestView::of(state()).connection.signed_in().user_id(), "project-salt-road");
    // The text as stored, so that the names of the keys and their order are checked as well.
    auto kept = [&] { return OutlineTestView::of(state()).store.setting(key).value(); };

    // The stepper stays within 1 and 10 pages.
    for (int i = 0; i < 12; ++i) {
        // Twelve presses are more than the whole range from 1 to 10, so the stepper meets its
        // limit from any starting value. The same holds on the way down.
        with([](auto& p, auto& c) { p.more_pages(c); });
    }
    EXPECT_EQ(popover_state().page_count, settings::most_pages);
    for (int i = 0; i < 12; ++i) {
        with([](auto& p, auto& c) { p.fewer_pages(c); });
    }
    EXPECT_EQ(popover_state().page_count, 1u);
    // From 1 page two presses make 3, the count stored below. The automatic word count has to be
    // off for a typed target to count.
    with([](auto& p, auto& c) {
        p.more_pages(c);
        p.more_pages(c);
        p.set_auto_words(false, c);
    });

    // Below the accepted range: invalid; neither Save nor Enter keeps anything, and the popover stays.
    type("12");
    // 12 is below the least accepted value, 500, as the stored settings below show.
    EXPECT_FALSE(cx->read_entity(popover, [](auto const& p, vorn::App&) { return p.target_accepted(); }));
    with([](auto& p, auto& c) { p.save(c); });
    in_window([&](vorn::Window&, vorn::App& app) {
        auto field = app.read_entity(popover).words_field();
        // Enter in the field arrives as this event, so it takes another path to saving than the
        // call above and has to be refused separately.
        app.update_entity(field, [](ui::text_field::TextField&, vorn::Context<ui::text_field::TextField>& c) { c.emit(ui::text_field::TextFieldEvent::Submit); });
    });
    cx->run_until_parked();
    EXPECT_EQ(kept(), std::nullopt);
    EXPECT_EQ(dismissed, 0);
    // The field shows 12, but the edited settings keep 2000. Text that is refused does not reach
    // them, so a later save cannot store it.
    EXPECT_EQ(popover_state().word_count->target, 2000u) << "the last accepted target stays what Save would keep";

    type("1200");
    with([](auto& p, auto& c) { p.save(c); });
    // Saving finishes asynchronously, and the popover is dismissed at its end. The stored text is
    // compared only after that.
    ASSERT_TRUE(run_until([&] { return dismissed == 1; }));
    EXPECT_EQ(kept(), R"({"pageCount":3,"wordCount":{"target":1200,"minWords":500,"maxWords":5000,"useDynamic":false},"forceRegenerate":false})");
    EXPECT_EQ(OutlineTestView::of(state()).settings, (settings::GenerationSettings{3, settings::WordTarget{1200, 500, 5000, false}, false}))
        << "once kept, the settings are the outline's";
    EXPECT_FALSE(OutlineTestView::of(state()).settings_task.has_value());
}

TEST_F(OutlineTest, EachRequestRefusedForAnEndedSessionEndsItOnce)
{
    // A real sign-in gives a valid refresh token, which the service then forgets. The session
    // looks intact to the application until it tries to use that token.
    auto session = auth::testing_support::wait(firebase->sign_in_with_password("writer@example.com", "correct horse 1")).value();
    {
        auto lock = service->lock();
        area().refresh_tokens.clear();
    }
    auto base = connect();
    // Built from the user's id and the refresh token, so a request first has to obtain a new
    // token. That is refused, and the request itself does not go out.
    connection::Connection ended(base.client(), auth::SignedIn::kept(*firebase, {session.user_id, std::nullopt, session.refresh_token}),
                                 std::nullopt);
    std::vector<OutlineEvent> heard;
    auto listening = cx->update([&](vorn::App& app) {
        return app.subscribe<OutlineEvent>(*outline, [&](vorn::Entity<Outline> const&, OutlineEvent const& e, vorn::App&) { heard.push_back(e); });
    });
    act([&](Outline& o, vorn::Window&, vorn::Context<Outline>&) {
        // The outline was opened with a working session; only its connection is exchanged, which
        // leaves the scenes already read in place.
        OutlineTestView::of(o).connection = ended;
        return 0;
    });
    commit(Saved{"scene-harbour-arrival"}, editing::SceneField::Title, "Never sent");
    act([](Outline& o, vorn::Window&, vorn::Context<Outline>& c) {
        o.delete_scene(Saved{"scene-lanterns"}, c);
        return 0;
    });
    ASSERT_TRUE(run_until([&] { return OutlineTestView::of(state()).saves.empty(); }));
    // Two requests, an edit and a deletion, give two events: one each, with no repeats.
    EXPECT_EQ(heard, (std::vector<OutlineEvent>{OutlineEvent::SessionEnded, OutlineEvent::SessionEnded}));
    EXPECT_TRUE(service->requests_to("PATCH", "/api/v1/scenes/scene-harbour-arrival").empty());
    EXPECT_EQ(ids().size(), 4u) << "the refused deletion keeps its scene";
}

TEST_F(OutlineTest, TheCompanionsGenerationContinuesAfterThePagesLastSceneAndNamesTheNewOnes)
{
    act([](Outline& o, vorn::Window&, vorn::Context<Outline>&) {
        OutlineTestView::of(o).open_page = std::pair{std::string("page-salt-road-1"), std::uint64_t{500}};
        return 0;
    });
    // The command's project, page and guidance. The outline is already open on that page, with 500
    // words set as its story.
    auto const done = carry({"project-salt-road", "page-salt-road-1", "Lanterns go dark"});
    // The first check is for an answer in time, the second for success; the message tells which of
    // the two failed.
    ASSERT_TRUE(done && *done) << (done && !*done ? (*done).error()->result.summary : "no answer");
    auto const& result = **done;
    EXPECT_EQ(result.summary, "Planned 1 scenes.");
    EXPECT_EQ(result.stage, api::vael::run::Stage::saved);
    ASSERT_EQ(result.scene_ids.size(), 1u);
    auto const frame = frames().at(0);
    // The command names a page but no scene, so the outline picks the anchor itself: the last
    // scene of that page.
    EXPECT_EQ(frame["page_context"]["after_scene"]["id"], "scene-three-coastlines") << "after the last scene of the command's page";
    EXPECT_EQ(frame["custom_instructions"], "Lanterns go dark");
    EXPECT_EQ(stored(result.scene_ids[0])["title"], "The harbour of Vell smelled") << "titled from the page, never by the guidance";

    // A page without scenes of its own gets them as its first, after the story of the page before.
    act([](Outline& o, vorn::Window&, vorn::Context<Outline>&) {
        OutlineTestView::of(o).open_page = std::pair{std::string("page-salt-road-3"), std::uint64_t{500}};
        return 0;
    });
    // The workspace's open page is moved too, so that it agrees with the page set on the outline
    // and the one named in the command.
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.navigate(Place::Page{"project-salt-road", "page-salt-road-3"}, window, c);
    });
    auto const first = carry({"project-salt-road", "page-salt-road-3", ""});
    ASSERT_TRUE(first && *first) << (first && !*first ? (*first).error()->result.summary : "no answer");
    ASSERT_EQ((**first).scene_ids.size(), 1u);
    // The last frame, as the first one belongs to the continuation above.
    auto const onto = frames().back();
    EXPECT_EQ(onto["page_context"]["page_number"], 3);
    // Page 3 has no scene to continue from, so the story goes on from the one on page 2. The new
    // scene still belongs to page 3, with order 0 and the number 3.1.
    EXPECT_EQ(onto["page_context"]["after_scene"]["id"], "scene-lanterns") << "the last scene of the page before";
    auto const made = stored((**first).scene_ids[0]);
    EXPECT_EQ(made["page_id"], "page-salt-road-3");
    EXPECT_EQ(made["page_number"], 3);
    EXPECT_EQ(made["sort_order"], 0);
    auto const placed = std::ranges::find(OutlineTestView::of(state()).scenes, SceneKey(Saved{(**first).scene_ids[0]}), &scenes::OutlineScene::key);
    ASSERT_NE(placed, OutlineTestView::of(state()).scenes.end());
    EXPECT_EQ(placed->display_number(), "3.1");

    // The outline belongs to another project than the command names. The answer arrives, hence the
    // first check, but it is an error with a text to show.
    auto const elsewhere = carry({"project-other", "page-salt-road-1", ""});
    ASSERT_TRUE(elsewhere && !*elsewhere);
    EXPECT_EQ((*elsewhere).error()->result.summary, "The page's outline isn't available.");
}

// The same way of carrying out a command, on the companion's fixture: it gives access to what the
// companion points at while the command runs.
class CompanionOutlineTest : public Carrying<vael::fixture::CompanionTest> {};

TEST_F(CompanionOutlineTest, TheCompanionPointsAtGenerateScenesWhileAnEmptyOutlineStartsItsPlanThenStops)
{
    {
        auto lock = service->lock();
        // Taken out before the page is opened, so the outline's first read already finds no scenes
        // and the plan is what fills it.
        std::erase_if(standin::demo::library_of(*service).scenes, [](json const& scene) { return scene["project_id"] == "project-salt-road"; });
    }
    open_on_page();
    std::vector<std::string> pointed;
    auto watching = cx->update([&](vorn::App& app) {
        // Keeps the sequence of what the companion pointed at. It may notify several times without
        // moving its pointer, so an entry equal to the last one is left out, and "nothing" stands
        // for no pointer.
        return app.observe(*companion, [&](vorn::Entity<vael::Vael> const& v, vorn::App& app) {
            auto const& spotlight = vael::VaelTestView::of(v.read(app)).spotlight;
            std::string const seen = spotlight ? fmt::format("{}: {}", spotlight->target, spotlight->caption.view()) : "nothing";
            if (pointed.empty() || pointed.back() != seen) {
                pointed.push_back(seen);
            }
        });
    });
    auto const out = carry({"project-salt-road", "page-salt-road-1", ""});
    ASSERT_TRUE(out && *out) << (out && !*out ? (*out).error()->result.summary : "no answer");
    auto const at = std::ranges::find(pointed, "editor.outline.generate-first: Generating scenes for this page");
    ASSERT_NE(at, pointed.end()) << fmt::format("{}", fmt::join(pointed, " | "));
    // Searched from the place found above, not from the beginning: the list may well start with
    // "nothing" before the companion pointed at anything, and that would prove nothing about its
    // stopping.
    EXPECT_NE(std::find(at, pointed.end(), "nothing"), pointed.end()) << "the companion stops pointing once the plan started";
}

}  // namespace workspace::outline::tests
