#pragma once

// Prompts: a question in a window with a row of answers, answered with the index of the chosen
// one. The platform window shows it natively when it can; otherwise, and always with a builder of
// the application's own, the window draws an in-window prompt above its content.

#include <concepts>
#include <cstddef>
#include <optional>

#include "vorn/app/app.h"
#include "vorn/base/focus.h"
#include "vorn/base/runtime.h"
#include "vorn/element/view.h"
#include "vorn/window/prompt_builder.h"

namespace vorn {

// Emitted by a prompt view when an answer is chosen: its index in the order the answers were given.
struct PromptResponse {
    std::size_t index = 0;
};

// The view of the in-window prompt being shown.
struct PromptViewHandle {
    AnyView view;
};

// A prompt view holds the focus while it is shown.
template <typename V>
concept PromptView = Render<V> && requires(V const& view) {
    { view.focus_handle() } -> std::convertible_to<FocusHandle>;
};

// Installs the application's own builder of in-window prompts; windows then use it instead of
// the platform's prompt.
void set_prompt_builder(App& app, PromptBuilder builder);
// Back to the platform's prompt, with the fallback where the platform has none.
void reset_prompt_builder(App& app);
// Installs the in-window prompt drawn where the platform has none: the application's start-up
// gives the framework's own (`fallback_prompt_renderer`).
void set_fallback_prompt_builder(App& app, PromptBuilder builder);

// What a builder reports the answer through: the sending side of the answer's channel.
class PromptHandle {
public:
    explicit PromptHandle(OneshotSender<std::size_t> sender) : sender_(std::move(sender)) {}

    // Wires a prompt view to the answer: the view's first PromptResponse sends its index, takes the
    // prompt out of the window and gives the focus back to what had it before; until then the view
    // holds the focus.
    template <PromptView V>
    PromptViewHandle with_view(Entity<V> const& view, Window& window, App& app) &&;

private:
    // Sends the first answer and takes the prompt down; later answers are ignored.
    class Answer {
    public:
        Answer(OneshotSender<std::size_t> sender, EntityId view, Window& window, App& app);
        void operator()(std::size_t index, App& app);

    private:
        std::optional<OneshotSender<std::size_t>> sender_;
        EntityId view_;
        AnyWindowHandle window_;
        std::optional<FocusHandle> previous_focus_;
    };
    static void focus_prompt(FocusHandle const& focus, Window& window, App& app);

    OneshotSender<std::size_t> sender_;
};

template <PromptView V>
PromptViewHandle PromptHandle::with_view(Entity<V> const& view, Window& window, App& app) &&
{
    // The subscription lives as long as the view: a prompt dropped unanswered drops the sender
    // with it, and its receiver fails.
    app.subscribe<PromptResponse>(view, [answer = Answer(std::move(sender_), view.entity_id(), window, app)](
                                            Entity<V> const&, PromptResponse const& response, App& app) mutable {
        answer(response.index, app);
    }).detach();
    focus_prompt(app.read_entity(view).focus_handle(), window, app);
    return PromptViewHandle{AnyView(view)};
}

}  // namespace vorn
