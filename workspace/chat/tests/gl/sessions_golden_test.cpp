// The chat panel's sessions menu and files dialog as they draw through the real text system and
// renderer, light and dark: the menu with the open session, a keyboard-selected row and a
// session's actions open, the menu renaming a session, and the dialog waiting, showing a file,
// unavailable and failed.

#include <gtest/gtest.h>

#include "ui/popup_opening.h"
#include "workspace/chat/sessions_menu/sessions_menu.h"
#include "workspace/chat/tests/gl/panel_golden.h"

namespace workspace::chat {
namespace {

using Window = vorn::Window;
using Cx = vorn::Context<ChatPanel>;

api::chat_sessions::ChatSession session(std::string id, std::string title)
{
    return {std::move(id), "project-salt-road", std::move(title), false, {}, {}};
}

// The panel with three sessions, the second one open, as the list left them.
void three_sessions(ChatPanel& panel)
{
    ChatPanelTestView::of(panel).sessions = {session("chat-a", "Harbour notes"), session("chat-b", "Lantern magic"), session("chat-c", "")};
    ChatPanelTestView::of(panel).session = ChatPanelTestView::of(panel).sessions[1];
    ChatPanelTestView::of(panel).problem.reset();
}

api::chat_files::ChatFileEntry entry(std::string id, std::string path) { return {std::move(id), std::move(path)}; }

class SessionsGolden : public testing::PanelGolden {
protected:
    // Opens the sessions menu under the title and hands it to `with`.
    static std::function<void(ChatPanel&, Window&, Cx&)> menu(std::function<void(sessions_menu::SessionsMenu&, Window&, vorn::Context<sessions_menu::SessionsMenu>&)> with)
    {
        return [with](ChatPanel& panel, Window& window, Cx& cx) {
            auto const title = ChatPanelTestView::of(panel).anchors.get("chat-title");
            ASSERT_TRUE(title);
            std::optional<vorn::Entity<sessions_menu::SessionsMenu>> made;
            panel.open_popup(TitleMenu{}, ui::menu_slot::Placement::below(*title), std::nullopt,
                             [&](Window&, Cx& c) {
                                 made = c.new_entity<sessions_menu::SessionsMenu>([&](vorn::Context<sessions_menu::SessionsMenu>& m) {
                                     return sessions_menu::SessionsMenu(c.weak_entity(), m);
                                 });
                                 return *made;
                             },
                             window, cx);
            ASSERT_TRUE(made);
            // The menu reads the panel as it acts: it acts once the panel's update is over.
            cx->defer([menu = *made, with, id = window.handle().window_id()](vorn::App& app) {
                (void)app.update_window_id<Window>(id, [&](Window& window, vorn::App& app) {
                    app.update_entity(menu, [&](sessions_menu::SessionsMenu& m, vorn::Context<sessions_menu::SessionsMenu>& c) { with(m, window, c); });
                });
            });
        };
    }

};

TEST_F(SessionsGolden, TheMenuWithItsActions)
{
    auto open = menu([](sessions_menu::SessionsMenu& m, Window& window, vorn::Context<sessions_menu::SessionsMenu>& cx) {
        m.selected = 3;
        m.open_actions("chat-a", "Harbour notes", window, cx);
    });
    auto setup = [](ChatPanel& p, Window&, Cx&) { three_sessions(p); };
    expect_golden("sessions_menu_light", draw(false, 420, 420, setup, open), 6);
    expect_golden("sessions_menu_dark", draw(true, 420, 420, setup, open), 6);
}

TEST_F(SessionsGolden, TheMenuRenamingASession)
{
    auto open = menu([](sessions_menu::SessionsMenu& m, Window& window, vorn::Context<sessions_menu::SessionsMenu>& cx) {
        m.start_rename("chat-c", window, cx);
    });
    auto setup = [](ChatPanel& p, Window&, Cx&) { three_sessions(p); };
    expect_golden("sessions_menu_rename_light", draw(false, 420, 300, setup, open), 6);
    expect_golden("sessions_menu_rename_dark", draw(true, 420, 300, setup, open), 6);
}

// The dialog as the files state holds it, opened over the panel.
std::function<void(ChatPanel&, Window&, Cx&)> dialog(files::Listing listing, std::optional<files::FileState> file)
{
    return [listing, file](ChatPanel& p, Window& window, Cx& cx) {
        three_sessions(p);
        ChatPanelTestView::of(p).files.dialog = files::FilesDialog{std::nullopt, cx->focus_handle(), std::nullopt, vorn::ScrollHandle()};
        ChatPanelTestView::of(p).files.listing = listing;
        if (file) {
            ChatPanelTestView::of(p).files.dialog->selected = files::SelectedFile{*file, "file-plan", std::nullopt};
        }
        (void)window;
    };
}

TEST_F(SessionsGolden, TheFilesDialog)
{
    files::Entries const entries{entry("file-plan", "plans/page-1.md"), entry("file-report", "research/salt-and-fire.md"),
                                 entry("file-long", "notes/a-very-long-path/that-goes-on/past-the-width-of-the-dialog/notes.md")};
    api::chat_files::ChatFile const plan{"file-plan", "plans/page-1.md",
                                         "# Plan for page 1\n\n## The lantern maker\n\n- The lantern maker worked late into the night.\n"
                                         "- Outside the harbour slept.\n"};
    struct Case {
        std::string name;
        files::Listing listing;
        std::optional<files::FileState> file;
    };
    Case const cases[] = {
        {"files_loading", files::listing::Loading{}, std::nullopt},
        {"files_open", files::listing::Listed{entries}, files::file_state::Loaded{plan}},
        {"files_unavailable", files::listing::Unavailable{}, std::nullopt},
        {"files_failed", files::listing::Failed{}, files::file_state::Failed{}},
    };
    for (Case const& c : cases) {
        for (bool dark : {false, true}) {
            expect_golden(c.name + (dark ? "_dark" : "_light"), draw(dark, 640, 560, dialog(c.listing, c.file)), 6);
        }
    }
}

}  // namespace
}  // namespace workspace::chat
