// The drafting settings popover.

#include "workspace/outline/settings_popover.h"

#include "connection/connection.h"
#include "theme/theme.h"
#include "ui/anchors.h"
#include "ui/button.h"
#include "ui/context_menu.h"
#include "ui/focus.h"
#include "ui/icon_button.h"
#include "ui/input.h"
#include "ui/menu_slot.h"
#include "ui/popup_opening.h"
#include "ui/pressed_outside.h"
#include "ui/switch.h"
#include "ui/text_field/text_field.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "util/log.h"
#include "util/utf8.h"
#include "util/whole_number.h"
#include "vorn/app/dismiss_event.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "workspace/local/local_store.h"
#include "workspace/outline/current_settings.h"
#include "workspace/outline/drafting.h"
#include "workspace/outline/links.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/view.h"

namespace workspace::outline {

using ui::text_field::TextField;
using ui::text_field::TextFieldEvent;
using vorn::px;
using vorn::rems;

namespace settings_popover {

namespace {

constexpr theme::TypeStyle label_style{0.875f, 400.0f, 1.4286f, 0.0f, theme::Face::Sans};
constexpr theme::TypeStyle title_style{0.875f, 500.0f, 1.4286f, 0.0f, theme::Face::Sans};
constexpr theme::TypeStyle error_style{0.8125f, 400.0f, 1.3847f, 0.0f, theme::Face::Sans};

// Does nothing when the window has no input at the moment.
void focus(vorn::Window& window, vorn::FocusHandle const& handle, vorn::App& app)
{
    if (vorn::WindowInput* input = window.input()) {
        input->focus(handle, app);
    }
}

// Returns a copy, so the text stays usable while the caller goes on to change the popover or the
// field.
std::string field_text(vorn::Entity<TextField> const& field, vorn::App& app) { return std::string(field.read(app).content.text.view()); }

// Wraps one of the popover's setters as a switch handler. It holds the popover weakly, so the
// handler does not keep it alive, and a change that arrives after it has closed is dropped.
ui::switch_::ChangeHandler on_switch(vorn::WeakEntity<SettingsPopover> self, void (SettingsPopover::*set)(bool, vorn::Context<SettingsPopover>&))
{
    return std::make_shared<std::function<void(bool const&, vorn::Window&, vorn::App&)>>(
        [self, set](bool const& on, vorn::Window&, vorn::App& app) {
            (void)self.update(app, [&](SettingsPopover& popover, vorn::Context<SettingsPopover>& cx) { (popover.*set)(on, cx); });
        });
}

}  // namespace

// Trimming comes before the sign check, so " +300 " loses its blanks, then one leading plus, and
// reads as 300. The result is not yet held against the minimum and maximum, which edited() does.
std::optional<std::uint32_t> typed_target(std::string_view text)
{
    std::string_view digits = util::utf8::trim_white_space(text);
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
    }
    return util::whole_number<std::uint32_t>(digits);
}

// Copies the current settings into members that the controls then change. Nothing reaches the
// outline until save(), so closing the popover drops the changes. `return_focus_handle` is where
// dismiss() sends the focus.
SettingsPopover::SettingsPopover(vorn::WeakEntity<Outline> outline, settings::GenerationSettings const& current,
                                 vorn::FocusHandle return_focus_handle, vorn::Window& window, vorn::Context<SettingsPopover>& cx)
    : outline_(std::move(outline)),
      words_field_(cx.new_entity<TextField>([](vorn::Context<TextField>& c) { return TextField(util::SharedString::from_static("Target words"), c); })),
      popover_focus_(cx->focus_handle()),
      return_focus_(std::move(return_focus_handle)),
      chosen_pages_(current.page_count),
      regenerate_existing_(current.force_regenerate)
{
    // Without a stored target the four members keep their initial values. A target marked dynamic
    // opens with the automatic switch on.
    if (auto const& words = current.word_count) {
        target_words_ = words->target;
        target_min_ = words->min_words;
        target_max_ = words->max_words;
        auto_words_ = words->use_dynamic;
    }
    // Has to follow the block above, so that the field opens with the stored target and not the
    // initial one.
    words_field_.update(cx, [&](TextField& field, vorn::Context<TextField>&) {
        field = std::move(field).with_text(std::to_string(target_words_));
    });
    // Typing updates the target at once, submitting the field does the same as the Save button,
    // and cancelling closes the popover without saving.
    words_subscription_ = cx.subscribe_in(words_field_, window, [](SettingsPopover& popover, vorn::Entity<TextField>, TextFieldEvent const& event,
                                                                 vorn::Window& window, vorn::Context<SettingsPopover>& cx) {
        switch (event) {
        case TextFieldEvent::Changed: popover.edited(cx); break;
        case TextFieldEvent::Submit: popover.save(cx); break;
        case TextFieldEvent::Cancel: popover.dismiss(window, cx); break;
        }
    });
}

void SettingsPopover::fewer_pages(vorn::Context<SettingsPopover>& cx)
{
    // Raising the value to at least 2 before subtracting keeps the unsigned count from wrapping
    // and the result at 1 or more: 3 becomes 2, and 1 stays 1.
    chosen_pages_ = std::max<std::uint32_t>(chosen_pages_, 2) - 1;
    cx.notify();
}

void SettingsPopover::more_pages(vorn::Context<SettingsPopover>& cx)
{
    // Stops at the same limit that the stored settings are checked against, so 9 becomes 10 and 10
    // stays 10.
    chosen_pages_ = std::min(chosen_pages_ + 1, settings::most_pages);
    cx.notify();
}

// Switching to automatic hides the target row and leaves the target out of what is saved, but its
// numbers stay in the members. Switching back before closing shows the same target again.
void SettingsPopover::set_auto_words(bool on, vorn::Context<SettingsPopover>& cx)
{
    auto_words_ = on;
    cx.notify();
}

// Like the page count, this changes the popover's own copy. The outline keeps its earlier value
// until a save succeeds.
void SettingsPopover::set_regenerate(bool on, vorn::Context<SettingsPopover>& cx)
{
    regenerate_existing_ = on;
    cx.notify();
}

// Runs on each change of the field. Text that is rejected leaves target_words_ at the last
// accepted number: with bounds 250 and 350 and a target of 300, typing "3" marks the field invalid
// and keeps 300, then "320" clears the mark and becomes the target.
void SettingsPopover::edited(vorn::Context<SettingsPopover>& cx)
{
    std::string const text = field_text(words_field_, cx);
    auto const typed = typed_target(text);
    // Both bounds are inclusive. The parse result is tested first, because text that is no number
    // has no value to compare.
    bool const accepted = typed && *typed >= target_min_ && *typed <= target_max_;
    if (accepted) {
        target_words_ = *typed;
    }
    // A target that Save would not keep shows as invalid, so the field never reads as kept.
    if (target_invalid_ == accepted) {
        // Reached just when the mark disagrees with the text, either valid text still marked or
        // invalid text not yet marked. Keystrokes that leave the mark as it was ask for no redraw.
        target_invalid_ = !accepted;
        cx.notify();
    }
}

// Automatic length is expressed by having no target at all, so a target written here carries false
// for the dynamic flag. The minimum and maximum are passed on as they were loaded, since the
// popover has no control for them.
settings::GenerationSettings SettingsPopover::edited_settings() const
{
    settings::GenerationSettings out{.page_count = chosen_pages_, .force_regenerate = regenerate_existing_};
    if (!auto_words_) {
        out.word_count = settings::WordTarget{target_words_, target_min_, target_max_, false};
    }
    return out;
}

// Reached from the button and from submitting the field, so the checks sit here and not in either
// control. A save under way blocks a second one until saved() clears the task.
void SettingsPopover::save(vorn::Context<SettingsPopover>& cx)
{
    if (save_task_ || !target_accepted()) {
        return;
    }
    // The popover holds the outline weakly. If it is gone there is nothing to save to, and the
    // call ends without starting a task or showing an error.
    auto outline = outline_.upgrade();
    if (!outline) {
        return;
    }
    // The settings are taken at this moment and handed over whole. The outline writes them and
    // updates its own copy, and the popover waits for the outcome.
    auto keeping = outline->update(cx, [&](Outline& o, vorn::Context<Outline>& c) { return o.save_settings(edited_settings(), c); });
    // Clears the message of an earlier failure, so it does not stay on screen while the new
    // attempt runs.
    save_error_.reset();
    save_task_ = cx.spawn([keeping = std::move(keeping)](vorn::WeakEntity<SettingsPopover> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto kept = co_await std::move(keeping);
        // The popover may have been closed while the write was under way. The update then yields
        // no value, and the outcome is logged instead of shown.
        bool const alive =
            self.update(cx, [&](SettingsPopover& popover, vorn::Context<SettingsPopover>& cx) { popover.saved(std::move(kept), cx); })
                .has_value();
        if (!alive) {
            util::log::debug(log_target, "the generation settings closed as they were kept");
        }
    });
    // Redraws with the task set, which disables the stepper and switches and shows the button as
    // loading.
    cx.notify();
}

// Success closes the popover. Failure keeps it open with the choices untouched and the message
// set, so the writer can press Save again. In both cases the task is cleared first, which is what
// lets save() and the controls work again.
void SettingsPopover::saved(std::expected<void, std::string> kept, vorn::Context<SettingsPopover>& cx)
{
    save_task_.reset();
    if (kept) {
        cx.emit(vorn::DismissEvent{});
    } else {
        save_error_ = std::move(kept.error());
    }
    cx.notify();
}

// Closes without saving and hands the focus back to the handle given at construction, so keyboard
// use goes on from there and not from an element that is going away.
void SettingsPopover::dismiss(vorn::Window& window, vorn::Context<SettingsPopover>& cx)
{
    cx.emit(vorn::DismissEvent{});
    focus(window, return_focus_, cx);
}

void SettingsPopover::pressed_outside(vorn::Window& window, vorn::Context<SettingsPopover>& cx)
{
    // Sent ahead of the dismissal, so a listener learns that a press outside caused the closing
    // before it handles the closing itself.
    cx.emit(ui::menu_slot::PressedOutside{});
    dismiss(window, cx);
}

vorn::AnyElement SettingsPopover::render_pages_stepper(vorn::Window& window, vorn::Context<SettingsPopover>& cx)
{
    bool const saving = save_task_.has_value();
    ui::icon_button::IconButton fewer(vorn::ElementId("fewer-pages"), util::SharedString::from_static("Decrease pages"),
                                      ui::icon::IconName::StepperMinus);
    // Matches the lower limit in fewer_pages, so the button is off exactly when pressing it would
    // change nothing, and also during a save.
    fewer.disabled = saving || chosen_pages_ <= 1;
    fewer.on_click = cx.listener<vorn::ClickEvent>(
        [](SettingsPopover& popover, vorn::ClickEvent const&, vorn::Window&, vorn::Context<SettingsPopover>& cx) { popover.fewer_pages(cx); });
    ui::icon_button::IconButton more(vorn::ElementId("more-pages"), util::SharedString::from_static("Increase pages"),
                                     ui::icon::IconName::StepperPlus);
    // The same at the upper limit: at most_pages the button is off, in step with the cap in
    // more_pages.
    more.disabled = saving || chosen_pages_ >= settings::most_pages;
    more.on_click = cx.listener<vorn::ClickEvent>(
        [](SettingsPopover& popover, vorn::ClickEvent const&, vorn::Window&, vorn::Context<SettingsPopover>& cx) { popover.more_pages(cx); });
    // The visible text is the bare number. The label adds the unit, so "3" is announced as "3
    // pages".
    return vorn::into_any_element(vorn::div()
                                      .id("pages-to-generate")
                                      .flex()
                                      .flex_row()
                                      .items_center()
                                      .min_h(rems(1.5f))
                                      .gap(rems(0.5f))
                                      .child(std::move(fewer).render(window, cx))
                                      .child(vorn::div()
                                                 .id("pages-count")
                                                 .aria_label(util::SharedString(std::to_string(chosen_pages_) + " pages"))
                                                 .min_w(rems(0.75f))
                                                 .text_center()
                                                 .child(util::SharedString(std::to_string(chosen_pages_))))
                                      .child(std::move(more).render(window, cx)));
}

vorn::AnyElement SettingsPopover::render_rows(vorn::Window& window, vorn::Context<SettingsPopover>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    view::Colours const colours = view::colours(theme.palette());
    bool const saving = save_task_.has_value();
    // Builds one line with its label on the left and its control on the right. It refers to the
    // local theme, so it must not be kept beyond this call.
    auto row = [&](std::string_view label, vorn::AnyElement control) {
        return ui::type_style(vorn::div(), label_style, theme)
            .flex()
            .flex_row()
            .items_center()
            .justify_between()
            .gap(rems(0.5f))
            .child(util::SharedString(std::string(label)))
            .child(std::move(control));
    };
    auto self = cx.weak_entity();
    // The visible texts "Words per page" and "Auto" are separate elements, so the switch carries
    // both in its own label to make sense when read alone.
    ui::switch_::Switch automatic(vorn::ElementId("words-auto"), util::SharedString::from_static("Words per page Auto"), auto_words_);
    automatic.disabled = saving;
    automatic.on_change = on_switch(self, &SettingsPopover::set_auto_words);
    ui::switch_::Switch regenerate(vorn::ElementId("regenerate-existing"), util::SharedString::from_static("Regenerate existing pages"),
                                   regenerate_existing_);
    regenerate.disabled = saving;
    regenerate.on_change = on_switch(self, &SettingsPopover::set_regenerate);

    auto rows = vorn::div()
                    .flex()
                    .flex_col()
                    .gap(rems(0.25f))
                    .child(row("Pages to generate", render_pages_stepper(window, cx)))
                    .child(row("Words per page", vorn::into_any_element(vorn::div()
                                                                            .flex()
                                                                            .flex_row()
                                                                            .items_center()
                                                                            .gap(rems(0.5f))
                                                                            .text_color(colours.text_secondary)
                                                                            .child(util::SharedString::from_static("Auto"))
                                                                            .child(std::move(automatic).render(window, cx)))));
    // The target row exists just while automatic length is off, matching edited_settings(), which
    // includes a target under the same condition.
    if (!auto_words_) {
        auto box = vorn::div().id("target-words").w(rems(6.0f)).rounded(rems(0.5f)).child(ui::input::Input(words_field_).render(window, cx));
        // The mark set by edited() appears as a coloured border and also as a label, so it does
        // not depend on colour alone.
        if (target_invalid_) {
            box = std::move(box).aria_label(util::SharedString::from_static("Target words not accepted")).border_1().border_color(colours.error_text);
        }
        rows = std::move(rows).child(row("Target words", vorn::into_any_element(std::move(box))));
    }
    return vorn::into_any_element(std::move(rows).child(row("Regenerate existing pages", std::move(regenerate).render(window, cx))));
}

// Stacks the rows, the error if there is one and the Save button under a title. State is read
// afresh on each call, so the methods that change it call notify() to have it shown.
vorn::AnyElement SettingsPopover::render(vorn::Window& window, vorn::Context<SettingsPopover>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    theme::Palette const& palette = theme.palette();
    view::Colours const colours = view::colours(palette);
    auto self = cx.weak_entity();

    auto body = vorn::div().flex().flex_col().p(rems(1.0f)).gap(rems(1.5f)).child(render_rows(window, cx));
    // The message from the last failed save. The alert role lets assistive technology announce it
    // when it appears.
    if (save_error_) {
        body = std::move(body).child(ui::type_style(vorn::div(), error_style, theme)
                                         .id("generation-settings-error")
                                         .role(vorn::A11yRole::Alert)
                                         .text_color(colours.error_text)
                                         .child(util::SharedString(*save_error_)));
    }
    ui::button::Button save_button(vorn::ElementId("save-generation-settings"), util::SharedString::from_static("Save"));
    save_button.size = ui::ControlSize::Small;
    save_button.variant = ui::button::ButtonVariant::Primary;
    // Shows that a write is under way. The button is not turned off for a rejected target: save()
    // makes that check itself.
    save_button.loading = save_task_.has_value();
    save_button.on_click = cx.listener<vorn::ClickEvent>(
        [](SettingsPopover& popover, vorn::ClickEvent const&, vorn::Window&, vorn::Context<SettingsPopover>& cx) { popover.save(cx); });
    body = std::move(body).child(vorn::div().flex().flex_row().justify_end().child(std::move(save_button).render(window, cx)));

    // The panel takes the focus handle and the menu key context, so the dismiss action can reach
    // it from the keyboard. A press outside closes it through pressed_outside(), while a left
    // press inside is stopped here and does not travel on to what contains the panel.
    auto panel = vorn::div()
                     .id("generation-settings")
                     .role(vorn::A11yRole::Dialog)
                     .aria_label(util::SharedString::from_static("Generation settings"))
                     .key_context("ContextMenu")
                     .track_focus(popover_focus_)
                     .flex()
                     .flex_col()
                     .w(rems(19.5f))
                     .rounded(rems(0.75f))
                     .bg(palette.surface_raised)
                     .shadow(palette.shadow_popover)
                     .text_color(colours.text)
                     .on_action<ui::context_menu::DismissMenu>([self](ui::context_menu::DismissMenu const&, vorn::Window& window, vorn::App& app) {
                         (void)self.update(app, [&](SettingsPopover& popover, vorn::Context<SettingsPopover>& cx) { popover.dismiss(window, cx); });
                     })
                     .on_mouse_down_out([self](vorn::MouseDownEvent const&, vorn::Window& window, vorn::App& app) {
                         (void)self.update(app, [&](SettingsPopover& popover, vorn::Context<SettingsPopover>& cx) {
                             popover.pressed_outside(window, cx);
                         });
                     })
                     .on_mouse_down(vorn::MouseButton::left(), [](vorn::MouseDownEvent const&, vorn::Window&, vorn::App& app) { app.stop_propagation(); })
                     .child(ui::type_style(vorn::div(), title_style, theme)
                                .flex()
                                .items_center()
                                .min_h(rems(2.5f))
                                .p_y(rems(0.5f))
                                .p_x(rems(1.0f))
                                .border_b(px(1.0f))
                                .border_color(colours.border)
                                .child(util::SharedString::from_static("Generation settings")))
                     .child(std::move(body));
    return vorn::into_any_element(
        ui::vael_target::VaelTarget("editor.outline.settings.panel", vorn::into_any_element(ui::focus_navigation(std::move(panel))))
            .label(util::SharedString::from_static("Dari Vuzar scope and length settings")));
}

}  // namespace settings_popover

