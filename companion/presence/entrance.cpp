// How the figure first comes into a window.

#include "companion/presence/entrance.h"

#include <random>

#include "util/log.h"
#include "vorn/app/app.h"
#include "vorn/app/context.h"
#include "vorn/window/window.h"

namespace workspace::vael::presence::entrance {

namespace seeds {

// Starts the figure's pop and schedules the redraw that leads up to it. popping mixes the given
// instant with two random keys into the seed of the puff. wake_after only refreshes the window
// when the wait ends; the stage itself changes in the movement step, which compares its own time
// with the end of the wait.
constexpr std::string_view target = "workspace::vael::presence::entrance";

// Unsigned arithmetic wraps here by design, and the shifts carry high bits down into the low ones.
std::uint64_t mixed(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Two keys drawn once per process.
std::pair<std::uint64_t, std::uint64_t> const& keys()
{
    static std::pair<std::uint64_t, std::uint64_t> const drawn = [] {
        std::random_device device;
        // The first draw is widened before the shift, since shifting a 32-bit value by 32 would be
        // undefined.
        auto draw = [&] { return (std::uint64_t(device()) << 32) ^ device(); };
        return std::pair(draw(), draw());
    }();
    return drawn;
}

}  // namespace seeds

Popping popping(vorn::Instant at)
{
    auto const since = at.time_since_epoch();
    auto const seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    auto const nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds);
    auto const [first, second] = seeds::keys();
    // The seconds are mixed before the remainder joins them: 5.25 s goes in as 5 and then
    // 250000000.
    std::uint64_t const seed =
        seeds::mixed(seeds::mixed(first ^ std::uint64_t(seconds.count())) ^ second ^ std::uint64_t(nanoseconds.count()));
    return Popping{::presence::puff::Puff(seed, 36), at};
}

vorn::Task<void> wake_after(vorn::Window& window, vorn::App& app)
{
    return app.spawn([handle = window.handle()](vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(wait);
        // The window may close during the wait; the update then gives no result, which is only
        // logged.
        auto woken = cx.update_window(handle, [](vorn::Window& window, vorn::App&) { window.refresh(); });
        if (!woken) {
            util::log::debug(seeds::target, "the window closed before Vael popped on");
        }
    });
}

}  // namespace workspace::vael::presence::entrance
