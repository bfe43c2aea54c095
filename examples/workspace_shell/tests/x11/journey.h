#pragma once

// What the workspace's end-to-end tests share: the workspace in a window of its own on an X server
// of the test's own, over the stand-in and a store that outlives one run, and a driver that reads
// the application between the writer's steps.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "examples/tests/x11/xtest_driver.h"
#include "examples/workspace_shell/workspace_window.h"
#include "storage/tests/temp_folder.h"
#include "testing/service/pages_area.h"
#include "ui/vael_target.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "vorn_linux/tests/x11/private_x_server.h"
#include "workspace/account/tests/signed_in_fixture.h"
#include "workspace/leaving.h"
#include "workspace/library/library.h"
#include "workspace/navigation/history.h"
#include "workspace/shell/title_bar.h"
#include "workspace/writing_view/draft.h"
#include "workspace/writing_view/writing_view.h"

namespace workspace_window::testing {

using namespace std::chrono_literals;
using examples::testing::middle;
using examples::testing::wait_until;
using examples::testing::XTestInput;
using workspace::Workspace;
using workspace::navigation::History;
using workspace::navigation::Place;
namespace keysym = examples::testing::keysym;
// Up from no selection picks a menu's last row.
inline constexpr std::uint32_t up_key = 0xff52;

inline constexpr std::string_view project = "project-salt-road";
inline constexpr float window_width = 1000;
inline constexpr float window_height = 680;

inline xcb_atom_t atom(xcb_connection_t* connection, std::string_view name)
{
    auto* reply = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::uint16_t(name.size()), name.data()), nullptr);
    xcb_atom_t const found = reply ? reply->atom : 0;
    std::free(reply);
    return found;
}

// Asks every top-level window to close, as a window manager does for its close button; the
// program's hidden windows do not take part in WM_DELETE_WINDOW.
inline void ask_to_close(xcb_connection_t* connection)
{
    xcb_window_t const root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    auto* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    if (tree == nullptr) {
        return;
    }
    xcb_window_t const* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = children[i];
        message.type = atom(connection, "WM_PROTOCOLS");
        message.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
        xcb_send_event(connection, 0, children[i], XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<char const*>(&message));
    }
    std::free(tree);
    xcb_flush(connection);
}

class WorkspaceJourney : public workspace::testing::SignedInTest {
protected:
    standin::PagesArea& pages() { return service->area<standin::PagesArea>(); }

    // The page's text as the stand-in holds it, its blocks run together.
    std::string stored_text(std::string const& page)
    {
        auto lock = service->lock();
        auto const& contents = pages().library().contents;
        auto found = contents.find(page);
        if (found == contents.end()) {
            return {};
        }
        auto document = document::Document::from_page_content(found->second.text);
        return document ? document->input_text(0, document->content_size()).value_or("") : std::string();
    }

    // Runs `drive` on a workspace window of its own over the stand-in and a store in `folder`,
    // once `prepare` has set up what the application needs beyond the default.
    template <typename Drive>
    bool run(vorn_linux::testing::PrivateXServer& server, Drive drive, std::function<void(vorn::App&)> prepare = {});

    storage::testing::TempFolder folder;
};

// Lower-case letters and spaces, whose keysyms are their code points and need no Shift.
inline void type(XTestInput& input, std::string_view text)
{
    for (char c : text) {
        input.tap(input.keycode_of(static_cast<std::uint32_t>(static_cast<unsigned char>(c))));
    }
}

// What a drive reads of the application between its steps.
class Driver {
public:
    Driver(vorn::AsyncApp& cx, Opened const& opened, XTestInput& input) : cx_(cx), opened_(opened), input_(input) {}

    // What `f(Workspace const&, App&)` reads of the workspace; none once the application is gone.
    template <typename F>
    auto read(F f)
    {
        return cx_.update([&](vorn::App& app) { return f(app.read_entity(opened_.workspace), app); });
    }

