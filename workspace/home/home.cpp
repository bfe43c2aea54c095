// Drawing the library home.

#include "workspace/home/home.h"

#include <algorithm>

#include "theme/theme.h"
#include "vorn/element/kept_element.h"
#include "vorn/elements/text.h"
#include "ui/button.h"
#include "ui/heading.h"
#include "ui/icon/icon.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "workspace/home/layout.h"
#include "workspace/home/text.h"

namespace workspace::home {

namespace {

using vorn::px;
using vorn::rems;

// The grids' gap and the row arithmetic in culled_grid both use this value. If they differed, the
// spacers would have the wrong height and the content would shift as rows come and go.
constexpr float gap_rem = 1.0f;
// The names under which bounds are recorded and looked up again. Each grid needs its own, or one
// would be culled by the other's place.
constexpr std::string_view pinned_grid = "home-pinned-grid";
constexpr std::string_view continue_grid = "home-continue-grid";
// The column's own bounds are the fixed point from which a grid's place is measured.
constexpr std::string_view content_column = "home-content-column";

// A grid of `count` items in `columns` columns whose rows outside the visible band are stood in
// for by empty blocks of their height, so that long libraries build only what is on screen. The
// grid's bounds are recorded under `probe` for the next frame's band.
template <typename Build>
vorn::Div culled_grid(vorn::Div grid, std::string_view probe, std::size_t count, int columns, float item_height,
                      HomeFacts const& facts, vorn::Window& window, Build build)
{
    float const rem = window.rem_size().value;
    float const gap = gap_rem * rem;
    // Division rounded up, so a part-filled last row counts: 7 items in 3 columns make (7 + 2) / 3
    // = 3 rows, and no items make none. The column count must be at least one.
    std::size_t const rows = (count + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns);
    // Stays empty until both the column and this grid have recorded bounds, and visible_rows is
    // told so by the empty value.
    std::optional<float> top;
    auto const column = facts.anchors.get(content_column);
    auto const placed = facts.anchors.get(probe);
    // Both origins move together when the home scrolls, so their difference holds still. With a
    // rem of 16 and a grid 120 below the column's top, the grid begins at 64 + 120 = 184. The 4
    // rem must stay equal to the top padding set in render_home.
    if (column && placed) {
        // Where the grid begins in the scrolled content: the column starts below the home's top
        // padding, and the grid's place in the column does not change with scrolling.
        top = 4.0f * rem + (placed->origin.y - column->origin.y).value;
    }
    // The offset is read before this frame's clamp (a wheel may have pushed it past either end), so
    // it is held within the last frame's reach first. Before the home has been laid out its reach
    // and its height are not known: the offset as it stands and the window's height bound them.
    float const scrolled = std::max(0.0f, -facts.scroll.offset().y.value);
    // The offset is negative when scrolled down, so it was negated first, and a pull above the top
    // counts as 0. If the reach is 900 and the wheel has pushed to 1000, the band starts at 900.
    // Without this hold, a push past the end could choose rows beyond those that will be on
    // screen.
    float const view_top = top ? std::min(scrolled, facts.scroll.max_offset().height.value) : scrolled;
    float view_height = facts.scroll.bounds().size.height.value;
    if (view_height <= 0.0f) {
        view_height = window.viewport_size().height.value;
    }
    // Rows are counted in steps of one item plus one gap. The result is a half-open range: the row
    // at first is built, the one at end is not.
    auto const span = visible_rows(rows, item_height + gap, top, view_top, view_height);
    auto const spacer = [&](std::size_t row_count) {
        // One gap is taken off because the grid puts its own gap between the spacer and the next
        // row. Three rows of 100 with a gap of 16 give 3 * 116 - 16 = 332, and the grid's 16
        // brings the next row to 348, where it would stand with all rows built. A count of zero
        // would give a negative height, so both callers test for rows first.
        float const height = static_cast<float>(row_count) * (item_height + gap) - gap;
        return vorn::div().col_span(static_cast<std::uint16_t>(columns)).h(px(height));
    };
    // The probe is added on every frame, whatever rows are visible, so the grid's place stays
    // known while its items are culled.
    grid = std::move(grid).relative().child(facts.anchors.probe(util::SharedString(probe)));
    if (span.first > 0) {
        grid = std::move(grid).child(spacer(span.first));
    }
    // The last row may not be full: with 7 items in 3 columns and an end of 3, the product is 9
    // and the count holds it to 7.
    std::size_t const last = std::min(count, span.end * static_cast<std::size_t>(columns));
    // The index passed to build is the item's place in the whole list, not in the visible band.
    for (std::size_t i = span.first * static_cast<std::size_t>(columns); i < last; ++i) {
        grid = std::move(grid).child(build(i));
    }
    if (span.end < rows) {
        grid = std::move(grid).child(spacer(rows - span.end));
    }
    return grid;
}

// Pinned cards are built anew each frame they are in the band. The lambda may capture by reference
// because culled_grid calls it before returning and does not keep it.
vorn::AnyElement pinned_section(HomeFacts const& facts, HomeHandlers const& handlers, float width, vorn::Window& window, vorn::App& app)
{
    int const columns = pinned_columns(width);
    vorn::Div grid = vorn::div().grid().grid_cols(static_cast<std::uint16_t>(columns)).gap(rems(gap_rem));
    grid = culled_grid(std::move(grid), pinned_grid, facts.pinned.size(), columns, pinned_card_height, facts, window,
                       [&](std::size_t i) { return render_pinned_card(facts.pinned[i], facts.now, handlers, window, app); });
    return vorn::into_any_element(section("Pinned", app).mb(rems(3.0f)).child(std::move(grid)));
}

vorn::AnyElement continue_section(HomeFacts const& facts, HomeHandlers const& handlers, float width, vorn::Window& window,
                                  vorn::App& app)
{
    // The count comes from the window's width, which render_home passes in, and not from the
    // measured width of the column.
    int const columns = continue_columns(width);
    float const rem = window.rem_size().value;
    // The negative side margins make this grid 0.75 rem wider than the column on either side, 12
    // pixels each at a rem of 16.
    vorn::Div grid = vorn::div()
                         .id("continue-writing")
                         .role(vorn::A11yRole::List)
                         .grid()
                         .grid_cols(static_cast<std::uint16_t>(columns))
                         .gap(rems(gap_rem))
                         .ml(px(-0.75f * rem))
                         .mr(px(-0.75f * rem));
    // Scrolling moves the rows without changing them: each keeps its last output under a key of
    // everything it shows, and is built again only when that changes or it cannot simply move.
    auto const shared_handlers = std::make_shared<HomeHandlers const>(handlers);
    // Style and handlers are each made once per frame and shared by the rows, so a row's closure
    // copies a pointer and not the whole set of handlers.
    auto const row_style = std::make_shared<vorn::StyleRefinement const>(continue_row_box());
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    grid = culled_grid(std::move(grid), continue_grid, facts.recent.size(), columns, continue_row_height, facts, window,
                       [&](std::size_t i) {
                           // The closure below keeps this plain pointer and may run after this
                           // function has returned, so the project must outlive the drawing of the
                           // frame.
                           Project const* project = facts.recent[i];
                           bool const menu_open = facts.menu_project == project->id;
                           // The cover lookup is optional: with none set, rows are drawn with a
                           // null image and ProjectCover falls back to its palette.
                           covers::SharedImage cover = facts.cover_image ? facts.cover_image(*project) : nullptr;
                           // A row whose menu is open is drawn afresh each frame (an empty key): the
                           // menu follows the place its button records each frame it is drawn.
                           std::string key = menu_open ? std::string() : continue_row_key(*project, cover.get(), facts.now, theme);
                           // The element is identified by the project's id and not by its index,
                           // so a kept row stays with its project when the order changes. The key
                           // has to be computed before this point, because the cover it reads is
                           // moved into the closure here. Anything new that a row displays must
                           // also go into that key, or the row would go on showing its old output.
                           return as_project_target(
                               vorn::kept_element(vorn::ElementId(util::SharedString("kept-" + project->id)), std::move(key), row_style,
                                                  [project, cover = std::move(cover), menu_open, now = facts.now, anchors = facts.anchors,
                                                   handlers = shared_handlers](vorn::Window& window, vorn::App& app) {
                                                      return render_continue_row(*project, cover, menu_open, now, anchors, *handlers,
                                                                                 window, app);
                                                  }),
                               *project);
                       });
    // The target wraps the whole section, heading included, while each row is a project target of
    // its own inside it.
    return vorn::into_any_element(ui::vael_target::VaelTarget("library.projects", section("Continue writing", app).child(std::move(grid)))
                                      .label(util::SharedString("Continue writing in an existing project")));
}

}  // namespace

// Returns the column with only its heading, and callers append their content and margins. The
// title also serves as the heading's element id, so titles should differ between sections shown
// together. Level 2 places it under the greeting's level 1.
vorn::Div section(std::string_view title, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    return vorn::div()
        .flex()
        .flex_col()
        .gap(rems(1.0f))
        .min_w(px(0.0f))
        .child(ui::heading(text_style(vorn::div().id(vorn::ElementId(util::SharedString(title))), theme, 500.0f, rems(1.0f),
                                      vorn::relative(1.375f), -0.008f),
                           util::SharedString(title), 2)
                   .text_color(theme.palette().text)
                   .child(util::SharedString(title)));
}

vorn::AnyElement render_library_notice(util::SharedString notice, Action dismiss, vorn::Window& window, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    ui::button::Button button(vorn::ElementId("dismiss-library-notice"), util::SharedString("Dismiss"));
    // The handler owns the dismiss action and uses the window and app given at the click, not
    // those of this render, which it must not hold on to.
    button.on_click = [dismiss = std::move(dismiss)](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) { dismiss(window, app); };
    // The notice is used twice: copied for the accessible label, then moved into the visible text.
    // The calls in the chain run in order, so the move has to stay after the label.
    return vorn::into_any_element(vorn::div()
                                      .id("library-notice")
                                      .role(vorn::A11yRole::Label)
                                      .aria_label(notice)
                                      .flex()
                                      .flex_row()
                                      .flex_wrap()
                                      .items_center()
                                      .justify_between()
                                      .gap(rems(0.625f))
                                      .p(rems(0.75f))
                                      .m(rems(1.0f))
                                      .rounded(rems(1.0f))
                                      .bg(theme.palette().surface_raised)
                                      .shadow(theme.palette().shadow_card)
                                      .flex_none()
                                      .child(text_style(vorn::div(), theme, 400.0f, rems(0.875f), vorn::relative(1.4286f), -0.004f)
                                                 .text_color(theme.palette().text_secondary)
                                                 .child(std::move(notice)))
                                      .child(std::move(button).render(window, app)));
}

// Builds one centred column from top to bottom: notice, greeting, problem, then either the
// invitation to start or the project sections. The column goes into the scrolling box at the end.
vorn::AnyElement render_home(HomeFacts const& facts, HomeHandlers const& handlers, vorn::Window& window, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    float const width = window.viewport_size().width.value;
    float const rem = window.rem_size().value;

    // The column is at most 53.75 rem wide, 860 pixels at a rem of 16, and the automatic margins
    // centre it. Its probe must be here for the grids to find their place; without it they would
    // never have a known top.
    vorn::Div column = vorn::div()
                           .relative()
                           .flex()
                           .flex_col()
                           .w_full()
                           .max_w(rems(53.75f))
                           .ml(vorn::auto_length)
                           .mr(vorn::auto_length)
                           .text_color(theme.palette().text)
                           .child(facts.anchors.probe(util::SharedString(content_column)));
    if (facts.notice) {
        column = std::move(column).child(render_library_notice(*facts.notice, handlers.dismiss_notice, window, app));
    }
    util::SharedString const greeting(facts.greeting);
    column = std::move(column).child(
        ui::heading(text_style(vorn::div().id("greeting"), theme, 500.0f, rems(2.0f), vorn::relative(1.1875f), -0.02f), greeting, 1)
            .mb(rems(3.0f))
            .child(greeting));
    // The recent list alone decides whether there are projects to show. While the projects are not
    // yet known this is false whatever the lists hold.
    bool const any_projects = facts.projects_known && !facts.recent.empty();
    // A problem does not replace the projects: after a failed reload the known ones can still be
    // shown beneath it. The call is told which of the two cases it is.
    if (facts.problem) {
        column = std::move(column).child(
            render_projects_problem(util::SharedString(*facts.problem), facts.projects_known, handlers.retry_projects, window, app));
    }
    // There are three outcomes. An empty list that is known offers to start writing, a filled one
    // shows its sections, and an unknown one shows neither, so a library still loading is not
    // taken for an empty one.
    if (facts.projects_known && !any_projects) {
        column = std::move(column).child(render_start_writing(facts.transfers_available, handlers, app));
    } else if (any_projects) {
        // Skipped when nothing is pinned, so that no heading stands over an empty grid.
        if (!facts.pinned.empty()) {
            column = std::move(column).child(pinned_section(facts, handlers, width, window, app));
        }
        column = std::move(column).child(continue_section(facts, handlers, width, window, app));
    }

    float const side = side_padding(width, rem);
    // This scroll handle is the one culled_grid reads for its offset, reach and height, so the box
    // that scrolls must be the one that tracks it. The zero minimum height lets the box be shorter
    // than its content, which is what makes it scroll and not grow.
    return vorn::into_any_element(vorn::div()
                                      .id("library-home")
                                      .track_scroll(facts.scroll)
                                      .flex()
                                      .flex_col()
                                      .flex_1()
                                      .min_h(px(0.0f))
                                      .overflow_y_scroll()
                                      .pt(rems(4.0f))
                                      .pb(rems(3.0f))
                                      .pl(px(side))
                                      .pr(px(side))
                                      .child(std::move(column)));
}

}  // namespace workspace::home
