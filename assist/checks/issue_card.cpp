// The card of one issue, drawn by the editor beside its mark: what is wrong, the suggested text or
// what to look for, a failed rewrite's problem, the actions and, for a rewrite asked for, its vote.

#include "assist/checks/checks.h"
#include "assist/checks/looks.h"
#include "assist/checks/fixes/fix.h"
#include "theme/theme.h"
#include "ui/button.h"
#include "ui/context_menu.h"
#include "ui/type_styled.h"
#include "vorn/app/context.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace assist::checks {

namespace issue_card {

// One titled section of the card.
vorn::AnyElement render_content(vorn::ElementId id, util::SharedString heading_text, util::SharedString text, vorn::Hsla colour,
                                vorn::App& app)
{
    auto const& theme = theme::ActiveTheme::theme(app);
    auto const& palette = theme.palette();
    // The top border and the padding belong to the section, so the card can stack sections without
    // placing dividers between them. The caller picks only the colour of the text; the heading is
    // always in the secondary colour.
    return vorn::into_any_element(
        vorn::div()
            .id(std::move(id))
            .flex()
            .flex_col()
            .gap(vorn::rems(0.25f))
            .pt(vorn::rems(0.75f))
            .p_x(vorn::rems(1.0f))
            .border_t(vorn::px(1))
            .border_color(palette.divider)
            .child(ui::type_style(vorn::div().text_color(palette.text_secondary), looks::heading, theme).child(std::move(heading_text)))
            .child(ui::type_style(vorn::div().text_color(colour), looks::body, theme).child(std::move(text))));
}

// A section's heading and its text.
using Titled = std::pair<util::SharedString, util::SharedString>;

// The titled text under the message: the rewrite (or that one is coming), else the suggested text.
std::optional<Titled> suggestion(realtime::checks::CheckIssue const& reported, fixes::IssueRewrite const& rewrite)
{
    // Tested first, because an earlier suggestion is kept during a new request and would otherwise
    // be shown as if it were the answer.
    if (rewrite.task) {
        return Titled{util::SharedString::from_static("Rewrite"), util::SharedString::from_static("Generating rewrite...")};
    }
    // A requested rewrite goes before the service's own texts, the same preference `chosen_fix`
    // has.
    if (rewrite.suggestion && !rewrite.suggestion->empty()) {
        return Titled{util::SharedString::from_static("Rewrite"), util::SharedString(*rewrite.suggestion)};
    }
    // Present but empty means that the quoted text should go. An empty section would tell the
    // writer nothing, so it is put into words.
    if (reported.replacement_text) {
        return Titled{util::SharedString::from_static("Suggested"), reported.replacement_text->empty()
                                                                        ? util::SharedString::from_static("Remove this text.")
                                                                        : util::SharedString(*reported.replacement_text)};
    }
    // Unlike `replacement_text`, an empty rewrite is no suggestion. The text is for display only:
    // whether Accept appears is decided by `chosen_fix`.
    if (reported.rewrite_text && !reported.rewrite_text->empty() && reported.source_sentence) {
        return Titled{util::SharedString::from_static("Suggested"), util::SharedString(*reported.rewrite_text)};
    }
    return std::nullopt;
}

// Without a suggestion: why the issue matters and what to look for.
std::optional<Titled> explanation(realtime::checks::CheckIssue const& reported)
{
    // A missing text and an empty one count the same, so no heading appears above an empty
    // section.
    bool const why = reported.why_it_matters && !reported.why_it_matters->empty();
    bool const what = reported.manual_guidance && !reported.manual_guidance->empty();
    // Both texts share the first heading, joined by a space: "It confuses." and "Check the date."
    // become "It confuses. Check the date."
    if (why && what) {
        return Titled{util::SharedString::from_static("Why it matters"),
                      util::SharedString(*reported.why_it_matters + " " + *reported.manual_guidance)};
    }
    if (why) {
        return Titled{util::SharedString::from_static("Why it matters"), util::SharedString(*reported.why_it_matters)};
    }
    if (what) {
        return Titled{util::SharedString::from_static("What to look for"), util::SharedString(*reported.manual_guidance)};
    }
    return std::nullopt;
}

// The card's header: the check's dot and its category.
vorn::AnyElement render_header(catalog::Check check, util::SharedString const& category, theme::Theme const& theme)
{
    // The dot is a 0.25rem circle centred in a 1rem rounded box. Only its colour depends on the
    // check; the category beside it is in the secondary text colour.
    auto const& palette = theme.palette();
    return vorn::into_any_element(
        vorn::div()
            .flex()
            .flex_row()
            .items_center()
            .gap(vorn::rems(0.5f))
            .p_y(vorn::rems(0.75f))
            .p_x(vorn::rems(1.0f))
            .bg(palette.surface_muted)
            .border_b(vorn::px(1))
            .border_color(palette.divider)
            .child(vorn::div()
                       .size(vorn::rems(1.0f))
                       .rounded(vorn::rems(0.375f))
                       .bg(palette.surface_secondary)
                       .flex()
                       .items_center()
                       .justify_center()
                       .child(vorn::div().size(vorn::rems(0.25f)).rounded_full().bg(looks::dot(check, palette))))
            .child(ui::type_style(vorn::div().text_color(palette.text_secondary), looks::header_label, theme).child(category)));
}

}  // namespace issue_card

