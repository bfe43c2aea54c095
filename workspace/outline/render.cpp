// The panel as drawn each frame: its header, status lines, the scene list grouped by page with
// the place after each scene, the empty state, and the footer.

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/button.h"
#include "ui/chrome_button.h"
#include "ui/focus.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "vorn/elements/div.h"
#include "vorn/elements/measured_list.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "ui/menu_slot.h"
#include "workspace/outline/drafting.h"
#include "workspace/outline/editing.h"
#include "workspace/outline/insert_slot.h"
#include "workspace/outline/links.h"
#include "workspace/outline/list_scroll.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/planning.h"
#include "workspace/outline/scene_list.h"
#include "workspace/outline/scene_row.h"
#include "workspace/outline/view.h"

namespace workspace::outline {

using vorn::px;
using vorn::rems;

namespace drawing {

// Builds the panel's element tree from the state that the outline's parts hold. `Outline::render`
// puts the header and status lines above a body, whose list comes from `render_list`; that in turn
// asks `render_empty` or `render_rows` for the content. `render_rows` works in two passes: it
// first flattens the pages into rows with one key each, then hands a callback to the measured
// list, which builds the element for a row index. The scroll state is shared by these methods:
// rows can be brought into view through it, and its offset decides which fades and which header
// line are drawn.
std::string lower(std::string text)
{
    // The lambda takes an unsigned char because `std::tolower` is undefined for negative values
    // other than EOF, which the bytes of non-ASCII text would be where char is signed.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// One row of the list: where a page's group starts, or a scene (its place in the page) with the
// place after it.
struct ListRow {
    // An index into the groups, not a page number, so the scenes without a page have one too.
    std::size_t group = 0;
    // An index into the group's `indices`; empty for the row that starts the group.
    std::optional<std::size_t> place;
};

// Folds `value` into `seed`. The seed also enters shifted, so the order of the calls in a chain
// counts, and swapping two values gives another key. Unsigned overflow wraps, which is intended
// here.
std::uint64_t mix(std::uint64_t seed, std::uint64_t value)
{
    return (seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2))) * 0xff51afd7ed558ccdull;
}

// `std::hash` promises equal results only within one run of the program, so keys built from it
// must stay in memory and not be saved.
std::uint64_t text_key(std::string_view text)
{
    return std::hash<std::string_view>()(text);
}

// The seeds 1 and 2 keep the two kinds of scene apart: a saved id and a local element id that
// happen to hash alike still lead to different inputs.
std::uint64_t scene_identity(scenes::SceneKey const& key)
{
    if (auto const* saved = key.saved()) {
        return mix(1, text_key(saved->id));
    }
    return mix(2, key.element_id("entry").digest());
}

// Holds what stands under the list: the loading button, a failure or the footer. The left padding
// is that of the header, so both start on the same edge.
vorn::Div padded_column()
{
    return vorn::div().flex().flex_col().pt(rems(0.75f)).pr(rems(0.75f)).pb(rems(0.75f)).pl(rems(1.5f)).gap(rems(0.5f));
}

}  // namespace drawing

