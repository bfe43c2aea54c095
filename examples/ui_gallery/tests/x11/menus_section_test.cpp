// The gallery's menus and dialogs on an X server of the test's own, driven through XTEST as the
// writer would: the menu opens beside its trigger, the keyboard walks into a submenu and chooses,
// the trigger closes its own open menu, Escape hands focus back, and a dialog goes on Escape and
// on a press on its scrim but not on a press on its card.

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include "examples/ui_gallery/gallery.h"
#include "vorn/application/application.h"
#include "vorn/window/window.h"
#include "vorn_linux/linux_platform.h"
#include "vorn_linux/tests/x11/private_x_server.h"

namespace gallery {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class Input {
public:
    explicit Input(xcb_connection_t* connection)
        : connection_(connection), root_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root)
    {
    }
    void move_to(vorn::Point<vorn::Pixels> at)
    {
        fake(XCB_MOTION_NOTIFY, 0, static_cast<std::int16_t>(at.x.value), static_cast<std::int16_t>(at.y.value));
    }
    void click()
    {
        fake(XCB_BUTTON_PRESS, 1);
        fake(XCB_BUTTON_RELEASE, 1);
    }
    // Presses and releases the key that types `keysym` on the server's keymap.
    void key(std::uint32_t keysym)
    {
        std::uint8_t const code = keycode(keysym);
        fake(XCB_KEY_PRESS, code);
        fake(XCB_KEY_RELEASE, code);
    }

private:
    std::uint8_t keycode(std::uint32_t keysym)
    {
        xcb_setup_t const* setup = xcb_get_setup(connection_);
        xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
            connection_,
            xcb_get_keyboard_mapping(connection_, setup->min_keycode, std::uint8_t(setup->max_keycode - setup->min_keycode + 1)),
            nullptr);
        std::uint8_t found = 0;
        if (map != nullptr) {
            xcb_keysym_t const* syms = xcb_get_keyboard_mapping_keysyms(map);
            for (int i = 0; i < xcb_get_keyboard_mapping_keysyms_length(map) && found == 0; ++i) {
                if (syms[i] == keysym) {
                    found = std::uint8_t(setup->min_keycode + i / map->keysyms_per_keycode);
                }
            }
            std::free(map);
        }
        return found;
    }
    void fake(std::uint8_t type, std::uint8_t detail, std::int16_t x = 0, std::int16_t y = 0)
    {
        xcb_test_fake_input(connection_, type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? root_ : XCB_NONE, x,
                            y, 0);
        xcb_flush(connection_);
    }
    xcb_connection_t* connection_;
    xcb_window_t root_;
};

constexpr std::uint32_t escape = 0xff1b;
constexpr std::uint32_t enter = 0xff0d;
constexpr std::uint32_t right = 0xff53;
constexpr std::uint32_t down = 0xff54;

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

vorn::Point<vorn::Pixels> center(vorn::Bounds<vorn::Pixels> const& b)
{
    return {b.origin.x + b.size.width / 2.0f, b.origin.y + b.size.height / 2.0f};
}

