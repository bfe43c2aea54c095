// A project's voice field.

#include "workspace/settings/voice/conditioning/project_voice/project_voice.h"

#include <fmt/format.h>

#include "theme/theme.h"
#include "vorn/elements/text.h"
#include "ui/button.h"
#include "ui/text_editing/content.h"
#include "util/utf8.h"
#include "vorn/window/window.h"
#include "workspace/settings/layout.h"
#include "workspace/settings/section.h"
#include "workspace/settings/voice/conditioning/note.h"

namespace workspace::settings::voice::conditioning::project_voice {

namespace {

using ui::text_area::TextArea;
using util::SharedString;
using vorn::rems;

}  // namespace

// The base class calls the factory once to create the area and subscribes to its edits, so from
// then on every change event reaches sync through the base's edited.
ProjectVoiceField::ProjectVoiceField(connection::Connection connection_, vorn::Context<ProjectVoiceField>& cx)
    : ProjectRecord(std::move(connection_),
                    [](vorn::Context<TextArea>& c) {
                        TextArea made(SharedString::from_static("Project voice"), c);
                        made.height = ui::text_area::Rows{2};
                        made.resizable = true;
                        made.placeholder = SharedString::from_static("Choose a project first");
                        // No record has been read yet, so there is nothing for a draft to rest on.
                        // sync lifts this once draft.saved holds a record.
                        made.set_disabled(true, c);
                        return made;
                    },
                    cx)
{
}

// Counts the text as save would send it, with outer white space trimmed, so the shown count, the
// invalid mark and the save button agree. "  calm  " counts as 4.
std::size_t ProjectVoiceField::length(vorn::App& app) const
{
    return ui::text_editing::content::scalar_count(util::utf8::trim_white_space(app.read_entity(area).content.text.view()));
}

// Hides the base's show to add the placeholder, then lets the base drop the old draft, blank the
// area and start the read. A save still running for the former project is not cancelled; its reply
// is dropped in save_ended when the ids differ.
void ProjectVoiceField::show(std::optional<std::string> chosen, vorn::Context<ProjectVoiceField>& cx)
{
    // This has to come before the base call, which moves from chosen.
    area.update(cx, [&](TextArea& a, vorn::Context<TextArea>& c) {
        a.set_placeholder(SharedString::from_static(chosen ? "Concise and direct" : "Choose a project first"), c);
    });
    ProjectRecord::show(std::move(chosen), cx);
    // The base's show does not call sync itself, and with no project its read returns at once, so
    // without this call the area could stay enabled with no record behind it.
    sync(cx);
}

// Sends the trimmed draft through the base's save, which adds the revision and does nothing
// without a project or a stored record. The length limit and a conflict are not checked here but
// in render_actions, which disables the button, so a new caller has to check them first.
void ProjectVoiceField::save(vorn::Context<ProjectVoiceField>& cx)
{
    if (!draft.exists()) {
        return;
    }
    // The std::string copy is made while the temporary returned by area_text is still alive.
    ProjectRecord::save(std::string(util::utf8::trim_white_space(area_text(cx))), cx);
}

// Brings the area's marks in line with the state. The base calls it after each edit, when a save
// starts and when a reply for the project shown has been handled, so it must be cheap and must
// give the same result when repeated.
void ProjectVoiceField::sync(vorn::Context<ProjectVoiceField>& cx)
{
    // A missing record covers no project, a first read still running and a first read that failed.
    // In each case there is no revision to save over.
    bool const disabled = saving.has_value() || !draft.saved.has_value();
    bool const invalid = too_long(cx);
    area.update(cx, [&](TextArea& a, vorn::Context<TextArea>& c) {
        if (a.disabled() != disabled) {
            a.set_disabled(disabled, c);
        }
        // invalid is a plain field, so the area has to be notified by hand; the comparison keeps
        // unchanged marks from causing a redraw.
        if (a.invalid != invalid) {
            a.invalid = invalid;
            c.notify();
        }
    });
    // Unconditional, because the buttons and notes also depend on draft and request state that the
    // area's marks do not show.
    cx.notify();
}

vorn::AnyElement ProjectVoiceField::render_actions(vorn::Window& window, vorn::Context<ProjectVoiceField>& cx)
{
    bool const conflict = conflict_shown();
    auto const& saved = draft.saved;
    // Compares trimmed text, so a saved "calm" and an area holding "calm " count as unchanged and
    // Save stays disabled.
    bool const changed = saved && std::string(util::utf8::trim_white_space(area_text(cx))) != saved->text;
    ui::button::Button save_button(vorn::ElementId("save-project-voice"), SharedString::from_static(saving ? "Saving..." : "Save voice"));
    save_button.variant = ui::button::ButtonVariant::Primary;
    // An empty field may be saved: over a stored "calm" it counts as changed, and its length of 0
    // is within the limit.
    save_button.disabled = !(saved && !saving && draft.exists() && changed && !conflict && !too_long(cx));
    save_button.on_click = cx.listener<vorn::ClickEvent>(
        [](ProjectVoiceField& field, vorn::ClickEvent const&, vorn::Window&, vorn::Context<ProjectVoiceField>& cx) { field.save(cx); });
    vorn::Div actions = vorn::div().flex().flex_row().gap(rems(0.5f)).child(std::move(save_button).render(window, cx));
    // Depends on the draft and not on changed, so a draft that differs only by outer spaces can
    // still be discarded.
    if (draft.exists() || conflict) {
        // The labels follow the two paths of discard: in a conflict it reads the record again,
        // otherwise it puts the stored text back without a request.
        ui::button::Button discard_button(vorn::ElementId("discard-project-voice"),
                                          SharedString::from_static(conflict ? "Discard draft and reload" : "Discard changes"));
        discard_button.disabled = reading.has_value() || saving.has_value();
        discard_button.on_click = cx.listener<vorn::ClickEvent>(
            [](ProjectVoiceField& field, vorn::ClickEvent const&, vorn::Window&, vorn::Context<ProjectVoiceField>& cx) { field.discard(cx); });
        actions = std::move(actions).child(std::move(discard_button).render(window, cx));
    }
    return vorn::into_any_element(std::move(actions));
}

vorn::AnyElement ProjectVoiceField::render(vorn::Window& window, vorn::Context<ProjectVoiceField>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    vorn::Div column = vorn::div()
                           .flex()
                           .flex_col()
                           .gap(rems(0.75f))
                           .p(rems(1.0f))
                           .border_b(vorn::px(1))
                           .border_color(theme.palette().divider)
                           .child(layout::row_copy(SharedString::from_static("Project voice"),
                                                   SharedString::from_static("Optional. Describe this project\u2019s voice in a few words, for example "
                                                                             "\u201cconcise and direct\u201d. Caret and Dari Vuzar follow it in this "
                                                                             "project, after your own instructions."),
                                                   cx))
                           .child(vorn::AnyView(area))
                           .child(view::note(SharedString(fmt::format("{} of {} characters", length(cx), max_characters)), std::nullopt, cx));
    // Retrying calls read, which clears read_failed before it sends the request, so this note goes
    // away until another failure.
    if (project && draft.read_failed) {
        ui::button::Button retry(vorn::ElementId("retry-project-voice"), SharedString::from_static("Try again"));
        retry.on_click = cx.listener<vorn::ClickEvent>(
            [](ProjectVoiceField& field, vorn::ClickEvent const&, vorn::Window&, vorn::Context<ProjectVoiceField>& cx) { field.read(cx); });
        column = std::move(column).child(view::note(SharedString::from_static("Unable to load the project voice."), std::move(retry).render(window, cx), cx));
    }
    // The confirmation gives way as soon as a new draft exists.
    if (draft.just_saved && !draft.exists()) {
        column = std::move(column).child(view::note(SharedString::from_static("Project voice saved."), std::nullopt, cx));
    }
    // A conflict has its own wording and takes precedence. Otherwise a note appears only if
    // problem holds a string; get_if returns null for its other alternatives.
    if (conflict_shown()) {
        column = std::move(column).child(view::note(
            SharedString::from_static("This project\u2019s voice changed elsewhere. Discard this draft to load the saved voice."), std::nullopt, cx));
    } else if (auto const* message = std::get_if<std::string>(&draft.problem)) {
        column = std::move(column).child(view::note(SharedString(*message), std::nullopt, cx));
    }
    return vorn::into_any_element(std::move(column).child(render_actions(window, cx)));
}

}  // namespace workspace::settings::voice::conditioning::project_voice