// One layout with two wordings. `ready` picks the heading, the advice and the label, and decides
// whether there is a button at all, so these have to change together.
vorn::AnyElement Outline::render_empty(vorn::Window& window, vorn::Context<Outline>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    view::Colours const colours = view::colours(theme.palette());
    bool const ready = readiness(cx) >= enough_story;

    auto cards = vorn::div().flex().flex_col().gap(rems(0.5f)).mt(rems(0.25f)).w_full().max_w(rems(21.25f));
    // The builder is consumed by each `child` call and comes back as its result, so it must be
    // assigned again on every turn.
    for (auto& card : view::render_samples(view::sample_table(), colours)) {
        cards = std::move(cards).child(std::move(card));
    }
    // The sample cards are cut off at the box's height, and an overlay laid over the whole box
    // hides that cut: it is transparent up to 54% of its run and solid from 88%. Both stops use
    // the panel's background colour, so the cards fade into the panel. The overlay has to be the
    // later child to lie above the cards.
    auto illustration = vorn::div()
                            .relative()
                            .flex()
                            .flex_row()
                            .flex_none()
                            .items_start()
                            .justify_center()
                            .w_full()
                            .max_w(rems(32.0f))
                            .h(rems(13.0f))
                            .overflow_hidden()
                            .child(std::move(cards))
                            .child(vorn::div().absolute().inset(px(0.0f)).bg(vorn::linear_gradient(
                                180.0f, {colours.panel_background.alpha(0.0f), 0.54f}, {colours.panel_background, 0.88f})));
    auto text = vorn::div()
                    .flex()
                    .flex_col()
                    .items_center()
                    .gap(rems(0.625f))
                    .w_full()
                    .text_center()
                    .child(ui::type_style(vorn::div(), view::heading_style, theme)
                               .id("outline-empty-heading")
                               .role(vorn::A11yRole::Heading)
                               .aria_label(util::SharedString::from_static(ready ? "Outline your story" : "More story context needed"))
                               .child(util::SharedString::from_static(ready ? "Outline your story" : "More story context needed")))
                    // Full width, so the advice wraps inside the panel instead of running past its edges.
                    .child(ui::type_style(vorn::div(), view::description_style, theme)
                               .w_full()
                               .text_color(colours.text_secondary)
                               .child(util::SharedString::from_static(
                                   ready ? "Scenes are the small moments that shape your story. Generate them or write them yourself."
                                         : context_advice)));
    auto content = vorn::div().flex().flex_col().items_center().gap(rems(1.375f)).w_full().max_w(rems(26.0f)).child(std::move(text));
    // Without enough story there is no button, and the advice above is all that the writer gets.
    if (ready) {
        ui::button::Button generate(vorn::ElementId("generate-scenes"), util::SharedString::from_static("Generate scenes"));
        generate.full_width = true;
        generate.variant = ui::button::ButtonVariant::Primary;
        generate.on_click = cx.listener<vorn::ClickEvent>(
            [](Outline& outline, vorn::ClickEvent const&, vorn::Window&, vorn::Context<Outline>& cx) { outline.plan_scenes(false, cx); });
        // `render` uses the button up, so its width, variant and handler have to be set before
        // this.
        content = std::move(content).child(vorn::div().flex().flex_col().w_full().max_w(rems(12.25f)).child(
            ui::vael_target::VaelTarget("editor.outline.generate-first", std::move(generate).render(window, cx))
                .label(util::SharedString::from_static("Generate the first scenes"))));
    }
    // The height is a minimum, not a fixed one: the block fills the view when it is short and can
    // grow past it, to be scrolled, when it is tall.
    auto empty = vorn::div()
                     .id("outline-empty")
                     .relative()
                     .top(vorn::relative(-0.1f))
                     .flex()
                     .flex_col()
                     .items_center()
                     .justify_center()
                     .content_center()
                     .min_h(vorn::relative(1.0f))
                     .p_x(rems(2.0f))
                     .child(std::move(illustration))
                     .child(std::move(content));
    // Drawn while the scenes load too, but only once they are read does the companion call the
    // outline empty: before, it would tell the writer of a page with scenes that there are none.
    if (scenes_->loading()) {
        return vorn::into_any_element(std::move(empty));
    }
    return vorn::into_any_element(
        ui::vael_target::VaelTarget("editor.outline.empty", std::move(empty))
            .label(util::SharedString::from_static(ready ? "Start your scene outline" : "Add story context before generating your first scenes.")));
}

