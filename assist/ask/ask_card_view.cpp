// How an Ask card draws itself, every frame, from its turns.

#include "assist/ask/ask_card.h"
#include "assist/ask/view.h"
#include "assist/result_card/frame.h"
#include "theme/theme.h"
#include "ui/icon_button.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"

namespace assist::ask {

using ui::icon::IconName;
using ui::icon_button::IconButton;
using vorn::rems;

namespace {

// Builds the card's element tree from its current state, keeping nothing between frames. The
// render method shows either a lone status line or a column of all turns; only the column comes
// with a footer, which is either the open follow-up field or a row with the opener and the action
// buttons. Drawing changes none of the card's own fields: the buttons' handlers call back into the
// card's methods, and a later render shows the result.
IconButton action_button(std::string_view id, util::SharedString label, IconName icon, bool disabled, ui::press::ClickHandler click,
                         bool dark)
{
    IconButton button(vorn::ElementId(util::SharedString(id)), label, icon);
    button.size = ui::ControlSize::Tiny;
    button.icon_size = 0.875f;
    button.tooltip = label;
    button.disabled = disabled;
    button.dark = dark;
    button.on_click = std::move(click);
    return button;
}

}  // namespace

// Each button's state is derived here from the turns and the hand-off. With a first turn answered
// and a second failed, Redo is enabled, Copy is disabled because the last turn has no answer, and
// Continue is enabled because one answered turn is enough.
vorn::AnyElement AskCard::actions(vorn::Window& window, vorn::Context<AskCard>& cx)
{
    bool const dark = theme::ActiveTheme::theme(cx).is_dark;
    bool const busy = last_in_flight();
    // The emptiness test must stay first, since back() on an empty vector is undefined.
    bool const last_answered = !turns_.empty() && answered(turns_.back());
    bool const shows_copied = copied();
    // The label is also the only sign of a failed hand-off. Failed does not disable the button, so
    // the same press tries again.
    util::SharedString const continue_label(handoff_ == Handoff::Failed
                                                ? std::string_view("Couldn\xE2\x80\x99t open the chat. Try again")
                                                : std::string_view("Continue in chat"));
    // Array order is the order on screen. Delete alone is never disabled, so the card can be
    // closed while an answer is streaming.
    IconButton buttons[] = {
        action_button("ask-redo", "Redo", IconName::Regenerate, busy, result_card::on_card(cx, [](AskCard& c, vorn::Window&, auto& cx) { c.redo(cx); }), dark),
        action_button("ask-copy", util::SharedString(std::string_view(shows_copied ? "Copied" : "Copy answer")), shows_copied ? IconName::Check : IconName::Copy,
                      !last_answered, result_card::on_card(cx, [](AskCard& c, vorn::Window&, auto& cx) { c.copy_answer(cx); }), dark),
        action_button("ask-continue", continue_label, IconName::ContinueInChat,
                      !any_answered() || handoff_ == Handoff::Opening || busy,
                      result_card::on_card(cx, [](AskCard& c, vorn::Window&, auto& cx) { c.continue_in_chat(cx); }), dark),
        action_button("ask-delete", "Delete", IconName::Delete, false, result_card::on_card(cx, [](AskCard& c, vorn::Window&, auto& cx) { c.close(cx); }), dark),
    };
    vorn::Div group = vorn::div()
                          .id("ask-actions")
                          .role(vorn::A11yRole::Group)
                          .aria_label(util::SharedString("Ask card actions"))
                          .flex()
                          .flex_row()
                          .items_center();
    // Rendering consumes each button and child() consumes the group, so the group has to be
    // assigned back on every pass and the array is spent afterwards.
    for (IconButton& button : buttons) {
        group = std::move(group).child(std::move(button).render(window, cx));
    }
    return vorn::into_any_element(std::move(group));
}

std::optional<vorn::AnyElement> AskCard::footer(vorn::Window& window, vorn::Context<AskCard>& cx)
{
    // The field takes the place of the whole row, so the action buttons are not shown while it is
    // open. It is passed true only when no answer is in flight.
    if (cx.read_entity(follow_up_).is_open()) {
        return result_card::footer_arrival("result-card-follow-up",
                                           result_card::follow_up_field(follow_up_, !last_in_flight(), window, cx), cx);
    }
    // The automatic left margin takes up the free width, which pushes the actions to the right end
    // while the opener stays at the left.
    vorn::Div row = vorn::div()
                        .flex()
                        .flex_row()
                        .flex_none()
                        .items_center()
                        .gap(rems(0.5f))
                        .mt(rems(1.0f))
                        .min_h(rems(2.25f))
                        .child(result_card::opener_button(follow_up_, true, window, cx))
                        .child(vorn::div().ml(vorn::auto_()).flex().items_center().gap(rems(0.375f)).child(actions(window, cx)));
    return result_card::footer_arrival("result-card-footer", vorn::into_any_element(std::move(row)), cx);
}

vorn::AnyElement AskCard::render(vorn::Window& window, vorn::Context<AskCard>& cx)
{
    IconButton toggle = result_card::collapse_toggle(
        collapsed_, result_card::on_card(cx, [](AskCard& c, vorn::Window&, auto& cx) { c.toggle_collapsed(cx); }), cx);

    // While the only question waits for its first text, the card is its status line alone.
    bool const waiting = turns_.size() == 1 && (std::holds_alternative<statuses::Thinking>(turns_[0].status) ||
                                                std::holds_alternative<statuses::LookingUp>(turns_[0].status));
    // Declared before the body because the lambda below fills it. While waiting it stays empty,
    // and the frame then gets no footer.
    std::optional<vorn::AnyElement> shown_footer;
    vorn::AnyElement body = [&] {
        // With a second question in flight there are two turns, so this branch is skipped: the
        // earlier answer stays visible and the status line appears inside the last turn.
        if (waiting) {
            bool const looking = std::holds_alternative<statuses::LookingUp>(turns_[0].status);
            return result_card::status(
                "ask-status", util::SharedString(std::string_view(looking ? "Looking things up\xE2\x80\xA6" : "Thinking\xE2\x80\xA6")), cx);
        }
        vorn::Div column = vorn::div().flex().flex_col().gap(rems(1.0f));
        for (std::size_t i = 0; i < turns_.size(); ++i) {
            column = std::move(column).child(view::render_turn(turns_[i], i, window, cx));
        }
        shown_footer = footer(window, cx);
        return vorn::into_any_element(std::move(column));
    }();
    // Both the body and the footer are moved out here, so this has to follow the lambda that sets
    // them.
    result_card::FrameParts parts{"ask-card",  std::move(shown_footer), std::move(body), "Ask", "Ask answer",
                                  std::move(toggle), collapsed_};
    // The scroll handle is a member rather than a local, so it outlives the elements rebuilt for
    // each frame.
    vorn::AnyElement card = result_card::frame(std::move(parts), scroll_, window, cx);
    // A press anywhere outside the card closes it.
    return result_card::closed_by_press_outside(std::move(card), [weak = cx.weak_entity()](vorn::App& app) {
        (void)weak.update(app, [](AskCard& card, vorn::Context<AskCard>& cx) { card.close(cx); });
    });
}

}  // namespace assist::ask
