// What Vael remembers, in the workspace's settings against the stand-in over REST and the
// realtime channel: the two lists, forgetting, clearing with the writer's answer, and the editor
// of a kept note.

#include <set>

#include <gtest/gtest.h>

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "testing/service/memories_area.h"
#include "testing/service/story_notes.h"
#include "workspace/home/local_offset.h"
#include "workspace/settings/section.h"
#include "workspace/settings/settings.h"
#include "workspace/settings/vael/vael.h"
#include "workspace/tests/live_fixture.h"
#include "workspace/workspace.h"

namespace workspace::settings::vael {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using Failure = standin::RealtimeFeatures::Failure;
using api::vael::memory::Memory;

class VaelMemoriesTest : public workspace::testing::LiveWorkspaceTest {
protected:
    void SetUp() override
    {
        // Comes first: the service and the account used below are set up by the base fixture.
        LiveWorkspaceTest::SetUp();
        auto lock = service->lock();
        auto& notes = service->area<standin::StoryNotesArea>().notes[account_area().email];
        // Four notes of three projects, newest first. s1 and s3 share a project, s4 has the same
        // title under another project id, and s2 has no title, so that grouping by id and the
        // fallback title can both be told apart.
        notes = {story("s1", "p-salt", "The Salt Road", "2026-03-02T09:00:00Z"), story("s2", "p-letters", "", "2026-03-02T08:00:00Z"),
                 story("s3", "p-salt", "The Salt Road", "2026-03-01T08:00:00Z"), story("s4", "p-other", "The Salt Road", "2026-03-01T07:00:00Z")};
        auto& asked = service->area<standin::MemoriesArea>();
        // One note that holds in every project and one bound to p-salt, so an edit can start from
        // either scope.
        asked.add("m1", "I prefer short sentences.", std::nullopt);
        asked.add("m2", "Oskar never lies.", std::string("p-salt"));
    }

    // Builds a story note as the service sends it. The kind and the text are fixed; tests that
    // need other text overwrite it.
    static Json story(std::string id, std::string project, std::string title, std::string time)
    {
        return Json{{"id", id}, {"project_id", project}, {"project_title", title}, {"kind", "fact"},
                    {"content", "A note."}, {"updated_at", time}};
    }

