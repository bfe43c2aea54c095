// How the conditioning card draws itself from its state every frame.

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/popup_opening.h"
#include "vorn/elements/text.h"
#include "ui/button.h"
#include "ui/context_menu.h"
#include "ui/select.h"
#include "vorn/window/window.h"
#include "workspace/library/library.h"
#include "workspace/settings/layout.h"
#include "workspace/settings/voice/conditioning/conditioning.h"
#include "workspace/settings/voice/conditioning/note.h"
#include "workspace/settings/voice/view.h"
#include "workspace/writing_record/figures.h"

namespace workspace::settings::voice::conditioning {

namespace {

using api::voice_seed::RefreshStatus;
using api::voice_seed::VoiceSource;
using util::SharedString;
using vorn::rems;

// Key under which the select's bounds are stored. render_project passes the same text to
// anchors.probe as a literal; if the two differ, open_projects finds no bounds and the menu does
// not open.
constexpr std::string_view project_anchor = "voice-project";

// What the word note adds after the count.
std::string word_suffix(std::uint64_t words)
{
    // An empty area and a count from 1,000 up to max_words both get the plain reminder. The range
    // in the text is a literal, so a change to min_words or max_words has to be made here as well.
    if (words == 0 || (words >= 1000 && words <= max_words)) {
        return " \u00b7 600\u20132,000 words per sample.";
    }
    // The check also keeps the unsigned subtraction from wrapping. With a minimum of 600, 450
    // words give "Add 150 more to save."
    if (words < min_words) {
        return fmt::format(" \u00b7 Add {} more to save.", writing_record::figures::grouped(min_words - words));
    }
    // Counts below min_words have already returned, so these can be saved and the text is only
    // advice.
    if (words < 1000) {
        return " \u00b7 Usable; around 1,000 words gives a stronger match.";
    }
    // Only counts above max_words are left, so this subtraction cannot wrap either. With a maximum
    // of 2,000, 2,150 words give "Remove 150 words to save."
    return fmt::format(" \u00b7 Remove {} words to save.", writing_record::figures::grouped(words - max_words));
}

}  // namespace

// The select is locked while a change of project would lose unsaved text or cut across a request
// that belongs to the project shown. It is also locked when the project list is unknown or empty,
// as there is nothing to choose.
bool Conditioning::select_disabled(vorn::App& app) const
{
    auto const* listed = app.read_entity(library).projects().known();
    // The same condition makes render_project show the "Save or discard your changes" note, so
    // keep the two alike; otherwise the select would be locked without that explanation, or the
    // note shown beside a working select.
    bool const change_note = dirty(app) || app.read_entity(project_voice).has_draft();
    // A read during a conflict is fetching the record that is to replace the draft, so the project
    // has to stay until it ends.
    bool const conflict_read = draft.conflict() && reading;
    // Covers a draft that rests on another revision than the stored record, say 3 against 4, while
    // a read runs. The order of the tests matters: draft_revision is dereferenced only after
    // draft.exists(), and relies on being set whenever a draft exists; saved is likewise tested
    // before its revision is read.
    bool const drifted_read = !draft.conflict() && draft.exists() && draft.saved && *draft.draft_revision != draft.saved->revision && reading;
    // A save under way here or in the project voice field belongs to the project shown.
    return change_note || !listed || listed->empty() || saving || app.read_entity(project_voice).saving_now() || conflict_read || drifted_read;
}

// Opens the project menu below the select. Choosing an entry does not change the card here: each
// option carries a ChooseVoiceProject action, which the handler in render applies.
void Conditioning::open_projects(vorn::Window& window, vorn::Context<Conditioning>& cx)
{
    // The bounds come from the probe placed beside the select in render_project. Until they are
    // known there is no place to put the menu, so the click does nothing.
    auto const bounds = anchors.get(project_anchor);
    if (!bounds) {
        return;
    }
    // Ids and titles are copied so that the menu builder owns its data and holds no pointer into
    // the library's list.
    std::vector<std::pair<std::string, std::string>> entries;
    if (auto const* listed = cx.read_entity(library).projects().known()) {
        for (auto const& p : *listed) {
            entries.emplace_back(p.id, p.title);
        }
    }
    std::optional<std::string> const current = project;
    open_menu(ProjectMenu{}, ui::menu_slot::Placement::below(*bounds),
              [entries = std::move(entries), current](ui::context_menu::ContextMenu built, vorn::Window&, vorn::App&) {
                  // The first entry carries no id and clears the choice. It is the marked one when
                  // current is empty, since an empty optional equals no id in the loop below. If
                  // current names a project absent from the list, no entry is marked.
                  built = std::move(built).option(SharedString::from_static("Choose a project"), !current, ChooseVoiceProject(std::nullopt));
                  for (auto const& [id, title] : entries) {
                      built = std::move(built).option(SharedString(title), current == id, ChooseVoiceProject(id));
                  }
                  return built;
              },
              window, cx);
}

// Returns the one note that explains why the project list cannot be used, or nothing when it holds
// at least one project, in which case the caller adds no line.
std::optional<vorn::AnyElement> Conditioning::render_project_notes(vorn::Window& window, vorn::Context<Conditioning>& cx)
{
    auto const& projects = cx.read_entity(library).projects();
    // Failure is tested before the list, so a failed request is reported even if an earlier list
    // is still known.
    if (projects.asking.failure()) {
        ui::button::Button retry(vorn::ElementId("retry-voice-projects"), SharedString::from_static("Try again"));
        retry.on_click = cx.listener<vorn::ClickEvent>([](Conditioning& card, vorn::ClickEvent const&, vorn::Window&, vorn::Context<Conditioning>& cx) {
            // The list belongs to the library entity, so the retry is run there and not on the
            // card.
            card.library.update(cx, [](library::Library& l, vorn::Context<library::Library>& c) { l.retry_projects(c); });
        });
        return view::note(SharedString::from_static("Unable to load projects."), std::move(retry).render(window, cx), cx);
    }
    // This test must come before the one for an empty list, which dereferences the pointer that
    // known() returns.
    if (!projects.known()) {
        return view::note(SharedString::from_static("Loading projects..."), std::nullopt, cx);
    }
    if (projects.known()->empty()) {
        return view::note(SharedString::from_static("Create a project to add a writing sample."), std::nullopt, cx);
    }
    return std::nullopt;
}

// Builds the row with the explanation and notes on the left and the select on the right. The
// select only shows the current choice; a click leads to open_projects.
vorn::AnyElement Conditioning::render_project(vorn::Window& window, vorn::Context<Conditioning>& cx)
{
    vorn::Div copy = vorn::div().flex().flex_col().flex_1().gap(rems(0.375f)).child(
        layout::row_copy(SharedString::from_static("Project"), SharedString::from_static("Choose the project whose writing voice you want to shape."), cx));
    if (auto notes = render_project_notes(window, cx)) {
        copy = std::move(copy).child(std::move(*notes));
    }
    if (dirty(cx) || cx.read_entity(project_voice).has_draft()) {
        copy = std::move(copy).child(
            view::note(SharedString::from_static("Save or discard your changes before choosing another project."), std::nullopt, cx));
    }
    // This text stays when no project is chosen, when the list is not known yet, and when the
    // chosen id is not in the list.
    std::string shown = "Choose a project";
    if (auto const* listed = cx.read_entity(library).projects().known(); listed && project) {
        for (auto const& p : *listed) {
            if (p.id == *project) {
                shown = p.title;
            }
        }
    }
    ui::select::Select select(vorn::ElementId("voice-project"), SharedString::from_static("Project"), SharedString(shown));
    // The open look follows the card's menu slot, so it ends when the menu closes by whatever
    // path.
    select.open = menu.open.has_value();
    select.disabled = select_disabled(cx);
    select.on_click = cx.listener<vorn::ClickEvent>([](Conditioning& card, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<Conditioning>& cx) {
        card.open_projects(window, cx);
    });
    // The select and its probe share one relative box of fixed width, so that the probe can report
    // where the select stands for placing the menu.
    return vorn::into_any_element(layout::row(false, cx)
                                      .child(std::move(copy))
                                      .child(vorn::div()
                                                 .relative()
                                                 .flex_none()
                                                 .w(rems(12.0f))
                                                 .child(std::move(select).render(window, cx))
                                                 .child(anchors.probe(SharedString::from_static("voice-project")))));
}

// Collects the notes on the sample's state in three independent groups: reading, the stored
// record, and a conflict or problem. More than one can show at once, for instance a failed reread
// above the status of the record still held.
vorn::AnyElement Conditioning::render_seed_notes(vorn::Window& window, vorn::Context<Conditioning>& cx)
{
    vorn::Div notes = vorn::div().flex().flex_col().gap(rems(0.25f));
    if (project) {
        // No record and no failure means the first read has not been answered. A later reread
        // shows no loading note, because the earlier record is still there.
        if (!draft.saved && !draft.read_failed) {
            notes = std::move(notes).child(view::note(SharedString::from_static("Loading writing sample..."), std::nullopt, cx));
        } else if (draft.read_failed) {
            ui::button::Button retry(vorn::ElementId("retry-voice-sample"), SharedString::from_static("Try again"));
            retry.on_click = cx.listener<vorn::ClickEvent>(
                [](Conditioning& card, vorn::ClickEvent const&, vorn::Window&, vorn::Context<Conditioning>& cx) { card.read(cx); });
            notes = std::move(notes).child(view::note(SharedString::from_static("Unable to load the saved sample."), std::move(retry).render(window, cx), cx));
        }
    }
    if (auto const& saved = draft.saved) {
        // Joins the confirmation to a status note so that both take one line, such as "Changes
        // saved. Preparing your project's voice." The last branch below confirms a save that has
        // no status to go with it.
        std::string_view const prefix = draft.just_saved ? "Changes saved. " : "";
        bool const preparing = saved->refresh_status == RefreshStatus::Pending || saved->refresh_status == RefreshStatus::Running;
        // Preparing is announced only while there is no voice source yet. With a source in place,
        // a pending or running refresh gets no note of its own, and a fresh save then shows the
        // plain confirmation.
        if (preparing && saved->source == VoiceSource::None) {
            notes = std::move(notes).child(view::note(
                SharedString(fmt::format("{}Preparing your project\u2019s voice. This can take a few minutes.", prefix)), std::nullopt, cx));
        } else if (saved->refresh_status == RefreshStatus::Failed) {
            notes = std::move(notes).child(view::note(
                SharedString(fmt::format("{}The voice update is delayed. Your saved changes are safe, and Orlith will retry automatically.", prefix)),
                std::nullopt, cx));
        } else if (draft.just_saved) {
            notes = std::move(notes).child(view::note(SharedString::from_static("Changes saved."), std::nullopt, cx));
        }
    }
    // A conflict replaces any problem text, as the two branches exclude each other. Without a
    // conflict, a note appears only when problem holds a string.
    if (conflict_shown()) {
        notes = std::move(notes).child(view::note(
            SharedString::from_static(
                "This project\u2019s sample changed elsewhere. Copy any text you want to keep, then discard this draft and reload the saved sample."),
            std::nullopt, cx));
    } else if (auto const* message = std::get_if<std::string>(&draft.problem)) {
        notes = std::move(notes).child(view::note(SharedString(*message), std::nullopt, cx));
    }
    return vorn::into_any_element(std::move(notes));
}

// Save and Remove both go through the card's save, told apart by its bool argument, and both are
// held back by a conflict or when the card is not editable.
vorn::AnyElement Conditioning::render_actions(vorn::Window& window, vorn::Context<Conditioning>& cx)
{
    std::uint64_t const words = word_count(cx);
    bool const conflict = conflict_shown();
    bool const changed = dirty(cx);
    // The flag counts only together with a running save. It decides which of the two buttons shows
    // progress, so that a removal does not read as "Saving...".
    bool const removing_now = saving && removing;
    ui::button::Button save_button(vorn::ElementId("save-voice-sample"),
                                   SharedString::from_static(saving && !removing_now ? "Saving..." : "Save sample"));
    save_button.variant = ui::button::ButtonVariant::Primary;
    // The sample must lie within both limits and differ from the stored one. An emptied area has 0
    // words and fails the minimum, so a stored sample is cleared with the Remove button instead.
    save_button.disabled = !(words >= min_words && words <= max_words && changed && editable() && !conflict);
    save_button.on_click = cx.listener<vorn::ClickEvent>(
        [](Conditioning& card, vorn::ClickEvent const&, vorn::Window&, vorn::Context<Conditioning>& cx) { card.save(false, cx); });
    ui::button::Button remove_button(vorn::ElementId("remove-voice-sample"), SharedString::from_static(removing_now ? "Removing..." : "Remove sample"));
    // The missing record is tested first, which is what allows the last term to dereference
    // draft.saved. An empty stored text leaves nothing to remove.
    remove_button.disabled = !draft.saved || conflict || !editable() || draft.saved->text.empty();
    remove_button.on_click = cx.listener<vorn::ClickEvent>(
        [](Conditioning& card, vorn::ClickEvent const&, vorn::Window&, vorn::Context<Conditioning>& cx) { card.save(true, cx); });
    vorn::Div actions = vorn::div()
                            .flex()
                            .flex_row()
                            .gap(rems(0.5f))
                            .child(std::move(save_button).render(window, cx))
                            .child(std::move(remove_button).render(window, cx));
    // A conflict keeps this button on screen even when the text does not count as changed, since
    // discarding is how the stored record gets loaded again.
    if (changed || conflict) {
        ui::button::Button discard_button(vorn::ElementId("discard-voice-sample"),
                                          SharedString::from_static(conflict ? "Discard draft and reload" : "Discard changes"));
        // Discarding rewrites the area or starts another read, so it waits until no request is
        // running.
        discard_button.disabled = saving.has_value() || reading.has_value();
        discard_button.on_click = cx.listener<vorn::ClickEvent>(
            [](Conditioning& card, vorn::ClickEvent const&, vorn::Window&, vorn::Context<Conditioning>& cx) { card.discard(cx); });
        actions = std::move(actions).child(std::move(discard_button).render(window, cx));
    }
    return vorn::into_any_element(std::move(actions));
}

// Puts the card together from the current state: the project row, the project voice field as its
// own view, then the writing sample with its count, notes and buttons. The section around it
// handles the menu's choice and carries the menu's popups.
vorn::AnyElement Conditioning::render(vorn::Window& window, vorn::Context<Conditioning>& cx)
{
    // This count feeds the word note; render_actions takes its own from the same area for the
    // button limits.
    std::uint64_t const words = word_count(cx);
    vorn::Div sample = vorn::div()
                           .flex()
                           .flex_col()
                           .gap(rems(0.75f))
                           .p(rems(1.0f))
                           .child(layout::row_copy(SharedString::from_static("Writing sample"),
                                                   SharedString::from_static(
                                                       "Optional. Paste 600\u20132,000 words of your own writing to help match your voice. Orlith uses "
                                                       "this sample until your manuscript grows longer, then follows your manuscript\u2019s voice."),
                                                   cx))
                           .child(vorn::AnyView(area))
                           .child(view::note(SharedString(fmt::format("{} words{}", writing_record::figures::grouped(words), word_suffix(words))),
                                             std::nullopt, cx))
                           .child(render_seed_notes(window, cx))
                           .child(render_actions(window, cx));
    vorn::Div card = layout::card(SharedString::from_static("Voice conditioning card"), cx)
                         .child(render_project(window, cx))
                         .child(vorn::AnyView(project_voice))
                         .child(std::move(sample));
    vorn::Div column = section(SharedString::from_static("Voice conditioning"), cx)
                           .track_focus(focus_handle)
                           .on_action<ChooseVoiceProject>(cx.listener<ChooseVoiceProject>(
                               [](Conditioning& card, ChooseVoiceProject const& action, vorn::Window& window, vorn::Context<Conditioning>& cx) {
                                   // action.project is empty for the "Choose a project" entry,
                                   // which leaves the card with no project.
                                   card.choose_project(action.project, cx);
                                   // The menu holds one choice: it closes once it is made.
                                   if (auto const& open = card.menu.open) {
                                       // The slot keeps the menu as an untyped view, so it is
                                       // turned back into a ContextMenu handle before it can be
                                       // dismissed. This relies on the slot holding nothing but
                                       // the context menu that open_projects builds; another kind
                                       // of popup in it would need its own case here.
                                       vorn::Entity<ui::context_menu::ContextMenu>(open->view.entity())
                                           .update(cx, [&](ui::context_menu::ContextMenu& m, vorn::Context<ui::context_menu::ContextMenu>& c) {
                                               m.dismiss(window, c);
                                           });
                                   }
                               }))
                           .child(std::move(card));
    // The popups are added as children of the column, which places the menu beneath the element
    // that handles ChooseVoiceProject. They come after the card and are not part of its layout.
    for (auto& popup : menu.render(ui::menu_slot::host_priority, window, cx)) {
        column = std::move(column).child(std::move(popup));
    }
    return vorn::into_any_element(std::move(column));
}

}  // namespace workspace::settings::voice::conditioning
