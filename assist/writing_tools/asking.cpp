// Fetching the service's prompts for the settled selection.

#include "assist/writing_tools/asking.h"

#include "assist/writing_tools/writing_tools.h"
#include "realtime/operation/decoded.h"
#include "realtime/operation/operation.h"
#include "realtime/prompt_suggestions/decode.h"
#include "util/log.h"
#include "vorn/window/window.h"

namespace assist::writing_tools {

namespace asking {

// Waits until a selection has stayed put, then asks the service for prompts and hands the first
// answer to the writing tools. Each call of editor_changed drops the current fetch, leaves it in
// place or replaces it; asking_ holds the task together with the selection it serves, which is how
// a repeated call is recognised. The task holds the tools weakly and goes through update whenever
// it touches them, as they may be gone after a wait.
constexpr std::string_view log_target = "assist::writing_tools::asking";

using Answer = std::expected<prompts::PromptSuggestions, realtime::RealtimeError>;

// The first answer or error among the operation's frames; the closed error when it ends first.
vorn::Task<Answer> read_answer(realtime::operation::Operation operation)
{
    using realtime::prompt_suggestions::PromptSuggestions;
    using Read = std::variant<PromptSuggestions, realtime::prompt_suggestions::Skip>;
    while (true) {
        auto next = realtime::operation::next_decoded<Read>(operation, &realtime::prompt_suggestions::decode);
        auto item = co_await std::move(next);
        // No item means the operation ended. An item can still hold an error, and a Skip frame
        // falls through to the next round.
        if (!item) {
            co_return std::unexpected(realtime::RealtimeError(realtime::RealtimeError::Kind::Closed));
        }
        if (!*item) {
            co_return std::unexpected(std::move(item->error()));
        }
        if (auto* answer = std::get_if<PromptSuggestions>(&**item)) {
            co_return std::move(*answer);
        }
    }
}

}  // namespace asking

void WritingTools::editor_changed(vorn::Window& window, vorn::Context<WritingTools>& cx)
{
    auto const editor = editor_.upgrade();
    if (!editor) {
        asking_.reset();
        return;
    }
    editor::Editor const& e = cx.read_entity(*editor);
    editor::Selection const selection = e.selection();
    auto const focused = window.focused();
    // Focus in the composer's field counts too, so moving from the text to the composer keeps the
    // fetch.
    bool const in_use = focused && (*focused == e.focus_handle().id() || *focused == cx.read_entity(composer_field_).focus_handle.id());
    if (!in_use || selection.empty()) {
        asking_.reset();
        return;
    }
    if (!prewarmed_) {
        prewarmed_ = true;
        assistant_.realtime.prewarm();
    }
    // Without this, a repeated call for the same selection would start the wait over.
    if (asking_ && asking_->selection == selection) {
        return;
    }
    auto task = cx.spawn([selection](vorn::WeakEntity<WritingTools> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(asking::settle);
        std::optional<prompts::PromptSuggestionsRequest> request;
        std::optional<realtime::operation::Operation> operation;
        (void)self.update(cx, [&](WritingTools& tools, vorn::Context<WritingTools>& tcx) {
            // Looked up again because the editor may have gone during the wait. The document is
            // read as it is now, while anchor and head are those captured when the task was made.
            auto const editor = tools.editor_.upgrade();
            if (!editor) {
                return;
            }
            request = prompts::request(tools.assistant_.project_id, tools.assistant_.page_id, tcx.read_entity(*editor).document(),
                                       selection.anchor, selection.head);
            if (!request || tools.prompts_.get(*request, tcx.background_executor().now()) != nullptr) {
                request.reset();
                return;
            }
            operation.emplace(realtime::operation::Operation::start(tools.assistant_.realtime,
                                                                    realtime::operation::Kind::PromptSuggestions, *request));
        });
        // Empty when the tools or the editor are gone, no request could be made, or prompts_
        // already has an answer.
        if (!operation) {
            co_return;
        }
        auto reading = asking::read_answer(std::move(*operation));
        auto answer = co_await std::move(reading);
        auto alive = self.update(cx, [&](WritingTools& tools, vorn::Context<WritingTools>& tcx) {
            if (answer) {
                tools.prompts_arrived(std::move(*request), std::move(*answer), tcx);
            } else {
                util::log::info(asking::log_target, "the service wrote no prompts for a selection: {}", answer.error());
            }
        });
        if (!alive) {
            util::log::debug(asking::log_target, "the writing tools closed before their prompts arrived");
        }
    });
    // Replacing the old value drops its task and so cancels the earlier fetch.
    asking_ = asking::Asking{std::move(task), selection};
}

}  // namespace assist::writing_tools