    // Opens the section the ordinary way and waits for both lists. It returns a value, so the wait
    // uses EXPECT: the ASSERT macros work only in functions that return void.
    vorn::Entity<VaelSettings> shown()
    {
        open(live());
        update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            w.show_settings_section(byte_of(SettingsSection::Vael), window, c);
        });
        auto const view = read([](Workspace const& w, vorn::App&) { return w.kept_settings(); }).value();
        auto pane = cx->read_entity(view, [](Settings const& s, vorn::App&) { return s.vael(); });
        // `this->` is needed because the local `pane` hides the member. The member must be set
        // before loaded(), which reads through it.
        this->pane.emplace(pane);
        EXPECT_TRUE(run_until([&] { return loaded(); }));
        return pane;
    }

    // Runs `f` with the pane open to change and with the window and context its methods take, then
    // passes on what `f` returns.
    template <typename F>
    auto in_pane(F f)
    {
        return in_window([&](vorn::Window& window, vorn::App& app) {
            return app.update_entity(*pane, [&](VaelSettings& p, vorn::Context<VaelSettings>& c) { return f(p, window, c); });
        });
    }
    // The read-only partner of in_pane. The result is returned by value, so a note or list taken
    // through it is a copy that later updates leave alone.
    template <typename F>
    auto of_pane(F f)
    {
        return cx->read_entity(*pane, [&](VaelSettings const& p, vorn::App&) { return f(p); });
    }
    // Both lists must have arrived. After a failed read this stays false, so tests of failures
    // wait on failed() or on idle() instead.
    bool loaded()
    {
        return of_pane([](VaelSettings const& p) { return p.asked().loaded() && p.learned().loaded() && !p.forgetting(); });
    }
    // Holds once nothing is under way. Unlike loaded(), it accepts a failed list, and it also
    // waits for a running save of the note editor.
    bool idle()
    {
        return of_pane([](VaelSettings const& p) {
            return p.asked().state != Listed<Memory>::State::Loading && p.learned().state != Listed<realtime::vael::reading::StoryNote>::State::Loading &&
                   !p.forgetting() && !(p.note_edit() && p.note_edit()->saving);
        });
    }
    std::vector<std::string> story_ids()
    {
        return of_pane([](VaelSettings const& p) {
            std::vector<std::string> ids;
            for (auto const& note : p.learned().list) {
                ids.push_back(note.id);
            }
            return ids;
        });
    }
    std::optional<std::string> notice() { return of_pane([](VaelSettings const& p) { return p.notice(); }); }
    std::optional<std::string> problem() { return of_pane([](VaelSettings const& p) { return p.memories_problem(); }); }
    // The memory requests received so far over the realtime channel, the first listing included,
    // so counts start at 1 once the section has loaded.
    std::vector<nlohmann::json> memory_frames() { return service->area<standin::RealtimeArea>().endpoint().received_of("vael2_memory"); }
    // Waits for the question before answering it, as answering without one would test nothing. A
    // failed ASSERT leaves this helper but not the test that called it.
    void answer_question(bool yes)
    {
        ASSERT_TRUE(run_until([&] { return read([](Workspace const& w, vorn::App&) { return w.confirmation().has_value(); }); }));
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.answer_confirmation(yes, window, c); });
    }
    // Needs an open editor. The text is replaced directly in the area, so Changed is emitted by
    // hand to have the pane's subscription run note_edited, as typing would.
    void set_area_text(std::string text)
    {
        auto const area = of_pane([](VaelSettings const& p) { return p.note_edit()->area; });
        cx->update_entity(area, [&](ui::text_area::TextArea& a, vorn::Context<ui::text_area::TextArea>& c) {
            a.content.replace(0, a.content.text.size(), text);
            c.emit(ui::text_area::TextAreaEvent::Changed);
        });
    }

    // Needs an open editor too; reads the mark that note_edited sets on the area.
    bool area_invalid()
    {
        auto const area = of_pane([](VaelSettings const& p) { return p.note_edit()->area; });
        return cx->read_entity(area, [](ui::text_area::TextArea const& a, vorn::App&) { return a.invalid; });
    }

    // The settings' scrolled element.
    vorn::ScrollHandle scroll()
    {
        auto const view = read([](Workspace const& w, vorn::App&) { return w.kept_settings(); }).value();
        return cx->read_entity(view, [](Settings const& s, vorn::App&) { return s.scroll(); });
    }
    // Draws the window `frames` times with the workspace as its root; the labels assistive
    // technology is then shown.
    // The labels of the accessibility tree's nodes, of its live ones only when `live`.
    std::vector<std::string> drawn_labels(int frames = 3, bool live = false)
    {
        // Asks for the accessibility tree before the first drawing, so that the frames below fill
        // it.
        platform->simulate_a11y_activation();
        for (int i = 0; i < frames; ++i) {
            in_window([&](vorn::Window& window, vorn::App& app) {
                window.set_root(vorn::AnyView(*workspace));
                window.draw_and_present(app);
                // The pane puts its scroll to the memories in a next-frame callback, so without
                // this call the reveal would not happen.
                window.run_next_frame_callbacks(app);
            });
            cx->run_until_parked();
        }
        std::vector<std::string> labels;
        auto const tree = platform->a11y_tree();
        // Walks the tree with a stack. The last child pushed is visited first, so the labels do
        // not come in reading order, and callers search or count them. The 0 is a placeholder for
        // a missing tree, for which the loop does not run.
        std::vector<std::uint64_t> todo{tree ? tree->root() : 0};
        while (tree && !todo.empty()) {
            auto const* node = tree->node(todo.back());
            todo.pop_back();
            if (node != nullptr) {
                // `live` filters the labels alone: the children of a node that is not live are
                // still walked.
                if (!live || node->live) {
                    labels.emplace_back(node->label.view());
                }
                todo.insert(todo.end(), node->children.begin(), node->children.end());
            }
        }
        return labels;
    }
    // `count` story notes, ten a day a minute apart, the newest first: at any offset a day's ten
    // stay on one day.
    void seed_story_notes(int count)
    {
        using namespace std::chrono;
        auto lock = service->lock();
        auto& notes = service->area<standin::StoryNotesArea>().notes[account_area().email];
        notes.clear();
        for (int i = 0; i < count; ++i) {
            sys_days const day = sys_days(2026y / March / 1) - days(i / 10);
            // Note 0 is at 12:09 on March 1, note 9 at 12:00 the same day and note 10 at 12:09 on
            // February 28. Counting the minutes down keeps the whole list newest first.
            Json note = story(fmt::format("many-{}", i), "p-salt", "The Salt Road", fmt::format("{:%Y-%m-%d}T12:{:02}:00Z", day, 9 - i % 10));
            note["content"] = fmt::format("Story note {}.", i);
            notes.push_back(std::move(note));
        }
    }
    // Opens the section at its memories, as the companion does, and draws until they are scrolled to.
    void open_memories()
    {
        open(live());
        update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.open_vael_memories(window, c); });
        auto const view = read([](Workspace const& w, vorn::App&) { return w.kept_settings(); }).value();
        pane.emplace(cx->read_entity(view, [](Settings const& s, vorn::App&) { return s.vael(); }));
        ASSERT_TRUE(run_until([&] { return loaded(); }));
        // The flag drops once the header has been laid out and scrolled to, which takes more than
        // one frame. The limit of ten keeps a reveal that does not finish from hanging the test;
        // the ASSERT after the loop reports it.
        for (int i = 0; i < 10 && of_pane([](VaelSettings const& p) { return p.reveal_memories(); }); ++i) {
            (void)drawn_labels(1);
        }
        ASSERT_FALSE(of_pane([](VaelSettings const& p) { return p.reveal_memories(); }));
        // The frames after the scroll, which show where it put the header.
        (void)drawn_labels(2);
    }

    // Empty until shown() or open_memories() sets it. in_pane and of_pane dereference it
    // unchecked, so one of those has to come first.
    std::optional<vorn::Entity<VaelSettings>> pane;
};

