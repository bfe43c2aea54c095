// The writing record's frame targets: the growth plot of 365 days (its series, scale and three
// paths) drawn each frame; the record screen of the stand-in's demo project, with a year of days
// and all 500 of its receipts loaded, drawn afresh and drawn scrolled; and the evidence log's
// entries built over 5,000 receipts, as every drawing of the log builds them.

#include <optional>

#include <benchmark/benchmark.h>

#include "bench/headless_window.h"
#include "bench/signed_workspace.h"
#include "bench/wait_for.h"
#include "vorn/elements/canvas.h"
#include "vorn/element/view.h"
#include "vorn/window/window.h"
#include "workspace/navigation/place.h"
#include "workspace/writing_record/evidence.h"
#include "workspace/writing_record/growth.h"
#include "workspace/writing_record/view.h"

namespace {

using api::writing_record::DailyActivity;
using api::writing_record::Day;
using api::writing_record::Receipt;
using std::chrono::days;
using std::chrono::sys_days;
namespace growth = workspace::writing_record::growth;
namespace evidence = workspace::writing_record::evidence;
using workspace::writing_record::WritingRecordView;

Day first_day() { return Day(std::chrono::year(2025), std::chrono::January, std::chrono::day(1)); }

// The figures follow from the day's index alone, so each run measures the same data. From 1
// January 2025, 365 days end on 31 December.
std::vector<DailyActivity> year_of_days()
{
    std::vector<DailyActivity> daily;
    for (int d = 0; d < 365; ++d) {
        DailyActivity day;
        // The offset is added to a count of days, so month ends need no care: d = 31 gives 1
        // February.
        day.day = Day(sys_days(first_day()) + days(d));
        // Typed words range from 80 to 319, so the plot's series climbs unevenly: d = 7 gives 259
        // % 240 = 19, hence 99. Pasted words fall on every ninth day and AI words on every fourth,
        // and some days, such as d = 9, have all three kinds.
        day.typed_words = 80 + static_cast<std::uint64_t>(d * 37 % 240);
        day.pasted_words = d % 9 == 0 ? 120 : 0;
        day.ai_entered_words = d % 4 == 1 ? 30 : 0;
        day.active_seconds = 600;
        daily.push_back(day);
    }
    return daily;
}

// The plot alone: a canvas that builds the series and its scale and paints the three paths.
struct Plot {
    // Built once with the entity, so the timed frames don't include making the days.
    std::vector<DailyActivity> daily = year_of_days();

    vorn::AnyElement render(vorn::Window&, vorn::Context<Plot>&)
    {
        return vorn::into_any_element(vorn::div().size_full().p(vorn::px(40)).child(
            vorn::canvas([](vorn::Bounds<vorn::Pixels>, vorn::Window&, vorn::App&) { return 0; },
                         [this](vorn::Bounds<vorn::Pixels> bounds, int, vorn::Window& window, vorn::App&) {
                             // The series and its scale are worked out inside the paint callback,
                             // which puts their cost in every painted frame. The callback reads
                             // `daily` through `this`, so it must run while the Plot is alive.
                             auto const series = growth::growth(daily);
                             growth::paint_growth(bounds, series, growth::scale_top(series),
                                                  {vorn::Hsla{0.6f, 0.9f, 0.5f, 1}, vorn::Hsla{0.6f, 0.9f, 0.5f, 1}, vorn::Hsla{0, 0, 0, 1}},
                                                  window);
                         })
                .w_full()
                .h(vorn::px(growth::plot_height))));
    }
};

void growth_plot_frame(benchmark::State& state)
{
    bench::HeadlessWindow window({vorn::px(760), vorn::px(300)});
    auto plot = window.with_window([](vorn::Window& w, vorn::App& app) {
        auto made = app.new_entity<Plot>([](vorn::Context<Plot>&) { return Plot{}; });
        w.set_root(vorn::AnyView(made));
        return made;
    });
    // The first frame is drawn before timing starts. Each timed pass then notifies the entity, so
    // that the draw has a change to show.
    window.draw();
    for (auto _ : state) {
        window.cx.update_entity(plot, [](Plot&, vorn::Context<Plot>& c) { c.notify(); });
        window.draw();
    }
}
BENCHMARK(growth_plot_frame)->Unit(benchmark::kMicrosecond);

// The demo project's record place with the record read and every receipt loaded.
struct RecordScreen {
    // Must stay declared before `view`: the constructor passes it to `open`, which needs it
    // complete, and on destruction the view's handle goes before the workspace it came from.
    bench::SignedWorkspace s{{}, {vorn::px(1200), vorn::px(900)}};
    vorn::Entity<WritingRecordView> view;