// Works in two passes over the same data. `rows` and `keys` are filled together, so an index names
// the same row in both; anything that adds to one must add to the other. The callback captures
// these locals by reference and sets `focus_drawn`, which is read straight after, so it has to run
// within the call to `measured_list`.
vorn::Div Outline::render_rows(vorn::Div list, vorn::Window& window, vorn::Context<Outline>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    view::Colours const colours = view::colours(theme.palette());
    // The groups hold indices into this sequence, so the two are taken together, with no change to
    // the scenes in between.
    auto const scenes = scenes_->in_order();
    auto const groups = scenes_->groups();
    // Per page, the scene the open slot drafts after (its place) and how many scenes it drafts:
    // the scenes below it show the numbers they will have.
    std::vector<std::optional<std::pair<std::size_t, std::uint32_t>>> drafting_anchors(groups.size());
    std::vector<drawing::ListRow> rows;
    std::vector<std::uint64_t> keys;
    // One row for each scene and one for the start of each group.
    rows.reserve(scenes.size() + groups.size());
    keys.reserve(scenes.size() + groups.size());
    std::optional<std::size_t> edited_row;
    // Two scenes on the first page and one on the second give the rows {0, none}, {0, 0}, {0, 1},
    // {1, none}, {1, 0}.
    for (std::size_t g = 0; g < groups.size(); ++g) {
        auto const& group = groups[g];
        rows.push_back({g, std::nullopt});
        keys.push_back(drawing::mix(drawing::mix(0x5041'4745ull, group.page_number.value_or(0xffff'ffffu)), g > 0 ? 1 : 0));
        for (std::size_t p = 0; p < group.indices.size(); ++p) {
            std::size_t const i = group.indices[p];
            // Such an index adds neither a row nor a key. `p` still counts on, so the scenes after
            // it keep their place in the group.
            if (i >= scenes.size()) {
                continue;
            }
            auto const& scene = scenes[i];
            // `drafting()` is asked first, so the form is read only while the open slot is
            // drafting.
            if (insert_->drafting() && insert_->opens_at(scene.key)) {
                drafting_anchors[g] = {p, insert_->form()->count};
            }
            bool const edited = edit_->edits(scene.key);
            if (edited) {
                // Taken before the row is added, so the size is the index that this scene's row is
                // about to get.
                edited_row = rows.size();
            }
            // What sets the row's height besides its width: its texts, an edit, the open slot
            // and a failure line.
            std::uint64_t shown = drawing::mix(drawing::text_key(scene.title), drawing::text_key(scene.summary));
            // The 1 keeps an edit of the field whose value is 0 apart from no edit: they give 1
            // and 0.
            shown = drawing::mix(shown, edited ? 1 + static_cast<std::uint64_t>(edit_->field()) : 0);
            shown = drawing::mix(shown, insert_->look_at(scene.key));
            shown = drawing::mix(shown, failure_of(scene.key) ? 1 : 0);
            rows.push_back({g, p});
            // Identity and looks both count: two scenes with the same texts keep different keys,
            // and one scene whose text changes gets a new one.
            keys.push_back(drawing::mix(drawing::scene_identity(scene.key), shown));
        }
    }
    // As long as `settle` answers true, another frame is asked for, so the drawing goes on without
    // any input.
    if (scroll_->settle()) {
        window.request_animation_frame();
    }
    // An edit opened on a scene out of view, by the companion or a new scene, is scrolled to.
    if (edited_row && scroll_->bring_in(*edited_row, edit_->key())) {
        window.request_animation_frame();
    }

    auto const focused = window.input()->focus();
    // Set by the callback once a drawn row is being edited or holds the focus.
    bool focus_drawn = false;
    list = vorn::measured_list(std::move(list), scroll_->rows(), keys, px(0.0f), scroll_->handle(), window, [&](std::size_t r) {
        auto const& group = groups[rows[r].group];
        std::size_t const g = rows[r].group;
        std::string const label = group.page_number ? fmt::format("Page {}", *group.page_number) : std::string("Unassigned scenes");
        // A row without a place must be dealt with first, as everything below this block reads the
        // place.
        if (!rows[r].place) {
            // The page's group starts here; its scenes follow as rows of their own. The space
            // above is the one between pages, the space below the one under the header.
            auto start = vorn::div()
                             .id(util::SharedString("outline-page-" + drawing::lower(label)))
                             .role(vorn::A11yRole::Group)
                             .aria_label(util::SharedString(label))
                             .flex()
                             .flex_col();
            if (g > 0) {
                start = std::move(start).pt(rems(3.0f));
            }
            // A group without a page number gets no visible header. It still has its row, with a
            // name for assistive technology and, unless it is first, the space above.
            if (group.page_number) {
                std::string const header = fmt::format("PAGE {}", *group.page_number);
                start = std::move(start).pb(rems(0.5f)).child(vorn::div()
                                                                  .id(util::SharedString(fmt::format("outline-page-header-{}", *group.page_number)))
                                                                  .role(vorn::A11yRole::Label)
                                                                  .aria_label(util::SharedString(header))
                                                                  .p_x(rems(1.5f))
                                                                  .font_weight(500.0f)
                                                                  .text_size(rems(0.8125f))
                                                                  .line_height(rems(1.0f))
                                                                  .text_color(colours.section_label)
                                                                  .child(util::SharedString(header)));
            }
            return vorn::into_any_element(std::move(start));
        }
        std::size_t const p = *rows[r].place;
        // The index needs no check here, because the first pass made rows only for indices within
        // `scenes`.
        auto const& scene = scenes[group.indices[p]];
        std::optional<std::string> shifted;
        // Only scenes below the open slot are renumbered. On page 4, with the slot after place 1
        // and two scenes being drafted, the scene at place 2 gets 2 + 1 + 2 = 5 and shows "4.5",
        // leaving 4.3 and 4.4 to the drafts. Without a page it shows just "5".
        if (auto const& anchor = drafting_anchors[g]; anchor && p > anchor->first) {
            std::uint64_t const n = p + 1 + anchor->second;
            shifted = group.page_number ? fmt::format("{}.{}", *group.page_number, n) : fmt::format("{}", n);
        }
        bool const first = g == 0 && p == 0;
        // The ids are made from the scene's key and a suffix, so a stop belongs to its scene and
        // not to the row's position.
        auto stop = [&](std::string_view suffix) { return ui::tab_stop(scene.key.element_id(suffix), window, cx); };
        // Filled by position, so the order must stay that of the fields in `SceneFocus`. `within`
        // starts as false and is set below, once the ids of the stops can be compared with the
        // focus.
        scene_row::SceneFocus stops{stop("number"), stop("title"), stop("description"), stop("delete"), stop("rewrite"), stop("add-here"), false};
        bool const focus_here = focused && (*focused == stops.number.id() || *focused == stops.title.id() || *focused == stops.description.id() ||
                                            *focused == stops.delete_.id() || *focused == stops.rewrite.id() || *focused == stops.add_here.id());
        // An open edit counts as being within the row even when none of the six stops has the
        // focus.
        stops.within = edit_->edits(scene.key) || focus_here;
        if (stops.within) {
            focus_drawn = true;
            // Tabbing onto the row drawn just past the view's edge brings it in, and the row
            // after it is drawn for the next Tab.
            if (scroll_->bring_in(r, scene.key)) {
                window.request_animation_frame();
            }
        }
        auto row = render_scene(scene, std::move(shifted), first, stops, window, cx);
        // The slot shares one list entry with its scene, so the two are measured as one. That is
        // why the look of the slot is part of the row's key.
        auto place = render_insert_slot(scene.key, insert_slot::Row{group.page_number, p, first}, stops, window, cx);
        return vorn::into_any_element(vorn::div()
                                          .id(scene.key.element_id("entry"))
                                          .group(util::SharedString::from_static("outline-scene"))
                                          .flex()
                                          .flex_col()
                                          .min_w(px(0.0f))
                                          .child(std::move(row))
                                          .child(std::move(place)));
    });
    // Both tests are needed. A row being edited may be out of view and so not drawn, which leaves
    // `focus_drawn` false although the edit goes on.
    if (!focus_drawn && !edit_->is_open()) {
        scroll_->forget();
    }
    return list;
}