// Showing the section must cost exactly one channel frame and one GET, and the notes must keep the
// order they were sent in.
TEST_F(VaelMemoriesTest, BothListsArriveAsSentAndGroupByDay)
{
    shown();
    auto const frames = memory_frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]["vael_protocol_version"], 2);
    EXPECT_EQ(frames[0]["request"], nlohmann::json({{"action", "list"}}));
    EXPECT_FALSE(frames[0].contains("session_id"));
    EXPECT_EQ(service->requests_to("GET", "/api/v1/vael/memories").size(), 1u);
    EXPECT_EQ(story_ids(), (std::vector<std::string>{"s1", "s2", "s3", "s4"}));
    auto const stories = of_pane([](VaelSettings const& p) { return remembered::stories(p.learned().list); });
    // Four notes give three stories: s3 repeats p-salt, while s4 stays apart because its project
    // id differs under the same title.
    EXPECT_EQ(stories, (std::vector<remembered::Story>{{"p-salt", "The Salt Road"}, {"p-letters", "Untitled project"}, {"p-other", "The Salt Road"}}));
}

// Checks the state between asking for the memories and reaching them. No frame is drawn here, so
// the reveal is still pending while the lists load.
TEST_F(VaelMemoriesTest, TheCompanionsMemoriesOpenTheSectionAtItsMemories)
{
    open(live());
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.open_vael_memories(window, c); });
    auto const view = read([](Workspace const& w, vorn::App&) { return w.kept_settings(); }).value();
    EXPECT_EQ(cx->read_entity(view, [](Settings const& s, vorn::App&) { return s.section(); }), SettingsSection::Vael);
    pane.emplace(cx->read_entity(view, [](Settings const& s, vorn::App&) { return s.vael(); }));
    EXPECT_TRUE(of_pane([](VaelSettings const& p) { return p.reveal_memories(); })) << "until the header is laid out and scrolled to";
    ASSERT_TRUE(run_until([&] { return loaded(); })) << "showing the section read it";
}