// Builds the card afresh from the issue and its entry in `rewrites_`. The buttons capture the
// issue's number, not the issue, so each press looks it up again in `rewrite`, `accept` or
// `dismiss`.
vorn::AnyElement Checks::render_issue(std::uint64_t number, vorn::Window& window, vorn::Context<Checks>& cx)
{
    // The issue can have been closed by the time the card is drawn; an empty element then stands
    // in for it.
    auto const* issue = issues_.open(number);
    if (issue == nullptr) {
        return vorn::into_any_element(vorn::div());
    }
    auto const& theme = theme::ActiveTheme::theme(cx);
    auto const& palette = theme.palette();
    auto const& reported = issue->issue;
    // Static so that the reference below has something to bind to when no rewrite was asked for.
    // Looking up with `find` also keeps drawing from adding entries to `rewrites_`.
    static fixes::IssueRewrite const none;
    auto const found = rewrites_.find(number);
    auto const& rewrite = found == rewrites_.end() ? none : found->second;
    bool const review = take_review_request();
    // The closure runs after this call has returned, so it holds the window's id and a copy of the
    // focus handle instead of references to the parameters.
    if (review) {
        // At the end of the frame, when the button that tracks the handle exists.
        cx->defer([id = window.handle().window_id(), focus = card_focus_](vorn::App& app) {
            (void)app.update_window_id<vorn::Window>(id, [&](vorn::Window& window, vorn::App& app) {
                if (auto* input = window.input()) {
                    input->focus(focus, app);
                }
            });
        });
    }
    bool const generating = rewrite.task.has_value();
    // An empty suggestion counts as none, as it does in `suggestion` and `chosen_fix`.
    bool const suggested = rewrite.suggestion && !rewrite.suggestion->empty();
    bool const rewritable = fixes::rewritable(*issue);
    // Accept is offered exactly when accepting would change something: the same chooser decides.
    bool const acceptable = fixes::chosen_fix(*issue, rewrite.suggestion).has_value();

    auto const suggestion = issue_card::suggestion(reported, rewrite);
    // At most one of the two sections is shown: the explanation is for issues that have no text to
    // offer.
    auto const explanation = suggestion ? std::nullopt : issue_card::explanation(reported);

    // The minimum height of zero lets this part shrink below its content inside the card's height
    // limit. A long message then scrolls here, while the header and the buttons stay in view.
    auto content = vorn::div()
                       .id("check-issue-content")
                       .flex()
                       .flex_col()
                       .gap(vorn::rems(0.75f))
                       .pt(vorn::rems(0.75f))
                       .min_h(vorn::px(0))
                       .overflow_y_scroll()
                       .child(ui::type_style(vorn::div().p_x(vorn::rems(1.0f)), looks::body, theme).child(util::SharedString(reported.message)));
    // The text is muted while a request runs, because it is then only the progress line and not a
    // suggestion.
    if (suggestion) {
        content = std::move(content).child(issue_card::render_content("check-issue-suggested", suggestion->first, suggestion->second,
                                                                      generating ? palette.text_muted : palette.text, cx));
    }
    if (explanation) {
        content = std::move(content).child(issue_card::render_content("check-issue-explanation", explanation->first, explanation->second, palette.text, cx));
    }
    // Added after the suggestion or explanation, not in place of it, as an earlier rewrite
    // outlives a failed retry. The alert role and label present the message to assistive
    // technology.
    if (rewrite.error) {
        content = std::move(content).child(ui::type_style(vorn::div()
                                                              .id("check-issue-error")
                                                              .role(vorn::A11yRole::Alert)
                                                              .aria_label(*rewrite.error)
                                                              .p_x(vorn::rems(1.0f))
                                                              .text_color(palette.danger),
                                                          looks::body, theme)
                                               .child(*rewrite.error));
    }
    // Keeps the card from showing the bare message when there is nothing to suggest, explain or
    // report.
    if (!suggestion && !explanation && !rewrite.error) {
        content = std::move(content).child(
            ui::type_style(vorn::div().p_x(vorn::rems(1.0f)).text_color(palette.text_muted), looks::body, theme).child("Review this manually."));
    }

    // The rewrite button, plain beside Accept or emphasised without it.
    auto rewrite_button = [&](bool emphasised) {
        // "Try again" appears only on the plain button. The emphasised one is used when there is
        // nothing to accept, and a rewritable issue with a non-empty suggestion always has
        // something to accept.
        auto label = generating ? "Rewriting..." : (suggested && !emphasised ? "Try again" : "Rewrite for me");
        ui::button::Button button("check-issue-rewrite", util::SharedString::from_static(label));
        button.size = ui::ControlSize::Small;
        button.variant = emphasised ? ui::button::ButtonVariant::Primary : ui::button::ButtonVariant::Secondary;
        // Matches the guard in `rewrite`, which ignores a press while a task is stored.
        button.disabled = generating;
        // The handler holds the entity weakly, so a button does not keep `Checks` alive. The
        // result of the update is dropped on purpose: with the entity gone there is nothing left
        // to do.
        button.on_click = [self = cx.weak_entity(), number](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) {
            (void)self.update(app, [&](Checks& checks, vorn::Context<Checks>& cx) { checks.rewrite(number, cx); });
        };
        if (!generating) {
            button = std::move(button).track_focus(card_focus_);
        }
        return std::move(button).render(window, cx);
    };
    // With both available, the plain rewrite button leads the row and Accept closes it as the
    // primary action. With only a rewrite available, the emphasised button takes Accept's place at
    // the end.
    bool const rewrite_first = rewritable && acceptable;
    auto actions = vorn::div().flex().flex_row().flex_wrap().items_center().justify_end().pt(vorn::rems(1.0f)).p_x(vorn::rems(1.0f)).pb(vorn::rems(0.75f)).gap(vorn::rems(0.375f));
    if (rewrite_first) {
        actions = std::move(actions).child(rewrite_button(false));
    }
    // Offered for every open issue, whatever else the row holds, so even one with nothing to
    // accept or rewrite can be closed.
    ui::button::Button discard("check-issue-discard", "Discard");
    discard.size = ui::ControlSize::Small;
    discard.on_click = [self = cx.weak_entity(), number](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
        (void)self.update(app, [&](Checks& checks, vorn::Context<Checks>& cx) { checks.dismiss(number, window, cx); });
    };
    if (!rewrite_first || generating) {
        discard = std::move(discard).track_focus(card_focus_);
    }
    actions = std::move(actions).child(std::move(discard).render(window, cx));
    // At most one primary button is drawn: Accept when there is a fix, otherwise the rewrite if
    // the sentence allows one.
    if (acceptable) {
        ui::button::Button accept("check-issue-accept", "Accept");
        accept.size = ui::ControlSize::Small;
        accept.variant = ui::button::ButtonVariant::Primary;
        // Only the number is captured, so `accept` chooses the fix again at the time of the press
        // and checks it against the page as it then reads.
        accept.on_click = [self = cx.weak_entity(), number](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
            (void)self.update(app, [&](Checks& checks, vorn::Context<Checks>& cx) { checks.accept(number, window, cx); });
        };
        actions = std::move(actions).child(std::move(accept).render(window, cx));
    } else if (rewritable) {
        actions = std::move(actions).child(rewrite_button(true));
    }

    // One string serves as both the dialog's accessible name and the header's visible label, so
    // the two cannot differ.
    auto const category = util::SharedString(std::string(issue->check.label()));
    // The width is 24rem but never more than the window less 32 pixels, and the height at most the
    // window less 24. In a window 400 by 600 pixels the card is at most 368 wide and 576 high.
    auto card = ui::context_menu::menu_surface(cx)
                    .id("check-issue")
                    .role(vorn::A11yRole::Dialog)
                    .aria_label(category)
                    .flex()
                    .flex_col()
                    .w(vorn::rems(24.0f))
                    .max_w(vorn::px(window.viewport_size().width.value - 32.0f))
                    .max_h(vorn::px(window.viewport_size().height.value - 24.0f))
                    .rounded(vorn::rems(1.0f))
                    .overflow_hidden()
                    .text_color(palette.text)
                    .on_key_down(cx.listener<vorn::KeyDownEvent>(
                        [](Checks& checks, vorn::KeyDownEvent const& event, vorn::Window& window, vorn::Context<Checks>& cx) {
                            // Closes the card but not the issue, and returns the focus to the page
                            // so that the writer can go on typing. Stopping the event keeps
                            // handlers further out from acting on the same key.
                            if (event.keystroke.key == "escape") {
                                checks.release_issue(cx);
                                checks.focus_page(window, cx);
                                cx->stop_propagation();
                            }
                        }))
                    .on_mouse_down_out(cx.listener<vorn::MouseDownEvent>(
                        [](Checks& checks, vorn::MouseDownEvent const& event, vorn::Window&, vorn::Context<Checks>& cx) {
                            // A press on a mark is left to the editor, which may open that mark's
                            // card; releasing here as well could interfere with that. A press
                            // elsewhere outside the card closes it.
                            if (!checks.presses_issue(event.position, cx)) {
                                checks.release_issue(cx);
                            }
                        }))
                    .on_mouse_down(vorn::MouseButton::left(),
                                   [](vorn::MouseDownEvent const&, vorn::Window&, vorn::App& app) { app.stop_propagation(); })
                    .child(issue_card::render_header(issue->check, category, theme))
                    .child(std::move(content))
                    .child(std::move(actions));
    // The vote goes under the buttons as a row of its own, and only when `render_rating` has a
    // result to rate.
    if (auto rating = render_rating(rewrite, window, cx)) {
        card = std::move(card).child(std::move(*rating));
    }
    return vorn::into_any_element(std::move(card));
}

