#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/chat_sessions.h"
#include "assist/ratings/ratings.h"
#include "realtime/realtime.h"
#include "ui/anchors.h"
#include "ui/menu_slot.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "vorn/elements/measured_list.h"
#include "vorn/elements/scroll_handle.h"
#include "workspace/chat/answer_actions.h"
#include "workspace/chat/composer/composer.h"
#include "workspace/chat/files/files.h"
#include "workspace/chat/markdown/images.h"
#include "workspace/chat/markdown/kept.h"
#include "workspace/chat/message.h"
#include "workspace/chat/panel.h"
#include "workspace/chat/panel_parts.h"
#include "workspace/chat/proposals/view.h"
#include "workspace/chat/reasoning/view.h"
#include "workspace/chat/turn/turn.h"
#include "workspace/chat/proposals/decision.h"
#include "workspace/chat/sessions/pending_prompt.h"
#include "workspace/chat/target_preview/preview.h"
#include "workspace/chat/turn/answering.h"
#include "workspace/connection/connection.h"

// The chat panel's state, for the files that define its members; every other file includes
// panel.h alone and goes through the panel's operations.
namespace workspace::chat {

struct ChatPanel::State {
    State(vorn::FocusHandle focus_handle, PanelParts parts, vorn::Entity<composer::Composer> composer,
          vorn::Entity<markdown::images::AnswerImages> images)
        : focus_handle(std::move(focus_handle)),
          connection(std::move(parts.connection)),
          realtime(std::move(parts.realtime)),
          project_id(std::move(parts.project_id)),
          page(std::move(parts.page)),
          composer(std::move(composer)),
          ratings(std::move(parts.ratings)),
          follow(follow::Follow{}),
          images(std::move(images)),
          page_number(parts.page_number)
    {
    }

    vorn::FocusHandle focus_handle;
    connection::Connection connection;
    realtime::Realtime realtime;
    std::string project_id;
    PageLink page;
    std::vector<api::chat_sessions::ChatSession> sessions;
    std::optional<api::chat_sessions::ChatSession> session;
    std::vector<Message> messages;
    std::optional<turn::answering::Answering> answering;
    std::optional<util::SharedString> problem;
    // The writer's question whose answer failed to come, which "Try again" under the problem sends
    // once more; none for the other problems.
    std::optional<std::string> failed_question;
    vorn::Entity<composer::Composer> composer;
    ui::anchors::Anchors anchors;
    // The running request that lists, opens or creates a session; a new one drops the one before.
    std::optional<vorn::Task<void>> session_task;
    std::optional<vorn::Task<void>> rename_task;
    // From the panel's making until its list of sessions returned.
    bool loading_sessions = true;
    // An open asked for while the list loaded: (session id, message id).
    std::optional<std::pair<std::string, std::optional<std::string>>> open_after_load;
    std::optional<sessions::PendingPrompt> pending_prompt;
    files::ChatFiles files;
    ui::menu_slot::MenuSlot<TitleMenu> title_menu;
    answer_actions::AnswerActions answer_actions;
    vorn::Entity<assist::ratings::ResultRatings> ratings;
    vorn::ScrollHandle scroll;
    // The drawn messages' heights, so that only those near the view are laid out.
    vorn::MeasuredRows transcript_rows{vorn::px(120)};
    markdown::KeptBlocks kept_blocks;
    ScrollFollow follow;
    proposals::Attempts attempts;
    vorn::Entity<markdown::images::AnswerImages> images;
    target_preview::TargetPreview preview;
    std::vector<vorn::Subscription> subscriptions;
    std::uint32_t page_number = 0;

    // Set while an open runs that replaced the list of sessions: the list is made again after it.
    bool list_replaced = false;
};

}  // namespace workspace::chat
