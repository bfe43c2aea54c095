// The Vael section's frame targets, in the signed-in workspace over the stand-in once its reads have
// ended, with 1,000 notes over 200 days (700 story notes, 300 kept for the writer): a frame of the
// page drawn afresh, and a frame after the page scrolled.

#include <chrono>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "bench/signed_workspace.h"
#include "testing/service/memories_area.h"
#include "testing/service/story_notes.h"
#include "util/date_time.h"
#include "vorn/element/view.h"
#include "workspace/navigation/place.h"
#include "workspace/settings/section.h"
#include "workspace/settings/settings.h"
#include "workspace/settings/vael/vael.h"

namespace {

using workspace::settings::vael::VaelSettings;

// The load check in Page::open compares the learned list's size with this count, so seed must push
// exactly this many story notes; the kept notes are not part of that comparison.
constexpr int story_notes = 700;
constexpr int kept_notes = 300;
// Both loops wrap their day offset at this number. The 700 story notes put four on each offset
// from 0 to 99 and three on each from 100 to 199, before the minutes are taken off.
constexpr int days = 200;

std::string stamp(std::chrono::sys_seconds at) { return util::format_rfc3339(util::DateTime{at}).value(); }

void seed(standin::Service& service)
{
    // Cut to whole seconds because stamp takes sys_seconds, to which the clock's finer time does
    // not convert implicitly. One reading serves both loops, so their times are relative to the
    // same moment.
    auto const now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    auto& notes = service.area<standin::StoryNotesArea>().notes["writer@example.com"];
    for (int i = 0; i < story_notes; ++i) {
        // The minutes keep notes with the same day offset apart: note 1 lies 24 h 7 min back, note
        // 201 lies 24 h plus 1,407 min, or 47 h 27 min.
        auto const at = now - std::chrono::hours(24 * (i % days)) - std::chrono::minutes(7 * i);
        notes.push_back(standin::StoryNotesArea::Json{{"id", fmt::format("story-{}", i)},
                                                      {"project_id", fmt::format("project-{}", i % 5)},
                                                      {"project_title", fmt::format("Story {}", i % 5)},
                                                      {"kind", i % 3 == 0 ? "thread" : "fact"},
                                                      {"content", fmt::format("Story note {} about who is who and what is still open.", i)},
                                                      {"page_number", 1 + i % 9},
                                                      {"page_title", fmt::format("Chapter {}", 1 + i % 9)},
                                                      {"updated_at", stamp(at)}});
    }
    auto& kept = service.area<standin::MemoriesArea>();
    for (int i = 0; i < kept_notes; ++i) {
        // Since 3 and 200 share no factor, the first 200 notes reach each day offset once, out of
        // order (note 67 gives 201 % 200 = 1), and the last 100 add a second note to some of them.
        auto const at = now - std::chrono::hours(24 * ((i * 3) % days)) - std::chrono::minutes(11 * i);
        // The time is set on what add returns, and goes through the same text form as the story
        // notes' times, so both kinds have whole-second stamps.
        kept.add(fmt::format("kept-{}", i), fmt::format("Kept note {}: I prefer short sentences.", i), std::nullopt).updated_at =
            util::parse_rfc3339(stamp(at)).value();
    }
}

// The order of the members matters: pane is initialised by open(s), so s has to be declared, and
// thus built and seeded, before it.
struct Page {
    bench::SignedWorkspace s{seed, {vorn::px(1100), vorn::px(900)}, {}, true};
    vorn::Entity<VaelSettings> pane = open(s);

    static vorn::Entity<VaelSettings> open(bench::SignedWorkspace& s)
    {
        s.with_window([&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(*s.entity)); });
        s.update([](workspace::Workspace& w, vorn::Window& window, vorn::Context<workspace::Workspace>& c) {
            w.navigate(workspace::navigation::Place::Settings{workspace::settings::byte_of(workspace::settings::SettingsSection::Vael)}, window, c);
        });
        // This comes after the navigation because the result of kept_settings() is dereferenced
        // here.
        auto settings = s.cx.read_entity(*s.entity, [](workspace::Workspace const& w, vorn::App&) { return *w.kept_settings(); });
        auto pane = s.cx.read_entity(settings, [](workspace::settings::Settings const& v, vorn::App&) { return v.vael(); });
        // Both reads have to end, not just the one for the story notes, or the late one would land
        // inside the measured frames.
        bool const loaded = s.cx.run_until([&] {
            return s.cx.read_entity(pane, [](VaelSettings const& p, vorn::App&) { return p.asked().loaded() && p.learned().loaded(); });
        }, 2'000'000);
        // The size is read only when loading succeeded. A short list aborts the program, so no
        // figure is reported for a page with fewer rows than intended.
        if (!loaded || s.cx.read_entity(pane, [](VaelSettings const& p, vorn::App&) { return p.learned().list.size(); }) != story_notes) {
            std::fprintf(stderr, "the notes did not load\n");
            std::abort();
        }
        // The first frame is drawn here, so its cost falls outside the measured loops.
        s.with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
        return pane;
    }
    void draw()
    {
        s.with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
    }
};

void page_frame(benchmark::State& state)
{
    Page page;
    for (auto _ : state) {
        // The notification marks the pane as changed before each frame; the draw alone would not
        // ask for it to be rendered again.
        page.s.cx.update_entity(page.pane, [](VaelSettings&, vorn::Context<VaelSettings>& c) { c.notify(); });
        page.draw();
    }
}
BENCHMARK(page_frame)->Unit(benchmark::kMicrosecond);

// The settings scroll 2,400 px and are notified, as the wheel's listener notifies the view that
// draws the scrolled element; the rows come into view at each frame.
void scrolled_frame(benchmark::State& state)
{
    Page page;
    auto settings = page.s.cx.read_entity(*page.s.entity, [](workspace::Workspace const& w, vorn::App&) { return *w.kept_settings(); });
    float y = 0;
    for (auto _ : state) {
        // The offset starts at 0 and flips between -2400 and 0, so every iteration, the first
        // included, moves the page.
        y = y == 0 ? -2400.0f : 0.0f;
        page.s.cx.update_entity(settings, [&](workspace::settings::Settings& v, vorn::Context<workspace::settings::Settings>& c) {
            auto handle = v.scroll();
            handle.set_offset({vorn::px(0), vorn::px(y)});
            c.notify();
        });
        page.draw();
    }
}
BENCHMARK(scrolled_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
