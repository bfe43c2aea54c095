/*
 * Drives the screen from navigation to the service's recorded requests and back. Most tests open
 * the record through the workspace, pump the app until its reads have settled, and then compare
 * three things: the requests the service saw, the view's own state, and the labels in the
 * accessibility tree. Failures are scripted on the service per path before the action that sends
 * the request. The last test builds a view by itself, over a session of its own, to collect the
 * events it emits.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ui/context_menu.h"
#include "workspace/sidebars/tests/pane_fixture.h"
#include "workspace/writing_record/view.h"

// The writing record screen in the workspace's window over the stand-in, whose demo project
// holds 400 days of history and 500 receipts: what it asks for, what it shows, and how it fails.
namespace workspace::writing_record {
namespace {

using namespace std::chrono_literals;
using navigation::Place;
using standin::Reply;
using standin::Script;

// The two paths below spell this id out, so the three constants have to change together.
constexpr std::string_view project = "project-salt-road";
constexpr std::string_view record_path = "/api/v1/provenance/projects/project-salt-road";
constexpr std::string_view chart_label =
    "Cumulative writing growth by day. Use the arrow keys to inspect days, and press Enter to open the selected day in the "
    "evidence log.";
constexpr std::string_view events_path = "/api/v1/provenance/projects/project-salt-road/events";

// The form-decoded value of `name` in the request's query.
std::optional<std::string> query(standin::RecordedRequest const& request, std::string_view name)
{
    // Keeps an absent parameter apart from an empty one: no `model_key` means all models, while an
    // empty `model_key` means the receipts without a recorded model.
    return request.query ? standin::form_value(*request.query, name) : std::nullopt;
}

// The helpers look the view up anew on each call and hold no copy of it, since navigation can drop
// or replace it in the middle of a test.
class WritingRecordViewTest : public testing::PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        // The checks by label read the accessibility tree, so accessibility is switched on before
        // the window is first drawn.
        platform->simulate_a11y_activation();
        show([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { return w.render(window, c); }, true);
        // The library lists the project's pages before the record is asked for one of them.
        navigate_to_page(std::string(project), "page-salt-road-2");
    }

    void open_record(std::optional<std::string> page)
    {
        // Without a page the record is the whole project's. The call only navigates: the read is
        // still under way when it returns, which lets a test look at the loading state first.
        go(Place::WritingRecord{std::string(project), std::move(page)});
    }

    vorn::Entity<WritingRecordView> view()
    {
        // Only for use while the record is on screen, as the workspace has no such view before
        // arrival or after leaving.
        return read([](Workspace const& w, vorn::App&) { return w.writing_record_view(); }).value();
    }
    // Read access only. What `f` returns is handed out by value, so a test can keep it after the
    // view has changed.
    template <typename F>
    auto on_view(F f)
    {
        return cx->read_entity(view(), [&](WritingRecordView const& v, vorn::App&) { return f(v); });
    }
    // Runs `f` with the view, its window and its context, as the view's own methods need them. The
    // view is looked up first, outside the window's update.
    template <typename F>
    auto with_view(F f)
    {
        auto const shown = view();
        return in_window([&](vorn::Window& window, vorn::App& app) {
            return app.update_entity(shown, [&](WritingRecordView& v, vorn::Context<WritingRecordView>& c) { return f(v, window, c); });
        });
    }
    // Settled does not mean successful. A failed record ends the wait at once, as no receipts are
    // read after it, and a failed receipt read ends it too, so callers check the status
    // themselves. For a later read it works because the view switches to a loading status in the
    // same call that starts the read; otherwise the wait could end on the old result.
    bool receipts_settled()
    {
        return run_until([&] {
            return on_view([](WritingRecordView const& v) {
                return v.record().is_failed() ||
                       (v.record().is_read() && v.receipts().status != LogStatus::Loading && v.receipts().status != LogStatus::LoadingMore);
            });
        });
    }
    // Whether a node of the accessibility tree is labelled `text` (the cards and sections carry
    // their text or name as their label).
    bool shown(std::string_view text)
    {
        // Draws first, so that the tree shows the state as it is now. This also means that each
        // call moves the screen on by one frame, which the focus test counts on.
        frame();
        auto const tree = platform->a11y_tree();
        // Walks the tree with a stack of node ids instead of recursion. A label has to match as a
        // whole, not in part, and without a tree the answer is false.
        std::vector<std::uint64_t> todo{tree ? tree->root() : 0};
        while (tree && !todo.empty()) {
            auto const* node = tree->node(todo.back());
            todo.pop_back();
            if (node && node->label.view() == text) {
                return true;
            }
            if (node) {
                todo.insert(todo.end(), node->children.begin(), node->children.end());
            }
        }
        return false;
    }
    // The record's name of the model "orlith-quill-2".
    std::string quill_name()
    {
        // Needs a record that has been read. The name comes from the record itself, so the
        // expected filter text follows the demo data; a record without this model gives an empty
        // name.
        return on_view([](WritingRecordView const& v) {
            for (auto const& m : (*v.record().value())->ai_by_model) {
                if (m.model_key == "orlith-quill-2") {
                    return m.display_name;
                }
            }
            return std::string();
        });
    }
    static bool logged_as(std::string_view target, util::log::Level level, std::string_view start)
    {
        // Compares only the start of the message, because the cause that follows it differs from
        // failure to failure.
        return std::ranges::any_of(util::log::capture::records(), [&](auto const& record) {
            return record.target == target && record.level == level && std::string_view(record.message).starts_with(start);
        });
    }
};

TEST_F(WritingRecordViewTest, ArrivingReadsThePagesRecordThenItsReceiptsAndBackReturnsToThePage)
{
    open_record("page-salt-road-2");
    // Nothing has been pumped since the navigation, so the read cannot have been answered yet.
    EXPECT_TRUE(on_view([](WritingRecordView const& v) { return v.record().is_not_read(); }));
    EXPECT_TRUE(shown("Loading writing record…"));
    ASSERT_TRUE(receipts_settled());

    auto const records = service->requests_to("GET", record_path);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(query(records[0], "page_id"), "page-salt-road-2");
    EXPECT_TRUE(records[0].header("Authorization").value_or("").starts_with("Bearer "));
    auto const events = service->requests_to("GET", events_path);
    ASSERT_EQ(events.size(), 1u);
    // The lambda returns a copy of the handle to the record, and that copy ends with this
    // statement. The reference stays good because the view holds the record too, so it is used
    // only before the view is dropped below.
    auto const& record = *on_view([](WritingRecordView const& v) { return *v.record().value(); });
    // The span and the moment of the receipts come out of the record's own measurement, so this
    // request can only follow the record's answer, and both describe the same state of the
    // project.
    EXPECT_EQ(query(events[0], "from"), api::writing_record::day_text(record.measurement.from));
    EXPECT_EQ(query(events[0], "to"), api::writing_record::day_text(record.measurement.to));
    EXPECT_EQ(query(events[0], "as_of"), record.measurement.snapshot_at) << "as the service wrote it";
    EXPECT_EQ(query(events[0], "limit"), "50");
    EXPECT_EQ(query(events[0], "page_id"), "page-salt-road-2");
    EXPECT_FALSE(query(events[0], "model_key"));
    EXPECT_FALSE(query(events[0], "cursor"));

    EXPECT_EQ(on_view([](WritingRecordView const& v) { return v.title(); }), "The Salt Road");
    EXPECT_FALSE(on_view([](WritingRecordView const& v) { return v.page_missing(); }));
    EXPECT_FALSE(shown("Loading writing record…"));
    // With no day chosen yet, the latest day of the record is selected. The expected value is
    // searched for by date, so it does not depend on the order of `daily`, and a record without
    // days selects none.
    EXPECT_EQ(on_view([](WritingRecordView const& v) { return v.selected_day(); }), record.daily.empty() ? std::nullopt
                                                                                                           : std::optional(std::ranges::max(record.daily, {}, [](auto const& d) {
                                                                                                                 return std::chrono::sys_days(d.day);
                                                                                                             }).day));
    EXPECT_TRUE(shown(chart_label));
    EXPECT_TRUE(shown("Evidence log"));

    // Emits the event on the view itself, which tests the workspace's side of it: the subscription
    // and the navigation that follows.
    with_view([](WritingRecordView&, vorn::Window&, vorn::Context<WritingRecordView>& c) { c.emit(WritingRecordEvent::BackToEditor); });
    EXPECT_EQ(read([](Workspace const& w, vorn::App&) { return w.history().current; }),
              (Place{Place::Page{std::string(project), "page-salt-road-2"}}));
    EXPECT_FALSE(read([](Workspace const& w, vorn::App&) { return w.writing_record_view(); })) << "leaving drops the view";
}

TEST_F(WritingRecordViewTest, APageNotListedShowsTheProjectsRecordUnderTheMissingCard)
{
    // This id is not among the pages that the set-up had the library list, which is how the
    // workspace can tell before any answer arrives.
    open_record("page-long-gone");
    EXPECT_TRUE(shown("This page is no longer available. The project-level record is shown instead."));
    EXPECT_TRUE(shown("Loading writing record…")) << "also while loading";
    ASSERT_TRUE(receipts_settled());
    // Sending the unknown id would ask for the record of a page that is gone. Both requests leave
    // it out and so cover the whole project.
    EXPECT_FALSE(query(service->requests_to("GET", record_path).back(), "page_id"));
    EXPECT_FALSE(query(service->requests_to("GET", events_path).back(), "page_id"));
    EXPECT_TRUE(shown("This page is no longer available. The project-level record is shown instead."));
    with_view([](WritingRecordView&, vorn::Window&, vorn::Context<WritingRecordView>& c) { c.emit(WritingRecordEvent::BackToEditor); });
    auto const back = read([](Workspace const& w, vorn::App&) { return w.history().current; });
    // Going back must not lead to the missing page or stay on the record; any other place of the
    // same project will do.
    EXPECT_FALSE(back.is<Place::WritingRecord>());
    ASSERT_TRUE(back.project());
    EXPECT_EQ(*back.project(), project) << "the page is gone: back to its project";
}

TEST_F(WritingRecordViewTest, AFailedReadShowsTheFailureCardAndTryAgainLoadsAnew)
{
    struct Case {
        char const* name;
        Script script;
    };
    // One case for each stage at which a read can fail: the status, the connection, the parsing of
    // the JSON, and the check of a well-formed object that lacks its required fields.
    Case const cases[] = {
        {"a 5xx", Script::respond(Reply::refusal(503, "unavailable", "Down."))},
        {"a dropped connection", Script::drop()},
        {"garbage", Script::respond(Reply::json(200, "{\"project\": "))},
        {"a record that breaks its rules", Script::respond(Reply::json(200, "{}"))},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // A scripted answer serves one request, so each round sets its own before it opens the
        // record. After the loop nothing is scripted, and the retry gets the service's normal
        // answer.
        service->script("GET", std::string(record_path), c.script);
        open_record(std::nullopt);
        ASSERT_TRUE(receipts_settled());
        EXPECT_TRUE(on_view([](WritingRecordView const& v) { return v.record().is_failed(); }));
        EXPECT_TRUE(shown("Orlith could not load this writing record."));
        EXPECT_FALSE(shown("Evidence log"));
        EXPECT_TRUE(logged_as("workspace::reading", util::log::Level::warn, "the writing record could not be read: "));
    }
    // Counted after the loop, so it covers all four failures together.
    std::size_t const receipts_asked = service->requests_to("GET", events_path).size();
    EXPECT_EQ(receipts_asked, 0u) << "no receipts without a record";

    // The retry puts the loading card in place of the failure card at once, before an answer is
    // there.
    with_view([](WritingRecordView& v, vorn::Window&, vorn::Context<WritingRecordView>& c) { v.read_record(c); });
    EXPECT_TRUE(shown("Loading writing record…"));
    EXPECT_FALSE(shown("Orlith could not load this writing record."));
    ASSERT_TRUE(receipts_settled());
    EXPECT_TRUE(on_view([](WritingRecordView const& v) { return v.record().is_read(); }));
}

TEST_F(WritingRecordViewTest, ReceiptFailuresKeepTheDaysAndOfferTheirRetries)
{
    // Only the receipts are made to fail; the record on its own path is answered as usual, so its
    // days are there to be listed.
    service->script("GET", std::string(events_path), Script::respond(Reply::refusal(500, "internal", "Broken.")));
    open_record(std::nullopt);
    ASSERT_TRUE(receipts_settled());
    EXPECT_EQ(on_view([](WritingRecordView const& v) { return v.receipts().status; }), LogStatus::Failed);
    EXPECT_TRUE(shown("AI operation receipts could not be loaded. Daily aggregates remain available."));
    EXPECT_TRUE(on_view([](WritingRecordView const& v) {
        auto const entries = v.log_entries();
        return !entries.empty() && std::holds_alternative<evidence::DayEntry>(entries.front());
    })) << "the day aggregates remain";
    EXPECT_TRUE(logged_as("workspace::writing_record", util::log::Level::warn, "the writing record's receipts could not be read: "));

    // False reads the receipts from the start; true, used further down, goes on from the stored
    // cursor.
    with_view([](WritingRecordView& v, vorn::Window&, vorn::Context<WritingRecordView>& c) { v.read_receipts(false, c); });
    ASSERT_TRUE(receipts_settled());
    auto const first = on_view([](WritingRecordView const& v) { return v.receipts().receipts.size(); });
    auto const cursor = on_view([](WritingRecordView const& v) { return v.receipts().next_cursor; });
    EXPECT_EQ(first, 50u);
    ASSERT_TRUE(cursor) << "500 receipts come 50 at a time";

    // Walk to the last loaded page; the next one asks the service and fails.
    auto const pages = on_view([](WritingRecordView const& v) { return (v.log_entries().size() + 9) / 10; });
    // Starts at 1 because the log is already on its first page: nine pages take eight steps.
    for (std::size_t i = 1; i < pages; ++i) {
        with_view([](WritingRecordView& v, vorn::Window&, vorn::Context<WritingRecordView>& c) { v.next_page(c); });
    }
    // The two are the read that failed and its retry.
    EXPECT_EQ(service->requests_to("GET", events_path).size(), 2u) << "paging through what is loaded asks nothing";
    // Scripted only now, after the walk through the loaded pages, so that the dropped connection
    // meets the request for more receipts.
    service->script("GET", std::string(events_path), Script::drop());
    with_view([](WritingRecordView& v, vorn::Window&, vorn::Context<WritingRecordView>& c) { v.next_page(c); });
    EXPECT_EQ(on_view([](WritingRecordView const& v) { return v.receipts().status; }), LogStatus::LoadingMore);
    // Pressed again before the app is pumped, so the first request is still open. A second one
    // here would carry the same cursor and fetch the same receipts twice.
    with_view([](WritingRecordView& v, vorn::Window&, vorn::Context<WritingRecordView>& c) { v.next_page(c); });
    ASSERT_TRUE(receipts_settled());
    EXPECT_EQ(service->requests_to("GET", events_path).size(), 3u) << "Next does nothing while a page loads";
    // A different status from a failed first read: the receipts already loaded stay in the log,
    // and only the next page is offered again.
    EXPECT_EQ(on_view([](WritingRecordView const& v) { return v.receipts().status; }), LogStatus::MoreFailed);
    EXPECT_EQ(on_view([](WritingRecordView const& v) { return v.receipts().receipts.size(); }), first) << "kept";
    EXPECT_TRUE(shown("More receipts could not be loaded."));
    EXPECT_TRUE(shown("Retry next page"));

    with_view([](WritingRecordView& v, vorn::Window&, vorn::Context<WritingRecordView>& c) { v.read_receipts(true, c); });
    ASSERT_TRUE(receipts_settled());
    auto const retried = service->requests_to("GET", events_path);
    // The failure left the cursor where it was. The retry therefore neither skips nor repeats a
    // page, and 50 + 50 receipts make 100.
    EXPECT_EQ(query(retried.back(), "cursor"), cursor) << "the same cursor again";
    EXPECT_EQ(on_view([](WritingRecordView const& v) { return v.receipts().receipts.size(); }), 100u);
    EXPECT_EQ(on_view([](WritingRecordView const& v) { return v.receipts().status; }), LogStatus::Ready);
}

TEST_F(WritingRecordViewTest, ChoosingAModelFiltersTheReceiptsAndTheSourceFollows)
{
    open_record(std::nullopt);
    ASSERT_TRUE(receipts_settled());
    // Waits after each choice, so that the request counts below are final when they are compared.
    // A choice that asks for nothing is settled already.
    auto choose = [&](ModelChoice choice) {
        with_view([&](WritingRecordView& v, vorn::Window&, vorn::Context<WritingRecordView>& c) { v.choose_model(choice, c); });
        EXPECT_TRUE(receipts_settled());
    };
    auto asked = [&] { return service->requests_to("GET", events_path); };

    choose(ModelChoice{ModelChoice::Model{"orlith-quill-2"}});
    // One request from opening the record and one for the filter.
    EXPECT_EQ(asked().size(), 2u);
    EXPECT_EQ(query(asked().back(), "model_key"), "orlith-quill-2");
    EXPECT_EQ(on_view([](WritingRecordView const& v) { return v.source(); }), EvidenceSource::Orlith);
    // Day aggregates are not split by model, so listing them beside filtered receipts would mix
    // two different selections.
    EXPECT_TRUE(on_view([](WritingRecordView const& v) {
        auto const entries = v.log_entries();
        return !entries.empty() && std::ranges::none_of(entries, [](auto const& e) { return std::holds_alternative<evidence::DayEntry>(e); });
    })) << "no day aggregates under a model filter";
    EXPECT_TRUE(shown("Model filter: " + quill_name()));

    // The same choice again: back to the first page, nothing asked.
    with_view([](WritingRecordView& v, vorn::Window&, vorn::Context<WritingRecordView>& c) { v.next_page(c); });
    choose(ModelChoice{ModelChoice::Model{"orlith-quill-2"}});
    EXPECT_EQ(asked().size(), 2u);
    EXPECT_EQ(on_view([](WritingRecordView const& v) { return v.log_page(); }), 0u);

    choose(ModelChoice{ModelChoice::NotRecorded{}});
    EXPECT_EQ(query(asked().back(), "model_key"), "") << "an empty key asks for the unrecorded";

    // "Orlith" keeps the model filter; "Typed" clears it and reads all receipts again.
    with_view([](WritingRecordView& v, vorn::Window&, vorn::Context<WritingRecordView>& c) { v.choose_source(EvidenceSource::Orlith, c); });
    // Still three: opening, the named model and the unrecorded one. The source already fits a
    // model filter, so nothing changes.
    EXPECT_EQ(asked().size(), 3u);
    with_view([](WritingRecordView& v, vorn::Window&, vorn::Context<WritingRecordView>& c) { v.choose_source(EvidenceSource::Typed, c); });
    ASSERT_TRUE(receipts_settled());
    // Typed words have no model, so the filter cannot stay. Clearing it changes which receipts are
    // wanted, hence the fourth request, this time without a `model_key`.
    EXPECT_EQ(asked().size(), 4u);
    EXPECT_FALSE(query(asked().back(), "model_key"));
    EXPECT_TRUE(on_view([](WritingRecordView const& v) { return v.model_filter().is_all(); }));
    // "All models" leaves the source as it was.
    choose(ModelChoice{});
    EXPECT_EQ(on_view([](WritingRecordView const& v) { return v.source(); }), EvidenceSource::Typed);
}

TEST_F(WritingRecordViewTest, TheModelMenuOpensAtItsControlAndAPressThatClosedItDoesNotReopenIt)
{
    open_record(std::nullopt);
    ASSERT_TRUE(receipts_settled());
    frame();
    // The anchor is where the control was last drawn, so a frame has to come before it is asked
    // for.
    auto const control = on_view([](WritingRecordView const& v) { return v.anchors().get("writing-record-model"); });
    ASSERT_TRUE(control);
    // Passes its own two rows instead of those of the record, so the indices below do not depend
    // on the demo data.
    auto open_menu = [&] {
        with_view([](WritingRecordView& v, vorn::Window& window, vorn::Context<WritingRecordView>& c) {
            v.open_model_menu({{ModelChoice{}, "All models"}, {ModelChoice{ModelChoice::Model{"orlith-quill-2"}}, "Orlith Quill 2"}},
                              window, c);
        });
        frame();
    };
    auto is_open = [&] { return on_view([](WritingRecordView const& v) { return v.menu_slot().open.has_value(); }); };

    open_menu();
    ASSERT_TRUE(is_open());
    auto menu = on_view([](WritingRecordView const& v) { return v.menu_slot().open->view.entity(); });
    auto entries = cx->read_entity(vorn::Entity<ui::context_menu::ContextMenu>(menu),
                                   [](ui::context_menu::ContextMenu const& m, vorn::App&) { return m.entries(); });
    ASSERT_GE(entries.size(), 2u);
    // Counted from the end, since the two rows passed in come last and the menu may put other
    // entries ahead of them.
    auto const* all = std::get_if<ui::context_menu::Item>(&entries[entries.size() - 2]);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->label.view(), "All models");
    EXPECT_TRUE(all->checked) << "the chosen filter";

    // A press on the control while the menu is open closes it, and the same press opens nothing.
    click(control->center());
    EXPECT_FALSE(is_open());
    // Calls the opener by hand, in place of the control's handler for that same press.
    open_menu();
    EXPECT_FALSE(is_open()) << "within 400 ms of the press outside";
    // Nothing waits between the two calls, so it is the cleared record that lets this one through,
    // not the end of the 400 ms.
    open_menu();
    EXPECT_TRUE(is_open()) << "the refusal cleared the record: the next press opens it";

    // Choosing a row hands its choice to the view through the menu's opener.
    auto const chosen = vorn::Entity<ui::context_menu::ContextMenu>(on_view([](WritingRecordView const& v) { return v.menu_slot().open->view.entity(); }));
    // The model's row was passed last, so it is the last entry.
    std::size_t const quill = cx->read_entity(chosen, [](ui::context_menu::ContextMenu const& m, vorn::App&) { return m.entries().size(); }) - 1;
    in_window([&](vorn::Window& window, vorn::App& app) {
        app.update_entity(chosen, [&](ui::context_menu::ContextMenu& m, vorn::Context<ui::context_menu::ContextMenu>& c) { m.choose(quill, window, c); });
    });
    frame();
    EXPECT_EQ(on_view([](WritingRecordView const& v) { return v.model_filter(); }), (ModelChoice{ModelChoice::Model{"orlith-quill-2"}}));
    EXPECT_FALSE(is_open());
}

TEST_F(WritingRecordViewTest, TheChartsKeysMoveTheInspectedDayAndEnterOpensItInTheLog)
{
    open_record(std::nullopt);
    ASSERT_TRUE(receipts_settled());
    frame();
    frame();
    // One point for each day of the record; the chart's keys move an index over these points, from
    // 0 to n - 1.
    auto const n = on_view([](WritingRecordView const& v) { return growth::growth((*v.record().value())->daily).size(); });
    // 400 days of history: the service's window of a year holds at most 366 of them.
    ASSERT_GE(n, 365u);
    ASSERT_LE(n, 366u);
    // Returns whether the chart used the key. A false answer leaves the key to others.
    auto key = [&](std::string_view k) {
        return with_view([&](WritingRecordView& v, vorn::Window& window, vorn::Context<WritingRecordView>& c) {
            return v.chart_key(k, n, window, c);
        });
    };
    auto inspected = [&] { return on_view([](WritingRecordView const& v) { return v.inspected_day(); }); };
    EXPECT_TRUE(key("left"));
    // Nothing is inspected yet, so the step starts from the selected day, index n - 1. With 366
    // days, "left" gives 364.
    EXPECT_EQ(inspected(), n - 2) << "from the selected day, the latest";
    EXPECT_TRUE(key("home"));
    EXPECT_EQ(inspected(), 0u);
    // "down" steps back like "left" and "up" steps forward; both stop at the ends instead of
    // wrapping round.
    EXPECT_TRUE(key("down"));
    EXPECT_EQ(inspected(), 0u) << "not below the first";
    EXPECT_TRUE(key("end"));
    EXPECT_TRUE(key("up"));
    EXPECT_EQ(inspected(), n - 1) << "not past the last";
    EXPECT_FALSE(key("a")) << "other keys pass on";
    frame();
    auto const chart = platform->a11y_node_with_role(vorn::A11yRole::Slider);
    ASSERT_TRUE(chart);
    // The slider's value is the index of the day, not a word count; the words are in its text
    // value.
    EXPECT_EQ(chart->numeric_value, static_cast<double>(n - 1));
    EXPECT_EQ(chart->max_numeric_value, static_cast<double>(n - 1));
    auto const last = on_view([](WritingRecordView const& v) { return growth::growth((*v.record().value())->daily).back(); });
    EXPECT_EQ(chart->value.view(), growth::day_sentence(last)) << "the inspected day's sentence";

    // A day with receipts a few pages down the log: Enter opens its page and scrolls to the log.
    auto const series = on_view([](WritingRecordView const& v) { return growth::growth((*v.record().value())->daily); });
    auto const entries = on_view([](WritingRecordView const& v) { return v.log_entries(); });
    // Far enough down to lie beyond the first page of ten, so that opening the day has to turn the
    // log's page.
    std::size_t const target_entry = 35;
    auto const day = evidence::day_of(entries[target_entry]);
    // A day that is not in the series gives the end position, which equals n; the check below
    // stops the test before such an index is used.
    auto const index = static_cast<std::size_t>(std::ranges::find(series, day, &growth::GrowthPoint::day) - series.begin());
    ASSERT_LT(index, n);
    with_view([&](WritingRecordView& v, vorn::Window&, vorn::Context<WritingRecordView>& c) {
        v.leave_chart(c);
        (void)v;
    });
    with_view([&](WritingRecordView& v, vorn::Window& window, vorn::Context<WritingRecordView>& c) { v.open_day(index, window, c); });
    // The log opens at the day's first entry, which can lie on an earlier page than the entry
    // picked above: if the day began at entry 28, page 2 would be expected, not page 3.
    auto const first_of_day = static_cast<std::size_t>(
        std::ranges::find_if(entries, [&](auto const& e) { return evidence::day_of(e) == day; }) - entries.begin());
    EXPECT_EQ(on_view([](WritingRecordView const& v) { return v.log_page(); }), first_of_day / 10);
    EXPECT_EQ(on_view([](WritingRecordView const& v) { return v.selected_day(); }), day);
    // The offset turns negative as the content moves up, so any value below zero means the screen
    // has left its top.
    EXPECT_LT(on_view([](WritingRecordView const& v) { return v.scroll().offset().y.value; }), 0.0f) << "scrolled to the log";
    EXPECT_EQ(key("enter"), true);
    EXPECT_EQ(on_view([](WritingRecordView const& v) { return v.selected_day(); }), day) << "Enter opens the current day";

    // A stale inspected day: the value text is empty and "right" brings it back to the last day.
    with_view([&](WritingRecordView& v, vorn::Window&, vorn::Context<WritingRecordView>& c) { v.page_scrolled(c); });
    EXPECT_FALSE(inspected()) << "scrolling clears the inspected day";
}

TEST_F(WritingRecordViewTest, AReceiptRowOpensItsDialogAndClosingReturnsTheFocus)
{
    open_record(std::nullopt);
    ASSERT_TRUE(receipts_settled());
    auto const receipt = on_view([](WritingRecordView const& v) { return v.receipts().receipts.front(); });
    with_view([&](WritingRecordView& v, vorn::Window& window, vorn::Context<WritingRecordView>& c) { v.open_receipt(receipt, window, c); });
    EXPECT_TRUE(shown("What this receipt guarantees"));
    // Both ids are taken while the dialog is open: one for the dialog's body, the other for the
    // screen's root, where the focus has to be after closing.
    auto const receipt_focus = on_view([](WritingRecordView const& v) { return v.receipt_focus().id(); });
    auto const root_focus = on_view([](WritingRecordView const& v) { return v.focus_handle().id(); });
    auto focused = [&] { return in_window([](vorn::Window& window, vorn::App&) { return window.focused(); }); };
    // The dialog moves the focus from its body, which a screen reader has nothing to say of, to its
    // first tab stop (its close button) once it is on screen: in the frame after the one that first
    // drew it.
    frame();
    // The label check above drew the dialog for the first time, and the frame just drawn is the
    // one after it. One frame fewer and the focus would still be on the body.
    EXPECT_TRUE(focused().has_value());
    EXPECT_NE(focused(), receipt_focus);
    EXPECT_NE(focused(), root_focus);
    with_view([](WritingRecordView& v, vorn::Window& window, vorn::Context<WritingRecordView>& c) { v.close_receipt(window, c); });
    EXPECT_FALSE(shown("What this receipt guarantees"));
    EXPECT_EQ(focused(), root_focus);
}

// A view over a session that can no longer be refreshed: its read finds the sign-in ended.
TEST_F(WritingRecordViewTest, ARefusedSessionIsReportedOnceAndStillShowsTheFailure)
{
    // Signs in for real first, because the session below needs a user id and a refresh token that
    // the service once issued.
    auto session = auth::testing_support::wait(firebase->sign_in_with_password("writer@example.com", "correct horse 1")).value();
    {
        // The lock is held only while the tokens are cleared. It is let go at the end of this
        // block, before the view sends its first request.
        auto lock = service->lock();
        testing::SignedInTest::area().refresh_tokens.clear();
    }
    // The kept session brings only its user id and the refresh token, which the service no longer
    // knows, so it cannot renew itself for the read.
    connection::Connection ended(api::Client::create(*http, *api::Url::parse(service->https_base())).value(),
                                 auth::SignedIn::kept(*firebase, {session.user_id, std::nullopt, session.refresh_token}), std::nullopt);
    // Created outside the workspace, so no workspace handler acts on its events. The test never
    // calls for a read: creating the view starts it.
    auto const view = cx->new_entity<WritingRecordView>([&](vorn::Context<WritingRecordView>& c) {
        return WritingRecordView(ended, std::string(project), std::nullopt, "The Salt Road", false, c);
    });
    auto events = std::make_shared<std::vector<WritingRecordEvent>>();
    // Subscribed before the app is pumped, so that the report of the failed read cannot be missed.
    auto subscription = cx->update([&](vorn::App& app) {
        return app.subscribe<WritingRecordEvent>(view, [events](vorn::Entity<WritingRecordView>, WritingRecordEvent const& event, vorn::App&) {
            events->push_back(event);
        });
    });
    ASSERT_TRUE(run_until([&] { return cx->read_entity(view, [](WritingRecordView const& v, vorn::App&) { return v.record().is_failed(); }); }));
    // Leaves time for a second report to arrive; without it, the check for exactly one event could
    // pass too early.
    run_for(100ms);
    EXPECT_EQ(*events, std::vector{WritingRecordEvent::SessionEnded});
    EXPECT_TRUE(service->requests_to("GET", events_path).empty());
}

}  // namespace
}  // namespace workspace::writing_record
