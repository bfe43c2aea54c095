// The gallery's text inputs on an X server of the test's own, driven through XTEST as the writer
// would: typing into a field and an area, Enter submitting the field, Enter and Shift-Enter in an
// area that submits, Tab and Shift-Tab between fields, copying to and pasting from xclip (an X
// client independent of ours) with one paste cut by the field's limit, and the right-click menu's
// Paste.

#include <chrono>
#include <functional>
#include <csignal>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "examples/tests/x11/xtest_driver.h"
#include "examples/ui_gallery/tests/x11/gallery_driver.h"
#include "examples/ui_gallery/gallery.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "vorn_linux/process.h"
#include "vorn_linux/tests/x11/private_x_server.h"

namespace gallery {
namespace {

using namespace std::chrono_literals;
using examples::testing::wait_until;
using examples::testing::XTestInput;
using ui::text_area::TextArea;
using ui::text_field::TextField;

using examples::testing::keysym::enter;
using examples::testing::keysym::control;
using examples::testing::keysym::down;

struct Seen {
    bool laid_out = false;
    std::string typed;
    bool tab_moved = false;
    bool shift_tab_moved_back = false;
    std::vector<std::string> log;
    std::string copied;
    std::string pasted_at_limit;
    std::string message;
    std::string pasted_from_menu;
};

vorn::Task<void> drive(vorn::AsyncApp cx, Opened opened, XTestInput input, Seen& seen)
{
    auto section = [&](auto f) { return cx.update([&](vorn::App& app) { return f(app.read_entity(opened.text_inputs), app); }); };
    auto field_text = [&](auto field) {
        return section([&](TextInputsSection const&, vorn::App& app) { return std::string(app.read_entity(field).content.text.view()); })
            .value_or("");
    };
    auto area_text = [&](auto area) {
        return section([&](TextInputsSection const&, vorn::App& app) { return std::string(app.read_entity(area).content.text.view()); })
            .value_or("");
    };
    auto focused_on = [&](auto entity) {
        return cx.update([&](vorn::App& app) {
                     std::optional<vorn::FocusId> focus;
                     (void)app.update_window_id<vorn::Window>(opened.window.window_id(), [&](vorn::Window& w, vorn::App&) {
                         focus = w.input()->focus();
                     });
                     return focus == app.read_entity(entity).focus_handle.id();
                 })
            .value_or(false);
    };
    auto pause = [&](std::chrono::milliseconds ms) { return cx.background_executor().timer(ms); };
    auto type = [&](std::string_view text) -> vorn::Task<void> {
        for (char c : text) {
            input.tap(input.keycode_of(std::uint32_t(static_cast<unsigned char>(c))));
            co_await pause(40ms);
        }
    };
    auto chord = [&](std::uint8_t modifier, std::uint32_t key) -> vorn::Task<void> {
        input.key(modifier, true);
        input.tap(input.keycode_of(key));
        input.key(modifier, false);
        co_await pause(150ms);
    };
    std::uint8_t const ctrl = input.keycode_of(control);
    std::uint8_t const shift = examples::testing::shift_keycode;

    (void)cx.update([&](vorn::App& app) {
        app.update_entity(opened.gallery, [](Gallery& g, vorn::Context<Gallery>& cx) {
            g.show_section(2);
            cx.notify();
        });
    });
    // Where a field's and an area's text were last drawn, once they are in view.
    auto field_at = [&](vorn::Entity<TextField> field) -> std::optional<vorn::Point<vorn::Pixels>> {
        auto drawn = section([&](TextInputsSection const&, vorn::App& app) { return app.read_entity(field).drawn; }).value_or(std::nullopt);
        if (!drawn || drawn->origin.y.value < 0.0f || drawn->origin.y.value > 700.0f) {
            return std::nullopt;
        }
        return vorn::Point<vorn::Pixels>{drawn->origin.x + vorn::px(20), drawn->origin.y + drawn->line_height / 2.0f};
    };
    auto area_at = [&](vorn::Entity<TextArea> area) -> std::optional<vorn::Point<vorn::Pixels>> {
        auto origin = section([&](TextInputsSection const&, vorn::App& app) { return app.read_entity(area).text_origin; });
        if (!origin || origin->y.value < 0.0f || origin->y.value > 700.0f) {
            return std::nullopt;
        }
        return vorn::Point<vorn::Pixels>{origin->x + vorn::px(20), origin->y + vorn::px(8)};
    };
    std::optional<vorn::Point<vorn::Pixels>> name_at;
    auto name = cx.update([&](vorn::App& app) { return app.read_entity(opened.text_inputs).name; }).value();
    if (!co_await wait_until(cx, [&] { return (name_at = field_at(name)).has_value(); }, 20s)) {
        co_return;
    }
    co_await pause(300ms);
    seen.laid_out = true;
    auto limited = cx.update([&](vorn::App& app) { return app.read_entity(opened.text_inputs).limited; }).value();
    auto message = cx.update([&](vorn::App& app) { return app.read_entity(opened.text_inputs).message; }).value();
    auto note = cx.update([&](vorn::App& app) { return app.read_entity(opened.text_inputs).note; }).value();

    // Typing into the field, then Enter submits it.
    input.move_to(*name_at);
    co_await pause(100ms);
    input.click(1);
    co_await pause(150ms);
    co_await type("ada lovelace");
    seen.typed = field_text(name);
    input.tap(input.keycode_of(enter));
    co_await wait_until(cx, [&] { return !section([](TextInputsSection const& s, vorn::App&) { return s.log(); }).value_or(std::vector<std::string>{}).empty(); }, 2s);

    // Tab to the limited field and Shift-Tab back.
    input.tap(examples::testing::tab_keycode);
    seen.tab_moved = co_await wait_until(cx, [&] { return focused_on(limited); }, 2s);
    co_await chord(shift, examples::testing::keysym::tab);
    seen.shift_tab_moved_back = co_await wait_until(cx, [&] { return focused_on(name); }, 2s);

    // Ctrl-A, Ctrl-C: xclip pastes what was copied (run beside the loop, which serves its request).
    co_await chord(ctrl, 'a');
    co_await chord(ctrl, 'c');
    auto pasted = std::async(std::launch::async, [] { return vorn_linux::run_program({"xclip", "-selection", "clipboard", "-o"}); });
    (void)co_await wait_until(cx, [&] { return pasted.wait_for(0ms) == std::future_status::ready; }, 10s);
    if (pasted.wait_for(0ms) == std::future_status::ready) {
        auto result = pasted.get();
        seen.copied = result ? result->output : std::string("<xclip failed>");
    }

    // xclip copies fourteen characters; pasted into the ten-character field only ten arrive.
    std::string const file = ::testing::TempDir() + "/gallery_xclip_input";
    std::ofstream(file) << "0123456789abcd";
    auto copier = vorn_linux::spawn_program({"xclip", "-quiet", "-selection", "clipboard", "-i", file});
    co_await pause(500ms);
    input.tap(examples::testing::tab_keycode);
    (void)co_await wait_until(cx, [&] { return focused_on(limited); }, 2s);
    co_await chord(ctrl, 'v');
    (void)co_await wait_until(cx, [&] { return !field_text(limited).empty(); }, 3s);
    seen.pasted_at_limit = field_text(limited);

    // The area that submits: Shift-Enter starts a line, Enter sends.
    if (auto at = area_at(message)) {
        input.move_to(*at);
        co_await pause(100ms);
        input.click(1);
        co_await pause(150ms);
        co_await type("hi");
        co_await chord(shift, enter);
        co_await type("yo");
        seen.message = area_text(message);
        input.tap(input.keycode_of(enter));
        co_await pause(300ms);
    }

    // A right click on the note opens the text menu; Paste is its first row that can act.
    if (auto at = area_at(note)) {
        input.move_to(*at);
        co_await pause(100ms);
        input.click(3);
        co_await pause(300ms);
        input.tap(input.keycode_of(down));
        co_await pause(150ms);
        input.tap(input.keycode_of(enter));
        (void)co_await wait_until(cx, [&] { return !area_text(note).empty(); }, 3s);
        seen.pasted_from_menu = area_text(note);
    }
    seen.log = section([](TextInputsSection const& s, vorn::App&) { return s.log(); }).value_or(std::vector<std::string>{});
    if (copier) {
        // The platform's loop blocks SIGTERM for its own handling, and the child inherits the mask.
        ::kill(*copier, SIGKILL);
        (void)vorn_linux::wait_program(*copier);
    }
}

TEST(GalleryTextInputs, TypingSubmittingTabbingCopyingAndPastingAsTheWriterWould)
{
    vorn_linux::testing::PrivateXServer server("1100x820x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    Seen seen;
    bool const driven = testing::run_gallery(
        server, [&](vorn::AsyncApp cx, Opened opened, XTestInput input) { return drive(std::move(cx), std::move(opened), input, seen); },
        true, 90s);
    ASSERT_TRUE(driven);
    ASSERT_TRUE(seen.laid_out) << "the text inputs were never drawn";
    EXPECT_EQ(seen.typed, "ada lovelace");
    EXPECT_TRUE(seen.tab_moved);
    EXPECT_TRUE(seen.shift_tab_moved_back);
    EXPECT_EQ(seen.copied, "ada lovelace");
    EXPECT_EQ(seen.pasted_at_limit, "0123456789");
    EXPECT_EQ(seen.message, "hi\nyo");
    EXPECT_EQ(seen.log, (std::vector<std::string>{"name: ada lovelace", "message: hi\nyo"}));
    EXPECT_EQ(seen.pasted_from_menu, "0123456789abcd");
}

}  // namespace
}  // namespace gallery
