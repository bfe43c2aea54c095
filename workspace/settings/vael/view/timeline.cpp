// The memories section: its header with "Clear memories", the timeline by day with each row's
// time, rail, note and actions, and the lines under it.

#include "workspace/settings/vael/view/timeline.h"

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/button.h"
#include "ui/focus.h"
#include "ui/icon/icon.h"
#include "ui/icon_button.h"
#include "ui/type_styled.h"
#include "util/log.h"
#include "vorn/elements/measured_list.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "workspace/home/local_offset.h"
#include "workspace/library/library.h"
#include "workspace/settings/layout.h"
#include "workspace/settings/vael/vael.h"
#include "workspace/settings/vael/view/line.h"

namespace workspace::settings::vael {

namespace {

using util::SharedString;
using vorn::px;
using vorn::rems;

// Draws the memories section from the two lists the pane has read. render_memories chooses between
// the failure, loading, empty and filled states; when there are days to show, render_timeline
// flattens them into one list of headers and rows, and the list's callback builds a row through
// render_day or render_row when asked for it. Clicks go back to the pane through a weak handle,
// and the next draw reads what they changed: the folded days, the open note edit and the forget
// under way. Element ids tie the parts together, since the focus tracking looks buttons up by the
// same id strings that draw them.
constexpr std::string_view nothing_kept =
    "Vael hasn’t kept anything yet. Turn on Follow me while you write and Vael keeps notes on your story here, or tell it, for "
    "example, “Remember that I prefer short sentences.”";

vorn::Div vael_tag_chip(std::string const& text, bool accent, theme::Theme const& theme)
{
    auto const& palette = theme.palette();
    return view::labelled(ui::type_style(vorn::div()
                              .id(vorn::ElementId(SharedString(fmt::format("vael-tag: {}", text))))
                              .flex_none()
                              .p_x(rems(0.4f))
                              .p_y(px(1))
                              .rounded(rems(0.4f))
                              .bg(accent ? palette.accent_soft : palette.surface_muted)
                              .text_color(accent ? palette.accent : palette.text_secondary),
                          theme::type_scale::small, theme),
                          SharedString(text));
}

// One row of the timeline's list: a day's header, or one of its rows.
struct TimelineRow {
    // Index into the span of days given to render_timeline.
    std::size_t day = 0;
    // Index into that day's rows; empty for the day's header.
    std::optional<std::size_t> row;
};

// Folds one value into a running key, so calls can be chained and their order matters. Both
// multipliers are odd and the arithmetic wraps at 64 bits, so from the same seed two different
// values cannot give the same key.
std::uint64_t timeline_key(std::uint64_t seed, std::uint64_t value)
{
    return (seed ^ (value * 0x9e3779b97f4a7c15ull)) * 0xc2b2ae3d27d4eb4full;
}

// A row's key, by what sets its height besides the width: the note, its text and its tags. An
// open editor is measured as it is drawn, so it keeps the note's key while its text changes.
std::uint64_t row_key(remembered::Remembered const& row)
{
    std::hash<std::string_view> const hash;
    // The seed 1 or 2 keeps a story note and an asked note with the same id apart.
    std::uint64_t key = timeline_key(row.story() ? 1 : 2, hash(row.id()));
    if (auto const* story = row.story()) {
        key = timeline_key(key, hash(story->content));
        key = timeline_key(key, hash(story->project_title) ^ hash(story->page_title));
        // Packs the kind into the lowest bit and the page above it: an open thread on page 3 gives
        // 7, another kind on page 3 gives 6. A missing page counts as 0.
        key = timeline_key(key, (story->kind == realtime::vael::reading::StoryNoteKind::Thread ? 1 : 0) + 2 * story->page_number.value_or(0));
    } else {
        key = timeline_key(key, hash(row.asked()->content));
        // An asked note's tag is the same on each such row, so only its project, which decides the
        // title, is added to its text.
        key = timeline_key(key, hash(row.asked()->project_id.value_or(std::string())));
    }
    return key;
}

// Turns a function on the pane into a click handler. The handler holds the pane weakly, so a
// button still on screen does not keep a closed pane alive; a click after that does nothing, as
// the result of the update is dropped.
template <typename F>
ui::press::ClickHandler vael_on_pane(vorn::WeakEntity<VaelSettings> self, F f)
{
    return [self = std::move(self), f = std::move(f)](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
        (void)self.update(app, [&](VaelSettings& pane, vorn::Context<VaelSettings>& cx) { f(pane, window, cx); });
    };
}

}  // namespace

namespace view::timeline {

// Keeps the button at its own width beside the text. The slot's name is the same in each row; the
// note's id is in the button's own id.
vorn::AnyElement action_slot(std::string_view name, vorn::AnyElement button)
{
    return vorn::into_any_element(vorn::div().id(vorn::ElementId(SharedString(std::string(name)))).flex_none().child(std::move(button)));
}

// Draws a note as it reads when not being edited: its text, then its tags, which wrap onto further
// lines. A story note takes its tags from story_tags, while an asked note has one fixed tag.
vorn::Div render_content(remembered::Remembered const& row, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    vorn::Div tags = vorn::div().flex().flex_row().flex_wrap().gap(rems(0.375f));
    std::string const* content = nullptr;
    if (auto const* story = row.story()) {
        content = &story->content;
        for (auto const& tag : remembered::story_tags(*story)) {
            // The accent hangs on the exact text that story_tags gives, so a change of wording
            // there must be made here too.
            tags = std::move(tags).child(vael_tag_chip(tag, tag == "Open thread", theme));
        }
    } else {
        content = &row.asked()->content;
        tags = std::move(tags).child(vael_tag_chip("You asked Vael", false, theme));
    }
    return vorn::div()
        .flex()
        .flex_col()
        .gap(rems(0.375f))
        .child(view::labelled(ui::type_style(vorn::div().id(vorn::ElementId(SharedString(fmt::format("vael-content-{}", row.id())))).text_color(theme.palette().text),
                                             theme::type_scale::body, theme),
                              SharedString(*content)))
        .child(std::move(tags));
}

}  // namespace view::timeline

void VaelSettings::toggle_day(std::chrono::sys_days day, vorn::Context<VaelSettings>& cx)
{
    // erase gives the number of dates removed: 1 means the day was folded and is now open, 0 means
    // it was open and has to be added.
    if (!collapsed_days_.erase(day)) {
        collapsed_days_.insert(day);
    }
    cx.notify();
}

// Lays out time, rail, text and actions side by side. `first` and `last` refer to the row's place
// within its day, not in the whole timeline, and `busy` disables the buttons without removing
// them.
vorn::AnyElement VaelSettings::render_row(remembered::Remembered const& row, bool first, bool last, std::chrono::seconds offset, bool busy,
                                          bool keyboard_last, vorn::Window& window, vorn::Context<VaelSettings>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const& palette = theme.palette();
    std::string const& id = row.id();
    SharedString const group(fmt::format("vael-row-{}", id));

    // A short line, the dot and a line that grows to the row's full height, so neighbouring rows
    // join up. The outer ends are drawn transparent rather than left out, which keeps the dot at
    // the same height; a day with a single row shows only the dot.
    vorn::Div rail = vorn::div()
                         .flex()
                         .flex_col()
                         .items_center()
                         .flex_none()
                         .w(px(12))
                         .self_stretch()
                         .child(vorn::div().w(px(1)).h(rems(0.6f)).bg(first ? vorn::transparent_black() : palette.border))
                         .child(vorn::div().size(px(7)).rounded_full().bg(palette.icon))
                         .child(vorn::div().w(px(1)).flex_grow().bg(last ? vorn::transparent_black() : palette.border));

    // A row is either an asked note or a story note, so when asked() is null, story() can be
    // dereferenced.
    std::string const title = row.asked() ? note_edit::scope_title(row.asked()->project_id, cx.read_entity(library_))
                                          : std::string(remembered::story_title(*row.story()));
    // A flex item does not shrink below its content by default; the zero minimum lets a long note
    // wrap instead of pushing the actions out.
    vorn::Div column = vorn::div().flex().flex_col().flex_grow().min_w(px(0)).gap(rems(0.25f)).child(
        view::labelled(ui::type_style(vorn::div().id(vorn::ElementId(SharedString(fmt::format("vael-title-{}", id)))).text_color(palette.text_secondary),
                                      theme::type_scale::small, theme),
                       SharedString(title)));

    // Story notes have no editor, so only an asked note whose id matches the open edit qualifies.
    bool const editing = row.asked() && note_edit_ && note_edit_->memory.id == id;
    // The minimum width holds the space while the row is being edited and has no buttons, so the
    // text column does not widen over it.
    vorn::Div actions = vorn::div().flex().flex_row().flex_none().gap(rems(0.25f)).min_w(rems(3.5f)).justify_end();
    if (editing) {
        column = std::move(column).child(render_note_editor(window, cx));
    } else {
        column = std::move(column).child(view::timeline::render_content(row, cx));
        if (row.asked()) {
            ui::icon_button::IconButton edit(vorn::ElementId(SharedString(fmt::format("edit-{}", id))), SharedString::from_static("Edit"),
                                             ui::icon::IconName::Edit);
            edit.disabled = busy;
            edit.description = SharedString(row.asked()->content);
            // `id` is a reference into the row, but the capture copies the string. The rows are
            // rebuilt for each draw, so the handler must not point into them.
            edit.on_click = vael_on_pane(cx.weak_entity(), [id](VaelSettings& pane, vorn::Window& window, vorn::Context<VaelSettings>& cx) {
                pane.edit_note(id, window, cx);
            });
            actions = std::move(actions).child(view::timeline::action_slot("edit", std::move(edit).render(window, cx)));
        }
        ui::icon_button::IconButton forget(vorn::ElementId(SharedString(fmt::format("forget-{}", id))), SharedString::from_static("Forget"),
                                           ui::icon::IconName::Delete);
        forget.disabled = busy;
        // Every row has its "Forget": a reader hears which memory each one forgets.
        forget.description = SharedString(row.story() ? row.story()->content : row.asked()->content);
        if (auto const* asked = row.asked()) {
            // Captures the revision that was on screen, so the request names the version the
            // writer saw. Story notes are forgotten by id alone.
            forget.on_click = vael_on_pane(cx.weak_entity(), [id, revision = asked->revision](VaelSettings& pane, vorn::Window&,
                                                                                        vorn::Context<VaelSettings>& cx) {
                pane.forget_asked(id, revision, cx);
            });
        } else {
            forget.on_click = vael_on_pane(cx.weak_entity(), [id](VaelSettings& pane, vorn::Window&, vorn::Context<VaelSettings>& cx) {
                pane.forget_learned(id, cx);
            });
        }
        actions = std::move(actions).child(view::timeline::action_slot("forget", std::move(forget).render(window, cx)));
        // When the keyboard was used last the actions stay visible, as a focused button would
        // otherwise be invisible without the pointer over its row.
        if (!keyboard_last) {
            // Hidden, not removed: the row keeps its layout whether or not the pointer is over it.
            actions = std::move(actions).opacity(0.0f).group_hover(group, [](vorn::StyleRefinement s) {
                s.opacity = 1.0f;
                return s;
            });
        }
    }

    return vorn::into_any_element(vorn::div()
                                      .id(vorn::ElementId(SharedString(fmt::format("vael-memory-{}", id))))
                                      .group(group)
                                      .flex()
                                      .flex_row()
                                      .items_start()
                                      .gap(rems(0.75f))
                                      .p_x(rems(1.0f))
                                      .child(view::labelled(ui::type_style(vorn::div().id(vorn::ElementId(SharedString(fmt::format("vael-time-{}", id)))).flex_none().w(rems(4.5f)).pt(rems(0.1f)).text_color(palette.text_muted),
                                                                           theme::type_scale::small, theme),
                                                            SharedString(remembered::time_label(row.time(), offset))))
                                      .child(std::move(rail))
                                      .child(std::move(column).pb(rems(1.0f)))
                                      .child(std::move(actions)));
}

// Draws the header as a button whose chevron points right for a folded day and down for an open
// one. The fold state is read from collapsed_days_ on each draw, so toggle_day needs only to
// change the set and ask for a redraw.
vorn::AnyElement VaelSettings::render_day(remembered::Day const& day, std::chrono::sys_days today, vorn::Window& window,
                                          vorn::Context<VaelSettings>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    std::string const label = remembered::day_label(day.date, today);
    bool const folded = collapsed_days_.contains(day.date);
    // render_timeline builds this same id from the same label to see whether the header holds the
    // focus; change both together.
    ui::button::Button header(vorn::ElementId(SharedString(fmt::format("vael-day: {}", label))), SharedString(label));
    header.variant = ui::button::ButtonVariant::Ghost;
    header.size = ui::ControlSize::Small;
    header.leading = ui::icon::Icon{folded ? ui::icon::IconName::ChevronRight : ui::icon::IconName::ChevronDown, 0.875f,
                                    theme.palette().icon}
                         .render(window, cx);
    header.on_click = vael_on_pane(cx.weak_entity(), [date = day.date](VaelSettings& pane, vorn::Window&, vorn::Context<VaelSettings>& cx) {
        pane.toggle_day(date, cx);
    });
    return vorn::into_any_element(vorn::div().flex().flex_row().p_x(rems(0.5f)).p_y(rems(0.25f)).child(std::move(header).render(window, cx)));
}

// Flattens the days into rows with matching keys, then gives the list a callback that draws row i.
// The callback also follows the keyboard focus, because only rows it is asked for can be seen to
// hold it.
vorn::AnyElement VaelSettings::render_timeline(std::span<remembered::Day const> days, bool keyboard_last, vorn::Window& window,
                                               vorn::Context<VaelSettings>& cx)
{
    auto const* global = cx.app().try_global<home::LocalOffset>();
    // Without a local offset, days and times are those of UTC.
    std::chrono::seconds const offset = global ? global->total() : std::chrono::seconds(0);
    // The offset goes in before rounding down to a day: at 23:30 UTC with an offset of one hour
    // the local time is 00:30, so today is already the next date.
    auto const today = std::chrono::floor<std::chrono::days>(std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()) + offset);
    // One forget or one open edit disables the buttons of all rows, not just its own, so a second
    // change cannot be started from the timeline meanwhile.
    bool const busy = forgetting_ || note_edit_;
    // Every day's header and every row of an open day is one row of the list, so only those near
    // the view are laid out.
    std::vector<TimelineRow> rows;
    // Runs parallel to `rows`: each push to one needs a push to the other, as the callback uses
    // the same index for both. A folded day of three notes followed by an open day of two gives
    // four entries: two headers and two rows.
    std::vector<std::uint64_t> keys;
    for (std::size_t d = 0; d < days.size(); ++d) {
        bool const folded = collapsed_days_.contains(days[d].date);
        rows.push_back({d, std::nullopt});
        // Keyed by the date alone, so folding a day or changing its notes leaves the header's
        // measured height valid.
        keys.push_back(timeline_key(0x4441'59ull, static_cast<std::uint64_t>(days[d].date.time_since_epoch().count())));
        if (folded) {
            continue;
        }
        for (std::size_t r = 0; r < days[d].rows.size(); ++r) {
            rows.push_back({d, r});
            keys.push_back(row_key(days[d].rows[r]));
        }
    }
    // Tab onto a row drawn just past the view's edge brings that row in, so the next Tab finds the
    // row after it drawn. The row's buttons keep their tab stops under their own ids.
    auto const focused = window.input() ? window.input()->focus() : std::nullopt;
    // Compares the focus with the tab stop that belongs to a button id. The name must be spelled
    // exactly as render_day and render_row spell it, or the row is never recognised as focused.
    auto holds_focus = [&](std::string name) {
        return focused && ui::tab_stop(vorn::ElementId(SharedString(std::move(name))), window, cx).id() == *focused;
    };
    bool focus_drawn = false;
    vorn::Div list = vorn::measured_list_within(
        vorn::div().flex().flex_col(), timeline_rows_, keys, px(0.0f), scroll_, window, [&](std::size_t i) {
            remembered::Day const& day = days[rows[i].day];
            std::optional<std::size_t> const r = rows[i].row;
            bool held = false;
            if (!r) {
                // The row under edit is left out because its buttons are not drawn, so typing in
                // the editor is not followed by this scroll.
                held = holds_focus(fmt::format("vael-day: {}", remembered::day_label(day.date, today)));
            } else if (auto const& row = day.rows[*r]; !(row.asked() && note_edit_ && note_edit_->memory.id == row.id())) {
                held = (row.asked() && holds_focus(fmt::format("edit-{}", row.id()))) || holds_focus(fmt::format("forget-{}", row.id()));
            }
            if (held) {
                // Set even when the row has not changed; otherwise the reset after the list would
                // clear focused_row_ and the next draw would scroll back to a row the writer had
                // moved away from.
                focus_drawn = true;
                // Compared by key rather than index, so folding a day above does not look like a
                // move to another row.
                if (focused_row_ != keys[i]) {
                    timeline_rows_.reveal(i);
                    focused_row_ = keys[i];
                    // The list is already being laid out at this point, so a further frame is
                    // requested to show the row where reveal puts it.
                    window.request_animation_frame();
                }
            }
            if (!r) {
                return render_day(day, today, window, cx);
            }
            // Both flags are true for the only row of a day.
            return render_row(day.rows[*r], *r == 0, *r + 1 == day.rows.size(), offset, busy, keyboard_last, window, cx);
        });
    // No drawn row holds the focus, so the remembered one is dropped; coming back to that same row
    // then scrolls to it again.
    if (!focus_drawn) {
        focused_row_.reset();
    }
    return vorn::into_any_element(vorn::div().p_y(rems(0.5f)).child(std::move(list)));
}

// Puts the section together from the top: header with the clear button, one of the four states,
// then the outcome lines.
vorn::AnyElement VaelSettings::render_memories(bool keyboard_last, vorn::Window& window, vorn::Context<VaelSettings>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const& palette = theme.palette();
    // Empty until the story notes are loaded, which also keeps the clear button disabled while
    // they load or after they fail.
    auto const stories = learned_.loaded() ? remembered::stories(learned_.list) : std::vector<remembered::Story>{};

    ui::button::Button clear(vorn::ElementId("clear-vael-memories"), SharedString::from_static("Clear memories"));
    clear.size = ui::ControlSize::Small;
    // An open editor alone does not block clearing; only one that is being saved does.
    clear.disabled = stories.empty() || forgetting_ || (note_edit_ && note_edit_->saving);
    clear.trailing = ui::icon::Icon{ui::icon::IconName::ChevronDown, 0.75f, palette.icon}.render(window, cx);
    clear.on_click = vael_on_pane(cx.weak_entity(), [](VaelSettings& pane, vorn::Window& window, vorn::Context<VaelSettings>& cx) {
        pane.open_clear_menu(window, cx);
    });
    SharedString const heading = SharedString::from_static("Memories");
    // The first probe records the header's position under the name that reveal looks up. If the
    // two names differed, reveal would find nothing, leave its flag set and keep asking for
    // another draw. The probe beside the button records its place in the same way.
    vorn::Div header = vorn::div()
                           .relative()
                           .flex()
                           .flex_row()
                           .items_center()
                           .justify_between()
                           .child(anchors_.probe(SharedString::from_static("vael-memories")))
                           .child(view::labelled(ui::type_style(vorn::div().id(vorn::ElementId("vael-memories")).text_color(palette.text),
                                                                theme::type_scale::title, theme),
                                                 heading))
                           .child(vorn::div()
                                      .relative()
                                      .child(std::move(clear).render(window, cx))
                                      .child(anchors_.probe(SharedString::from_static("clear-vael-memories"))));

    vorn::Div section = vorn::div().flex().flex_col().gap(rems(0.75f)).w_full().child(std::move(header));
    // Checked before loading, so one failed list shows the failure even while the other is still
    // on its way. The timeline needs both lists: with one missing it would look complete when it
    // is not.
    if (asked_.failed() || learned_.failed()) {
        ui::button::Button retry(vorn::ElementId("retry-vael-memories"), SharedString::from_static("Try again"));
        retry.size = ui::ControlSize::Small;
        // Does the same as vael_on_pane but looks at the result, so that a click after the pane
        // has closed leaves a trace in the log.
        retry.on_click = [self = cx.weak_entity()](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) {
            if (!self.update(app, [](VaelSettings& pane, vorn::Context<VaelSettings>& cx) { pane.retry(cx); })) {
                util::log::debug("workspace::settings::vael::view", "the settings closed before the retry");
            }
        };
        section = std::move(section).child(vorn::div().flex().flex_row().items_center().gap(rems(0.75f))
                                               .child(view::line("vael-memories-failed", SharedString::from_static("Unable to load what Vael remembers."), palette.danger_text, cx))
                                               .child(std::move(retry).render(window, cx)));
    } else if (!asked_.loaded() || !learned_.loaded()) {
        section = std::move(section).child(
            view::line("vael-memories-loading", SharedString::from_static("Loading what Vael remembers…"), palette.text_muted, cx));
    } else {
        auto const* global = cx.app().try_global<home::LocalOffset>();
        // Groups with the same offset that render_timeline uses for today and for the row times,
        // so a note's time and the day it stands under agree.
        auto const days = remembered::by_day(learned_.list, asked_.list, global ? global->total() : std::chrono::seconds(0));
        vorn::Div card = layout::card(SharedString::from_static("What Vael remembers"), cx);
        // Reached only once both lists are loaded, so this text never stands in for a read that is
        // under way or failed.
        if (days.empty()) {
            card = std::move(card).child(
                view::labelled(ui::type_style(vorn::div().id("vael-memories-empty").p(rems(1.0f)).text_color(palette.text_muted), theme::type_scale::body, theme),
                               SharedString(nothing_kept)));
        } else {
            // Only a span of `days` is passed on, so the vector has to stay alive here for the
            // whole call.
            card = std::move(card).child(render_timeline(days, keyboard_last, window, cx));
        }
        section = std::move(section).child(std::move(card));
    }
    // Outside the states above, so the outcome of an action still shows while the lists are
    // loading or have failed. The problem and the notice are independent and can appear together.
    if (memories_problem_) {
        section = std::move(section).child(view::news("vael-memories-problem", SharedString(*memories_problem_), palette.danger_text, cx));
    }
    if (notice_) {
        section = std::move(section).child(view::news("vael-notice", SharedString(*notice_), palette.text_muted, cx));
    }
    return vorn::into_any_element(std::move(section));
}

}  // namespace workspace::settings::vael