// Draws the vote on a finished rewrite from what `ResultRatings` holds for its result id.
// `rewritten` asks for that rating when the rewrite arrives.
std::optional<vorn::AnyElement> Checks::render_rating(fixes::IssueRewrite const& rewrite, vorn::Window& window, vorn::Context<Checks>& cx)
{
    // While a new request runs, the stored id still belongs to the previous rewrite, which the
    // card no longer shows, so no vote is offered.
    if (rewrite.task || !rewrite.suggestion || rewrite.suggestion->empty() || !rewrite.result_id) {
        return std::nullopt;
    }
    // No entry, or one marked missing, hides the whole row instead of showing buttons that could
    // not be used.
    auto const* rating = cx.read_entity(assistant_.ratings).get(*rewrite.result_id);
    if (rating == nullptr || rating->state == ratings::State::Missing) {
        return std::nullopt;
    }
    auto const& theme = theme::ActiveTheme::theme(cx);
    // Both buttons are built alike and differ only in id, label and vote. It captures by
    // reference, which is fine because it is called only within this function.
    auto vote_button = [&](char const* id, char const* label, ratings::Vote vote) {
        ui::button::Button button(vorn::ElementId(util::SharedString(std::string_view(id))), util::SharedString::from_static(label));
        button.size = ui::ControlSize::Tiny;
        button.variant = ui::button::ButtonVariant::Ghost;
        // Pressed only when a stored rating matches this button's vote, so without a stored rating
        // neither looks chosen.
        button.toggled = rating->stored && rating->stored->rating == vote;
        button.disabled = !rating->accepts_vote();
        // Holds its own copies of the ratings handle and the id, since the press comes after this
        // function and its references are gone. The vote goes straight to the ratings, not through
        // `Checks`.
        button.on_click = [ratings = assistant_.ratings, id = *rewrite.result_id, vote](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) {
            ratings.update(app, [&](ratings::ResultRatings& r, vorn::Context<ratings::ResultRatings>& rcx) { r.vote(id, vote, rcx); });
        };
        return std::move(button).render(window, cx);
    };
    auto row = vorn::div()
                   .id("check-issue-rating")
                   .role(vorn::A11yRole::Group)
                   .aria_label("Was this AI result helpful?")
                   .flex()
                   .flex_row()
                   .flex_wrap()
                   .items_center()
                   .gap(vorn::rems(0.25f))
                   .child(vote_button("check-issue-helpful", "Helpful", ratings::Vote::Positive))
                   .child(vote_button("check-issue-not-helpful", "Not helpful", ratings::Vote::Negative));
    // The same text is both shown and given as the label of a status element, so assistive
    // technology gets what the writer sees.
    if (auto const line = rating->status_line()) {
        auto const text = util::SharedString(std::string(*line));
        row = std::move(row).child(
            ui::type_style(vorn::div().id("check-issue-rating-status").role(vorn::A11yRole::Status).aria_label(text), looks::small, theme).child(text));
    }
    return vorn::into_any_element(std::move(row));
}

}  // namespace assist::checks