// With 300 notes, drawing must stay limited to the rows near the view, while the scroll range is
// still that of the full timeline.
TEST_F(VaelMemoriesTest, OnlyTheTimelinesRowsNearTheViewAreDrawnAndTheMemoriesOpenAtTheirHeader)
{
    seed_story_notes(300);
    open_memories();
    auto const header = of_pane([](VaelSettings const& p) { return p.anchors().get("vael-memories"); });
    ASSERT_TRUE(header);
    // Both positions are in window coordinates; one pixel is allowed for rounding.
    EXPECT_NEAR(header->top().value, scroll().bounds().top().value, 1.0f) << "the header at the top of the view";

    auto const notes_drawn = [](std::vector<std::string> const& labels) {
        return std::ranges::count_if(labels, [](std::string const& l) { return l.starts_with("Story note "); });
    };
    auto const shown = [](std::vector<std::string> const& labels, std::string_view label) { return std::ranges::find(labels, label) != labels.end(); };
    auto labels = drawn_labels();
    EXPECT_TRUE(shown(labels, "Story note 0."));
    // The lower bound guards against a view that draws next to nothing, which would pass the upper
    // one.
    EXPECT_GT(notes_drawn(labels), 3);
    EXPECT_LT(notes_drawn(labels), 40) << "the rows far below the view are not laid out";
    EXPECT_FALSE(shown(labels, "Story note 299."));
    // At least 40 pixels a row on average, so more than 12000 for the 300 rows.
    EXPECT_GT(scroll().max_offset().height.value, 300.0f * 40.0f) << "the settings scroll as far as if every row were there";

    // At the end of the settings, the oldest notes are drawn and the newest are not.
    auto const view = read([](Workspace const& w, vorn::App&) { return w.kept_settings(); }).value();
    cx->update_entity(view, [](Settings& s, vorn::Context<Settings>& c) {
        auto handle = s.scroll();
        // Offsets grow negative downwards. A million pixels is far past the end, and the drawing
        // that follows shows the end of the settings.
        handle.set_offset({vorn::px(0.0f), vorn::px(-1.0e6f)});
        c.notify();
    });
    labels = drawn_labels();
    EXPECT_TRUE(shown(labels, "Story note 299."));
    EXPECT_FALSE(shown(labels, "Story note 0."));
    // The last day folded is only its header, and the day before it comes down into the view.
    in_pane([](VaelSettings& p, vorn::Window&, vorn::Context<VaelSettings>& c) {
        auto const* offset = c.app().try_global<home::LocalOffset>();
        // The day must be worked out with the offset the workspace uses, or the call could fold a
        // day the timeline does not have. Without a known offset it falls back to zero.
        p.toggle_day(remembered::local_date(p.learned().list.back().updated_at, offset ? offset->total() : std::chrono::seconds(0)), c);
    });
    labels = drawn_labels();
    EXPECT_FALSE(shown(labels, "Story note 299.")) << "its notes fold away";
    // Notes 290 to 299 share the oldest day, so once it is folded 289 is the last note left to
    // draw.
    EXPECT_TRUE(shown(labels, "Story note 289."));
}

// Rows outside the view may not exist as elements, so moving focus down the timeline works only if
// focusing the last drawn row scrolls it in and makes the next one be drawn.
TEST_F(VaelMemoriesTest, FocusOnTheLastRowDrawnBringsItInAndDrawsTheRowAfterIt)
{
    seed_story_notes(300);
    open_memories();
    // The notes are newest first, so the last row drawn holds the highest number.
    int number = -1;
    for (auto const& label : drawn_labels()) {
        if (label.starts_with("Story note ")) {
            // stoi stops at the full stop, so "Story note 12." gives 12.
            number = std::max(number, std::stoi(label.substr(std::string_view("Story note ").size())));
        }
    }
    ASSERT_GE(number, 0);
    std::string const last = fmt::format("Story note {}.", number);
    // The last Forget in the tree is the last row's, drawn past the view's edge.
    std::uint64_t forget = 0;
    // Each Forget is described by the memory it forgets, so that a reader tells them apart.
    std::set<std::string> forgets;
    // Counts the buttons while the set above keeps their distinct descriptions; the two sizes
    // agree only when no two buttons are described alike.
    std::size_t forget_count = 0;
    auto const tree = platform->a11y_tree();
    ASSERT_TRUE(tree);
    std::vector<std::uint64_t> todo{tree->root()};
    while (!todo.empty()) {
        auto const* node = tree->node(todo.back());
        std::uint64_t const id = todo.back();
        todo.pop_back();
        if (node != nullptr) {
            if (node->label.view() == "Forget") {
                forget = id;
                ++forget_count;
                forgets.insert(std::string(node->description.value_or(util::SharedString()).view()));
            }
            // Children are pushed in reverse, so the walk goes in document order and the last
            // Forget met is the last in the tree. drawn_labels pushes them forwards and could not
            // tell.
            todo.insert(todo.end(), node->children.rbegin(), node->children.rend());
        }
    }
    // Zero means that no Forget was found.
    ASSERT_NE(forget, 0u);
    EXPECT_EQ(forgets.size(), forget_count);
    EXPECT_TRUE(forgets.contains(last)) << "no Forget says it forgets " << last;
    platform->simulate_a11y_action({vorn::A11yAction::Focus, forget});
    auto const after = drawn_labels(4);
    // The row after the focused one was not drawn before, since `number` was the highest among the
    // labels.
    EXPECT_NE(std::ranges::find(after, fmt::format("Story note {}.", number + 1)), after.end()) << "after focusing on " << last;
}

