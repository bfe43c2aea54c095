// The framework's own prompt: its look and the answers Return and Escape give.

#include "vorn/elements/fallback_prompt.h"

#include <algorithm>

#include "vorn/elements/text.h"
#include "vorn/input/keystroke_event.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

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
                                               std::vector<PromptButton> answers, FocusHandle focus, PromptColorsOf colors)
    : level(level), message(std::move(message)), detail(std::move(detail)), answers(std::move(answers)), focus_(std::move(focus)),
      colors_(std::move(colors))
{
    for (std::size_t index = 0; index < this->answers.size(); ++index) {
        answer_focus_.emplace_back(focus_.map()->insert(), focus_.map()).set_tab_stop(true);
    }
}

FocusHandle FallbackPromptRenderer::focus_handle() const
{
    if (answers.empty()) {
        return focus_;
    }
    // A warning asks before something is lost, so it opens on the answer that keeps it; any other
    // question opens on the answer Return gives, else on the one that cancels. Return then presses
    // the answer the focus is on, as it did before the writer moved it.
    PromptKeyAnswers const keys = PromptKeyAnswers::of(answers);
    std::optional<std::size_t> const first = level == PromptLevel::Info && keys.enter ? keys.enter : keys.escape;
    return answer_focus_[first.value_or(0)];
}

Div FallbackPromptRenderer::render(Window& window, Context<FallbackPromptRenderer>& cx)
{
    PromptColors const colors = colors_ ? colors_(cx.app()) : PromptColors{};
    Hsla const border = colors.border;
    Hsla const focused_border = colors.focus;
    WindowInput const* input = window.input();
    Div buttons = div().flex().flex_row().justify_end().gap(px(8));
    for (std::size_t index = 0; index < answers.size(); ++index) {
        bool const focused = input && input->is_focused(answer_focus_[index]);
        buttons = std::move(buttons).child(
            div()
                .id(ElementId(std::uint64_t(index)))
                .role(A11yRole::Button)
                .aria_label(answers[index].label)
                .track_focus(answer_focus_[index])
                .p_x(px(12))
                .p_y(px(4))
                .border_1()
                .border_color(focused ? focused_border : border)
                .rounded(px(4))
                .cursor_pointer()
                .child(answers[index].label)
                .on_click(cx.listener<ClickEvent>(
                    [index](FallbackPromptRenderer&, ClickEvent const&, Window&, Context<FallbackPromptRenderer>& cx) {
                        cx.emit(PromptResponse{index});
                    })));
    }
    Div panel = div()
                    .flex()
                    .flex_col()
                    .gap(px(8))
                    .p(px(16))
                    .max_w(px(480))
                    .bg(colors.panel)
                    .text_color(colors.text)
                    .border_1()
                    .border_color(border)
                    .rounded(px(8));
    panel = std::move(panel).child(message);
    if (detail) {
        panel = std::move(panel).child(*detail);
    }
    // Over the whole window and blocking the pointer: the content below waits for the answer.
    // The question is a dialog of the window's tree, focused while it waits: assistive technology
    // reads its message as its name and its detail as its description. A warning or a critical
    // question asks before something is lost, so it is an alert.
    return div()
        // Each question is a dialog of its own for assistive technology, also one asked right
        // after another: a reader that knew the last one's nodes would take the next for it.
        .id(ElementId::named_integer(util::SharedString::from_static("prompt"), cx.entity_id().as_u64()))
        .role(level == PromptLevel::Info ? A11yRole::Dialog : A11yRole::AlertDialog)
        .aria_label(message)
        .aria([&](AriaProperties& aria) { aria.description = detail; })
        .track_focus(focus_)
        .occlude()
        .size_full()
        .flex()
        .items_center()
        .justify_center()
        .bg(colors.scrim)
        .on_key_down([self = cx.weak_entity(), keys = PromptKeyAnswers::of(answers), answer_focus = answer_focus_](KeyDownEvent const& event, Window& window, App& app) {
            Keystroke const& keystroke = event.keystroke;
            WindowInput* input = window.input();
            std::optional<std::size_t> index = keys.chosen_by(keystroke);
            bool const presses = !keystroke.modifiers.any() && (keystroke.key == "enter" || keystroke.key == "space");
            if (auto focused = std::ranges::find_if(answer_focus, [&](FocusHandle const& h) { return input && input->is_focused(h); });
                presses && focused != answer_focus.end()) {
                index = static_cast<std::size_t>(focused - answer_focus.begin());
            }
            if (index) {
                app.stop_propagation();
                (void)self.update(app, [&](FallbackPromptRenderer&, Context<FallbackPromptRenderer>& cx) {
                    cx.emit(PromptResponse{*index});
                });
            }
        })
        .child(std::move(panel).child(std::move(buttons)));
}

void FallbackPromptRenderer::hold_tab(App& app)
{
    // Before any binding: the application's own Tab moves along the whole window's order.
    tab_held_ = app.intercept_keystrokes([own = focus_.id()](KeystrokeEvent const& event, Window& window, App& app) {
        Keystroke const& keystroke = event.keystroke;
        bool const tab = keystroke.key == "tab" && !keystroke.modifiers.control && !keystroke.modifiers.alt &&
                         !keystroke.modifiers.platform && !keystroke.modifiers.function;
        WindowInput* input = window.input();
        if (tab && input && input->contains_focused(own, app)) {
            // The window behind waits for the answer, so Tab never leaves for it.
            app.stop_propagation();
            keystroke.modifiers.shift ? input->focus_prev_within(own, app) : input->focus_next_within(own, app);
        }
        return true;
    });
}

namespace {

PromptViewHandle build_prompt(PromptColorsOf colors, PromptLevel level, util::SharedString const& message,
                              std::optional<util::SharedString> const& detail, std::span<PromptButton const> answers,
                              PromptHandle handle, Window& window, App& app)
{
    FocusHandle focus = app.focus_handle();
    Entity<FallbackPromptRenderer> view = app.new_entity<FallbackPromptRenderer>([&](Context<FallbackPromptRenderer>&) {
        return FallbackPromptRenderer(level, message, detail, {answers.begin(), answers.end()}, std::move(focus), std::move(colors));
    });
    view.update(app, [](FallbackPromptRenderer& prompt, Context<FallbackPromptRenderer>& cx) { prompt.hold_tab(cx); });
    return std::move(handle).with_view(view, window, app);
}

}  // namespace

PromptViewHandle fallback_prompt_renderer(PromptLevel level, util::SharedString const& message,
                                          std::optional<util::SharedString> const& detail,
                                          std::span<PromptButton const> answers, PromptHandle handle, Window& window,
                                          App& app)
{
    return build_prompt({}, level, message, detail, answers, std::move(handle), window, app);
}

PromptBuilder fallback_prompt_builder(PromptColorsOf colors)
{
    return [colors = std::move(colors)](PromptLevel level, util::SharedString const& message,
                                        std::optional<util::SharedString> const& detail, std::span<PromptButton const> answers,
                                        PromptHandle handle, Window& window, App& app) {
        return build_prompt(colors, level, message, detail, answers, std::move(handle), window, app);
    };
}

}  // namespace vorn
