#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/init.h"
#include "storage/tests/temp_folder.h"
#include "testing/service/library.h"
#include "testing/service/pages_area.h"
#include "theme/theme.h"
#include "ui/init.h"
#include "ui/vael_target.h"
#include "vorn/window_input/window_input.h"
#include "workspace/init.h"
#include "vorn/application/test_platform.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/window/window.h"
#include "vorn_linux/text/tests/text_fixture.h"
#include "workspace/account/tests/signed_in_fixture.h"
#include "workspace/writing_view/writing_view.h"

namespace workspace::writing_view::testing {

inline std::string page_text(std::string_view text)
{
    return fmt::format(R"({{"content":{{"type":"doc","content":[{{"type":"paragraph","content":[{{"type":"text","text":"{}"}}]}}]}}}})",
                       text);
}

// A writing view in a headless window, over a real store file and the stand-in, on one of its
// pages whose content reads "Saved" at revision 3.
class ViewTest : public workspace::testing::SignedInTest {
protected:
    void SetUp() override
    {
        SignedInTest::SetUp();
        cx.emplace(vorn_linux::testing::make_test_platform("../vorn_linux/text/tests/fonts/fonts.conf"));
        window = cx->update([&](vorn::App& app) {
            app.set_global(api::GlobalRuntime{*runtime});
            theme::init(theme::ThemePreference::Light, app);
            ui::init(app);
            editor::init(app);
            workspace::init(app);
            platform = std::make_shared<vorn::TestPlatformWindow>();
            platform->size = {vorn::px(800), vorn::px(600)};
            return vorn::add_test_window(app, platform);
        });
        cx->platform().set_active_window(*window);
        store.emplace(*storage::Store::open(folder / "orlith.sqlite"));
        auto lock = service->lock();
        auto& library = pages().library();
        auto const& page = library.pages.front();
        record = api::pages::Page{page["id"], page["project_id"], 0, page["title"], 0, {}};
        library.contents[record.id] = standin::StoredContent{page_text("Saved"), 3};
    }

    void TearDown() override
    {
        subscription.reset();
        view.reset();
        live_session.reset();
        platform.reset();
        // The editor's caret blink waits on the clock: the application is let go so that it ends.
        cx->release_app();
        cx->run_until_parked();
        SignedInTest::TearDown();
    }

    template <typename F>
    decltype(auto) in_window(F&& f)
    {
        return cx->update_window(*window, f);
    }

    // Runs `f(view, window, cx)` in an update of the view.
    template <typename F>
    decltype(auto) update(F&& f)
    {
        return in_window([&](vorn::Window& w, vorn::App& app) {
            return app.update_entity(*view, [&](WritingView& v, vorn::Context<WritingView>& c) { return f(v, w, c); });
        });
    }

    standin::PagesArea& pages() { return service->area<standin::PagesArea>(); }
    local::PageBackup backup() const { return {local::LocalStore::open(*store), "user_1", record.id, record.project_id}; }
    std::string content_path() const { return "/api/v1/pages/" + record.id + "/content"; }
    std::vector<standin::RecordedRequest> saves() const { return service->requests_to("PUT", content_path()); }

    vorn::Entity<WritingView> open(page_contents::Found found = page_contents::Missing{})
    {
        view = in_window([&](vorn::Window& w, vorn::App& app) {
            return app.new_entity<WritingView>([&](vorn::Context<WritingView>& c) {
                return WritingView::create(OpenPage{record, "Novel", connect(), backup(), live_session}, w, c);
            });
        });
        subscription = cx->update([&](vorn::App& app) {
            return app.subscribe<WritingEvent>(*view, [events = events](vorn::Entity<WritingView> const&,
                                                                       WritingEvent const& event, vorn::App&) {
                events->push_back(event.index());
            });
        });
        update([&](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) { v.open_found(std::move(found), w, c); });
        return *view;
    }

    // Draws a frame of the window with the view as its root.
    vorn::Scene const& draw()
    {
        return *in_window([&](vorn::Window& w, vorn::App& app) {
            w.set_root(vorn::AnyView(*view));
            // The workspace's root starts each frame of the companion's targets; here the view is the root.
            ui::vael_target::VaelTargets::next_frame(w, app);
            w.run_next_frame_callbacks(app);
            w.draw_and_present(app);
            return &w.rendered_scene();
        });
    }

    WritingView const& read() { return cx->read_entity(*view, [](WritingView const& v, vorn::App&) -> WritingView const& { return v; }); }
    draft::Draft const* draft() { return read().draft(); }
    autosave::Status status() { return draft()->autosave.status; }

    // Types `text` at the end of the page, as the writer would.
    void type(std::string_view text)
    {
        auto editor = draft()->editor;
        in_window([&](vorn::Window& w, vorn::App& app) {
            app.update_entity(editor, [&](editor::Editor& e, vorn::Context<editor::Editor>& c) {
                auto const end = e.last_text_position();
                e.insert(end, end, text, w, c);
            });
            return 0;
        });
        cx->run_until_parked();
    }

    // A key as the X server would deliver it, then a frame, so that focus listeners have run.
    void key(std::string_view keystroke)
    {
        platform->simulate_input(vorn::KeyDownEvent{*vorn::Keystroke::parse(keystroke), false, false});
        platform->simulate_input(vorn::KeyUpEvent{*vorn::Keystroke::parse(keystroke)});
        draw();
        cx->run_until_parked();
    }
    // Text as the input method commits it to whatever is focused.
    void commit(std::string_view text)
    {
        ASSERT_TRUE(platform->input_handler) << "nothing that takes text is focused";
        platform->input_handler->replace_text_in_range(std::nullopt, text);
        draw();
        cx->run_until_parked();
    }
    std::optional<vorn::FocusId> focused()
    {
        return in_window([](vorn::Window& w, vorn::App&) { return w.input()->focus(); });
    }

    std::string shown_text()
    {
        return draft::payload(cx->read_entity(draft()->editor, [](editor::Editor const& e, vorn::App&) { return e.document(); }));
    }

    bool saw(std::size_t event) const { return std::ranges::find(*events, event) != events->end(); }
    std::size_t count(std::size_t event) const { return static_cast<std::size_t>(std::ranges::count(*events, event)); }

    static constexpr std::size_t saved_event = 0, opened_event = 4, changed_event = 5, save_failed_event = 6,
                                 session_ended_event = 7;

    storage::testing::TempFolder folder;
    std::optional<storage::Store> store;
    std::optional<vorn::AnyWindowHandle> window;
    std::shared_ptr<vorn::TestPlatformWindow> platform;
    api::pages::Page record;
    std::optional<vorn::Entity<WritingView>> view;
    // Handed to the view when set: its pages join their live rooms.
    std::optional<collab::session::Session> live_session;
    std::optional<vorn::Subscription> subscription;
    std::shared_ptr<std::vector<std::size_t>> events = std::make_shared<std::vector<std::size_t>>();
};

}  // namespace workspace::writing_view::testing
