// The editor drawn in place of a kept note's text: the text with its count, the scope, the
// problem line and Save and Cancel.

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/button.h"
#include "ui/select.h"
#include "ui/type_styled.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "workspace/library/library.h"
#include "workspace/settings/vael/vael.h"
#include "workspace/settings/vael/view/line.h"

namespace workspace::settings::vael {

// Builds the editor's elements from the draft each time the pane is drawn: the text area with its
// count, the scope select, a problem line when there is one, and the two buttons. It dereferences
// note_edit_ unchecked, so it may be called only while a note is being edited. The count, the
// problem and the disabled states are derived here from the draft and the pane's own checks, and
// clicks go back to the pane's methods, which change the draft and have the pane drawn again.
vorn::AnyElement VaelSettings::render_note_editor(vorn::Window& window, vorn::Context<VaelSettings>& cx)
{
    using util::SharedString;
    using vorn::rems;
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const& palette = theme.palette();
    note_edit::NoteEdit const& edit = *note_edit_;
    bool const saving = edit.saving.has_value();
    // Counts the trimmed text, the same measure that can_save_note holds against the limit, so a
    // blank typed at the end does not move the number shown.
    std::size_t const count = note_edit::characters(note_edit::NoteEdit::content(edit.area, cx));

    vorn::Div column =
        vorn::div()
            .flex()
            .flex_col()
            .gap(rems(0.5f))
            .w_full()
            .child(view::labelled(
                ui::type_style(vorn::div().id("vael-note-caption").font_weight(vorn::font_weight_medium).text_color(palette.text), theme::type_scale::small, theme),
                SharedString::from_static("Note")))
            .child(vorn::AnyView(edit.area))
            .child(view::line("vael-note-count", SharedString(fmt::format("{} of {} characters", count, note_edit::character_limit)), palette.text_muted, cx));

    ui::select::Select scope(vorn::ElementId("vael-note-scope"), SharedString::from_static("Vael uses it in"),
                             SharedString(note_edit::scope_title(edit.project, cx.read_entity(library_))));
    // A running save was started with the scope chosen then, so the select is closed to changes
    // until it ends.
    scope.disabled = saving;
    scope.open = menu_.open.has_value();
    scope.on_click = cx.listener<vorn::ClickEvent>(
        [](VaelSettings& pane, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<VaelSettings>& cx) {
            pane.open_scope_menu(window, cx);
        });
    // The probe shares a relative box with the select, so the bounds it records are those
    // open_scope_menu places the menu below. The two keys must stay the same, or the menu finds no
    // bounds and does not open.
    column = std::move(column).child(
        vorn::div()
            .flex()
            .flex_row()
            .items_center()
            .gap(rems(0.75f))
            .child(view::labelled(ui::type_style(vorn::div().id("vael-note-scope-caption").text_color(palette.text_secondary), theme::type_scale::small, theme),
                                  SharedString::from_static("Vael uses it in")))
            .child(vorn::div().relative().w(rems(12.0f)).child(std::move(scope).render(window, cx)).child(anchors_.probe(SharedString::from_static("vael-note-scope")))));

    // A conflict comes first because it may exist with no problem stored, when the re-read list
    // holds another revision. The two branches share one id, so at most one problem line is drawn.
    if (note_conflict()) {
        column = std::move(column).child(view::line("vael-note-problem", SharedString(note_edit::conflict_text), palette.danger_text, cx));
    } else if (auto const* message = std::get_if<std::string>(&edit.problem)) {
        column = std::move(column).child(view::line("vael-note-problem", SharedString(*message), palette.danger_text, cx));
    }

    ui::button::Button save(vorn::ElementId("save-vael-note"), saving ? SharedString::from_static("Saving...") : SharedString::from_static("Save note"));
    save.size = ui::ControlSize::Small;
    save.variant = ui::button::ButtonVariant::Primary;
    // can_save_note also refuses while a save runs, so the button showing "Saving..." cannot be
    // pressed again.
    save.disabled = !can_save_note(cx);
    save.on_click = cx.listener<vorn::ClickEvent>(
        [](VaelSettings& pane, vorn::ClickEvent const&, vorn::Window&, vorn::Context<VaelSettings>& cx) {
            pane.save_note(cx);
        });
    ui::button::Button cancel(vorn::ElementId("cancel-vael-note"), SharedString::from_static("Cancel"));
    cancel.size = ui::ControlSize::Small;
    // Matches the guard in cancel_note_edit, which ignores the call while a save runs.
    cancel.disabled = saving;
    cancel.on_click = cx.listener<vorn::ClickEvent>(
        [](VaelSettings& pane, vorn::ClickEvent const&, vorn::Window&, vorn::Context<VaelSettings>& cx) {
            pane.cancel_note_edit(cx);
        });
    return vorn::into_any_element(std::move(column).child(
        vorn::div().flex().flex_row().gap(rems(0.5f)).child(std::move(save).render(window, cx)).child(std::move(cancel).render(window, cx))));
}

}  // namespace workspace::settings::vael
