// The continue-from-here form: its guidance and stepper, its submission, and what the
// continuation's end does to the slot.

#include "workspace/outline/insert_slot/continue_form.h"

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/button.h"
#include "ui/icon_button.h"
#include "ui/type_styled.h"
#include "util/log.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "ui/text_area/text_area.h"
#include "workspace/outline/insert_slot.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/planning.h"
#include "workspace/outline/view.h"

namespace workspace::outline {

using vorn::rems;

// Turns the open slot from its menu to an empty form for one scene. It returns without a sign when
// the story isn't far enough along or no slot is open, so a caller that needs the form must look
// for it afterwards. It doesn't check for a running draft: called then, it would replace the form
// that holds the task.
void Outline::open_continue(vorn::Window& window, vorn::Context<Outline>& cx)
{
    if (readiness(cx) < enough_story || !insert_->is_open()) {
        return;
    }
    auto area = cx.new_entity<ui::text_area::TextArea>([&](vorn::Context<ui::text_area::TextArea>& c) {
        ui::text_area::TextArea made(util::SharedString::from_static("Continuation guidance"), c);
        made.placeholder = util::SharedString::from_static("Optional nudge or leave blank");
        made.type_style = view::description_style;
        made.height = ui::text_area::Grow{2, 2};
        return made;
    });
    // The form is looked up at each event, since the slot may have closed or changed its view
    // after the subscription was made. An edit clears the error, which belonged to the earlier
    // attempt. The subscription is stored in the form beside the text area.
    auto events = cx.subscribe_in(area, window, [](Outline& outline, vorn::Entity<ui::text_area::TextArea> const&,
                                                   ui::text_area::TextAreaEvent const& event, vorn::Window& window,
                                                   vorn::Context<Outline>& cx) {
        if (event == ui::text_area::TextAreaEvent::Changed) {
            if (auto* form = outline.insert_->form()) {
                form->error.reset();
                cx.notify();
            }
        } else if (event == ui::text_area::TextAreaEvent::Cancel) {
            outline.close_insert(window, cx);
        }
    });
    // The focus handle is read before the next line moves `area` into the form.
    window.input()->focus(cx.read_entity(area).focus_handle, cx);
    insert_->show_form(insert_slot::continue_form::Continue{std::nullopt, std::nullopt, std::move(area), std::move(events), 1});
    cx.notify();
}

// Starts a continuation from what the form holds and stores the waiting task in it, which is what
// turns the form into the drafting card. A missing form or one already drafting is ignored, so a
// second press on Generate can't start a second run. A refusal is shown in the form, which stays
// open with its guidance and count.
void Outline::submit_continue(vorn::Window& window, vorn::Context<Outline>& cx)
{
    auto* form = insert_->form();
    if (form == nullptr || form->drafting) {
        return;
    }
    // The anchor, count and guidance are copied out first: `at()` returns a reference into the
    // slot, and the slot may change during `continue_from`.
    scenes::SceneKey const anchor = insert_->at();
    std::uint32_t const count = form->count;
    std::string const guidance = cx.read_entity(form->guidance).content.text.str();
    // Checked again although `open_continue` did so, because the story can have changed while the
    // form was open.
    if (readiness(cx) < enough_story) {
        form->error = util::SharedString::from_static(needs_context);
        cx.notify();
        return;
    }
    auto started = continue_from(anchor, guidance, count, cx);
    // Looked up anew because the call above works on the outline and may have closed or replaced
    // the slot, which would leave the old pointer dangling. With no form left there is nowhere to
    // put a task or an error, so the result is dropped.
    form = insert_->form();
    if (form == nullptr) {
        return;
    }
    if (!started) {
        form->error = util::SharedString(started.error());
        cx.notify();
        return;
    }
    // From this assignment on `drafting()` is true: the slot can't be reopened elsewhere and
    // losing the focus doesn't close it. The task holds the outline weakly.
    form->drafting = cx.spawn_in(window, [continuation = std::move(*started)](vorn::WeakEntity<Outline> self,
                                                                              vorn::AsyncWindowContext cx) mutable -> vorn::Task<void> {
        auto outcome = co_await std::move(continuation);
        // Two things can be gone by now: the window or application, which makes the outer update
        // fail and yields false, and the outline, which leaves the inner update without a value.
        // Either way the outcome is only logged as undelivered.
        bool const alive = cx.update([&](vorn::Window& window, vorn::App& app) {
                                 return self.update(app, [&](Outline& outline, vorn::Context<Outline>& cx) {
                                     outline.continued(std::move(outcome), window, cx);
                                 }).has_value();
                             }).value_or(false);
        if (!alive) {
            util::log::debug(insert_slot::continue_form::log_target, "the outline closed as its scenes were continued");
        }
    });
    form->error.reset();
    cx.notify();
}

// Ends a run. Success closes the slot and returns the focus to the links; failure brings the form
// back with its guidance and count kept, so the writer can try again.
void Outline::continued(Continued outcome, vorn::Window& window, vorn::Context<Outline>& cx)
{
    if (outcome) {
        close_insert(window, cx);
        return;
    }
    util::log::info(insert_slot::continue_form::log_target, "scenes could not be continued: {}", outcome.error());
    if (auto* form = insert_->form()) {
        // While a task is stored the card is drawn and `submit_continue` refuses; clearing it
        // brings the form back and lets Generate work again.
        form->drafting.reset();
        form->error = util::SharedString(outcome.error());
        cx.notify();
    }
    // The drafting card doesn't track the band's focus handle, so the focus is put back on the
    // band as it returns; its dismiss action and focus-out handling work from there.
    if (insert_->is_open()) {
        window.input()->focus(insert_->focus(), cx);
    }
}

// Opens the slot after `anchor`, fills in the guidance and submits it, by the same steps as the
// writer's own clicks. False means only that no form could be opened; the slot may then be left
// open on its menu. True doesn't promise a new run: one may already be under way, or the
// submission may have ended with an error shown in the form.
bool Outline::continue_after(scenes::SceneKey const& anchor, std::string_view guidance, vorn::Window& window, vorn::Context<Outline>& cx)
{
    // This must come before the two calls below. While scenes are drafted `open_insert` would
    // return early, but `open_continue` would then replace the form that is drafting.
    if (planning_->running() || insert_->drafting()) {
        return true;
    }
    open_insert(anchor, window, cx);
    open_continue(window, cx);
    auto* form = insert_->form();
    if (form == nullptr) {
        return false;
    }
    // The guidance goes into the text area because `submit_continue` reads it from there; after a
    // failure the writer finds it in the form. The whole text is replaced and the selection set to
    // an empty one at the start.
    form->guidance.update(cx, [&](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>& c) {
        area.content.replace(0, area.content.text.size(), guidance);
        area.content.select(0, 0);
        c.notify();
    });
    submit_continue(window, cx);
    return true;
}

// Draws the form before it is submitted; `render_insert_slot` handles the drafting state itself.
// `form` is a reference into the slot, so the click handlers don't capture it but ask the outline
// for the current form.
vorn::AnyElement Outline::render_continue(insert_slot::continue_form::Continue const& form, bool first, vorn::Window& window,
                                          vorn::Context<Outline>& cx)
{
    namespace cf = insert_slot::continue_form;
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    view::Colours const colours = view::colours(theme.palette());

    // Builds either stepper button; `up` chooses the direction. Besides the disabled state, `more`
    // and `fewer` stop at the bounds themselves, so a click at 20 leaves 20. A change of count
    // also clears the last error.
    auto step = [&](char const* id, char const* label, ui::icon::IconName icon, bool disabled, bool up) {
        ui::icon_button::IconButton button(vorn::ElementId(util::SharedString::from_static(id)), util::SharedString::from_static(label), icon);
        button.disabled = disabled;
        button.on_click = cx.listener<vorn::ClickEvent>([up](Outline& outline, vorn::ClickEvent const&, vorn::Window&, vorn::Context<Outline>& cx) {
            if (auto* form = outline.insert_->form()) {
                form->count = up ? cf::more(form->count) : cf::fewer(form->count);
                form->error.reset();
                cx.notify();
            }
        });
        return button;
    };
    // Minus is disabled at 1 (below 2) and plus at 20 (above 19). These literals repeat `fewest`
    // and `most`, so a change of those bounds has to be made here as well.
    auto stepper = vorn::div()
                       .id("scene-count")
                       .role(vorn::A11yRole::Group)
                       .aria_label(util::SharedString::from_static("Scene count"))
                       .flex()
                       .flex_row()
                       .items_center()
                       .gap(rems(0.25f))
                       .child(step("fewer-scenes", "Decrease scene count", ui::icon::IconName::StepperMinus, form.count < 2, false))
                       .child(ui::type_style(vorn::div(), theme::type_scale::caption, theme)
                                  .text_color(colours.text)
                                  .child(util::SharedString(fmt::format("{}", form.count))))
                       .child(step("more-scenes", "Increase scene count", ui::icon::IconName::StepperPlus, form.count > 19, true));

    auto body = vorn::div().flex().flex_col().gap(rems(0.375f)).child(
        first_target(first, "editor.outline.guidance", "Describe what should happen next", vorn::into_any_element(vorn::AnyView(form.guidance))));
    if (form.error) {
        body = std::move(body).child(ui::type_style(vorn::div(), view::note_style, theme)
                                         .id("continue-error")
                                         .role(vorn::A11yRole::Alert)
                                         .text_color(colours.error_text)
                                         .child(*form.error));
    }
    ui::button::Button cancel(vorn::ElementId("continue-cancel"), util::SharedString::from_static("Cancel"));
    cancel.size = ui::ControlSize::Small;
    cancel.variant = ui::button::ButtonVariant::Ghost;
    cancel.on_click = cx.listener<vorn::ClickEvent>(
        [](Outline& outline, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<Outline>& cx) { outline.close_insert(window, cx); });
    ui::button::Button generate(vorn::ElementId("continue-generate"), util::SharedString::from_static("Generate"));
    generate.size = ui::ControlSize::Small;
    generate.variant = ui::button::ButtonVariant::Primary;
    generate.on_click = cx.listener<vorn::ClickEvent>(
        [](Outline& outline, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<Outline>& cx) { outline.submit_continue(window, cx); });
    // The empty `flex_1` div takes up the spare width, keeping the stepper at the left and the two
    // buttons at the right.
    auto foot = vorn::div()
                    .flex()
                    .flex_row()
                    .items_center()
                    .gap(rems(0.5f))
                    .child(std::move(stepper))
                    .child(vorn::div().flex_1())
                    .child(std::move(cancel).render(window, cx))
                    .child(first_target(first, "editor.outline.generate", "Generate the continuation scenes", std::move(generate).render(window, cx)));
    std::vector<vorn::AnyElement> children;
    children.push_back(vorn::into_any_element(std::move(body)));
    children.push_back(vorn::into_any_element(std::move(foot)));
    return render_band("Continue from here", std::move(children), cx);
}

}  // namespace workspace::outline
