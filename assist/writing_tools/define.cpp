// Drawing the Define button and its menu of rewrites.

#include "assist/writing_tools/define.h"

#include "assist/writing_tools/menu.h"
#include "theme/theme.h"
#include "ui/tool_button.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace assist::writing_tools::define {

using rewrite::Group;
using rewrite::Rewrite;
using vorn::rems;

namespace {

// The Define menu's state, when it is the open menu for the current selection.
menus::Rewrites* open_rewrites(WritingTools& tools, vorn::App& app)
{
    // Click handlers call this each time and do not keep a pointer from the drawing. They get null
    // once the menu is closed or another kind is open, and then do nothing.
    auto* open = tools.open_now_mut(app);
    return open ? std::get_if<menus::Rewrites>(&open->menu) : nullptr;
}

// One option of the open group. An option that needs no target is chosen at once; one that does is
// only stored in the menu's state, and the next drawing shows its targets in place of the options.
vorn::AnyElement option_row(Rewrite option, vorn::Context<WritingTools>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    std::string const label = rewrite::menu_label(option);
    vorn::Hsla const hover = theme.light.control_hover;
    auto row = menu::row(rewrite::service_key(option), util::SharedString(label))
                   .hover([hover](vorn::StyleRefinement s) {
                       s.background = vorn::solid_background(hover);
                       return s;
                   })
                   .on_click(cx.listener<vorn::ClickEvent>([option](WritingTools& tools, vorn::ClickEvent const&, vorn::Window& window,
                                                                    vorn::Context<WritingTools>& cx) {
                       if (!rewrite::takes_target(option)) {
                           tools.choose(option, std::nullopt, window, cx);
                       } else if (auto* open = open_rewrites(tools, cx)) {
                           // render_rewrites looks at this field before it lists any options, so
                           // setting it is all it takes to switch to the target list.
                           open->option = option;
                           cx.notify();
                       }
                   }))
                   .child(util::SharedString(label));
    return vorn::into_any_element(ui::vael_target::VaelTarget(rewrite::target_id(option), std::move(row)).label(util::SharedString(label)));
}

// Fills the surface it is given with the targets and a Back row, then returns it. The targets
// depend on the menu's text as well as on the option, so the same option may offer different rows
// for another selection.
vorn::AnyElement target_rows(menus::Rewrites const& open, Rewrite option, vorn::Div surface, vorn::Context<WritingTools>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    for (rewrite::Target const& target : rewrite::targets_for(option, open.text)) {
        // The handler outlives this loop, so it carries its own copies of the option and the
        // target.
        surface = std::move(surface).child(
            menu::menu_item(target.key, util::SharedString(std::string(target.label)), std::nullopt, std::nullopt, cx)
                .on_click(cx.listener<vorn::ClickEvent>([option, target](WritingTools& tools, vorn::ClickEvent const&, vorn::Window& window,
                                                                         vorn::Context<WritingTools>& cx) {
                    tools.choose(option, target, window, cx);
                })));
    }
    vorn::Hsla const hover = theme.dark.control_hover;
    vorn::Hsla const hover_text = theme.dark.text;
    auto back = menu::row("back", util::SharedString("Back"))
                    .text_color(theme.dark.text_muted)
                    .hover([hover, hover_text](vorn::StyleRefinement s) {
                        s.background = vorn::solid_background(hover);
                        s.text.color = hover_text;
                        return s;
                    })
                    .on_click(cx.listener<vorn::ClickEvent>([](WritingTools& tools, vorn::ClickEvent const&, vorn::Window&,
                                                               vorn::Context<WritingTools>& cx) {
                        if (auto* open = open_rewrites(tools, cx)) {
                            // Only the option is cleared. The group stays set, so the panel
                            // remains open and goes back to that group's options.
                            open->option.reset();
                            cx.notify();
                        }
                    }))
                    .child("Back");
    return vorn::into_any_element(std::move(surface)
                                      .child(vorn::div().h(vorn::px(1)).m_y(rems(0.25f)).bg(theme.dark.border))
                                      .child(std::move(back)));
}

}  // namespace

