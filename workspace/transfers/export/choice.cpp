// The choice form before an export: the format and pages selects with their menus, the page check
// list, and the Export button.

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/button.h"
#include "ui/check_mark.h"
#include "ui/context_menu.h"
#include "ui/focus.h"
#include "ui/icon/icon.h"
#include "ui/menu_slot.h"
#include "ui/popup_opening.h"
#include "ui/select.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "vorn/app/context.h"
#include "vorn/elements/text.h"
#include "vorn/elements/uniform_list.h"
#include "vorn/window/window.h"
#include "workspace/transfers/export/export.h"

namespace workspace::transfers::export_ {

namespace {

using util::SharedString;
using vorn::px;
using vorn::rems;

// One row of a select's menu. The label is shown in the menu and, once chosen, on the closed
// trigger as well; the target is the name the row is marked with through `vael_target::mark`.
struct Choice {
    std::string_view label;
    std::string_view target;
};

// In the order of `TransferFormat` and of `TransferScope`.
constexpr std::array<Choice, 4> formats{{
    {"Word (.docx)", "export.format.option.docx"},
    {"PDF (.pdf)", "export.format.option.pdf"},
    {"Markdown (.md)", "export.format.option.md"},
    {"Plain text (.txt)", "export.format.option.txt"},
}};
// Rows are found by casting the enum value to an index, so a reordered or inserted row has to be
// matched in `TransferScope`, or the menu would set a different scope from the one it names.
constexpr std::array<Choice, 3> scopes{{
    {"Whole manuscript", "export.pages.option.all"},
    {"Current page", "export.pages.option.current_page"},
    {"Selected pages", "export.pages.option.selected_pages"},
}};

// What differs between the two selects. The id does double duty: it names the element, and it is
// the key under which the trigger's bounds are recorded and later looked up, so the two ids must
// stay distinct.
struct SelectFacts {
    std::string_view id;
    std::string_view label;
    std::string_view target;
    std::string_view target_label;
};

constexpr SelectFacts format_select{"export-format", "Format", "export.format", "Choose export format"};
constexpr SelectFacts pages_select{"export-pages", "Pages", "export.pages", "Choose export pages"};

// Any menu other than Format gets the pages facts, so a third `ExportMenu` value would need its
// own case here.
SelectFacts const& facts_of(ExportMenu menu) { return menu == ExportMenu::Format ? format_select : pages_select; }

// Empty text counts as blank too, because the search then finds nothing. Only these four ASCII
// characters are skipped: a title holding just a no-break space is not blank.
bool blank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

}  // namespace

// Opens the menu below its trigger, using the bounds recorded under the select's id by the probe
// that `render_select` places. The rows built here carry `ChooseFormat` or `ChooseScope` with the
// value each one stands for.
void ExportDialog::open_select(ExportMenu menu, vorn::Window& window, vorn::Context<ExportDialog>& cx)
{
    auto const bounds = anchors_.get(facts_of(menu).id);
    if (!bounds) {
        return;  // the trigger has not been laid out yet
    }
    // The bounds are in pixels and the menu's width is given in rems, so that it matches the
    // trigger: 320 px at a 16 px rem becomes 20.
    float const width = bounds->size.width.value / window.rem_size().value;
    // The builder is handed no dialog, so it works on copies of the choices. The tick therefore
    // shows what was chosen at the moment the menu was opened.
    auto const format = format_;
    auto const scope = scope_;
    bool const page_open = open_page_.has_value();
    open_menu(menu, ui::menu_slot::Placement::below(*bounds),
              [menu, format, scope, page_open, width](ui::context_menu::ContextMenu built, vorn::Window&, vorn::App&) {
                  if (menu == ExportMenu::Format) {
                      for (std::size_t i = 0; i < formats.size(); ++i) {
                          // The position in the array is the enum value: index 2 gives the row
                          // "Markdown (.md)" and the third format.
                          auto const option = static_cast<TransferFormat>(i);
                          SharedString const label(formats[i].label);
                          built = std::move(built)
                                      .checked_option(label, option == format, ChooseFormat(option))
                                      .marked(ui::vael_target::mark(formats[i].target, label));
                      }
                      return std::move(built).width(width).wrap(
                          ui::vael_target::mark("export.format.options", SharedString::from_static("Format choices")));
                  }
                  for (std::size_t i = 0; i < scopes.size(); ++i) {
                      auto const option = static_cast<TransferScope>(i);
                      // Without an open page there is nothing for this scope to export, and
                      // `can_export` would refuse it. Skipping the row does not shift the others:
                      // the menu then has rows 0 and 2, and "Selected pages" still carries the
                      // value 2.
                      if (option == TransferScope::CurrentPage && !page_open) {
                          continue;
                      }
                      SharedString const label(scopes[i].label);
                      built = std::move(built)
                                  .checked_option(label, option == scope, ChooseScope(option))
                                  .marked(ui::vael_target::mark(scopes[i].target, label));
                  }
                  return std::move(built).width(width).wrap(
                      ui::vael_target::mark("export.pages.options", SharedString::from_static("Pages choices")));
              },
              window, cx);
}

// Draws one labelled select. The label above it and the value inside it are read afresh from the
// dialog's fields on each render, so a choice needs only a notify to show up.
vorn::AnyElement ExportDialog::render_select(ExportMenu menu, vorn::Window& window, vorn::Context<ExportDialog>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    SelectFacts const& facts = facts_of(menu);
    // The fields index the arrays with no bounds check, so every value they can hold needs a row.
    // A `format_` with the value 1 shows "PDF (.pdf)".
    std::string_view const value = menu == ExportMenu::Format ? formats[static_cast<std::size_t>(format_)].label
                                                              : scopes[static_cast<std::size_t>(scope_)].label;
    // Both selects share `menus_`, so an open menu counts for this one only if this one owns it;
    // otherwise both triggers would look open at once.
    bool const open = menus_.open && menus_.open->owner == menu;
    ui::select::Select select(vorn::ElementId(SharedString(facts.id)), SharedString(facts.label), SharedString(value));
    select.open = open;
    select.on_click = cx.listener<vorn::ClickEvent>(
        [menu](ExportDialog& dialog, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<ExportDialog>& cx) {
            dialog.open_select(menu, window, cx);
        });
    // The probe sits inside the relative, full-width wrapper with the trigger and records bounds
    // under the select's id. Without it `open_select` would find no bounds and return without
    // opening anything.
    auto trigger = vorn::div()
                       .relative()
                       .w_full()
                       .child(std::move(select).render(window, cx))
                       .child(anchors_.probe(SharedString(facts.id)));
    return vorn::into_any_element(
        vorn::div()
            .flex()
            .flex_col()
            .gap(rems(0.375f))
            .child(ui::type_style(vorn::div().text_color(theme.palette().text_secondary), theme::TypeStyle{0.8125f, 500.0f, 1.5f, 0.0f, theme::Face::Sans}, theme)
                       .child(SharedString(facts.label)))
            .child(ui::vael_target::VaelTarget(facts.target, std::move(trigger)).label(SharedString(facts.target_label)).on(open)));
}

// Draws the check list according to what `pages_` holds: a loading line, just the heading after a
// failed read, or the rows followed by one sentence about the selection.
vorn::AnyElement ExportDialog::render_page_choices(vorn::Window& window, vorn::Context<ExportDialog>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const& palette = theme.palette();
    auto line = [&](SharedString text, vorn::Hsla colour) {
        return ui::type_style(vorn::div().text_color(colour), theme::type_scale::small, theme).child(std::move(text));
    };
    SharedString const heading = SharedString::from_static("Select pages in manuscript order");
    vorn::Div list = vorn::div()
                         .id("export-page-choices")
                         .aria_label(heading)
                         .flex()
                         .flex_col()
                         .gap(rems(0.25f))
                         .child(ui::type_style(vorn::div().text_color(palette.text), theme::type_scale::small_medium, theme).child(heading));
    if (std::holds_alternative<PagesLoading>(pages_)) {
        return vorn::into_any_element(std::move(list).child(line(SharedString::from_static("Loading pages\u2026"), palette.text_secondary)));
    }
    auto const* listed = std::get_if<std::vector<ExportPage>>(&pages_);
    if (listed == nullptr) {
        return vorn::into_any_element(std::move(list));  // the failure is the problem line's
    }
    // A project can have hundreds of pages: only the rows in view are laid out and drawn.
    vorn::Pixels const row_height = window.rem_size() * 1.75f;
    auto const render_row = [&](std::size_t index) {
        ExportPage const& page = (*listed)[index];
        // `selected_` is kept in the order of ticking and has no index, so this is a linear
        // search. It runs once for each row drawn, not for each page of the project.
        bool const ticked = std::ranges::find(selected_, page.page) != selected_.end();
        // The same text is the visible label and the accessible one. Page 3 with a title of spaces
        // reads "Page 3: Untitled".
        std::string const text = fmt::format("Page {}: {}", page.number, blank(page.title) ? std::string_view("Untitled") : page.title);
        // The id comes from the page and not from the row index, so a row keeps its identity if
        // the list changes and the page moves to another position.
        vorn::ElementId const id(SharedString("export-page-" + page.page));
        // The 0.375 rem passed to `reachable` in pixels repeats the row's own corner radius, 6 px
        // at a 16 px rem. Change the two together.
        return vorn::into_any_element(ui::reachable(
            ui::type_style(vorn::div()
                               .id(id)
                               .role(vorn::A11yRole::CheckBox)
                               .aria_label(SharedString(text))
                               .aria([ticked](vorn::AriaProperties& aria) { aria.toggled = ticked ? vorn::A11yToggled::True : vorn::A11yToggled::False; })
                               .size_full()
                               .flex()
                               .items_center()
                               .gap(rems(0.5f))
                               .p_x(rems(0.5f))
                               .p_y(rems(0.25f))
                               .rounded(rems(0.375f))
                               .cursor_pointer()
                               .text_color(palette.text)
                               .hover([bg = palette.row_hover](vorn::StyleRefinement s) {
                                   s.background = vorn::solid_background(bg);
                                   return s;
                               })
                               .on_click(cx.listener<vorn::ClickEvent>([id = page.page](ExportDialog& dialog, vorn::ClickEvent const&,
                                                                                        vorn::Window&, vorn::Context<ExportDialog>& cx) {
                                   // The listener holds its own copy of the page id, since it runs
                                   // after this render has ended, and an id still names the same
                                   // page if the list has been replaced by then.
                                   dialog.toggle_page(id, cx);
                               })),
                           theme::type_scale::body, theme)
                .child(ui::check_mark::CheckMark{ticked}.render(window, cx))
                .child(vorn::div().flex_1().min_w(px(0)).whitespace_nowrap().overflow_hidden().text_ellipsis().child(SharedString(text)))
                .relative(),
            id, 0.375f * window.rem_size().value, window, cx, -1.0f));
    };
    // The list is as tall as its rows up to a fixed 220 px. At a 16 px rem a row is 28 px, so
    // three pages take 84 px, while eight would need 224 px and are cut to 220. The cap does not
    // grow with the rem size, but the rows do.
    float const shown = std::min(220.0f, row_height.value * static_cast<float>(listed->size()));
    vorn::Div rows = vorn::uniform_list("export-page-rows", listed->size(), row_height, pages_scroll_, window, render_row).h(px(shown));
    list = std::move(list).child(std::move(rows));
    // `can_export` refuses an empty selection in this scope, so this sentence tells the writer why
    // the button is disabled.
    if (selected_.empty()) {
        return vorn::into_any_element(std::move(list).child(
            vorn::div().id("export-pages-needed").child(line(SharedString::from_static("Select at least one page."), palette.danger_text))));
    }
    return vorn::into_any_element(std::move(list).child(line(SharedString::from_static("Selected pages follow project order."), palette.text_secondary)));
}

// Puts the form together from the current fields. Leaving the "Selected pages" scope only hides
// the check list: `choose_scope` does not touch `selected_`, so the ticks are back when the scope
// is chosen again.
vorn::AnyElement ExportDialog::render_choice(vorn::Window& window, vorn::Context<ExportDialog>& cx)
{
    vorn::Div form = vorn::div()
                         .flex()
                         .flex_col()
                         .gap(rems(0.75f))
                         .child(render_select(ExportMenu::Format, window, cx))
                         .child(render_select(ExportMenu::Pages, window, cx));
    if (scope_ == TransferScope::SelectedPages) {
        form = std::move(form).child(render_page_choices(window, cx));
    }
    // Comes last and in any scope. A failed page read is reported here too, as the check list then
    // shows nothing but its heading.
    if (auto problem = render_problem("export-problem", cx)) {
        form = std::move(form).child(std::move(*problem));
    }
    return vorn::into_any_element(std::move(form));
}

vorn::AnyElement ExportDialog::render_export_button(vorn::Window& window, vorn::Context<ExportDialog>& cx)
{
    ui::button::Button button("export", SharedString::from_static(starting() ? "Exporting\u2026" : "Export"));
    button.variant = ui::button::ButtonVariant::Primary;
    button.full_width = true;
    button.loading = starting();
    // `can_export` is false while `starting_` holds a task, so the button is disabled as well as
    // loading until the start has been answered.
    button.disabled = !can_export();
    button.on_click = cx.listener<vorn::ClickEvent>(
        [](ExportDialog& dialog, vorn::ClickEvent const&, vorn::Window&, vorn::Context<ExportDialog>& cx) { dialog.start_export(cx); });
    return vorn::into_any_element(ui::vael_target::VaelTarget("export.create", std::move(button).render(window, cx))
                                      .label(SharedString::from_static("Export the selected writing")));
}

}  // namespace workspace::transfers::export_