// The header goes to the top of the view when enough lies below it. Otherwise the scroll has to
// stop at the end of its range, which is zero when the settings fit the window.
TEST_F(VaelMemoriesTest, BringingTheMemoriesInStopsWhereTheSettingsEnd)
{
    struct Case {
        char const* name;
        int notes;
        float height;
        char const* offset;  // "header": the header at the view's top; "end": the end of the range; "zero"
    };
    Case const cases[] = {
        {"many notes", 60, 900.0f, "header"},
        {"too few to bring the header to the top", 2, 700.0f, "end"},
        {"a window taller than the settings", 2, 4000.0f, "zero"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The size is set before the section opens, because the reveal depends on the height of
        // the view. Each case seeds its notes and opens the workspace again.
        platform->simulate_resize({vorn::px(1100.0f), vorn::px(c.height)}, 1.0f);
        seed_story_notes(c.notes);
        open_memories();
        float const offset = scroll().offset().y.value;
        float const max = scroll().max_offset().height.value;
        auto const header = of_pane([](VaelSettings const& p) { return p.anchors().get("vael-memories"); });
        ASSERT_TRUE(header);
        if (std::string_view(c.offset) == "header") {
            EXPECT_NEAR(header->top().value, scroll().bounds().top().value, 1.0f);
            // Short of the end, so the header is at the top by its own position and not because
            // the range ran out.
            EXPECT_GT(offset, -max);
        } else if (std::string_view(c.offset) == "end") {
            EXPECT_GT(max, 0.0f);
            // The end of the range is the negated maximum. The header then stays below the top, as
            // there is too little under it to lift it further.
            EXPECT_EQ(offset, -max);
            EXPECT_GT(header->top().value, scroll().bounds().top().value);
        } else {
            EXPECT_EQ(max, 0.0f);
            EXPECT_EQ(offset, 0.0f);
        }
    }
}

// Draws the section first and then the open menu, and looks for the menu's caption and its widest
// choice among the labels.
TEST_F(VaelMemoriesTest, TheClearMenuSaysWhatItClears)
{
    open_memories();
    in_pane([](VaelSettings& p, vorn::Window& window, vorn::Context<VaelSettings>& c) { p.open_clear_menu(window, c); });
    auto const labels = drawn_labels();
    EXPECT_NE(std::ranges::find(labels, "Clear what Vael learned"), labels.end());
    EXPECT_NE(std::ranges::find(labels, "Every project"), labels.end());
}

// An error status, an unreadable body, a body without the list and a lost connection must all end
// in the same failed state, and one retry must recover from each.
TEST_F(VaelMemoriesTest, AListingThatFailsFailsTheSectionUntilTriedAgain)
{
    struct Case {
        char const* name;
        standin::Script script;
    };
    // The third body is cut off in the middle of the JSON; the fourth is valid JSON but lacks
    // "memories".
    Case const cases[] = {
        {"500", standin::Script::respond(standin::Reply::refusal(500, "internal", "Broken."))},
        {"503", standin::Script::respond(standin::Reply::refusal(503, "down", "Down."))},
        {"garbage", standin::Script::respond(standin::Reply::json(200, "{\"memories\": [{\"id\": 7"))},
        {"no list", standin::Script::respond(standin::Reply::json(200, "{\"notes\": []}"))},
        {"a drop", standin::Script::drop()},
    };
    shown();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        service->script("GET", "/api/v1/vael/memories", c.script);
        in_pane([](VaelSettings& p, vorn::Window&, vorn::Context<VaelSettings>& cx) { p.read_asked(cx); });
        ASSERT_TRUE(run_until([&] { return of_pane([](VaelSettings const& p) { return p.asked().failed(); }); }));
        auto const labels = drawn_labels(1);
        EXPECT_NE(std::ranges::find(labels, "Unable to load what Vael remembers."), labels.end());
        // The two lists fail apart: a lost REST list leaves what came over the channel in place.
        EXPECT_TRUE(of_pane([](VaelSettings const& p) { return p.learned().loaded(); })) << "the story notes stay";
        in_pane([](VaelSettings& p, vorn::Window&, vorn::Context<VaelSettings>& cx) { p.retry(cx); });
        ASSERT_TRUE(run_until([&] { return loaded(); }));
        EXPECT_EQ(of_pane([](VaelSettings const& p) { return p.asked().list.size(); }), 2u);
    }
    EXPECT_TRUE(sent().empty()) << "no failure here ends the session";
}

