// The library home on the CPU with a thousand projects, a hundred of them pinned: a whole frame
// laid out, prepainted and painted into the scene at the top, and after scrolling into the middle
// of the continue-writing rows.

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <memory>
#include <vector>

#include "bench/kit_screen.h"
#include "workspace/home/home.h"

namespace {

using namespace workspace::home;

struct Library {
    Library()
    {
        for (int i = 0; i < 1000; ++i) {
            api::projects::Project p;
            p.id = fmt::format("project-{:04}", i);
            p.title = fmt::format("Project number {}", i + 1);
            p.genre = i % 3 == 0 ? std::optional<std::string>("Mystery") : std::nullopt;
            p.is_pinned = i < 100;
            p.updated_at = util::DateTime{std::chrono::sys_seconds(std::chrono::seconds(1'800'000'000 - i * 3'600)), 0, {}};
            projects.push_back(std::move(p));
        }
        facts->greeting = "Good morning, Ada";
        facts->projects_known = true;
        facts->now = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
        for (auto const& p : projects) {
            facts->recent.push_back(&p);
            if (p.is_pinned) {
                facts->pinned.push_back({&p, nullptr, util::SharedString("The lamps came on one by one along the weir.")});
            }
        }
    }
    std::vector<api::projects::Project> projects;
    std::shared_ptr<HomeFacts> facts = std::make_shared<HomeFacts>();
};

bench::Screen home_screen(Library& library)
{
    return bench::Screen([facts = library.facts](vorn::Window& window, vorn::App& app) {
        auto const none = [](vorn::Window&, vorn::App&) {};
        auto const none_for = [](ProjectId const&, vorn::Window&, vorn::App&) {};
        HomeHandlers handlers{none, none, none, none, none_for, none_for, none_for, none_for, {}};
        return vorn::into_any_element(vorn::div().size_full().flex().flex_col().child(render_home(*facts, handlers, window, app)));
    });
}

void BM_HomeFrameThousandProjects(benchmark::State& state)
{
    Library library;
    auto screen = home_screen(library);
    screen.draw();
    for (auto _ : state) {
        screen.draw();
    }
}
BENCHMARK(BM_HomeFrameThousandProjects)->Unit(benchmark::kMillisecond);

// Each frame follows a scroll of one row's height somewhere in the continue-writing rows.
void BM_HomeFrameScrolled(benchmark::State& state)
{
    Library library;
    auto screen = home_screen(library);
    screen.draw();
    auto scroll = library.facts->scroll;
    float const middle = scroll.max_offset().height.value / 2;
    int step = 0;
    for (auto _ : state) {
        scroll.set_offset({vorn::px(0.0f), vorn::px(-(middle + static_cast<float>(step++ % 40) * 99.0f))});
        screen.draw();
    }
}
BENCHMARK(BM_HomeFrameScrolled)->Unit(benchmark::kMillisecond);

}  // namespace
