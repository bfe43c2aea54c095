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
    Hsla scrim = black().alpha(0.2f);
};
// Read at each drawing, so that a prompt follows a change of colour scheme while it waits.
using PromptColorsOf = std::function<PromptColors(App const&)>;

// The framework's own in-window prompt: the message, the detail below it and a row with one button
// per answer, over the whole window. A click on a button answers with its index, and so do Return
// and Escape as above; the prompt holds the focus until it is answered.
class FallbackPromptRenderer {
public:
    FallbackPromptRenderer(PromptLevel level, util::SharedString message, std::optional<util::SharedString> detail,
                           std::vector<PromptButton> answers, FocusHandle focus, PromptColorsOf colors = {});

    Div render(Window& window, Context<FallbackPromptRenderer>& cx);
    FocusHandle focus_handle() const { return focus_; }

    // Kept for builders of the application's own; this prompt does not show the level.
    PromptLevel level;
    util::SharedString message;
    std::optional<util::SharedString> detail;
    std::vector<PromptButton> answers;

private:
    FocusHandle focus_;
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