// Walks through one forget, a declined clear, a clear of one project and a clear of everything.
// The steps build on one another, so the counts and ids expected later depend on the earlier ones.
TEST_F(VaelMemoriesTest, ForgettingAndClearingStoryNotes)
{
    shown();
    in_pane([](VaelSettings& p, vorn::Window&, vorn::Context<VaelSettings>& c) { p.forget_learned("s2", c); });
    // Called before the first forget has been answered, so the pane has to ignore it; s1 staying
    // in the list shows that it did.
    in_pane([](VaelSettings& p, vorn::Window&, vorn::Context<VaelSettings>& c) { p.forget_learned("s1", c); });
    ASSERT_TRUE(run_until([&] { return idle(); }));
    EXPECT_EQ(story_ids(), (std::vector<std::string>{"s1", "s3", "s4"})) << "one forget at a time: the second press did nothing";
    EXPECT_EQ(notice(), "Vael forgot that.");
    EXPECT_EQ(drawn_labels(1, true), std::vector<std::string>{"Vael forgot that."}) << "a reader hears it as it shows";
    EXPECT_EQ(memory_frames().back()["request"], nlohmann::json({{"action", "forget"}, {"note_id", "s2"}}));

    // Declining: nothing is sent, the lines are cleared all the same.
    in_pane([](VaelSettings& p, vorn::Window& w, vorn::Context<VaelSettings>& c) { p.clear_stories({"p-salt", "The Salt Road"}, w, c); });
    EXPECT_TRUE(of_pane([](VaelSettings const& p) { return p.forgetting(); })) << "held while the writer decides";
    answer_question(false);
    ASSERT_TRUE(run_until([&] { return idle(); }));
    // The first listing and the one forget. Declining added no frame.
    EXPECT_EQ(memory_frames().size(), 2u);
    EXPECT_EQ(notice(), std::nullopt);

    // One of two stories titled alike: only its own project's notes go.
    in_pane([](VaelSettings& p, vorn::Window& w, vorn::Context<VaelSettings>& c) { p.clear_stories({"p-salt", "The Salt Road"}, w, c); });
    auto const question = read([](Workspace const& w, vorn::App&) { return w.confirmation()->question; });
    EXPECT_EQ(question.title.view(), "Clear what Vael learned about “The Salt Road”?");
    EXPECT_TRUE(question.destructive) << "only the writer's own press clears";
    answer_question(true);
    ASSERT_TRUE(run_until([&] { return idle(); }));
    // s1 and s3 belong to p-salt and go; s4 has the same title under p-other and stays.
    EXPECT_EQ(story_ids(), (std::vector<std::string>{"s4"}));
    EXPECT_EQ(notice(), "Vael forgot what it learned about “The Salt Road”.");
    EXPECT_EQ(memory_frames().back()["request"], nlohmann::json({{"action", "clear"}, {"project_id", "p-salt"}}));

    // An empty project asks for everything, and the request then leaves out project_id instead of
    // sending it empty.
    in_pane([](VaelSettings& p, vorn::Window& w, vorn::Context<VaelSettings>& c) { p.clear_stories({std::nullopt, "Every project"}, w, c); });
    answer_question(true);
    ASSERT_TRUE(run_until([&] { return idle(); }));
    EXPECT_TRUE(story_ids().empty());
    EXPECT_EQ(notice(), "Vael forgot everything it learned about your stories.");
    EXPECT_EQ(memory_frames().back()["request"], nlohmann::json({{"action", "clear"}}));
    EXPECT_EQ(of_pane([](VaelSettings const& p) { return p.asked().list.size(); }), 2u) << "asked notes stay";
}

// An error from the service shows the sentence that came with it, while a dropped channel shows
// the pane's own. In both cases the notes stay, because nothing was forgotten.
TEST_F(VaelMemoriesTest, ChannelFailuresGiveTheirSentences)
{
    shown();
    struct Case {
        Failure failure;
        char const* shown;
    };
    for (Case const& c : {Case{Failure::Error, "The writing could not be generated."},
                          Case{Failure::Drop, "Vael's memory couldn't be reached just now. Try again."}}) {
        features->script("vael2_memory", c.failure);
        in_pane([](VaelSettings& p, vorn::Window&, vorn::Context<VaelSettings>& cx) { p.forget_learned("s1", cx); });
        ASSERT_TRUE(run_until([&] { return idle(); }));
        EXPECT_EQ(problem(), c.shown);
        EXPECT_EQ(story_ids().size(), 4u) << "the notes stay shown";
    }
    // A failed read fails the section; Try again reads only what failed.
    features->script("vael2_memory", Failure::Error);
    in_pane([](VaelSettings& p, vorn::Window&, vorn::Context<VaelSettings>& c) { p.read_learned(c); });
    ASSERT_TRUE(run_until([&] { return of_pane([](VaelSettings const& p) { return p.learned().failed(); }); }));
    // Taken before the retry, so that the comparison at the end shows whether the REST list was
    // fetched again.
    auto const lists = service->requests_to("GET", "/api/v1/vael/memories").size();
    in_pane([](VaelSettings& p, vorn::Window&, vorn::Context<VaelSettings>& c) { p.retry(c); });
    // Checked right after the call, before any reply can be handled, to see that the retry itself
    // started the channel read.
    EXPECT_EQ(of_pane([](VaelSettings const& p) { return p.learned().state; }), Listed<realtime::vael::reading::StoryNote>::State::Loading);
    ASSERT_TRUE(run_until([&] { return loaded(); }));
    EXPECT_EQ(service->requests_to("GET", "/api/v1/vael/memories").size(), lists) << "the loaded list is not read again";
}

