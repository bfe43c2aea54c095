// The writing record screen as it draws through the real text system, icons and renderer, over
// the stand-in answering with a record of fixed days, in the light and the dark palette: the
// summary, the chart with its tooltip and focus ring, the log with a burst unfolded and its pager,
// the receipt dialog, and the state cards.

#include <gtest/gtest.h>

#include "vorn/window_input/window_input.h"
#include "workspace/shell/root.h"
#include "workspace/sidebars/tests/golden_pane.h"
#include "workspace/writing_record/tests/record_replies.h"
#include "workspace/writing_record/view.h"

namespace workspace::writing_record {
namespace {

using navigation::Place;
using standin::Reply;
using standin::Script;
using vorn::px;

constexpr int width = 900;
constexpr int height = 760;
constexpr std::string_view record_path = "/api/v1/provenance/projects/project-salt-road";
constexpr std::string_view events_path = "/api/v1/provenance/projects/project-salt-road/events";

class WritingRecordGolden : public workspace::testing::GoldenPaneTest {
protected:
    WritingRecordGolden() : GoldenPaneTest("writing_record/tests/gl/golden", width, height) {}

    void SetUp() override
    {
        GoldenPaneTest::SetUp();
        show([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            vorn::Div root = shell::root_element(w.focus_handle(), window, c).bg(theme::ActiveTheme::theme(c).palette().app_background);
            if (auto view = w.writing_record_view()) {
                root = std::move(root).child(vorn::AnyView(*view));
            }
            return vorn::into_any_element(std::move(root));
        }, true);
        // The header's title comes from the library's listing of the project.
        ASSERT_TRUE(run_until([&] {
            return read([](Workspace const& w, vorn::App& app) {
                return app.read_entity(w.library()).projects().state == library::remote::State::Fresh;
            });
        }));
    }

    vorn::Entity<WritingRecordView> view() { return read([](Workspace const& w, vorn::App&) { return w.writing_record_view(); }).value(); }
    template <typename F>
    auto on_view(F f)
    {
        return cx->read_entity(view(), [&](WritingRecordView const& v, vorn::App&) { return f(v); });
    }
    template <typename F>
    void with_view(F f)
    {
        auto const shown = view();
        in_window([&](vorn::Window& window, vorn::App& app) {
            app.update_entity(shown, [&](WritingRecordView& v, vorn::Context<WritingRecordView>& c) { f(v, window, c); });
        });
        frame();
    }
    // The record place of the project, answered with the fixed record and receipts.
    void open_record(std::optional<std::string> page = std::nullopt)
    {
        service->script("GET", std::string(record_path), Script::respond(Reply::json(200, testing::fixed_record())));
        service->script("GET", std::string(events_path), Script::respond(Reply::json(200, testing::fixed_receipts())));
        go(Place::WritingRecord{"project-salt-road", std::move(page)});
        ASSERT_TRUE(run_until([&] {
            return on_view([](WritingRecordView const& v) { return v.record().is_read() && v.receipts().status == LogStatus::Ready; });
        }));
        frame();
        frame();
    }
    // Scrolls the page so that the element recorded under `anchor` stands near the top.
    void scroll_to(std::string_view anchor, float above = 24)
    {
        auto const bounds = on_view([&](WritingRecordView const& v) { return v.anchors().get(anchor); });
        ASSERT_TRUE(bounds);
        auto handle = on_view([](WritingRecordView const& v) { return v.scroll(); });
        auto offset = handle.offset();
        offset.y = px(std::min(0.0f, offset.y.value - (bounds->top().value - above)));
        handle.set_offset(offset);
        frame();
    }
    void set_dark(bool dark)
    {
        GoldenPaneTest::set_dark(dark);
        frame();
    }
    void expect(std::string const& name, bool dark) { GoldenPaneTest::expect("writing_record_" + name, dark); }
};

TEST_F(WritingRecordGolden, TheSummaryTheChartAndTheLog)
{
    for (bool dark : {false, true}) {
        set_dark(dark);
        open_record();
        expect("summary", dark);

        // The keyboard on the chart: the focus ring, and the tooltip of the day before the last.
        scroll_to("writing-record-plot", 120);
        auto const chart_focus = on_view([](WritingRecordView const& v) { return v.chart_focus(); });
        in_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(chart_focus, app); });
        for (int i = 0; i < 3; ++i) {
            platform->simulate_input(vorn::KeyDownEvent{*vorn::Keystroke::parse("left"), false, false});
        }
        frame();
        expect("chart", dark);

        with_view([](WritingRecordView& v, vorn::Window&, vorn::Context<WritingRecordView>& c) {
            v.leave_chart(c);
            v.toggle_burst("receipt-01", c);
        });
        scroll_to("writing-record-log");
        expect("log", dark);

        auto const receipt = on_view([](WritingRecordView const& v) { return v.receipts().receipts[5]; });
        with_view([&](WritingRecordView& v, vorn::Window& window, vorn::Context<WritingRecordView>& c) { v.open_receipt(receipt, window, c); });
        expect("receipt", dark);
        with_view([](WritingRecordView& v, vorn::Window& window, vorn::Context<WritingRecordView>& c) { v.close_receipt(window, c); });
    }
}

TEST_F(WritingRecordGolden, TheStateCards)
{
    for (bool dark : {false, true}) {
        set_dark(dark);
        // A page no longer listed, over a record that could not be read.
        service->script("GET", std::string(record_path), Script::respond(Reply::refusal(503, "unavailable", "Down.")));
        go(Place::WritingRecord{"project-salt-road", "page-long-gone"});
        ASSERT_TRUE(run_until([&] { return on_view([](WritingRecordView const& v) { return v.record().is_failed(); }); }));
        expect("failed", dark);
        // While it loads again.
        service->script("GET", std::string(record_path), Script::respond(Reply::json(200, testing::fixed_record()), std::chrono::hours(1)));
        with_view([](WritingRecordView& v, vorn::Window&, vorn::Context<WritingRecordView>& c) { v.read_record(c); });
        expect("loading", dark);
        go(Place::Library{});
    }
}

}  // namespace
}  // namespace workspace::writing_record