vorn::Task<void> drive(vorn::AsyncApp cx, Opened opened, Input input, Seen& seen)
{
    auto section = [&](auto f) { return cx.update([&](vorn::App& app) { return f(app.read_entity(opened.menus)); }); };
    auto focused_on_section = [&] {
        return cx.update([&](vorn::App& app) {
                     std::optional<vorn::FocusId> focus;
                     (void)app.update_window_id<vorn::Window>(opened.window.window_id(), [&](vorn::Window& w, vorn::App&) {
                         focus = w.input()->focus();
                     });
                     return focus == app.read_entity(opened.menus).focus().id();
                 })
            .value_or(false);
    };
    auto is_open = [&] { return section([](MenusSection const& s) { return s.slot().open.has_value(); }).value_or(false); };
    // Waits up to two seconds for `f` to hold.
    auto until = [&](auto f) -> vorn::Task<bool> {
        for (auto end = Clock::now() + 2s; Clock::now() < end;) {
            if (f()) {
                co_return true;
            }
            co_await cx.background_executor().timer(30ms);
        }
        co_return f();
    };

    std::optional<vorn::Bounds<vorn::Pixels>> trigger;
    for (auto end = Clock::now() + 20s; Clock::now() < end && !trigger;) {
        trigger = section([](MenusSection const& s) { return s.anchors().get("menu-trigger"); }).value_or(std::nullopt);
        co_await cx.background_executor().timer(40ms);
    }
    if (!trigger) {
        co_return;
    }
    seen.laid_out = true;
    co_await cx.background_executor().timer(300ms);

    // A click on the trigger opens the menu below it.
    input.move_to(center(*trigger));
    co_await cx.background_executor().timer(100ms);
    input.click();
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
        input.key(key);
        co_await cx.background_executor().timer(150ms);
    }
    seen.chain_closed = co_await until([&] { return !is_open(); });
    co_await cx.background_executor().timer(100ms);
    seen.chosen = section([](MenusSection const& s) { return s.chosen(); }).value_or(std::vector<std::string>{});
    seen.focus_back_after_choice = focused_on_section();

    // Opened again, a click on its trigger closes it, and it stays closed.
    input.click();
    seen.reopened = co_await until(is_open);
    co_await cx.background_executor().timer(200ms);
    input.click();
    co_await cx.background_executor().timer(600ms);
    seen.trigger_closed_it = !is_open();

    // Escape closes it and focus goes back to the section that opened it.
    input.click();
    if (co_await until(is_open)) {
        co_await cx.background_executor().timer(150ms);
        input.key(escape);
        seen.escape_closed_it = co_await until([&] { return !is_open(); });
        seen.focus_back_after_escape = focused_on_section();
    }

    // A dialog: Escape, then a press on the scrim dismiss it; a press on its card does not.
    auto plain = section([](MenusSection const& s) { return s.anchors().get("dialog-plain"); }).value_or(std::nullopt);
    if (!plain) {
        co_return;
    }
    auto dialog_open = [&] { return section([](MenusSection const& s) { return s.dialog().has_value(); }).value_or(false); };
    auto open_dialog = [&]() -> vorn::Task<bool> {
        input.move_to(center(*plain));
        co_await cx.background_executor().timer(100ms);
        input.click();
        co_return co_await until(dialog_open);
    };
    seen.dialog_opened = co_await open_dialog();
    co_await cx.background_executor().timer(150ms);
    input.key(escape);
    seen.escape_dismissed_dialog = co_await until([&] { return !dialog_open(); });

    if (co_await open_dialog()) {
        input.move_to({vorn::px(980), vorn::px(740)});
        co_await cx.background_executor().timer(100ms);
        input.click();
        seen.scrim_dismissed_dialog = co_await until([&] { return !dialog_open(); });
    }
    if (co_await open_dialog()) {
        input.move_to({vorn::px(500), vorn::px(380)});
        co_await cx.background_executor().timer(100ms);
        input.click();
        co_await cx.background_executor().timer(400ms);
        seen.card_kept_dialog = dialog_open();
    }
}

TEST(GalleryMenus, TheKeyboardChoosesInASubmenuAndTriggersEscapeAndTheScrimCloseWhatTheyShould)
{
    vorn_linux::testing::PrivateXServer server("1100x820x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    setenv("DISPLAY", server.display().c_str(), 1);
    auto platform = std::make_shared<vorn_linux::LinuxPlatform>();
    ASSERT_TRUE(platform->connection());
    auto dispatcher = platform->dispatcher();
    dispatcher->dispatch_after(90s, vorn::Runnable::from_fn([&platform] { platform->quit(); }, dispatcher->now()));

    Seen seen;
    vorn::Application::with_platform(platform).run([&](vorn::App& app) {
        // Nothing moves, so each step is settled when it is looked at.
        app.reduced_motion = true;
        auto opened = open(app, {{vorn::px(0), vorn::px(0)}, {vorn::px(1000), vorn::px(760)}});
        ASSERT_TRUE(opened) << opened.error().chain_text();
        app.spawn([&, opened = *opened, input = Input(server.connection())](vorn::AsyncApp cx) -> vorn::Task<void> {
               co_await drive(std::move(cx), opened, input, seen);
               platform->quit();
           })
            .detach();
    });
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
}  // namespace gallery