void Outline::open_settings(vorn::Window& window, vorn::Context<Outline>& cx)
{
    // The popover is placed by the recorded bounds of its button. Without them there is no place
    // to put it, so nothing opens.
    auto const bounds = anchors_->get("outline-generation-settings");
    if (!bounds) {
        return;
    }
    // The builder reads the outline's settings when it runs, so a popover opened after a save
    // starts from what was saved. It gets the outline as a weak handle, and the links' focus
    // handle as the place to return to.
    open_popup(footer::SettingsMenu{}, ui::menu_slot::Placement::above(*bounds),
               ui::motion::Pose{0.0f, 0.95f, 4.0f, ui::motion::Origin::BottomLeft},
               [this](vorn::Window& window, vorn::Context<Outline>& cx) {
                   auto self = cx.weak_entity();
                   return cx.new_entity<settings_popover::SettingsPopover>([&](vorn::Context<settings_popover::SettingsPopover>& c) {
                       return settings_popover::SettingsPopover(self, settings_->get(), links_->focus(), window, c);
                   });
               },
               window, cx);
}

// Writes to the store first and changes the settings in memory only after that succeeds, so the
// two do not drift apart on a failure. `chosen` is copied into the task because it is needed again
// once the write is done.
vorn::Task<std::expected<void, std::string>> Outline::save_settings(settings::GenerationSettings chosen, vorn::Context<Outline>& cx)
{
    // The key is made from the user and project at the time of the call, so the write stays with
    // them whatever happens while it runs.
    auto keeping = settings::keep(cx->background_executor(), links_->store(),
                                  settings::GenerationSettings::key(links_->connection().signed_in().user_id(), links_->project_id()), chosen);
    return cx.spawn([keeping = std::move(keeping), chosen](vorn::WeakEntity<Outline> self,
                                                            vorn::AsyncApp cx) mutable -> vorn::Task<std::expected<void, std::string>> {
        auto kept = co_await std::move(keeping);
        // The store's own error goes to the log and the popover gets a fixed, readable text. The
        // settings in memory stay as they were.
        if (!kept) {
            util::log::warn(drafting::log_target, "the generation settings could not be kept: {}", kept.error());
            co_return std::unexpected(std::string(settings::keep_failed));
        }
        bool const alive = self.update(cx, [&](Outline& outline, vorn::Context<Outline>& cx) {
                                   // A start-up read still under way would bring back the settings from before.
                                   outline.settings_->take(chosen);
                                   cx.notify();
                               }).has_value();
        // The outline being gone is not an error: the write has already succeeded, so the result
        // below is still success.
        if (!alive) {
            util::log::debug(drafting::log_target, "the outline closed as its settings were kept");
        }
        co_return std::expected<void, std::string>{};
    });
}

}  // namespace workspace::outline
