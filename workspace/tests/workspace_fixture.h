#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "editor/init.h"
#include "storage/tests/temp_folder.h"
#include "theme/theme.h"
#include "vorn_linux/text/tests/text_fixture.h"
#include "testing/service/projects_area.h"
#include "vorn/application/test_platform_window.h"
#include "workspace/account/tests/signed_in_fixture.h"
#include "workspace/home/local_offset.h"
// The tests read the workspace through its accessors, and so need every type they name.
#include "collab/session/session.h"
#include "realtime/realtime.h"
#include "ui/anchors.h"
#include "ui/menu_slot.h"
#include "vorn/elements/scroll_handle.h"
#include "vorn/window/window.h"
#include "workspace/account/account.h"
#include "workspace/commands/projects.h"
#include "workspace/commands/transfer_guard.h"
#include "workspace/confirmation/confirmation.h"
#include "connection/connection.h"
#include "workspace/covers/covers.h"
#include "workspace/leaving.h"
#include "workspace/library/library.h"
#include "workspace/local/local_store.h"
#include "workspace/menus/transfers_lock.h"
#include "workspace/navigation/history.h"
#include "workspace/page_contents/page_contents.h"
#include "workspace/page_options/actions.h"
#include "workspace/previews/previews.h"
#include "workspace/search/palette.h"
#include "workspace/search/reveal.h"
#include "workspace/sharing/sharing.h"
#include "workspace/shell/feedback/feedback_dialog.h"
#include "workspace/side_panel/beside.h"
#include "workspace/transfers/transfers.h"
#include "workspace/unopened/unopened.h"
#include "workspace/writing_view/unlisted_drafts.h"
#include "workspace/writing_view/writing_view.h"
#include "workspace/workspace.h"

namespace workspace::testing {

// The offset from UTC that makes the wall clock read half past nine in the morning now: the home's
// greeting follows the hour, so the screens drawn with it stay the same at any time of day.
inline home::LocalOffset mid_morning()
{
    using namespace std::chrono;
    auto const now = floor<minutes>(system_clock::now());
    auto const since_midnight = duration_cast<minutes>(now - floor<days>(now)).count();
    auto offset = (9 * 60 + 30) - since_midnight;  // from -14:30 to +9:30
    return {static_cast<std::int8_t>(offset / 60), static_cast<std::int8_t>(offset % 60), 0};
}

// A workspace in a window of the test platform, over a real store file and the stand-in, with the
// events it sent the main window.
class WorkspaceTest : public SignedInTest {
protected:
    void SetUp() override
    {
        SignedInTest::SetUp();
        // The pages open in real editors, which shape their text with the carried faces.
        cx.emplace(vorn_linux::testing::make_test_platform("../vorn_linux/text/tests/fonts/fonts.conf"));
        store.emplace(*storage::Store::open(folder / "orlith.sqlite"));
        window_handle = cx->update([&](vorn::App& app) {
            app.set_global(api::GlobalRuntime{*runtime});
            app.set_global(mid_morning());
            theme::init(theme::ThemePreference::Light, app);
            editor::init(app);
            return vorn::add_test_window(app, platform);
        });
    }

    void TearDown() override
    {
        subscription.reset();
        workspace.reset();
        platform.reset();
        // Tasks still waiting on the clock (a prewarm, a read-around) end once the application is
        // let go.
        cx->release_app();
        cx->run_until_parked();
        SignedInTest::TearDown();
    }

    // Runs `f(Window&, App&)` in an update of the window.
    template <typename F>
    auto in_window(F&& f)
    {
        return cx->update_window(*window_handle, std::forward<F>(f));
    }

    vorn::Entity<Workspace>& open(std::optional<connection::Connection> with = std::nullopt)
    {
        auto made = in_window([&](vorn::Window& w, vorn::App& app) {
            return app.new_entity<Workspace>([&](vorn::Context<Workspace>& c) {
                return Workspace::create(with ? *with : connect(), local::LocalStore::open(*store), w, c);
            });
        });
        subscription = cx->update([&](vorn::App& app) {
            return app.subscribe<WorkspaceEvent>(made, [events = events](vorn::Entity<Workspace> const&, WorkspaceEvent const& event,
                                                                        vorn::App&) { events->push_back(event); });
        });
        workspace.emplace(std::move(made));
        return *workspace;
    }

    // Runs `f(Workspace&, Window&, Context<Workspace>&)` in an update of the workspace in its window.
    template <typename F>
    auto update(F&& f)
    {
        return in_window([&](vorn::Window& w, vorn::App& app) {
            return app.update_entity(*workspace, [&](Workspace& state, vorn::Context<Workspace>& c) { return f(state, w, c); });
        });
    }

    template <typename F>
    auto read(F&& f)
    {
        return cx->read_entity(*workspace, [&](Workspace const& state, vorn::App& app) { return f(state, app); });
    }

    // Emits `event` from the workspace's library, as its requests do.
    void emit_library(library::LibraryEvent event)
    {
        auto library = read([](Workspace const& w, vorn::App&) { return w.library(); });
        cx->update_entity(library, [&](library::Library&, vorn::Context<library::Library>& c) { c.emit(std::move(event)); });
        cx->run_until_parked();
    }

    navigation::Place current()
    {
        return read([](Workspace const& w, vorn::App&) { return w.history().current; });
    }

    std::vector<WorkspaceEvent> const& sent() const { return *events; }

    std::string const user = "user-writer";
    storage::testing::TempFolder folder;
    std::optional<storage::Store> store;
    std::shared_ptr<vorn::TestPlatformWindow> platform = std::make_shared<vorn::TestPlatformWindow>();
    std::optional<vorn::AnyWindowHandle> window_handle;
    std::optional<vorn::Entity<Workspace>> workspace;
    std::shared_ptr<std::vector<WorkspaceEvent>> events = std::make_shared<std::vector<WorkspaceEvent>>();
    std::optional<vorn::Subscription> subscription;
};

}  // namespace workspace::testing
