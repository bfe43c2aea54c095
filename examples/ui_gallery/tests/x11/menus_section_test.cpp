// The gallery's menus and dialogs on an X server of the test's own, driven through XTEST as the
// writer would: the menu opens beside its trigger, the keyboard walks into a submenu and chooses,
// the trigger closes its own open menu, the focus goes back to the trigger after a choice and after
// Escape, and a dialog goes on Escape and on a press on its scrim but not on a press on its card.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "examples/tests/x11/xtest_driver.h"
#include "examples/ui_gallery/tests/x11/gallery_driver.h"
#include "examples/ui_gallery/gallery.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "vorn_linux/tests/x11/private_x_server.h"

namespace gallery::menus_journey {
namespace {

using namespace std::chrono_literals;
using examples::testing::middle;
using examples::testing::wait_until;
using examples::testing::XTestInput;

using examples::testing::keysym::escape;
using examples::testing::keysym::enter;
using examples::testing::keysym::right;
using examples::testing::keysym::down;

struct Seen {
    bool laid_out = false;
    bool opened_beside_trigger = false;
    std::vector<std::string> chosen;
    bool chain_closed = false;
    bool focus_back_after_choice = false;
    bool reopened = false;
    bool trigger_closed_it = false;
    bool escape_closed_it = false;
    bool focus_back_after_escape = false;
    bool dialog_opened = false;
    bool escape_dismissed_dialog = false;
    bool scrim_dismissed_dialog = false;
    bool card_kept_dialog = false;
};

vorn::Task<void> drive(vorn::AsyncApp cx, Opened opened, XTestInput input, Seen& seen)
{
    auto section = [&](auto f) { return cx.update([&](vorn::App& app) { return f(app.read_entity(opened.menus)); }); };
    // The menu gives the focus back to the button that opened it, inside the section.
    auto focused_on_trigger = [&] {
        return cx.update([&](vorn::App& app) {
                     std::optional<vorn::FocusId> focus;
                     (void)app.update_window_id<vorn::Window>(opened.window.window_id(), [&](vorn::Window& w, vorn::App&) {
                         focus = w.input()->focus();
                     });
                     return focus == app.read_entity(opened.menus).trigger_focus().id();
                 })
            .value_or(false);
    };
    auto is_open = [&] { return section([](MenusSection const& s) { return s.slot().open.has_value(); }).value_or(false); };
    // Waits up to two seconds for `f` to hold.
    auto until = [&](std::function<bool()> f) { return wait_until(cx, std::move(f), 2s, 30ms); };

    // The menus come after the controls: bring them into view, and take the trigger where it is
    // drawn once the scroll has reached the screen.
    (void)cx.update([&](vorn::App& app) {
        app.update_entity(opened.gallery, [](Gallery& g, vorn::Context<Gallery>& cx) {
            g.show_section(1);
            cx.notify();
        });
    });
    std::optional<vorn::Bounds<vorn::Pixels>> trigger;
    auto trigger_in_view = [&] {
        trigger = section([](MenusSection const& s) { return s.anchors().get("menu-trigger"); }).value_or(std::nullopt);
        return trigger && trigger->origin.y.value >= 0.0f && trigger->origin.y.value < 200.0f;
    };
    if (!co_await wait_until(cx, trigger_in_view, 20s)) {
        co_return;
    }
    seen.laid_out = true;
    co_await cx.background_executor().timer(300ms);

    // A click on the trigger opens the menu below it.
    input.move_to(middle(*trigger));
    co_await cx.background_executor().timer(100ms);
    input.click(1);
    if (!co_await until(is_open)) {
        co_return;
    }
    seen.opened_beside_trigger = section([&](MenusSection const& s) {
                                     return s.slot().open->placement.trigger == *trigger &&
                                            s.slot().open->placement.kind == ui::menu_slot::Placement::Kind::Below;
                                 }).value_or(false);

    // Down selects "Move to", Right opens it with "Drafts" selected, Enter chooses it.
    co_await cx.background_executor().timer(150ms);
    for (std::uint32_t key : {down, right, enter}) {
        input.tap(input.keycode_of(key));
        co_await cx.background_executor().timer(150ms);
    }
    seen.chain_closed = co_await until([&] { return !is_open(); });
    co_await cx.background_executor().timer(100ms);
    seen.chosen = section([](MenusSection const& s) { return s.chosen(); }).value_or(std::vector<std::string>{});
    seen.focus_back_after_choice = focused_on_trigger();

    // Opened again, a click on its trigger closes it, and it stays closed.
    input.click(1);
    seen.reopened = co_await until(is_open);
    co_await cx.background_executor().timer(200ms);
    input.click(1);
    co_await cx.background_executor().timer(600ms);
    seen.trigger_closed_it = !is_open();

    // Escape closes it and focus goes back to the trigger that opened it.
    input.click(1);
    if (co_await until(is_open)) {
        co_await cx.background_executor().timer(150ms);
        input.tap(input.keycode_of(escape));
        seen.escape_closed_it = co_await until([&] { return !is_open(); });
        seen.focus_back_after_escape = focused_on_trigger();
    }

    // A dialog: Escape, then a press on the scrim dismiss it; a press on its card does not.
    auto plain = section([](MenusSection const& s) { return s.anchors().get("dialog-plain"); }).value_or(std::nullopt);
    if (!plain) {
        co_return;
    }
    auto dialog_open = [&] { return section([](MenusSection const& s) { return s.dialog().has_value(); }).value_or(false); };
    auto open_dialog = [&]() -> vorn::Task<bool> {
        input.move_to(middle(*plain));
        co_await cx.background_executor().timer(100ms);
        input.click(1);
        co_return co_await until(dialog_open);
    };
    seen.dialog_opened = co_await open_dialog();
    co_await cx.background_executor().timer(150ms);
    input.tap(input.keycode_of(escape));
    seen.escape_dismissed_dialog = co_await until([&] { return !dialog_open(); });

    if (co_await open_dialog()) {
        input.move_to({vorn::px(980), vorn::px(740)});
        co_await cx.background_executor().timer(100ms);
        input.click(1);
        seen.scrim_dismissed_dialog = co_await until([&] { return !dialog_open(); });
    }
    if (co_await open_dialog()) {
        input.move_to({vorn::px(500), vorn::px(380)});
        co_await cx.background_executor().timer(100ms);
        input.click(1);
        co_await cx.background_executor().timer(400ms);
        seen.card_kept_dialog = dialog_open();
    }
}

TEST(GalleryMenus, TheKeyboardChoosesInASubmenuAndTriggersEscapeAndTheScrimCloseWhatTheyShould)
{
    vorn_linux::testing::PrivateXServer server("1100x820x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    Seen seen;
    bool const driven = testing::run_gallery(
        server, [&](vorn::AsyncApp cx, Opened opened, XTestInput input) { return drive(std::move(cx), std::move(opened), input, seen); },
        true, 90s);
    ASSERT_TRUE(driven);
    ASSERT_TRUE(seen.laid_out) << "the menu's trigger was never drawn";
    EXPECT_TRUE(seen.opened_beside_trigger);
    EXPECT_TRUE(seen.chain_closed);
    EXPECT_EQ(seen.chosen, (std::vector<std::string>{"Move to Drafts"})) << "the choice reached the opener";
    EXPECT_TRUE(seen.focus_back_after_choice);
    EXPECT_TRUE(seen.reopened);
    EXPECT_TRUE(seen.trigger_closed_it);
    EXPECT_TRUE(seen.escape_closed_it);
    EXPECT_TRUE(seen.focus_back_after_escape);
    EXPECT_TRUE(seen.dialog_opened);
    EXPECT_TRUE(seen.escape_dismissed_dialog);
    EXPECT_TRUE(seen.scrim_dismissed_dialog);
    EXPECT_TRUE(seen.card_kept_dialog);
}

}  // namespace
}  // namespace gallery::menus_journey
