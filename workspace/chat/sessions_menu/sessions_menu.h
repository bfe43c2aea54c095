#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/chat_sessions.h"
#include "ui/anchors.h"
#include "ui/context_menu.h"
#include "ui/text_field/text_field.h"
#include "vorn/app/app.h"
#include "vorn/input/action.h"

namespace workspace::chat {
class ChatPanel;
}

// The popup under the chat's title: the project's sessions to open, a new chat, and a rename in
// place from each session's actions. It keeps no sessions of its own; it reads the panel's every
// time it draws or acts, and every choice is one call of the panel's session operations.
namespace workspace::chat::sessions_menu {

struct RenameChatSession : vorn::TypedAction<RenameChatSession> {
    static constexpr std::string_view action_name = "workspace::RenameChatSession";
    static constexpr std::string_view documentation = "Renames a session from its actions.";
    // Only the actions menu makes it, for the session it was opened on.
    static constexpr bool json_buildable = false;
    explicit RenameChatSession(std::string id) : id(std::move(id)) {}
    std::string id;
    friend bool operator==(RenameChatSession const& a, RenameChatSession const& b) { return a.id == b.id; }
};

void register_actions();

// The title a row shows: the session's, or "Untitled" when it has none.
[[nodiscard]] std::string row_title(api::chat_sessions::ChatSession const& session);

// The row ids below the new-chat row, with the session's id filled in.
[[nodiscard]] std::string row_id(std::string_view session_id);
[[nodiscard]] std::string button_id(std::string_view session_id);

// A session's row turned into the text field of its new title.
struct Renaming {
    std::string id;
    vorn::Entity<ui::text_field::TextField> field;
    std::vector<vorn::Subscription> subscriptions;
};

// A session's open actions menu.
struct Actions {
    std::string id;
    vorn::Entity<ui::context_menu::ContextMenu> menu;
    std::vector<vorn::Subscription> subscriptions;
};

class SessionsMenu {
public:
    SessionsMenu(vorn::WeakEntity<ChatPanel> panel, vorn::Context<SessionsMenu>& cx);

    // The sessions the panel lists and the id of its open one; nothing once the panel is gone.
    std::pair<std::vector<api::chat_sessions::ChatSession>, std::optional<std::string>> sessions(vorn::App& app) const;

    // Row 0 is the new chat, row 1 + i the i-th listed session.
    void choose(std::size_t row, vorn::Window& window, vorn::Context<SessionsMenu>& cx);
    void close(vorn::Window& window, vorn::Context<SessionsMenu>& cx);
    void select_next(vorn::App& app, vorn::Context<SessionsMenu>& cx);
    void select_previous(vorn::App& app, vorn::Context<SessionsMenu>& cx);
    void choose_selected(vorn::Window& window, vorn::Context<SessionsMenu>& cx);
    void open_actions(std::string id, std::string title, vorn::Window& window, vorn::Context<SessionsMenu>& cx);
    void start_rename(std::string const& id, vorn::Window& window, vorn::Context<SessionsMenu>& cx);
    void finish_rename(bool refocus, vorn::Window& window, vorn::Context<SessionsMenu>& cx);
    void key_down(vorn::KeyDownEvent const& event, vorn::Window& window, vorn::Context<SessionsMenu>& cx);
    void pressed_outside(vorn::MouseDownEvent const& event, vorn::Window& window, vorn::Context<SessionsMenu>& cx);

    vorn::AnyElement render(vorn::Window& window, vorn::Context<SessionsMenu>& cx);

    vorn::FocusHandle const& focus_handle() const { return focus_handle_; }
    // What had the focus when the menu opened (the picker), given the focus back when it closes.
    void return_focus_to(vorn::FocusHandle handle) { returns_to_ = std::move(handle); }
    ui::anchors::Anchors const& anchors() const { return anchors_; }

    std::optional<std::size_t> selected;
    std::optional<Renaming> renaming;
    std::optional<Actions> actions;
    // Whose actions menu a press outside it last closed, and when.
    std::optional<std::pair<std::string, vorn::Instant>> actions_closed;

private:
    vorn::AnyElement render_session(std::size_t index, api::chat_sessions::ChatSession const& session, bool current,
                                    vorn::Window& window, vorn::Context<SessionsMenu>& cx);
    std::optional<vorn::AnyElement> render_actions() const;

    vorn::FocusHandle focus_handle_;
    std::optional<vorn::FocusHandle> returns_to_;
    vorn::WeakEntity<ChatPanel> panel_;
    ui::anchors::Anchors anchors_;
};

}  // namespace workspace::chat::sessions_menu
