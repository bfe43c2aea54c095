// The chat composer on the CPU. A frame of a full composer (twenty attachment cards, two lens
// chips with the mention menu open) must stay well within a frame's budget; a keystroke in the
// draft must reach the next frame at once; and taking twenty files for a turn estimates their
// upload size from their lengths, encoding nothing.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/kit_screen.h"
#include "bench/signed_in_service.h"
#include "vorn/elements/div.h"
#include "vorn/input/keystroke.h"
#include "vorn/window_input/window_input.h"
#include "workspace/chat/composer/composer.h"

namespace {

using namespace std::chrono_literals;
using namespace workspace::chat;

// Every byte is 7 and the number goes into the name, so two files differ only in name and length.
// The bytes sit behind a shared pointer.
attachments::ReadFile document(std::size_t n, std::size_t size)
{
    return {util::SharedString("Chapter " + std::to_string(n) + " with the editor's notes.pdf"), "application/pdf",
            std::make_shared<std::vector<std::uint8_t> const>(size, 7), nullptr};
}

struct ComposerScreen {
    // The members go in reverse order, the screen before the composer's handle and the service
    // last. The screen's lambda captures this, so a ComposerScreen must stay where it was built;
    // it draws an empty div for as long as no composer is made.
    bench::SignedInService service;
    std::optional<vorn::Entity<composer::Composer>> made;
    bench::Screen screen{[this](vorn::Window&, vorn::App&) {
        return made ? vorn::into_any_element(vorn::div().size_full().flex().flex_col().justify_end().p(vorn::rems(1.0f)).child(vorn::AnyView(*made)))
                    : vorn::into_any_element(vorn::div());
    }};

    ComposerScreen()
    {
        // The runtime is set before the composer is made, so whatever the composer starts while
        // being constructed can find it.
        screen.cx.update([&](vorn::App& app) { app.set_global(api::GlobalRuntime{*service.runtime}); });
        screen.with_window([&](vorn::Window& window, vorn::App& app) {
            made = app.new_entity<composer::Composer>([&](vorn::Context<composer::Composer>& cx) {
                return composer::Composer(service.connect(), util::SharedString::from_static("Do you have a question or want to ideate..."), window, cx);
            });
        });
        (void)screen.cx.run_until([&] { return !bench::state_of(screen.cx, *made).reading_catalog(); });
    }
    // Nothing here asks for a redraw or draws; a caller that wants a frame draws it afterwards.
    template <typename F>
    void update(F&& f)
    {
        screen.with_window([&](vorn::Window& window, vorn::App& app) {
            app.update_entity(*made, [&](composer::Composer& c, vorn::Context<composer::Composer>& cx) { f(c, window, cx); });
        });
    }
    void focus_draft()
    {
        screen.with_window([&](vorn::Window& window, vorn::App& app) {
            window.input()->focus(app.read_entity(app.read_entity(*made).draft).focus_handle, app);
        });
    }
    // Left to member order, the handle would outlive the screen and its app, so it is let go here
    // while both still stand.
    ~ComposerScreen() { made.reset(); }
};

void BM_FullComposerFrame(benchmark::State& state)
{
    ComposerScreen composer;
    composer.update([](composer::Composer& c, vorn::Window&, vorn::Context<composer::Composer>&) {
        // The sizes run from 1,000 bytes for the first file to 14,300 for the last (1,000 + 19 *
        // 700).
        for (std::size_t n = 0; n < 20; ++n) {
            c.attachments.add({document(n, 1'000 + n * 700)});
        }
        c.lens.personas = {composer::lens::Persona::critic, composer::lens::Persona::poet};
        c.lens.query = "";
    });
    // Three untimed frames, each with the tasks it started run to rest, keep the work of first
    // frames out of the measurement.
    for (int i = 0; i < 3; ++i) {
        composer.screen.draw();
        composer.screen.cx.run_until_parked();
    }
    for (auto _ : state) {
        // Moves the test clock by about one frame at 60 Hz, so anything that depends on time
        // advances as it would on screen.
        composer.screen.cx.advance_clock(16ms);
        composer.screen.draw();
    }
}
// Process CPU time counts the work of all the process's threads, not just the one running the
// loop.
BENCHMARK(BM_FullComposerFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_KeystrokeToNextFrame(benchmark::State& state)
{
    ComposerScreen composer;
    // The loop uses the platform's input handler without a check, so the draft is focused and a
    // frame drawn before it starts.
    composer.focus_draft();
    composer.screen.draw();
    auto const keystroke = *vorn::Keystroke::parse("a->a");
    std::size_t typed = 0;
    for (auto _ : state) {
        // One key as a platform delivers it: key down, the text through the input handler, key up.
        // The frame that follows is part of the measured time.
        composer.screen.platform->simulate_input(vorn::KeyDownEvent{keystroke, false, false});
        composer.screen.platform->input_handler->replace_text_in_range(std::nullopt, "a");
        composer.screen.platform->simulate_input(vorn::KeyUpEvent{keystroke});
        composer.screen.with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
        // Clearing at 400, 800 and so on keeps the draft at 400 characters or fewer, so the result
        // does not depend on how many passes run. The clearing and its frame are untimed.
        if (++typed % 400 == 0) {
            state.PauseTiming();
            composer.update([](composer::Composer& c, vorn::Window&, vorn::Context<composer::Composer>& cx) { c.clear(cx); });
            composer.screen.draw();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_KeystrokeToNextFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_TakeTwentyFiles(benchmark::State& state)
{
    ComposerScreen composer;
    std::vector<attachments::Attachment> files;
    for (std::size_t n = 0; n < 20; ++n) {
        files.push_back({n, document(n, 400'000)});
    }
    realtime::chat::ChatRequest request;
    request.message = "Read these chapters and tell me where the pace drops.";
    for (auto _ : state) {
        composer.update([&](composer::Composer& c, vorn::Window&, vorn::Context<composer::Composer>& cx) {
            // Each pass starts from the same twenty files, 8,000,000 bytes together. This
            // assignment is timed too.
            c.attachments.files = files;
            benchmark::DoNotOptimize(c.take_attachments(request, cx));
        });
    }
}
BENCHMARK(BM_TakeTwentyFiles)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