// The cases share one section and run in order: two refusals keep both notes, then one success
// takes the first note and the last success the second, hence 2, 2, 1 and 0 left.
TEST_F(VaelMemoriesTest, ForgettingAKeptNote)
{
    shown();
    struct Case {
        char const* name;
        std::optional<standin::Script> script;
        std::optional<std::string> notice;
        std::optional<std::string> problem;
        std::size_t left;
    };
    auto respond = [](standin::Reply reply) { return standin::Script::respond(std::move(reply)); };
    Case const cases[] = {
        {"409", respond(standin::Reply::refusal(409, "memory_changed", "Changed.")), std::nullopt,
         "This note changed elsewhere, so Vael kept it. Review it, then try again.", 2},
        {"an empty 200", respond(standin::Reply::json(200, "")), std::nullopt, "x", 2},
        {"200 {}", respond(standin::Reply::json(200, "{}")), "Vael forgot the note.", std::nullopt, 1},
        {"204", std::nullopt, "Vael forgot the note.", std::nullopt, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, since the front of the list changes once a note is gone. It is
        // a copy, so it outlives its removal from the list.
        auto const note = of_pane([](VaelSettings const& p) { return p.asked().list.front(); });
        if (c.script) {
            service->script("DELETE", "/api/v1/vael/memories/" + note.id, *c.script);
        }
        in_pane([&](VaelSettings& p, vorn::Window&, vorn::Context<VaelSettings>& cx) { p.forget_asked(note.id, note.revision, cx); });
        ASSERT_TRUE(run_until([&] { return idle(); }));
        EXPECT_EQ(notice(), c.notice);
        EXPECT_EQ(problem().has_value(), c.problem.has_value());
        if (c.problem && *c.problem != "x") {
            EXPECT_EQ(problem(), c.problem);
        }
        EXPECT_EQ(of_pane([](VaelSettings const& p) { return p.asked().list.size(); }), c.left);
    }
    auto const sent = service->requests_to("DELETE", "/api/v1/vael/memories/m2");
    ASSERT_FALSE(sent.empty());
    // The delete names the revision the pane had read, which lets the service refuse when the note
    // has changed since.
    EXPECT_EQ(sent.back().body, R"({"revision":1})");
}

// Follows one editor through its limits, a save, a conflict and the loss of its note. Each part
// starts from the list the part before it left.
TEST_F(VaelMemoriesTest, CorrectingAKeptNote)
{
    shown();
    in_pane([](VaelSettings& p, vorn::Window& w, vorn::Context<VaelSettings>& c) { p.edit_note("m2", w, c); });
    // Asks the pane afresh at each call, since the answer follows the draft and is not stored.
    auto can_save = [&] { return in_pane([](VaelSettings& p, vorn::Window&, vorn::Context<VaelSettings>& c) { return p.can_save_note(c); }); };
    EXPECT_FALSE(can_save()) << "unchanged";
    // A default action has no project, so the draft moves from p-salt to every project while the
    // text stays the same.
    in_pane([](VaelSettings& p, vorn::Window&, vorn::Context<VaelSettings>& c) { p.choose_scope(note_edit::ChooseNoteScope(), c); });
    EXPECT_TRUE(can_save()) << "only the scope changed";

    struct Length {
        std::string text;
        bool saves;
    };
    // The blanks trim to nothing, 2000 letters just fit, and 1999 letters with "e" and U+0301 make
    // 2001 scalar values although they look like 2000 characters. The last text is saved without
    // the blanks around it.
    for (Length const& l : {Length{"  \n ", false}, Length{std::string(2000, 'a'), true}, Length{std::string(1999, 'a') + "e\u0301", false},
                            Length{" Oskar never lies to Mara. \n", true}}) {
        set_area_text(l.text);
        EXPECT_EQ(can_save(), l.saves) << l.text.size();
        EXPECT_EQ(area_invalid(), !l.saves) << "the area looks invalid when the text cannot be saved";
    }
    in_pane([](VaelSettings& p, vorn::Window&, vorn::Context<VaelSettings>& c) { p.save_note(c); });
    EXPECT_FALSE(can_save()) << "while saving";
    ASSERT_TRUE(run_until([&] { return idle(); }));
    auto const sent = service->requests_to("PUT", "/api/v1/vael/memories/m2");
    ASSERT_EQ(sent.size(), 1u);
    // The text is trimmed, the revision is that of the note when editing began, and "every
    // project" is sent as an empty project_id.
    EXPECT_EQ(sent[0].body, R"({"content":"Oskar never lies to Mara.","revision":1,"project_id":""})");
    EXPECT_EQ(notice(), "Note saved.");
    EXPECT_FALSE(of_pane([](VaelSettings const& p) { return p.note_edit().has_value(); }));
    auto const saved = of_pane([](VaelSettings const& p) { return p.asked().list.back(); });
    EXPECT_EQ(saved.content, "Oskar never lies to Mara.");
    // The empty project_id that was sent comes back as no project at all.
    EXPECT_EQ(saved.project_id, std::nullopt);

    // Changed elsewhere: refused with 409, the list is read again and the editor keeps the text.
    in_pane([](VaelSettings& p, vorn::Window& w, vorn::Context<VaelSettings>& c) { p.edit_note("m1", w, c); });
    {
        auto lock = service->lock();
        // Changed on the service after the editor opened, so the draft still carries the old
        // revision when it is saved.
        service->area<standin::MemoriesArea>().notes.front().revision = 5;
    }
    set_area_text("Short sentences, mostly.");
    in_pane([](VaelSettings& p, vorn::Window&, vorn::Context<VaelSettings>& c) { p.save_note(c); });
    // Waits for revision 5 as well, since that shows the list read after the refusal has arrived.
    ASSERT_TRUE(run_until([&] { return idle() && of_pane([](VaelSettings const& p) { return p.asked().list.front().revision == 5; }); }));
    EXPECT_TRUE(of_pane([](VaelSettings const& p) { return p.note_conflict(); }));
    set_area_text("Short sentences, always.");
    // An ordinary failure message would be gone after this edit; the conflict has to stay, or the
    // outdated draft could be saved again.
    EXPECT_TRUE(of_pane([](VaelSettings const& p) { return p.note_conflict(); })) << "typing does not clear the conflict";
    EXPECT_FALSE(can_save());

    // A re-read without the edited note ends the edit, so the rows' actions come back.
    {
        auto lock = service->lock();
        service->area<standin::MemoriesArea>().notes.erase(service->area<standin::MemoriesArea>().notes.begin());
    }
    // A plain re-read, with no save or cancel, has to be enough to close the editor once its note
    // is gone.
    in_pane([](VaelSettings& p, vorn::Window&, vorn::Context<VaelSettings>& c) { p.read_asked(c); });
    ASSERT_TRUE(run_until([&] { return !of_pane([](VaelSettings const& p) { return p.note_edit().has_value(); }); }));
}

// The sign-in can no longer be refreshed: the kept notes, the learning read and the story notes' channel
// all find the session ended.
TEST_F(VaelMemoriesTest, ASessionEndedUnderTheSectionsReadsEndsItOnceOverRestAndTheChannel)
{
    {
        auto lock = service->lock();
        // Set before signing in, so that the session starts with a short-lived sign-in that has to
        // be refreshed.
        area().expires_in = "60";
    }
    open(live());
    {
        auto lock = service->lock();
        // Cleared after signing in and before the section is shown, so the section's own reads are
        // the ones that meet the failed refresh.
        area().refresh_tokens.clear();
    }
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.show_settings_section(byte_of(SettingsSection::Vael), window, c);
    });
    auto const view = read([](Workspace const& w, vorn::App&) { return w.kept_settings(); }).value();
    pane.emplace(cx->read_entity(view, [](Settings const& s, vorn::App&) { return s.vael(); }));
    ASSERT_TRUE(run_until([&] { return of_pane([](VaelSettings const& p) { return p.learned().failed(); }) && !sent().empty(); }));
    // Gives the other reads time to fail too; a second SessionEnded from one of them would
    // otherwise come after the count.
    run_for(100ms);
    EXPECT_EQ(std::ranges::count(sent(), WorkspaceEvent::SessionEnded), 1);
    EXPECT_TRUE(memory_frames().empty()) << "nothing is asked without a session";
}

}  // namespace
}  // namespace workspace::settings::vael