    // Static because it runs while `view` is still being initialised, so it can use only the
    // workspace it is given.
    static vorn::Entity<WritingRecordView> open(bench::SignedWorkspace& s)
    {
        s.with_window([&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(*s.entity)); });
        s.update([](workspace::Workspace& w, vorn::Window& window, vorn::Context<workspace::Workspace>& c) {
            w.navigate(workspace::navigation::Place::WritingRecord{"project-salt-road", std::nullopt}, window, c);
        });
        auto view = s.cx.read_entity(*s.entity, [](workspace::Workspace const& w, vorn::App&) { return w.writing_record_view(); }).value();
        // Both halves are needed: the record and its receipts have separate states, and a frame
        // drawn with either one pending would time a different screen.
        auto settled = [&] {
            return s.cx.read_entity(view, [](WritingRecordView const& v, vorn::App&) {
                return v.record().is_read() && v.receipts().status == workspace::writing_record::LogStatus::Ready;
            });
        };
        bench::wait_for(s.cx, "the writing record and its receipts to be read", settled);
        // The rest of the receipts, 50 at a time.
        while (s.cx.read_entity(view, [](WritingRecordView const& v, vorn::App&) { return v.receipts().next_cursor.has_value(); })) {
            s.cx.update_entity(view, [](WritingRecordView& v, vorn::Context<WritingRecordView>& c) { v.read_receipts(true, c); });
            // Waiting here keeps the loop from testing the cursor before the requested receipts
            // have arrived; the loop ends when a read leaves no next cursor.
            bench::wait_for(s.cx, "the writing record and its receipts to be read", settled);
        }
        s.with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
        return view;
    }
    RecordScreen() : view(open(s)) {}

    // Reports what was really loaded, so a run over fewer days or receipts than intended shows in
    // its counters. The record's value is dereferenced unchecked, which relies on `open` having
    // waited for it.
    void label(benchmark::State& state)
    {
        s.cx.read_entity(view, [&](WritingRecordView const& v, vorn::App&) {
            state.counters["days"] = static_cast<double>((*v.record().value())->daily.size());
            state.counters["receipts"] = static_cast<double>(v.receipts().receipts.size());
        });
    }
};

void record_screen_frame(benchmark::State& state)
{
    RecordScreen screen;
    for (auto _ : state) {
        screen.s.cx.update_entity(screen.view, [](WritingRecordView&, vorn::Context<WritingRecordView>& c) { c.notify(); });
        screen.s.with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
    }
    screen.label(state);
}
BENCHMARK(record_screen_frame)->Unit(benchmark::kMicrosecond);

// A frame of a wheel step on the page: from the summary down to the log, then from the top again.
void record_screen_scrolled(benchmark::State& state)
{
    RecordScreen screen;
    float y = 0;
    for (auto _ : state) {
        screen.s.cx.read_entity(screen.view, [&](WritingRecordView const& v, vorn::App&) {
            auto handle = v.scroll();
            float const lowest = -handle.max_offset().height.value;
            // Offsets run from 0 down to minus the greatest scroll height. A step that would pass
            // the end goes back to the top instead of stopping there: with a height of 100, y goes
            // 0, -40, -80, then 0. The limit is read again each pass, and a page with nothing to
            // scroll stays at 0.
            y = y - 40 < lowest ? 0 : y - 40;
            handle.set_offset({vorn::px(0), vorn::px(y)});
        });
        // A wheel over the page clears the chart's inspected day, which redraws the view.
        screen.s.cx.update_entity(screen.view, [](WritingRecordView& v, vorn::Context<WritingRecordView>& c) { v.page_scrolled(c); });
        screen.s.with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
    }
    screen.label(state);
}
BENCHMARK(record_screen_scrolled)->Unit(benchmark::kMicrosecond);

void evidence_entries(benchmark::State& state)
{
    auto const daily = year_of_days();
    std::vector<Receipt> receipts;
    for (int i = 0; i < 5000; ++i) {
        Receipt r;
        r.id = "receipt-" + std::to_string(i);
        // Multiplying before dividing spreads the receipts over days 0 to 364, 13 or 14 to a day;
        // i / 5000 * 365 would put them all on day 0. The minutes stay under ten hours, so none
        // spills into the next day. They are not strictly in time order: receipts 599 and 600
        // share day 43, at minutes 599 and 0.
        r.resolved_at.seconds = sys_days(first_day()) + days(i * 365 / 5000) + std::chrono::minutes(i % 600);
        // Runs of four receipts share a feature and runs of seven share a page, so the two change
        // at different places: the feature at i = 4, the page at i = 7. The cast needs Feature to
        // have the values 0 to 11.
        r.feature = static_cast<api::writing_record::Feature>((i / 4) % 12);
        r.page = api::writing_record::receipt_page::Existing{"page-" + std::to_string(i / 7 % 5), 1, std::nullopt};
        receipts.push_back(std::move(r));
    }
    std::size_t count = 0;
    for (auto _ : state) {
        auto const entries = evidence::entries(daily, receipts, evidence::EvidenceSource::All, false);
        count = entries.size();
        // Keeps the compiler from dropping the work as unused.
        benchmark::DoNotOptimize(entries.data());
    }
    state.counters["entries"] = static_cast<double>(count);
}
BENCHMARK(evidence_entries)->Unit(benchmark::kMicrosecond);

}  // namespace
