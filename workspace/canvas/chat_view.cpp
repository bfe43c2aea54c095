// First: in a unity batch, the first header that asks whether a text is an element settles it.
#include "vorn/elements/text.h"
#include "theme/theme.h"
#include "ui/button.h"
#include "ui/heading.h"
#include "ui/type_styled.h"
#include "vorn/clipboard/clipboard.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "workspace/canvas/chat.h"
#include "workspace/chat/answer_actions.h"
#include "workspace/chat/drop_overlay.h"
#include "workspace/chat/markdown/view.h"

// The canvas chat as drawn: the failure sentence or the answer above the composer, and the sheet
// that takes files dropped on it.
namespace workspace::canvas::chat {

namespace {

using vorn::rems;

// The panel of the answer and of the failure sentence, above the composer.
vorn::Div panel(std::string_view id, theme::Theme const& theme)
{
    return vorn::div()
        .id(vorn::ElementId(util::SharedString(std::string(id))))
        .flex()
        .flex_col()
        .gap(rems(0.5f))
        .p(rems(0.75f))
        .rounded(rems(0.75f))
        .bg(theme.palette().surface_raised)
        .border_1()
        .border_color(theme.palette().border)
        .shadow(theme.palette().shadow_popover)
        .text_color(theme.palette().text);
}

}  // namespace

void CanvasChat::dismiss_answer(vorn::Window& window, vorn::Context<CanvasChat>& cx)
{
    answer.reset();
    window.input()->focus(cx.read_entity(composer).menu_opener(), cx);
    cx.notify();
}

void CanvasChat::drop_paths(std::vector<std::filesystem::path> paths, vorn::Context<CanvasChat>& cx)
{
    if (execution) {
        return;
    }
    composer.update(cx, [&](workspace::chat::composer::Composer& box, vorn::Context<workspace::chat::composer::Composer>& c) {
        box.attach_paths(std::move(paths), c);
    });
}

vorn::AnyElement CanvasChat::render(vorn::Window& window, vorn::Context<CanvasChat>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto column = vorn::div()
                      .id("canvas-chat")
                      .role(vorn::A11yRole::Group)
                      .aria_label(util::SharedString::from_static("Canvas chat"))
                      // Presses here are the chat's: the stage beneath would take them for a marquee.
                      .occlude()
                      .relative()
                      .w_full()
                      .flex()
                      .flex_col()
                      .gap(rems(0.5f))
                      .on_drop<vorn::ExternalPaths>(cx.listener<vorn::ExternalPaths>(
                          [](CanvasChat& chat, vorn::ExternalPaths const& dropped, vorn::Window&, vorn::Context<CanvasChat>& cx) {
                              chat.drop_paths(std::vector<std::filesystem::path>(dropped.paths.begin(), dropped.paths.end()), cx);
                          }));
    if (outcome) {
        column = std::move(column).child(panel("canvas-chat-outcome", theme)
                                             .role(vorn::A11yRole::Alert)
                                             .aria_label(*outcome)
                                             .child(ui::type_style(vorn::div(), theme::type_scale::body, theme).child(*outcome)));
    } else if (answer) {
        workspace::chat::markdown::view::Markdown drawn{vorn::ElementId("canvas-answer-markdown"), *answer, nullptr, std::nullopt,
                                                        theme::type_scale::body, false};
        ui::button::Button dismiss(vorn::ElementId("dismiss-canvas-answer"), util::SharedString::from_static("Dismiss answer"));
        dismiss.on_click = cx.listener<vorn::ClickEvent>(
            [](CanvasChat& chat, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<CanvasChat>& cx) {
                chat.dismiss_answer(window, cx);
            });
        // The drawn Markdown is not in the accessibility tree: the answer is read as its plain text,
        // spoken as it shows, since it shows whole while the focus stays in the composer.
        // A long answer scrolls within its panel; the dismiss button stays in view below it.
        auto region = vorn::div()
                          .id("canvas-answer")
                          .max_h(rems(14.0f))
                          .overflow_y_scroll()
                          .role(vorn::A11yRole::Group)
                          .aria_label(util::SharedString::from_static("Canvas answer"))
                          .child(ui::status(vorn::div().id("canvas-answer-text"),
                                            util::SharedString(workspace::chat::answer_actions::spoken_text(answer->view())))
                                     .child(std::move(drawn).render(window, cx)));
        column = std::move(column).child(panel("canvas-chat-answer", theme)
                                             .child(std::move(region))
                                             .child(vorn::div().flex().flex_row().justify_end().child(std::move(dismiss).render(window, cx))));
    }
    column = std::move(column).child(vorn::div().w_full().child(vorn::AnyView(composer)));
    if (!execution) {
        column = std::move(column).child(workspace::chat::drop_overlay(cx));
    }
    return vorn::into_any_element(std::move(column));
}

}  // namespace workspace::canvas::chat
