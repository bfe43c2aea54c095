// The chat's session list: the open session, the parked open and prompt, and the request slots.
#include "workspace/chat/sessions/session_list.h"

#include <algorithm>

namespace workspace::chat::sessions {

void SessionList::begin_listing(vorn::Task<void> task)
{
    loading_ = true;
    list_replaced_ = false;
    task_ = std::move(task);
}

std::optional<std::pair<std::string, std::optional<std::string>>> SessionList::listed(
    std::optional<std::vector<api::chat_sessions::ChatSession>> sessions)
{
    task_.reset();
    // A failed listing passes none here, and the sessions already known stay.
    if (sessions) {
        sessions_ = std::move(*sessions);
    }
    loading_ = false;
    // The parked open is handed out once; the exchange empties it, so a later listing does not
    // open it again.
    return std::exchange(open_after_load_, std::nullopt);
}

void SessionList::park_open(std::string session_id, std::optional<std::string> message_id)
{
    open_after_load_ = std::pair(std::move(session_id), std::move(message_id));
}

std::vector<api::chat_sessions::ChatSession> SessionList::shown() const
{
    std::vector<api::chat_sessions::ChatSession> listed;
    for (auto const& known : sessions_) {
        if (!known.archived) {
            listed.push_back(known);
        }
    }
    return listed;
}

void SessionList::begin_opening(vorn::Task<void> task)
{
    // Opening takes over the task slot. If a listing was still loading, that is remembered here
    // before the flag is cleared, so the order of these two lines matters.
    list_replaced_ = list_replaced_ || loading_;
    loading_ = false;
    task_ = std::move(task);
}

bool SessionList::shown_opened(api::chat_sessions::ChatSession opened)
{
    auto const& id = opened.id;
    // A session the list does not have yet goes to the front, and one it has is not added twice.
    if (std::ranges::none_of(sessions_, [&](api::chat_sessions::ChatSession const& known) { return known.id == id; })) {
        sessions_.insert(sessions_.begin(), opened);
    }
    // Compared before `open_` is overwritten; afterwards the answer would always be that it is the
    // same session.
    bool const another = !is_open(id);
    open_ = std::move(opened);
    return another;
}

void SessionList::made(api::chat_sessions::ChatSession const& created)
{
    sessions_.insert(sessions_.begin(), created);
    open_ = created;
}

void SessionList::begin_making(vorn::Task<void> task)
{
    task_ = std::move(task);
}

void SessionList::renamed(std::optional<api::chat_sessions::ChatSession> const& renamed)
{
    rename_task_.reset();
    if (!renamed) {
        return;
    }
    // The list and the open session hold separate copies, so both need the new name.
    for (auto& known : sessions_) {
        if (known.id == renamed->id) {
            known = *renamed;
        }
    }
    if (is_open(renamed->id)) {
        open_ = *renamed;
    }
}

void SessionList::park_prompt(PendingPrompt prompt)
{
    // Drops an earlier prompt together with its timeout. That timer takes whichever prompt is
    // parked when it fires, so left running it could cut the new prompt's wait short.
    pending_prompt_.reset();
    pending_prompt_.emplace(std::move(prompt));
}

std::optional<PendingPrompt> SessionList::take_prompt_to_send()
{
    // A prompt that is not ready stays parked for the next try.
    if (task_ || !pending_prompt_ || !is_open(pending_prompt_->session_id)) {
        return std::nullopt;
    }
    return std::exchange(pending_prompt_, std::nullopt);
}

}  // namespace workspace::chat::sessions