// The scrolling list sits in a holder that does not scroll itself, so the fades added to the
// holder stay at its edges while the rows move beneath them.
vorn::AnyElement Outline::render_list(vorn::Window& window, vorn::Context<Outline>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    view::Colours const colours = view::colours(theme.palette());
    auto list = vorn::div()
                    .id("outline-scenes")
                    .track_scroll(scroll_->handle())
                    .overflow_y_scroll()
                    .flex()
                    .flex_col()
                    .size_full()
                    .pt(rems(1.25f));
    // The empty state goes inside the scrolling list too, so it can be scrolled in a low panel.
    if (scenes_->empty()) {
        list = std::move(list).child(render_empty(window, cx));
    } else {
        list = render_rows(std::move(list), window, cx);
    }
    // The offset is 0 at the top and goes negative as the list is scrolled. With a maximum of 300,
    // an offset of 0 draws only the lower fade, -120 draws both, and -300 only the upper one. It
    // is read after `render_rows`, which works on the same scroll state.
    float const y = scroll_->handle().offset().y.value;
    float const max = scroll_->handle().max_offset().height.value;
    auto holder = vorn::div().relative().flex().flex_col().flex_1().min_h(px(0.0f)).child(std::move(list));
    if (y < 0.0f) {
        holder = std::move(holder).child(view::fade(true, colours.panel_background));
    }
    if (-y < max) {
        holder = std::move(holder).child(view::fade(false, colours.panel_background));
    }
    // The zero basis and zero minimum height let this column become smaller than its content.
    // Without them a long list would push the footer out of the panel instead of scrolling.
    return vorn::into_any_element(
        vorn::div().flex().flex_col().flex_1().flex_basis(px(0.0f)).min_h(px(0.0f)).pb(rems(0.75f)).child(std::move(holder)));
}