    Place current()
    {
        return read([](Workspace const& w, vorn::App&) { return w.history().current; }).value_or(Place{});
    }
    History history()
    {
        return read([](Workspace const& w, vorn::App&) { return w.history(); }).value_or(History{});
    }
    bool asking()
    {
        return read([](Workspace const& w, vorn::App&) { return w.leaving().asking(); }).value_or(false);
    }

    // The open page's id and its text in the editor, once it is loaded.
    std::optional<std::pair<std::string, std::string>> open_page()
    {
        return read([](Workspace const& w, vorn::App& app) -> std::optional<std::pair<std::string, std::string>> {
                   auto view = w.open_view();
                   auto const* draft = view ? app.read_entity(*view).draft() : nullptr;
                   if (draft == nullptr) {
                       return std::nullopt;
                   }
                   auto const& document = app.read_entity(draft->editor).document();
                   return std::pair(app.read_entity(*view).page().id, document.input_text(0, document.content_size()).value_or(""));
               })
            .value_or(std::nullopt);
    }

    // The bounds of the target drawn with this id (and qualifier) in the last frame.
    std::optional<vorn::Bounds<vorn::Pixels>> target(std::string_view id, std::optional<std::string_view> of = std::nullopt)
    {
        return cx_
            .update([&](vorn::App& app) {
                std::optional<vorn::Bounds<vorn::Pixels>> found;
                (void)app.update_window_id<vorn::Window>(opened_.window.window_id(), [&](vorn::Window& w, vorn::App& app) {
                    for (auto const& drawn : ui::vael_target::VaelTargets::on_screen(w, app)) {
                        if (drawn.id == id && (!of || (drawn.of && drawn.of->view() == *of))) {
                            found = drawn.bounds;
                        }
                    }
                });
                return found;
            })
            .value_or(std::nullopt);
    }

    std::size_t count(std::string_view id, std::optional<std::string_view> of = std::nullopt)
    {
        return cx_
            .update([&](vorn::App& app) {
                std::size_t found = 0;
                (void)app.update_window_id<vorn::Window>(opened_.window.window_id(), [&](vorn::Window& w, vorn::App& app) {
                    for (auto const& drawn : ui::vael_target::VaelTargets::on_screen(w, app)) {
                        found += drawn.id == id && (!of || (drawn.of && drawn.of->view() == *of)) ? 1 : 0;
                    }
                });
                return found;
            })
            .value_or(0);
    }

    // Dispatches the action on the focused element, as a key binding or a menu does.
    void dispatch(std::unique_ptr<vorn::Action> action)
    {
        (void)cx_.update_window(opened_.window, [&](vorn::Window& w, vorn::App& app) { w.dispatch_action(std::move(action), app); });
    }

    // Calls `f` with each event the workspace emits from now on.
    void follow(std::function<void(workspace::WorkspaceEvent)> f)
    {
        (void)cx_.update([&](vorn::App& app) {
            app.subscribe<workspace::WorkspaceEvent>(opened_.workspace, [f = std::move(f)](vorn::Entity<Workspace> const&,
                                                                                     workspace::WorkspaceEvent const& event,
                                                                                     vorn::App&) { f(event); })
                .detach();
        });
    }

    bool window_open()
    {
        return cx_
            .update([&](vorn::App& app) {
                return app.update_window_id<vorn::Window>(opened_.window.window_id(), [](vorn::Window&, vorn::App&) {}).has_value();
            })
            .value_or(false);
    }

    vorn::Task<bool> until(std::function<bool()> f, std::chrono::milliseconds limit = 10s) { return wait_until(cx_, std::move(f), limit, 30ms); }
    vorn::Task<void> pause(std::chrono::milliseconds period) { co_await cx_.background_executor().timer(period); }

