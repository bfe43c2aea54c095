// The prompt builders and the prompt handle's answer.

#include "vorn/window/prompts.h"

#include "vorn/window/prompt_builder_slot.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace vorn {

// Writes `custom` alone, so the fallback and the `opening` flag kept in the same global stay as
// they were.
void set_prompt_builder(App& app, PromptBuilder builder) { app.default_global<PromptBuilderSlot>().custom = std::move(builder); }

void reset_prompt_builder(App& app) { app.default_global<PromptBuilderSlot>().custom.reset(); }

void set_fallback_prompt_builder(App& app, PromptBuilder builder)
{
    app.default_global<PromptBuilderSlot>().fallback = std::move(builder);
}

// Notes who holds the focus at construction. `with_view` therefore builds the answer before it
// calls `focus_prompt`; the other way round, the prompt would be noted as its own predecessor.
PromptHandle::Answer::Answer(OneshotSender<std::size_t> sender, EntityId view, Window& window, App& app)
    : sender_(std::move(sender)),
      view_(view),
      window_(window.handle()),
      previous_focus_(window.input() ? window.input()->focused(app) : std::nullopt)
{
}

void PromptHandle::Answer::operator()(std::size_t index, App& app)
{
    if (!sender_) {
        return;
    }
    // The sender leaves the slot before it sends, so a second response finds the slot empty and
    // returns above. Sending comes before the window update, so the answer goes out even when the
    // window is gone.
    std::exchange(sender_, std::nullopt)->send(index);
    // A window closed meanwhile has no prompt to take down and no focus to give back.
    (void)app.update_window_id<Window>(window_.window_id(), [&](Window& window, App& app) {
        window.close_prompt(view_);
        if (previous_focus_ && window.focus_enabled() && window.input()) {
            window.input()->focus(*previous_focus_, app);
        }
    });
}

void PromptHandle::focus_prompt(FocusHandle const& focus, Window& window, App& app)
{
    if (window.focus_enabled() && window.input()) {
        window.input()->focus(focus, app);
    }
}

}  // namespace vorn
