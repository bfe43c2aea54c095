// Drawing the formatting button and its panel.

#include "assist/writing_tools/formatting.h"

#include "assist/writing_tools/menu.h"
#include "editor/actions.h"
#include "theme/theme.h"
#include "ui/icon_button.h"
#include "vorn/window/window.h"

namespace assist::writing_tools::formatting {

using ui::icon::IconName;
using vorn::rems;

// The table behind the panel's toggles, built on the first call and shared afterwards. Each entry
// pairs the format used to ask the editor whether it is active with a function that makes the
// matching action. The order here is the order on the panel.
std::array<Toggle, 6> const& toggles()
{
    using editor::format::Mark;
    static std::array<Toggle, 6> const all{
        Toggle{editor::format::Heading{1}, "Heading 1", IconName::Heading1, [] { return std::make_unique<editor::actions::ToggleHeading>(1); }},
        Toggle{Mark{document::Mark::bold()}, "Bold", IconName::Bold, [] { return std::make_unique<editor::actions::ToggleBold>(); }},
        Toggle{Mark{document::Mark::italic()}, "Italic", IconName::Italic,
               [] { return std::make_unique<editor::actions::ToggleItalic>(); }},
        Toggle{Mark{document::Mark::underline()}, "Underline", IconName::Underline,
               [] { return std::make_unique<editor::actions::ToggleUnderline>(); }},
        Toggle{Mark{document::Mark::strike()}, "Strikethrough", IconName::Strikethrough,
               [] { return std::make_unique<editor::actions::ToggleStrikethrough>(); }},
        Toggle{editor::format::Quote{}, "Quote", IconName::Quote, [] { return std::make_unique<editor::actions::ToggleQuote>(); }},
    };
    return all;
}

namespace {

// The label doubles as the element id, so two buttons in one panel must not share a label. A
// caller that needs another id sets it afterwards, as render_formatting does.
ui::icon_button::IconButton panel_button(std::string_view label, IconName icon)
{
    ui::icon_button::IconButton button(vorn::ElementId(std::string(label)), util::SharedString(std::string(label)), icon);
    button.icon_size = 1.0f;
    button.size = ui::ControlSize::Small;
    button.dark = true;
    return button;
}

// Wraps a maker and not a finished action, because a handler can run many times and each dispatch
// is given a newly made action.
ui::press::ClickHandler dispatching(std::function<std::unique_ptr<vorn::Action>()> make)
{
    return [make = std::move(make)](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) { window.dispatch_action(make(), app); };
}

}  // namespace

vorn::AnyElement render_formatting(editor::Selection selection, bool expanded, vorn::Window& window, vorn::Context<WritingTools>& cx)
{
    auto button = panel_button("Formatting", IconName::More);
    // Replaces the id taken from the label, which would have been "Formatting".
    button.id = vorn::ElementId("formatting");
    button.expanded = expanded;
    button.on_click = cx.listener<vorn::ClickEvent>(
        [selection](WritingTools& tools, vorn::ClickEvent const&, vorn::Window&, vorn::Context<WritingTools>& cx) {
            // The flag is the panel's `expanded` state, so the panel opens with the alignment list
            // closed.
            tools.toggle_menu(selection, menus::Formatting{false}, cx);
        });
    return std::move(button).render(window, cx);
}

// Lays out nine buttons in five columns: the first row ends with Strikethrough, and the second
// holds Quote, the scene break, the alignment button and the note. Adding a toggle shifts
// everything after it, including the button that opens the alignment list.
vorn::AnyElement render_panel(editor::Editor const& editor, bool expanded, vorn::Window& window, vorn::Context<WritingTools>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto panel = menu::tracks_presses(menu::keeps_focus(vorn::div())
                                          .id("formatting")
                                          .role(vorn::A11yRole::Dialog)
                                          .aria_label("Formatting")
                                          .occlude()
                                          .relative()
                                          .grid()
                                          .grid_cols(5)
                                          .p(rems(0.375f))
                                          .gap(rems(0.25f))
                                          .min_w(rems(12.0f))
                                          .rounded(rems(0.75f))
                                          .bg(theme.dark.surface)
                                          .shadow(theme.dark.shadow_popover),
                                      cx);
    for (Toggle const& toggle : toggles()) {
        auto button = panel_button(toggle.label, toggle.icon);
        // Asked of the editor on each drawing; the panel keeps no toggle state that could fall out
        // of step with the text.
        button.toggled = editor.is_active(toggle.format);
        button.on_click = dispatching(toggle.action);
        panel = std::move(panel).child(std::move(button).render(window, cx));
    }
    auto scene_break = panel_button("Scene break", IconName::SceneBreak);
    // This is an insertion and not a format, so it has no active state to show and stays out of
    // the toggles table.
    scene_break.on_click = dispatching([] { return std::make_unique<editor::actions::InsertSceneBreak>(); });
    auto alignment = panel_button("Text alignment", IconName::AlignLeft);
    alignment.expanded = expanded;
    alignment.on_click = cx.listener<vorn::ClickEvent>(
        [](WritingTools& tools, vorn::ClickEvent const&, vorn::Window&, vorn::Context<WritingTools>& cx) {
            auto* open = tools.open_now_mut(cx);
            if (auto* formatting = open ? std::get_if<menus::Formatting>(&open->menu) : nullptr) {
                // Flips the flag in the stored menu, not the `expanded` argument, which is only
                // the value for this drawing. The redraw then brings the new value in.
                formatting->expanded = !formatting->expanded;
                cx.notify();
            }
        });
    auto note = panel_button("Note", IconName::Note);
    note.disabled = true;
    panel = std::move(panel)
                .child(std::move(scene_break).render(window, cx))
                .child(std::move(alignment).render(window, cx))
                .child(std::move(note).render(window, cx));
    if (expanded) {
        // The list is a child of the panel, which is relative, so it is placed against the panel
        // and not against the alignment button.
        panel = std::move(panel).child(beside(render_alignments(window, cx), 2.375f, cx));
    }
    return vorn::into_any_element(std::move(panel));
}

// Picking a row hands the choice to the tools. This function does not read the current alignment:
// both optional arguments, which the Define menu uses for an icon and a selected state, stay
// empty, so no row is marked.
vorn::AnyElement render_alignments(vorn::Window&, vorn::Context<WritingTools>& cx)
{
    auto surface = menu::menu_surface("alignments", util::SharedString("Text alignment options"), cx);
    constexpr std::array<std::string_view, 4> names{"Left", "Center", "Right", "Justify"};
    // The index itself is what align() receives: Left sends 0, Center 1, Right 2 and Justify 3.
    // Reordering the names would therefore change which alignment each row applies, not just where
    // it appears.
    for (std::uint8_t alignment = 0; alignment < names.size(); ++alignment) {
        surface = std::move(surface).child(
            menu::menu_item(names[alignment], util::SharedString(std::string(names[alignment])), std::nullopt, std::nullopt, cx)
                .on_click(cx.listener<vorn::ClickEvent>([alignment](WritingTools& tools, vorn::ClickEvent const&, vorn::Window& window,
                                                                    vorn::Context<WritingTools>& cx) { tools.align(alignment, window, cx); })));
    }
    return vorn::into_any_element(std::move(surface));
}

}  // namespace assist::writing_tools::formatting