    vorn::Task<void> click_at(vorn::Point<vorn::Pixels> at)
    {
        input_.move_to(at);
        co_await pause(120ms);
        input_.click(1);
        co_await pause(150ms);
    }
    // Clicks the middle of a drawn target, waiting for it to be drawn; whether it was.
    vorn::Task<bool> click(std::string_view id, std::optional<std::string_view> of = std::nullopt)
    {
        if (!co_await until([&] { return target(id, of).has_value(); })) {
            co_return false;
        }
        co_await click_at(middle(*target(id, of)));
        co_return true;
    }
    // The secondary button on a drawn target, which opens its menu where it was pressed.
    vorn::Task<bool> right_click(std::string_view id, std::optional<std::string_view> of = std::nullopt)
    {
        if (!co_await until([&] { return target(id, of).has_value(); })) {
            co_return false;
        }
        input_.move_to(middle(*target(id, of)));
        co_await pause(120ms);
        input_.click(3);
        co_await pause(200ms);
        co_return true;
    }
    // The key with Control held, and Shift too when `shift`.
    void control(std::uint32_t key, bool shift = false)
    {
        input_.key(input_.keycode_of(keysym::control), true);
        if (shift) {
            input_.key(examples::testing::shift_keycode, true);
        }
        input_.tap(input_.keycode_of(key));
        if (shift) {
            input_.key(examples::testing::shift_keycode, false);
        }
        input_.key(input_.keycode_of(keysym::control), false);
    }
    void tap(std::uint32_t key) { input_.tap(input_.keycode_of(key)); }
    XTestInput& input() { return input_; }

    // The title bar's back (0), forward (1) and sidebar toggle (2) buttons, 1.75 rem wide with
    // 0.375 rem gaps, with the sidebar open (1) or closed (0).
    vorn::Task<void> click_title_bar(int button, float sidebar = 1.0f)
    {
        auto const g = workspace::shell::title_bar::geometry(true, sidebar, 16.0f);
        co_await click_at(vorn::point(vorn::px(g.left + float(button) * (28 + 6) + 14), vorn::px(g.top + 14)));
    }
    // Ctrl+End, then the text: typed at the end of the page.
    vorn::Task<void> type_at_end(std::string_view text)
    {
        control(keysym::end);
        co_await pause(100ms);
        type(input_, text);
        co_await pause(100ms);
    }

    // Opens the project from the library sidebar and waits for its page to be loaded; the page's id.
    vorn::Task<std::optional<std::string>> open_project(std::string_view id = project)
    {
        if (!co_await click("library.recent", id)) {
            co_return std::nullopt;
        }
        if (!co_await until([&] { return open_page().has_value(); })) {
            co_return std::nullopt;
        }
        co_await pause(300ms);
        co_return open_page()->first;
    }

private:
    vorn::AsyncApp& cx_;
    Opened const& opened_;
    XTestInput& input_;
};

template <typename Drive>
bool WorkspaceJourney::run(vorn_linux::testing::PrivateXServer& server, Drive drive, std::function<void(vorn::App&)> prepare)
{
    return examples::testing::run_driven(
        server,
        [&](vorn::App& app, XTestInput input) -> std::optional<examples::testing::Drive> {
            app.set_global(api::GlobalRuntime{*runtime});
            if (prepare) {
                prepare(app);
            }
            auto store = storage::Store::open(folder / "orlith.sqlite");
            if (!store) {
                ADD_FAILURE() << "the store did not open";
                return std::nullopt;
            }
            auto opened = workspace_window::open(app, {{vorn::px(0), vorn::px(0)}, {vorn::px(window_width), vorn::px(window_height)}},
                               connect(), workspace::local::LocalStore::open(*store));
            if (!opened) {
                ADD_FAILURE() << opened.error().chain_text();
                return std::nullopt;
            }
            return [drive, opened = *opened, input](vorn::AsyncApp cx) mutable -> vorn::Task<void> {
                Driver driver(cx, opened, input);
                co_await drive(driver, input);
            };
        },
        90s);
}

}  // namespace workspace_window::testing
