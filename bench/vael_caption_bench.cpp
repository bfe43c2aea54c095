// The companion's caption frame on the CPU, laid out, prepainted and painted into the scene: the
// answer panel with a formatted answer still streaming, a line said beside it mid-way through its
// word-by-word reveal, and the row of Undo, Continue in chat and Copy answer under them.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <tuple>

#include "bench/paths.h"
#include "examples/ui_gallery/gallery.h"
#include "ui/icon_button.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "vorn_linux/text/fontconfig_fonts.h"
#include "vorn_linux/text/linux_text_system.h"
#include "workspace/chat/markdown/view.h"
#include "companion/dock/frames.h"

namespace {

using namespace std::chrono_literals;
namespace dock = workspace::vael::dock;

// Bold marks, paragraphs and a list give the markdown view several kinds of block to lay out. The
// last sentence stops without a full stop, as an answer does while it still streams. The literal
// lives as long as the program, so `from_static` can take it.
constexpr char const* answer =
    "This page has **412** words in **6** paragraphs.\n\n"
    "The longest sentence is in the second paragraph: \u201cMaster Oren bought three lanterns and paid for four, "
    "and would not say which road he meant to walk that night.\u201d\n\n"
    "- The harbour scene carries most of the mood.\n- The lantern-makers are named only once.\n\n"
    "You could split the second paragraph where Ilse takes the lanterns";

struct Caption {
    vorn::AnyElement render(vorn::Window& window, vorn::Context<Caption>& cx)
    {
        workspace::chat::markdown::view::Markdown text{vorn::ElementId("vael-answer-text"), util::SharedString::from_static(answer), {}, {},
                                                       dock::type, true};
        vorn::Div row = vorn::div().flex().items_center().gap(vorn::rems(0.125f));
        // Each tuple carries an element id, a label and an icon. The ids differ so that the three
        // buttons stay distinct elements within the one row.
        for (auto [id, label, icon] : {std::tuple{"vael-undo", "Undo", ui::icon::IconName::Undo},
                                       std::tuple{"vael-continue-in-chat", "Continue in chat", ui::icon::IconName::ContinueInChat},
                                       std::tuple{"vael-copy", "Copy answer", ui::icon::IconName::Copy}}) {
            ui::icon_button::IconButton button(vorn::ElementId(util::SharedString::from_static(id)), util::SharedString::from_static(label), icon);
            button.size = ui::ControlSize::Small;
            button.circular = true;
            button.tone = ui::icon_button::IconButtonTone::Raised;
            // `child` is called on the moved row, so its result must be assigned back before the
            // next button is added.
            row = std::move(row).child(std::move(button).render(window, cx));
        }
        return vorn::into_any_element(
            vorn::div().size_full().flex().items_end().justify_end().p(vorn::rems(1.0f)).child(
                dock::thread(false, cx)
                    .id("vael-caption")
                    .child(dock::brief(util::SharedString::from_static("Your second paragraph runs long; I can tighten it."), window, cx))
                    .child(dock::answer_panel(cx).id("vael-answer").max_h(vorn::px(480)).overflow_y_scroll().child(std::move(text).render(window, cx)))
                    .child(vorn::div().flex().w_full().child(vorn::div().ml(vorn::auto_()).child(std::move(row))))));
    }
};

struct Screen {
    // The order matters: the window is made on the sized platform, then the caption entity, which
    // becomes the window's root, and only then can `draw` run, as it needs both `handle` and
    // `caption`.
    Screen()
        : cx(std::make_shared<vorn_linux::LinuxTextSystem>(*vorn_linux::FontconfigFonts::from_file(bench::test_fonts_conf()))),
          platform(std::make_shared<vorn::TestPlatformWindow>())
    {
        platform->size = {vorn::px(1000), vorn::px(640)};
        handle = cx.update([&](vorn::App& app) {
            gallery::prepare(app);
            // Motion stays on because the frame to be measured lies part-way through the reveal of
            // the said line.
            app.reduced_motion = false;
            return vorn::add_test_window(app, platform);
        });
        caption = cx.new_entity<Caption>([](vorn::Context<Caption>&) { return Caption{}; });
        cx.update([&](vorn::App& app) {
            (void)app.update_window_id<vorn::Window>(handle->window_id(), [&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(*caption)); });
        });
        // The first draw puts the said line on screen, so the 400 ms that follow count from a
        // reveal already begun.
        draw();
        // Three words of the said line shown, the third still fading in.
        cx.advance_clock(400ms);
        // Draws once at the advanced time, so the first timed frame is not also the first one at
        // this stage of the reveal.
        draw();
    }
    // The entity and platform handles are let go while the app still exists; the app is released
    // after them, and the work left queued then runs until nothing is ready.
    ~Screen()
    {
        caption.reset();
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
    }
    void draw()
    {
        // Marks the caption as changed, so that each draw has a view to render again even though
        // its state is the same.
        cx.update_entity(*caption, [](Caption&, vorn::Context<Caption>& c) { c.notify(); });
        cx.update([&](vorn::App& app) {
            (void)app.update_window_id<vorn::Window>(handle->window_id(), [](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
        });
    }

    // Declared first, so it is built before the members that depend on it and destroyed after
    // them.
    vorn::TestAppContext cx;
    std::shared_ptr<vorn::TestPlatformWindow> platform;
    std::optional<vorn::AnyWindowHandle> handle;
    std::optional<vorn::Entity<Caption>> caption;
};

void BM_CaptionFrameMidReveal(benchmark::State& state)
{
    // Setup and its two draws happen here, outside the timed loop. The loop never advances the
    // clock, so each iteration draws the same moment, 400 ms in.
    Screen screen;
    for (auto _ : state) {
        screen.draw();
    }
}
BENCHMARK(BM_CaptionFrameMidReveal)->Unit(benchmark::kMillisecond);

}  // namespace
