// Drawing the margin markers and hovering them.

#include "editor/margin_markers.h"

#include <fmt/format.h>

#include "document/text.h"
#include "editor/editor.h"
#include "editor/overlay_state.h"
#include "theme/theme.h"
#include "theme/type_scale.h"
#include "ui/type_styled.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace editor {

void Editor::set_margin_markers(std::vector<margin_markers::MarginMarker> const& markers, vorn::Context<Editor>& cx)
{
    bool const same = markers.size() == margin_markers().size() &&
                      std::ranges::equal(markers, margin_markers(), [](auto const& m, auto const& kept) {
                          return m.start == kept.start && m.end == kept.end && m.label == kept.label;
                      });
    if (same) {
        return;
    }
    std::vector<margin_markers::KeptMarker> kept;
    for (margin_markers::MarginMarker const& m : markers) {
        if (!(m.start < m.end)) {
            continue;
        }
        auto text = document::text::text_between(document_, m.start, m.end, "", "");
        if (!text) {
            continue;
        }
        vorn::FocusHandle focus = cx->focus_handle();
        focus.set_tab_stop(true);
        kept.push_back({std::move(*text), std::move(focus), m.label, m.start, m.end});
    }
    overlays_->replace_markers(std::move(kept));
    cx.notify();
}

void Editor::hover_marker(std::size_t index, bool hovered, vorn::Context<Editor>& cx)
{
    if (overlays_->hover_marker(index, hovered)) {
        cx.notify();
    }
}

}  // namespace editor

namespace editor::margin_markers {

vorn::AnyElement render_marker(vorn::WeakEntity<Editor> editor, std::size_t index, util::SharedString const& label,
                               vorn::FocusHandle const& focus, bool compact, float widest, vorn::Window& window,
                               vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& palette = theme.palette();
    bool const focused = window.focused() == focus.id();
    vorn::Div marker = vorn::div()
                           .id(vorn::ElementId(vorn::ElementId::NamedInteger{util::SharedString("margin-marker"), index}))
                           .track_focus(focus)
                           // A button to assistive technology, as the chat's pointers are: a tab
                           // stop that lights up its passage while focused.
                           .role(vorn::A11yRole::Button)
                           .aria_label(util::SharedString(fmt::format("Highlight reader reaction source: {}", label.view())))
                           .rounded(vorn::px(6))
                           .border_1()
                           .border_color(focused ? palette.accent : palette.border)
                           .bg(palette.surface_raised)
                           .text_color(palette.text_secondary)
                           .on_hover([editor, index](bool hovered, vorn::Window&, vorn::App& app) {
                               (void)editor.update(app, [&](Editor& e, vorn::Context<Editor>& cx) {
                                   e.hover_marker(index, hovered, cx);
                               });
                           });
    if (compact) {
        // Only the small mark: the margin is too narrow for words.
        return vorn::into_any_element(std::move(marker).w(vorn::px(8)).h(vorn::px(8)));
    }
    // A label longer than the margin allows keeps one line and ends in an ellipsis; the label may
    // shrink below its words because a clipped box has no content minimum.
    return vorn::into_any_element(
        ui::type_style(std::move(marker).flex().p_x(vorn::px(6)).p_y(vorn::px(2)).max_w(vorn::px(widest)),
                       theme::type_scale::caption, theme)
            .child(vorn::div().min_w(vorn::px(0)).truncate().child(util::SharedString(label))));
}

}  // namespace editor::margin_markers