vorn::AnyElement render_define(editor::Selection selection, bool expanded, vorn::Window& window, vorn::Context<WritingTools>& cx)
{
    ui::tool_button::ToolButton button(vorn::ElementId("define"), util::SharedString("Define"));
    button.leading_icon = ui::icon::IconName::Define;
    button.dark = true;
    button.expanded = expanded;
    // Holds the tools weakly, so a click that comes after they are gone has no effect. The
    // selection is the one the button was drawn with.
    button.on_click = [self = cx.weak_entity(), selection](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) {
        (void)self.update(app, [&](WritingTools& tools, vorn::Context<WritingTools>& cx) { tools.define(selection, cx); });
    };
    return vorn::into_any_element(ui::vael_target::VaelTarget("editor.rewrite.define", std::move(button).render(window, cx))
                                      .label(util::SharedString("Define: Polish, Deepen and Enhance"))
                                      .on(expanded));
}

// Lists the groups and, when one is open, places its panel beside them. The handlers only change
// the menu's state and ask for a redraw; the panel's contents are worked out again from that state
// on each drawing.
vorn::AnyElement render_define_menu(menus::Rewrites const& open, vorn::Window& window, vorn::Context<WritingTools>& cx)
{
    // The surface is relative so that the side panel added below can be placed against it.
    auto surface = menu::menu_surface("define-menu", util::SharedString("Define"), cx).relative();
    for (Group group : rewrite::groups) {
        // With no group open the optional is empty and equals none of the groups, so no row is
        // marked.
        bool const selected = open.group == group;
        std::string_view const name = rewrite::name(group);
        auto item = menu::menu_item(name, util::SharedString(std::string(name)), rewrite::icon(group), selected, cx)
                        .on_click(cx.listener<vorn::ClickEvent>([group](WritingTools& tools, vorn::ClickEvent const&, vorn::Window&,
                                                                        vorn::Context<WritingTools>& cx) {
                            if (auto* open = open_rewrites(tools, cx)) {
                                // Clicking the open group closes it, and clicking another switches
                                // to that one: with Polish open, Polish leads to no group and any
                                // other row to its own.
                                open->group = open->group == group ? std::nullopt : std::optional(group);
                                // A stored option has to go with the change of group. Otherwise
                                // the panel would show the old option's targets under the new
                                // group's name, because the option is tested first.
                                open->option.reset();
                                cx.notify();
                            }
                        }));
        surface = std::move(surface).child(ui::vael_target::VaelTarget(rewrite::target_id(group), std::move(item))
                                               .label(util::SharedString(std::string(rewrite::target_label(group))))
                                               .on(selected));
    }
    if (open.group) {
        // Lines the panel up with its group by the enum's number: 0 gives 0.25, 1 gives 2.125 and
        // 2 gives 4.0. This holds only while the enum counts from 0 in the order of
        // rewrite::groups and the rows keep their height.
        float const top = 0.25f + 1.875f * static_cast<float>(static_cast<int>(*open.group));
        surface = std::move(surface).child(beside(render_rewrites(open, window, cx), top, cx));
    }
    return vorn::into_any_element(std::move(surface));
}

// Shows either the options of the group or, once an option is stored, that option's targets. The
// menu above calls this only with a group set; the fallback to Polish covers a call without one.
vorn::AnyElement render_rewrites(menus::Rewrites const& open, vorn::Window&, vorn::Context<WritingTools>& cx)
{
    Group const group = open.group.value_or(Group::Polish);
    auto surface = menu::menu_surface("rewrites", util::SharedString(fmt::format("{} options", rewrite::name(group))), cx);
    if (open.option) {
        return target_rows(open, *open.option, std::move(surface), cx);
    }
    for (Rewrite option : rewrite::rewrites(group, open.suggested)) {
        surface = std::move(surface).child(option_row(option, cx));
    }
    return vorn::into_any_element(std::move(surface));
}

}  // namespace assist::writing_tools::define
