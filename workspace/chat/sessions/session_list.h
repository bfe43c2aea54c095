#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/chat_sessions.h"
#include "vorn/base/runtime.h"
#include "workspace/chat/sessions/pending_prompt.h"

namespace workspace::chat {
struct ChatPanelTestView;
}

// The chat's sessions: the project's list, the open one, and the requests that change them. One
// slot holds the running list, open or create, so that the last one started is the one applied;
// renames have a slot of their own. An open asked for while the list loads is parked until it is
// listed, and a prompt handed over for a session waits here until that session is shown.
namespace workspace::chat::sessions {

class SessionList {
public:
    // ---- the list ----
    // A list request starts; it owns the slot.
    void begin_listing(vorn::Task<void> task);
    // The list came back (or failed, with none); the parked open, if any, is handed back.
    std::optional<std::pair<std::string, std::optional<std::string>>> listed(std::optional<std::vector<api::chat_sessions::ChatSession>> sessions);
    // Whether the list is still being loaded, from the panel's making on.
    [[nodiscard]] bool loading() const { return loading_; }
    // Parks an open asked for while the list loads; the last one wins.
    void park_open(std::string session_id, std::optional<std::string> message_id);
    // The sessions the sessions menu lists: all but the archived, in order.
    [[nodiscard]] std::vector<api::chat_sessions::ChatSession> shown() const;
    [[nodiscard]] std::vector<api::chat_sessions::ChatSession> const& known() const { return sessions_; }

    // ---- the open session ----
    [[nodiscard]] api::chat_sessions::ChatSession const* open() const { return open_ ? &*open_ : nullptr; }
    [[nodiscard]] bool is_open(std::string_view session_id) const { return open_ && open_->id == session_id; }
    // An open request starts; it replaces a list still under way, which is then made again once
    // the open is applied (see `list_again`), so that opens parked meanwhile still run.
    void begin_opening(vorn::Task<void> task);
    // Whether the list was replaced by an open and no request holds the slot now.
    [[nodiscard]] bool list_again() const { return list_replaced_ && !task_; }
    // `opened` is the open session now, listed first when the list did not hold it; true when
    // another session than the open one was opened.
    bool shown_opened(api::chat_sessions::ChatSession opened);
    // A session made here: listed first and open.
    void made(api::chat_sessions::ChatSession const& created);
    // A request to make a session starts.
    void begin_making(vorn::Task<void> task);
    // The request in the slot ended.
    void finished() { task_.reset(); }
    // Whether a list, open or create is under way.
    [[nodiscard]] bool busy() const { return task_.has_value(); }

    // ---- renames ----
    void begin_renaming(vorn::Task<void> task) { rename_task_ = std::move(task); }
    // A rename came back: the listed and the open session take the new record.
    void renamed(std::optional<api::chat_sessions::ChatSession> const& renamed);

    // ---- the prompt waiting for its session ----
    // Parks a prompt; one parked before is dropped.
    void park_prompt(PendingPrompt prompt);
    // The parked prompt, once its session is open and no request holds the slot.
    std::optional<PendingPrompt> take_prompt_to_send();
    // The parked prompt, whatever its session.
    std::optional<PendingPrompt> take_prompt() { return std::exchange(pending_prompt_, std::nullopt); }

private:
    friend struct ::workspace::chat::ChatPanelTestView;

    std::vector<api::chat_sessions::ChatSession> sessions_;
    std::optional<api::chat_sessions::ChatSession> open_;
    std::optional<vorn::Task<void>> task_;
    std::optional<vorn::Task<void>> rename_task_;
    bool loading_ = true;
    // An open asked for while the list loaded: (session id, message id).
    std::optional<std::pair<std::string, std::optional<std::string>>> open_after_load_;
    // Set while an open runs that replaced the list: the list is made again after it.
    bool list_replaced_ = false;
    std::optional<PendingPrompt> pending_prompt_;
};

}  // namespace workspace::chat::sessions
