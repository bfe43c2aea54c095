// The story notes Vael kept on its own, read and forgotten over the realtime channel; the clear
// menu and its confirmed clearing. One forget or clearing runs at a time for the whole pane.

#include <fmt/format.h>

#include "realtime/vael/reading/linked.h"
#include "ui/context_menu.h"
#include "ui/menu_slot.h"
#include "ui/popup_opening.h"
#include "util/log.h"
#include "vorn/window/window.h"
#include "workspace/settings/vael/vael.h"
#include "workspace/workspace.h"

namespace workspace::settings::vael {

namespace {

namespace reading = realtime::vael::reading;
using reading::StoryNote;

// The one way to the realtime channel for listing, forgetting and clearing; the caller names the
// answer type that fits its request. The optional connection is passed on as it is, so callers
// don't test for a missing one themselves.
template <typename Answer>
vorn::Task<std::expected<Answer, realtime::RealtimeError>> memory_exchange(std::optional<realtime::Realtime> realtime,
                                                                           reading::MemoryRequest request)
{
    return realtime::ask_vael_if_linked<Answer>(std::move(realtime), realtime::operation::Kind::VaelMemory, std::move(request));
}

// The project decides the wording, not the title. A project titled “Harbour” gets a question
// naming “Harbour”; without a project the question speaks of all stories and the title is ignored.
confirmation::Question clear_question(forgetting::ClearStories const& action)
{
    using util::SharedString;
    if (action.project) {
        return {SharedString(fmt::format("Clear what Vael learned about “{}”?", action.title)),
                SharedString::from_static("Vael forgets its notes on this story. Notes you asked it to keep stay. This can't be undone."),
                SharedString::from_static("Clear"), SharedString::from_static("Cancel"), true};
    }
    return {SharedString::from_static("Clear everything Vael learned?"),
            SharedString::from_static("Vael forgets its notes on all your stories. Notes you asked it to keep stay. This can't be undone."),
            SharedString::from_static("Clear all"), SharedString::from_static("Cancel"), true};
}

}  // namespace

// Fills learned_, which the clear menu also draws on for its stories. As with the asked notes, a
// failure leaves an empty list marked Failed.
void VaelSettings::read_learned(vorn::Context<VaelSettings>& cx)
{
    auto ask = memory_exchange<reading::MemoryAnswer>(realtime_, {reading::ListNotes{}});
    learned_read_ = cx.spawn([ask = std::move(ask)](vorn::WeakEntity<VaelSettings> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto answer = co_await std::move(ask);
        auto alive = self.update(cx, [&](VaelSettings& pane, vorn::Context<VaelSettings>& cx) {
            pane.learned_read_.reset();
            if (answer) {
                pane.learned_ = {Listed<StoryNote>::State::Loaded, std::move(answer->story_notes)};
            } else {
                (void)pane.realtime_failed(answer.error(), cx);
                // The message realtime_failed returns is dropped here because the list's own
                // Failed state carries the failure. Forgetting and clearing have no such state, so
                // they put the message in memories_problem_.
                pane.learned_ = {Listed<StoryNote>::State::Failed, {}};
            }
            cx.notify();
        });
        if (!alive) {
            util::log::debug(target, "the settings closed while Vael's story notes loaded");
        }
    });
}

// Unlike forget_asked, this sends no revision, so there is no conflict to tell apart: the service
// either removes the note or the error is shown. The row stays until the answer arrives.
void VaelSettings::forget_learned(std::string id, vorn::Context<VaelSettings>& cx)
{
    // A forget or a clearing already under way, including one whose question is still open, makes
    // this press a no-op.
    if (forgetting_) {
        return;
    }
    notice_.reset();
    memories_problem_.reset();
    auto ask = memory_exchange<reading::Removed>(realtime_, {reading::ForgetNote{id}});
    forgetting_ = cx.spawn([ask = std::move(ask), id](vorn::WeakEntity<VaelSettings> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto answer = co_await std::move(ask);
        auto alive = self.update(cx, [&](VaelSettings& pane, vorn::Context<VaelSettings>& cx) {
            pane.forgetting_.reset();
            if (answer) {
                // The list may have changed state while the request ran. Only a loaded one has
                // rows to remove, and the match is by id because positions may have shifted.
                if (pane.learned_.loaded()) {
                    std::erase_if(pane.learned_.list, [&](StoryNote const& note) { return note.id == id; });
                }
                pane.notice_ = "Vael forgot that.";
            } else {
                pane.memories_problem_ = pane.realtime_failed(answer.error(), cx);
            }
            cx.notify();
        });
        if (!alive) {
            util::log::debug(forgetting::target, "the settings closed while Vael forgot a note");
        }
    });
    cx.notify();
}

void VaelSettings::open_clear_menu(vorn::Window& window, vorn::Context<VaelSettings>& cx)
{
    // The menu is placed against the button's recorded bounds; if none are recorded there is
    // nowhere to put it and it doesn't open.
    auto const bounds = anchors_.get("clear-vael-memories");
    if (!bounds) {
        return;
    }
    // The stories are worked out now and copied into the menu builder, so a later reread doesn't
    // alter an open menu. When the notes are not loaded the list is empty and the menu offers just
    // “Every project”.
    auto const stories = learned_.loaded() ? remembered::stories(learned_.list) : std::vector<remembered::Story>{};
    open_menu(VaelMenu::Clear, ui::menu_slot::Placement::below_end(*bounds),
              [stories](ui::context_menu::ContextMenu menu, vorn::Window&, vorn::App&) {
                  menu = std::move(menu)
                             .label(util::SharedString::from_static("Clear what Vael learned"))
                             .metadata(util::SharedString::from_static("Forget what Vael learned about"));
                  for (auto const& story : stories) {
                      // The id selects which notes are cleared, while the title is carried along
                      // only for the question and the closing notice.
                      menu = std::move(menu).item(util::SharedString(story.title), forgetting::ClearStories(story.project_id, story.title));
                  }
                  // No project means every story. The title given here is the menu's label again
                  // and never reaches the question or the notice, since both test the project
                  // first.
                  return std::move(menu).separator().item(util::SharedString::from_static("Every project"),
                                                          forgetting::ClearStories(std::nullopt, "Every project"));
              },
              window, cx);
}

// Asks first, sends the request only after a yes, and then removes the matching rows from the
// local list instead of reading it again. The action is copied into the task because both the
// request and the final notice need it after this call has returned.
void VaelSettings::clear_stories(forgetting::ClearStories const& action, vorn::Window& window, vorn::Context<VaelSettings>& cx)
{
    if (forgetting_) {
        return;
    }
    auto answer = workspace_.update(cx, [&](Workspace& workspace, vorn::Context<Workspace>& c) {
        return workspace.confirm(clear_question(action), window, c);
    });
    // With no answer to wait for, the call ends before the slot is taken and before older messages
    // are cleared, so the pane stays as it was.
    if (!answer) {
        return;
    }
    notice_.reset();
    memories_problem_.reset();
    // The slot is held from the question on, so nothing else starts while the writer decides.
    forgetting_ = cx.spawn([answer = std::move(*answer), action, realtime = realtime_](vorn::WeakEntity<VaelSettings> self,
                                                                                        vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        bool const confirmed = co_await std::move(answer);
        // Two layers keep three results apart: an empty optional means the writer declined and
        // nothing was sent, a value inside means the notes were cleared, and an error inside means
        // the request failed.
        std::optional<std::expected<reading::Removed, realtime::RealtimeError>> cleared;
        if (confirmed) {
            cleared = co_await memory_exchange<reading::Removed>(std::move(realtime), {reading::ClearNotes{action.project}});
        }
        auto alive = self.update(cx, [&](VaelSettings& pane, vorn::Context<VaelSettings>& cx) {
            // This has to run after a refusal as well; otherwise the slot would stay taken and
            // later forgets would be ignored.
            pane.forgetting_.reset();
            if (!cleared) {
                cx.notify();
                return;
            }
            if (*cleared) {
                if (pane.learned_.loaded()) {
                    // Mirrors locally what was asked of the service. With notes of projects a, a
                    // and b, clearing a leaves the one of b, and clearing without a project leaves
                    // none.
                    std::erase_if(pane.learned_.list,
                                  [&](StoryNote const& note) { return !action.project || note.project_id == *action.project; });
                }
                pane.notice_ = action.project ? fmt::format("Vael forgot what it learned about “{}”.", action.title)
                                              : std::string("Vael forgot everything it learned about your stories.");
            } else {
                pane.memories_problem_ = pane.realtime_failed(cleared->error(), cx);
            }
            cx.notify();
        });
        if (!alive) {
            util::log::debug(forgetting::target, "the settings closed while Vael cleared its notes");
        }
    });
    cx.notify();
}

}  // namespace workspace::settings::vael
