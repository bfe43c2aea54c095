// The framework's own prompt: its look and the answers Return and Escape give.

#include "vorn/elements/fallback_prompt.h"

#include <algorithm>

#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace vorn {

PromptKeyAnswers PromptKeyAnswers::of(std::span<PromptButton const> answers)
{
    auto const is_cancel = [](PromptButton const& answer) { return answer.kind == PromptButton::Kind::Cancel; };
    PromptKeyAnswers keys;
    // A cancel answer belongs to Escape, so a first answer that cancels leaves Return to none.
    if (!answers.empty() && !is_cancel(answers.front())) {
        keys.enter = 0;
    }
    if (auto cancel = std::ranges::find_if(answers, is_cancel); cancel != answers.end()) {
        keys.escape = static_cast<std::size_t>(cancel - answers.begin());
    } else if (answers.size() == 1) {
        // A notice with its one answer offers no choice to refuse: Escape closes it as that answer.
        keys.escape = 0;
    }
    return keys;
}

std::optional<std::size_t> PromptKeyAnswers::chosen_by(Keystroke const& keystroke) const
{
    if (keystroke.modifiers.any()) {
        return std::nullopt;
    }
    if (keystroke.key == "enter") {
        return enter;
    }
    if (keystroke.key == "escape") {
        return escape;
    }
    return std::nullopt;
}

FallbackPromptRenderer::FallbackPromptRenderer(PromptLevel level, util::SharedString message,
                                               std::optional<util::SharedString> detail,
                                               std::vector<PromptButton> answers, FocusHandle focus)
    : level(level), message(std::move(message)), detail(std::move(detail)), answers(std::move(answers)), focus_(std::move(focus))
{
}

Div FallbackPromptRenderer::render(Window&, Context<FallbackPromptRenderer>& cx)
{
    Hsla const border = hsla(0.0f, 0.0f, 0.75f, 1.0f);
    Div buttons = div().flex().flex_row().justify_end().gap(px(8));
    for (std::size_t index = 0; index < answers.size(); ++index) {
        buttons = std::move(buttons).child(
            div()
                .id(ElementId(std::uint64_t(index)))
                .role(A11yRole::Button)
                .aria_label(answers[index].label)
                .p_x(px(12))
                .p_y(px(4))
                .border_1()
                .border_color(border)
                .rounded(px(4))
                .cursor_pointer()
                .child(answers[index].label)
                .on_click(cx.listener<ClickEvent>(
                    [index](FallbackPromptRenderer&, ClickEvent const&, Window&, Context<FallbackPromptRenderer>& cx) {
                        cx.emit(PromptResponse{index});
                    })));
    }
    Div panel = div().flex().flex_col().gap(px(8)).p(px(16)).max_w(px(480)).bg(white()).border_1().border_color(border).rounded(px(8));
    panel = std::move(panel).child(message);
    if (detail) {
        panel = std::move(panel).child(*detail);
    }
    // Over the whole window and blocking the pointer: the content below waits for the answer.
    // The question is a dialog of the window's tree, focused while it waits: assistive technology
    // reads its message as its name and its detail as its description. A warning or a critical
    // question asks before something is lost, so it is an alert.
    return div()
        .id("prompt")
        .role(level == PromptLevel::Info ? A11yRole::Dialog : A11yRole::AlertDialog)
        .aria_label(message)
        .aria([&](AriaProperties& aria) { aria.description = detail; })
        .track_focus(focus_)
        .occlude()
        .size_full()
        .flex()
        .items_center()
        .justify_center()
        .bg(black().alpha(0.2f))
        .on_key_down([self = cx.weak_entity(), keys = PromptKeyAnswers::of(answers)](KeyDownEvent const& event, Window&,
                                                                                        App& app) {
            if (std::optional<std::size_t> index = keys.chosen_by(event.keystroke)) {
                app.stop_propagation();
                (void)self.update(app, [&](FallbackPromptRenderer&, Context<FallbackPromptRenderer>& cx) {
                    cx.emit(PromptResponse{*index});
                });
            }
        })
        .child(std::move(panel).child(std::move(buttons)));
}

PromptViewHandle fallback_prompt_renderer(PromptLevel level, util::SharedString const& message,
                                          std::optional<util::SharedString> const& detail,
                                          std::span<PromptButton const> answers, PromptHandle handle, Window& window,
                                          App& app)
{
    FocusHandle focus = app.focus_handle();
    Entity<FallbackPromptRenderer> view = app.new_entity<FallbackPromptRenderer>([&](Context<FallbackPromptRenderer>&) {
        return FallbackPromptRenderer(level, message, detail, {answers.begin(), answers.end()}, std::move(focus));
    });
    return std::move(handle).with_view(view, window, app);
}

}  // namespace vorn
