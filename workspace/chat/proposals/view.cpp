// Drawing the proposal cards under an answer.

#include "workspace/chat/proposals/view.h"

#include <fmt/format.h>

#include "theme/theme.h"
#include "theme/type_scale.h"
#include "ui/button.h"
#include "ui/roles.h"
#include "ui/selectable/region.h"
#include "ui/selectable/text.h"
#include "ui/type_styled.h"
#include "vorn/elements/div.h"
#include "vorn/elements/styled_text.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace workspace::chat::proposals::view {

namespace {

using vorn::px;
using vorn::rems;

// Turns one answer's proposals into a column of cards. `render_proposals` works out the revision
// marks for the whole list, since a mark depends on earlier proposals, then `render_proposal`
// looks up each card's decision, words and notice and passes them to `footer`, which picks buttons
// or a status. Nothing here changes a decision: a click goes out through the `decide` callback,
// and a later drawing reads whatever the transcript and attempts then hold.
vorn::ElementId numbered(std::string_view name, std::uint64_t n) { return vorn::ElementId::named_integer(util::SharedString(name), n); }

// The handler runs after the drawing call has returned, so it keeps its own copy of the proposal
// and a share of the actions. With no actions, or with an empty `decide`, a click does nothing;
// calling an empty function would throw.
ui::press::ClickHandler deciding(Proposal proposal, bool dismiss, Actions actions)
{
    return [proposal = std::move(proposal), dismiss, actions](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
        if (actions && actions->decide) {
            actions->decide(proposal, dismiss, window, app);
        }
    };
}

// The accessible label takes a copy of the text and the child then moves it, so the label must
// stay ahead of the child in the chain.
vorn::AnyElement status(std::uint64_t number, std::string text, vorn::Hsla colour, theme::Theme const& theme)
{
    return vorn::into_any_element(ui::type_style(vorn::div(), theme::type_scale::body, theme)
                                      .id(numbered("chat-proposal-status", number))
                                      .role(vorn::A11yRole::Status)
                                      .aria_label(util::SharedString(text))
                                      .text_color(colour)
                                      .child(util::SharedString(std::move(text))));
}

// Draws one of three endings: Accept and Dismiss while pending, a message with an optional Retry
// after a failure, or a plain status line otherwise. The number goes into the element ids, so it
// must differ from card to card.
vorn::AnyElement footer(std::uint64_t number, Proposal const& proposal, Decision const& decided, bool has_notice,
                        card::Words const& words, Context const& context, vorn::Window& window, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& palette = theme.palette();
    vorn::Div row = vorn::div().flex().flex_row().flex_wrap().items_center().gap(rems(0.5f)).mt(rems(0.75f));
    if (std::holds_alternative<Pending>(decided)) {
        ui::button::Button accept(numbered("chat-proposal-accept", number), util::SharedString(words.accept));
        accept.variant = ui::button::ButtonVariant::Primary;
        // A notice means that the edit cannot be applied from here, so accepting is blocked.
        // Dismiss stays enabled, which lets the writer clear away a proposal that is too old to
        // apply.
        accept.disabled = has_notice;
        accept.on_click = deciding(proposal, false, context.actions);
        ui::button::Button dismiss(numbered("chat-proposal-dismiss", number), util::SharedString("Dismiss"));
        dismiss.on_click = deciding(proposal, true, context.actions);
        return vorn::into_any_element(std::move(row).child(std::move(accept).render(window, app)).child(std::move(dismiss).render(window, app)));
    }
    if (auto const* failed = std::get_if<Failed>(&decided)) {
        // A refusal that trying again cannot cure, such as a proposal already dismissed, shows its
        // message without a button.
        if (failed->can_retry) {
            ui::button::Button retry(numbered("chat-proposal-retry", number), util::SharedString("Retry"));
            retry.variant = ui::button::ButtonVariant::Primary;
            // Retries in the direction that failed: a failed dismissal is dismissed again, not
            // accepted.
            retry.on_click = deciding(proposal, failed->dismiss, context.actions);
            row = std::move(row).child(std::move(retry).render(window, app));
        }
        return vorn::into_any_element(std::move(row).child(status(number, failed->message, palette.*ui::roles::text_error, theme)));
    }
    // Pending and failed cards have already returned, so the faint colour is what a dismissed card
    // gets.
    vorn::Hsla const colour = std::holds_alternative<Working>(decided)  ? palette.*ui::roles::text_secondary
                              : std::holds_alternative<Accepted>(decided) ? palette.success
                                                                          : palette.*ui::roles::text_faint;
    // The status text is optional; an empty string stands in when there is none.
    return vorn::into_any_element(std::move(row).child(status(number, status_text(proposal, decided).value_or(""), colour, theme)));
}

vorn::AnyElement note(std::string text, vorn::Hsla colour, theme::Theme const& theme)
{
    return vorn::into_any_element(ui::type_style(vorn::div(), theme::type_scale::small, theme).mt(rems(0.5f)).text_color(colour).child(
        util::SharedString(std::move(text))));
}

// Assembles a card from top to bottom: header, body, revision note, notice, footer. A dismissed
// card loses its body and revision note and keeps a faded header with its status.
vorn::AnyElement render_proposal(std::uint64_t number, Proposal const& proposal, bool revised, Context const& context, vorn::Window& window,
                                 vorn::App& app)
{
    // Looked up once and reused, so that the header, notice and footer of a card agree on the same
    // decision.
    Decision const decided = decision(context.messages, context.attempts, proposal.id());
    bool const dismissed = std::holds_alternative<Dismissed>(decided);
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& palette = theme.palette();
    card::Words const words = card::words(proposal);

    vorn::Div card = vorn::div()
                         .id(numbered("chat-proposal", number))
                         .role(vorn::A11yRole::Group)
                         .aria_label(util::SharedString(words.label))
                         .flex()
                         .flex_col()
                         .p(rems(0.75f))
                         .rounded(rems(1.0f))
                         .bg(palette.*ui::roles::surface_raised)
                         .shadow(palette.shadow_card)
                         .min_w(px(0));
    vorn::Div header = vorn::div()
                           .flex()
                           .flex_row()
                           .flex_wrap()
                           .items_baseline()
                           .justify_between()
                           .gap_x(rems(0.5f))
                           .gap_y(rems(0.25f))
                           .mb(rems(0.5f))
                           .child(ui::type_style(vorn::div(), theme::type_scale::label, theme)
                                      .text_color(dismissed ? palette.*ui::roles::text_faint : palette.*ui::roles::text)
                                      .child(util::SharedString(words.title)))
                           .child(ui::type_style(vorn::div(), theme::type_scale::small, theme)
                                      .text_color(palette.*ui::roles::text_faint)
                                      .child(util::SharedString(words.subtitle)));
    card = std::move(card).child(std::move(header));
    if (!dismissed) {
        vorn::Div body = ui::type_style(vorn::div(), theme::type_scale::body, theme)
                             .flex()
                             .flex_col()
                             .gap(rems(0.25f))
                             .p(rems(0.75f))
                             .rounded(rems(0.5f))
                             .border(px(1))
                             .border_color(palette.*ui::roles::border)
                             .bg(palette.*ui::roles::surface_sunken)
                             .text_color(palette.*ui::roles::text);
        for (std::string const& line : words.body) {
            body = std::move(body).child(ui::selectable::text::SelectableText(vorn::StyledText(util::SharedString(line))));
        }
        // One selectable region wraps the lines together. Its id comes from the proposal's own id,
        // unlike the card's numbered ids, which depend on its place in the answer.
        card = std::move(card).child(ui::selectable::region::Selectable(
            vorn::ElementId(util::SharedString(fmt::format("chat-proposal-words-{}", proposal.id()))), vorn::into_any_element(std::move(body))));
        if (revised) {
            card = std::move(card).child(note("Orlith revised its own draft.", palette.*ui::roles::text_secondary, theme));
        }
    }
    // Used twice: its text is drawn here, and its presence disables the accept button in the
    // footer, so the button is never blocked without a reason on the card.
    std::optional<std::string> const shown = notice(proposal, decided, context.open_page);
    if (shown) {
        card = std::move(card).child(note(*shown, palette.*ui::roles::text_faint, theme));
    }
    return vorn::into_any_element(std::move(card).child(footer(number, proposal, decided, shown.has_value(), words, context, window, app)));
}

}  // namespace

std::optional<vorn::AnyElement> render_proposals(std::size_t message, std::vector<Proposal> const& proposals, Context const& context,
                                                 vorn::Window& window, vorn::App& app)
{
    if (proposals.empty()) {
        return std::nullopt;
    }
    // One mark per proposal at the same index, which the loop below relies on.
    std::vector<bool> const marks = revised(proposals);
    vorn::Div column = vorn::div()
                           .id(numbered("chat-proposals", message))
                           .role(vorn::A11yRole::Group)
                           .aria_label(util::SharedString("Assistant proposals"))
                           .flex()
                           .flex_col()
                           .w_full()
                           .gap(rems(0.5f));
    for (std::size_t index = 0; index < proposals.size(); ++index) {
        // Gives each card a number from its message and place, so index 3 of message 2 becomes
        // 203. Numbers of neighbouring messages stay apart for up to 100 proposals in an answer.
        column = std::move(column).child(render_proposal(message * 100 + index, proposals[index], marks[index], context, window, app));
    }
    return vorn::into_any_element(std::move(column));
}

}  // namespace workspace::chat::proposals::view