// The header and status lines come first and the body takes the height that is left. The loading
// button, the failure and the plain footer exclude one another, while the progress cards and
// popups are added whichever of them is shown.
vorn::AnyElement Outline::render(vorn::Window& window, vorn::Context<Outline>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    theme::Palette const& palette = theme.palette();
    view::Colours const colours = view::colours(palette);
    // Read before the list is built, so the line under the header follows the offset from before
    // this drawing, whereas the fades use the one after it.
    float const y = scroll_->handle().offset().y.value;

    ui::chrome_button::ChromeButton close(vorn::ElementId("close-outline"), util::SharedString::from_static("Close outline"),
                                          ui::icon::IconName::Close);
    // The panel does not close itself: it only emits the event, and acting on it is up to whoever
    // listens.
    close.on_click = cx.listener<vorn::ClickEvent>(
        [](Outline&, vorn::ClickEvent const&, vorn::Window&, vorn::Context<Outline>& cx) { cx.emit(OutlineEvent::Close); });
    auto header = vorn::div()
                      .relative()
                      .flex()
                      .flex_row()
                      .flex_none()
                      .h(rems(2.5f))
                      .pl(rems(1.5f))
                      .pr(rems(0.375f))
                      .gap(rems(0.5f))
                      .items_center()
                      .justify_between()
                      .child(ui::type_style(vorn::div(), theme::type_scale::body_medium, theme)
                                 .id("outline-title")
                                 .role(vorn::A11yRole::Heading)
                                 .aria_label(util::SharedString::from_static("Scenes"))
                                 .flex_1()
                                 .min_w(px(0.0f))
                                 .truncate()
                                 .child(util::SharedString::from_static("Scenes")))
                      .child(std::move(close).render(window, cx));
    // Placed absolutely on the header's lower edge, so the content does not shift when the line
    // comes and goes.
    if (y < 0.0f) {
        header = std::move(header).child(vorn::div().absolute().left(px(0.0f)).right(px(0.0f)).bottom(px(0.0f)).h(px(1.0f)).bg(colours.border));
    }

    auto root = vorn::div()
                    .id("outline-panel")
                    .track_focus(links_->focus())
                    .role(vorn::A11yRole::Group)
                    .aria_label(util::SharedString::from_static("Scenes"))
                    .flex()
                    .flex_col()
                    .size_full()
                    .overflow_hidden()
                    .border_l(px(1.0f))
                    .border_color(colours.border)
                    .bg(colours.panel_background)
                    .text_color(colours.text)
                    .child(std::move(header));
    // A failed planning run is left out here because its message is shown as an alert below the
    // list. Drafting has no such branch, so its message appears here however the run ended.
    if (!planning_->running() && !planning_->failed() && !planning_->message().empty()) {
        root = std::move(root).child(view::status_line("scene-generation", "Scene generation", planning_->message()));
    }
    if (!drafting_->running() && !drafting_->message().empty()) {
        root = std::move(root).child(view::status_line("page-generation", "Page generation", drafting_->message()));
    }
    auto body = vorn::div().relative().flex().flex_col().flex_1().flex_basis(px(0.0f)).min_h(px(0.0f)).child(render_list(window, cx));
    // Loading comes first and hides both a failure and the footer. The button has no handler and
    // only shows the state.
    if (scenes_->loading()) {
        ui::button::Button waiting(vorn::ElementId("loading-scenes"), util::SharedString::from_static("Loading scenes..."));
        body = std::move(body).child(drawing::padded_column().child(std::move(waiting).render(window, cx)));
    } else if (!planning_->running() && planning_->failed()) {
        auto failure = drawing::padded_column().child(ui::type_style(vorn::div(), theme::type_scale::body, theme)
                                                          .id("scene-generation-error")
                                                          .role(vorn::A11yRole::Alert)
                                                          .w_full()
                                                          .text_color(colours.error_text)
                                                          .child(util::SharedString(planning_->message())));
        // An empty outline gets no footer, as `render_empty` offers its own button.
        if (!scenes_->empty()) {
            failure = std::move(failure).child(render_footer(window, cx));
        }
        body = std::move(body).child(std::move(failure));
    } else if (!scenes_->empty()) {
        body = std::move(body).child(drawing::padded_column().child(render_footer(window, cx)));
    }
    // A hidden card answers none and adds nothing. The two cards are independent, so both can be
    // present.
    if (auto card = planning_->card().render("outline-planning", cx)) {
        body = std::move(body).child(std::move(*card));
    }
    if (auto card = drafting_->card().render("outline-drafting", cx)) {
        body = std::move(body).child(std::move(*card));
    }
    root = std::move(root).child(std::move(body));
    // Popups are children of the root and not of the rows they belong to, and come last, after the
    // body.
    for (auto& popup : menu_->render(ui::menu_slot::host_priority, window, cx)) {
        root = std::move(root).child(std::move(popup));
    }
    return vorn::into_any_element(ui::vael_target::VaelTarget("editor.outline.panel", std::move(root))
                                      .label(util::SharedString::from_static("Page outline and scenes")));
}

}  // namespace workspace::outline
