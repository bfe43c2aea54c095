/*
 * Gives tests direct access to the state held by the panel's parts: of collects references to
 * their fields in a Kept, so reading shows the current state and writing changes the panel itself.
 * A write runs none of the panel's operations, so the caller has to keep related fields in step
 * and see to a draw. The references last only as long as the parts they point into, which is why
 * the tests ask for a new view at each use.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/anchors.h"
#include "ui/menu_slot.h"
#include "workspace/chat/answer_actions.h"
#include "workspace/chat/composer/composer.h"
#include "workspace/chat/files/files.h"
#include "workspace/chat/links.h"
#include "workspace/chat/panel.h"
#include "workspace/chat/panel_parts.h"
#include "workspace/chat/sessions/session_list.h"
#include "workspace/chat/target_preview/preview.h"
#include "workspace/chat/transcript_scroll.h"
#include "workspace/chat/turn/transcript.h"

namespace workspace::chat {

// What the panel keeps, for the tests and benchmarks that set up or check a state no operation
// reaches or shows (a session already open, the transcript's rows, a flow under way): each name
// is the part's own field, reached past its operations.
struct ChatPanelTestView {
    // The focus handle and the composer come from the links' accessors and are const here; the
    // other members can be written through.
    struct Kept {
        vorn::FocusHandle const& focus_handle;
        vorn::Entity<composer::Composer> const& composer;
        std::vector<api::chat_sessions::ChatSession>& sessions;
        std::optional<api::chat_sessions::ChatSession>& session;
        // Empty when no session work is under way, which is what tests wait for after opening the
        // panel or sending.
        std::optional<vorn::Task<void>>& session_task;
        std::optional<vorn::Task<void>>& rename_task;
        bool& loading_sessions;
        std::optional<std::pair<std::string, std::optional<std::string>>>& open_after_load;
        std::optional<sessions::PendingPrompt>& pending_prompt;
        std::vector<Message>& messages;
        // Holds a value only while a turn is under way, so check it before looking inside.
        std::optional<turn::answering::Answering>& answering;
        std::optional<util::SharedString>& problem;
        std::optional<std::string>& failed_question;
        proposals::Attempts& attempts;
        vorn::ScrollHandle& scroll;
        ScrollFollow& follow;
        files::ChatFiles& files;
        target_preview::TargetPreview& preview;
        ui::anchors::Anchors& anchors;
        ui::menu_slot::MenuSlot<TitleMenu>& title_menu;
        answer_actions::AnswerActions& answer_actions;
    };

    // Follows the panel's pointers to its parts without checking them, so the panel must be fully
    // built.
    static Kept of(ChatPanel& panel)
    {
        auto& sessions = *panel.sessions_;
        auto& transcript = *panel.transcript_;
        // Designated initializers must follow the order in which Kept declares its members, so a
        // new member goes in the same place in both lists. Being a reference, it cannot be left
        // out here either.
        return Kept{.focus_handle = panel.links_->focus(),
                    .composer = panel.links_->composer(),
                    .sessions = sessions.sessions_,
                    .session = sessions.open_,
                    .session_task = sessions.task_,
                    .rename_task = sessions.rename_task_,
                    .loading_sessions = sessions.loading_,
                    .open_after_load = sessions.open_after_load_,
                    .pending_prompt = sessions.pending_prompt_,
                    .messages = transcript.messages_,
                    .answering = transcript.answering_,
                    .problem = transcript.problem_,
                    .failed_question = transcript.failed_question_,
                    .attempts = transcript.attempts_,
                    .scroll = panel.scroll_->scroll_,
                    .follow = panel.scroll_->follow_,
                    .files = *panel.files_,
                    .preview = *panel.preview_,
                    .anchors = *panel.anchors_,
                    .title_menu = *panel.title_menu_,
                    .answer_actions = *panel.answer_actions_};
    }
    // The tests only read through a view of a panel they hold as const.
    static Kept of(ChatPanel const& panel) { return of(const_cast<ChatPanel&>(panel)); }
};

}  // namespace workspace::chat
