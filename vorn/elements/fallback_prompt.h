#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "util/shared_string.h"
#include "vorn/elements/div.h"
#include "vorn/input/keystroke.h"
#include "vorn/window/prompts.h"

namespace vorn {

// The answers a prompt gives from the keyboard, as the platforms' own prompts give them: Return
// chooses the first answer unless that is a cancel answer, and Escape chooses the first cancel
// answer, or the only answer of a prompt that has one.
struct PromptKeyAnswers {
    std::optional<std::size_t> enter;
    std::optional<std::size_t> escape;

    static PromptKeyAnswers of(std::span<PromptButton const> answers);
    // The answer a key press chooses, if any; keys with modifiers choose none.
    std::optional<std::size_t> chosen_by(Keystroke const& keystroke) const;
};

// The in-window prompt's colours: the framework's plain light ones unless the application gives
// its own (the UI kit gives its theme's).
struct PromptColors {
    Hsla panel = white();
    Hsla text = black();
    Hsla border = hsla(0.0f, 0.0f, 0.75f, 1.0f);
    // The border of the answer the focus is on.
    Hsla focus = hsla(0.6f, 0.8f, 0.45f, 1.0f);
    Hsla scrim = black().alpha(0.2f);
};
// Read at each drawing, so that a prompt follows a change of colour scheme while it waits.
using PromptColorsOf = std::function<PromptColors(App const&)>;

// The framework's own in-window prompt: the message, the detail below it and a row with one button
// per answer, over the whole window. A click on a button answers with its index; so do Return and
// Space on the focused answer, and Escape as above. The prompt holds the focus until it is
// answered: it opens on the answer Return gave (a warning on the answer that cancels) and Tab and
// Shift-Tab go round its answers.
class FallbackPromptRenderer {
public:
    FallbackPromptRenderer(PromptLevel level, util::SharedString message, std::optional<util::SharedString> detail,
                           std::vector<PromptButton> answers, FocusHandle focus, PromptColorsOf colors = {});

    Div render(Window& window, Context<FallbackPromptRenderer>& cx);
    // Where the prompt takes the focus when it opens.
    FocusHandle focus_handle() const;
    // Keeps Tab and Shift-Tab going round the answers while the focus is in the prompt, ahead of
    // the application's own bindings; until the prompt goes.
    void hold_tab(App& app);

    // Kept for builders of the application's own; this prompt does not show the level.
    PromptLevel level;
    util::SharedString message;
    std::optional<util::SharedString> detail;
    std::vector<PromptButton> answers;

private:
    // Tracked by the whole prompt, so that its answers lie inside it.
    FocusHandle focus_;
    // One tab stop per answer, in the answers' order.
    std::vector<FocusHandle> answer_focus_;
    std::optional<Subscription> tab_held_;
    PromptColorsOf colors_;
};

// The default builder of in-window prompts, which the application's start-up installs as the
// windows' fallback (`set_fallback_prompt_builder`).
PromptViewHandle fallback_prompt_renderer(PromptLevel level, util::SharedString const& message,
                                          std::optional<util::SharedString> const& detail,
                                          std::span<PromptButton const> answers, PromptHandle handle, Window& window,
                                          App& app);
// The same prompt drawn in the colours `colors` gives.
PromptBuilder fallback_prompt_builder(PromptColorsOf colors);

}  // namespace vorn
