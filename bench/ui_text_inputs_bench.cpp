// The text inputs on the CPU, each a whole frame laid out, prepainted and painted into the scene:
// a character typed into a 5,000-word text area through the input method, a drag selecting over
// 300 selectable paragraphs, and the gallery's text-inputs section.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/kit_screen.h"
#include "bench/paths.h"
#include "ui/selectable/region.h"
#include "ui/selectable/text.h"
#include "ui/text_area/text_area.h"
#include "vorn/elements/div.h"
#include "vorn/window_input/window_input.h"

namespace {

using bench::Screen;
using ui::text_area::TextArea;
using vorn::px;

// Makes the same text on every run, so that figures can be compared. Steps of 7 through ten words
// reach all of them before repeating, as 7 and 10 share no factor: the text begins "the tide night
// keeper harbour".
std::string words(std::size_t count)
{
    static constexpr std::string_view pool[] = {"the", "keeper", "wrote", "each", "night", "and", "lamp", "tide", "harbour", "letters"};
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += pool[(i * 7) % std::size(pool)];
        // Every 120th word ends a line, so 5,000 words hold 41 line feeds and a call for 60 words
        // has none. The last word is followed by a separator too.
        out += (i + 1) % 120 == 0 ? "\n" : " ";
    }
    return out;
}

void BM_CharacterTypedIntoAFiveThousandWordArea(benchmark::State& state)
{
    std::optional<vorn::Entity<TextArea>> area;
    Screen s([&](vorn::Window&, vorn::App& app) {
        // Made on the first render and kept, so that the typed text, the caret and the focus last
        // from frame to frame.
        if (!area) {
            area = app.new_entity<TextArea>([](vorn::Context<TextArea>& cx) {
                TextArea a("Draft", cx);
                a.height = ui::text_area::Fill{};
                std::string const text = words(5000);
                a.content.replace(0, 0, text);
                // An empty selection is a caret, here in the middle of the text, so typing has
                // text both before and after it. The words are plain ASCII, so any byte offset
                // falls between two characters.
                a.content.select(text.size() / 2, text.size() / 2);
                return a;
            });
        }
        return vorn::into_any_element(vorn::div().size_full().child(vorn::div().flex().flex_col().w(px(640)).h(px(700)).child(vorn::AnyView(*area))));
    });
    // Reading the area needs the screen to have rendered once, since the render function makes it.
    vorn::FocusHandle const focus = s.cx.read_entity(*area, [](TextArea const& a, vorn::App&) { return a.focus_handle; });
    // The area is focused and a frame drawn before the loop, which types through the platform
    // window's input handler.
    s.with_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(focus, app); });
    s.draw();
    for (auto _ : state) {
        // With no range given, the letter goes in at the caret. Nothing is removed between
        // iterations, so the text grows by one character each time and a long run ends with a
        // longer text than it began with.
        s.platform->input_handler->replace_text_in_range(std::nullopt, "a");
        s.with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
    }
}
BENCHMARK(BM_CharacterTypedIntoAFiveThousandWordArea)->Unit(benchmark::kMicrosecond);

void BM_DragSelectingOverThreeHundredParagraphs(benchmark::State& state)
{
    // Sixty words stay under the 120 of a line, so each paragraph is a single line of text that
    // wraps to the column; the 300 copies make 18,000 words.
    std::string const paragraph = words(60);
    Screen s([&](vorn::Window&, vorn::App&) {
        vorn::Div column = vorn::div().flex().flex_col().gap(px(12));
        for (int i = 0; i < 300; ++i) {
            column = std::move(column).child(ui::selectable::text::SelectableText(vorn::StyledText(util::SharedString(paragraph))));
        }
        // The column is far taller than the window, and what runs over is clipped.
        return vorn::into_any_element(vorn::div().size_full().overflow_hidden().child(
            vorn::div().w(px(640)).child(ui::selectable::region::Selectable(vorn::ElementId("answer"), vorn::into_any_element(std::move(column))))));
    });
    s.platform->simulate_input(vorn::MouseMoveEvent{{px(40), px(10)}, std::nullopt, {}});
    // The press fixes where the selection starts. The pointer is moved to the same point first,
    // and a frame is drawn before the drag begins.
    s.platform->simulate_input(vorn::MouseDownEvent{vorn::MouseButton::left(), {px(40), px(10)}, {}, 1, false});
    s.with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
    float y = 10.0f;
    for (auto _ : state) {
        // Goes down 7 px a frame from 10 to 745, then jumps back to 10, a cycle of 106 frames. The
        // selection therefore grows step by step and shrinks at once.
        y = y < 740.0f ? y + 7.0f : 10.0f;
        // The move carries the left button, which makes it a drag and not a hover.
        s.platform->simulate_input(vorn::MouseMoveEvent{{px(300), px(y)}, vorn::MouseButton::left(), {}});
        s.with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
    }
}
BENCHMARK(BM_DragSelectingOverThreeHundredParagraphs)->Unit(benchmark::kMicrosecond);

void BM_GalleryTextInputsSection(benchmark::State& state)
{
    vorn::TestAppContext cx(std::make_shared<vorn_linux::LinuxTextSystem>(*vorn_linux::FontconfigFonts::from_file(bench::test_fonts_conf())));
    auto platform = std::make_shared<vorn::TestPlatformWindow>();
    platform->size = {px(1000), px(760)};
    vorn::AnyWindowHandle handle = cx.update([&](vorn::App& app) {
        return vorn::add_test_window(app, platform);
    });
    cx.update([&](vorn::App& app) { app.reduced_motion = true; });
    gallery::Opened opened = cx.update([&](vorn::App& app) { return gallery::show_in(handle, app); });
    cx.update_entity(opened.gallery, [](gallery::Gallery& g, vorn::Context<gallery::Gallery>& c) {
        // The section shown must be the one that draw notifies, opened.text_inputs; if the
        // sections' order changes, this index has to follow.
        g.show_section(2);
        c.notify();
    });
    auto draw = [&] {
        cx.update_entity(opened.text_inputs, [](gallery::TextInputsSection&, vorn::Context<gallery::TextInputsSection>& c) { c.notify(); });
        cx.update([&](vorn::App& app) {
            (void)app.update_window_id<vorn::Window>(handle.window_id(), [](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
        });
    };
    // Two untimed frames take the first-time work out of the figure.
    draw();
    draw();
    for (auto _ : state) {
        draw();
    }
    // The window reference is dropped before the app is released, and the tasks left over are run
    // last, while cx still exists.
    platform.reset();
    cx.release_app();
    cx.run_until_parked();
}
BENCHMARK(BM_GalleryTextInputsSection)->Unit(benchmark::kMicrosecond);

}  // namespace
