// Showing, building and closing a window's prompts.

#include "util/fatal.h"
#include "util/log.h"
#include "vorn/element/element.h"
#include "vorn/platform/platform_window.h"
#include "vorn/window/prompt_buttons.h"
#include "vorn/window/prompt_builder_slot.h"
#include "vorn/window/prompts.h"
#include "vorn/window/window.h"

namespace vorn {

PromptReceiver Window::prompt(PromptLevel level, util::SharedString const& message,
                              std::optional<util::SharedString> const& detail,
                              std::span<util::SharedString const> answers, App& app)
{
    std::vector<PromptButton> buttons;
    buttons.reserve(answers.size());
    for (util::SharedString const& answer : answers) {
        buttons.push_back(PromptButton::from_text(answer));
    }
    return prompt_with_buttons(*this, level, message, detail, buttons, app);
}

PromptReceiver prompt_with_buttons(Window& window, PromptLevel level, util::SharedString const& message,
                                   std::optional<util::SharedString> const& detail,
                                   std::span<PromptButton const> buttons, App& app)
{
    PromptBuilderSlot& slot = app.default_global<PromptBuilderSlot>();
    if (slot.opening) {
        util::fatal("internal error: entered unreachable code: Re-entrant window prompting is not supported by Vorn");
    }
    slot.opening = true;
    std::optional<PromptBuilder> builder = std::exchange(slot.custom, std::nullopt);
    PromptBuilder const fallback = slot.fallback;

    std::optional<PromptReceiver> receiver;
    if (builder) {
        receiver = window.build_custom_prompt(*builder, level, message, detail, buttons, app);
    } else {
        if (PlatformWindow* platform = window.platform_window()) {
            receiver = platform->prompt(level, message, detail, {buttons.begin(), buttons.end()});
        }
        if (!receiver && fallback) {
            receiver = window.build_custom_prompt(fallback, level, message, detail, buttons, app);
        }
        if (!receiver) {
            // Nothing can show the question: it fails as a prompt dropped unanswered does.
            util::log::error("vorn::window", "a prompt went unshown: the application installed no fallback prompt");
            receiver = oneshot<std::size_t>().second;
        }
    }

    // The builder goes back; one the application installed meanwhile gives way to it. The slot is
    // looked up again: opening the prompt may have added globals.
    PromptBuilderSlot& after = app.default_global<PromptBuilderSlot>();
    after.opening = false;
    after.custom = std::move(builder);
    return std::move(*receiver);
}

PromptReceiver Window::build_custom_prompt(PromptBuilder const& builder, PromptLevel level,
                                           util::SharedString const& message,
                                           std::optional<util::SharedString> const& detail,
                                           std::span<PromptButton const> buttons, App& app)
{
    auto [sender, receiver] = oneshot<std::size_t>();
    PromptViewHandle shown = builder(level, message, detail, buttons, PromptHandle(std::move(sender)), *this, app);
    // The prompt shown before goes with its view, and its receiver fails.
    prompt_ = std::make_unique<AnyView>(std::move(shown.view));
    refresh();
    return std::move(receiver);
}

void Window::close_prompt(EntityId view)
{
    // Only the prompt that answered: a prompt that replaced it stays.
    if (prompt_ && prompt_->entity_id() == view) {
        prompt_.reset();
        refresh();
    }
}

// The prompt covers the viewport above everything else; with a prompt shown no tooltip draws.
std::optional<AnyElement> Window::prepaint_prompt(App& app)
{
    tooltip_bounds.reset();
    AnyElement element = into_any_element(*prompt_);
    element.prepaint_as_root(
        {}, {AvailableSpace::definite(viewport_size().width), AvailableSpace::definite(viewport_size().height)}, *this, app);
    return element;
}

}  // namespace vorn
