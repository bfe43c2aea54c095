// The tray against the stage's right edge: one button per kind of card.

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/anchors.h"
#include "ui/icon_button.h"
#include "ui/tooltip.h"
#include "ui/vael_target.h"
#include "util/ascii.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "workspace/canvas/canvas.h"
#include "workspace/canvas/colours.h"
#include "workspace/canvas/links.h"
#include "workspace/canvas/tray.h"

namespace workspace::canvas {

using vorn::px;
using vorn::rems;

// Names the kinds of card and draws the tray from those names. render_tray() walks tray::items in
// order and derives each button's ids, spoken label and tooltip from the kind's label, so a
// changed label changes them all. A click leads to add_card(), which uses the same label for the
// new card's title: Lore gives "Note", hence "New Note".
std::string_view tray::label(api::canvas::CardKind kind)
{
    switch (kind) {
    case api::canvas::CardKind::Character:
        return "Character";
    case api::canvas::CardKind::Location:
        return "Location";
    case api::canvas::CardKind::Lore:
        return "Note";
    case api::canvas::CardKind::Plot:
        return "Plot";
    case api::canvas::CardKind::Item:
        return "Item";
    case api::canvas::CardKind::Faction:
        return "Faction";
    }
    return "Character";
}

vorn::AnyElement Canvas::render_tray(vorn::Window& window, vorn::Context<Canvas>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const c = colours::of(theme.palette());
    // The click handlers hold the canvas weakly, so a button that is still around does not keep it
    // alive.
    auto self = cx.weak_entity();
    auto panel = vorn::div()
                     .id("canvas-tray")
                     .role(vorn::A11yRole::Group)
                     .aria_label(util::SharedString::from_static("Add to canvas"))
                     .relative()
                     .flex()
                     .flex_col()
                     .items_center()
                     .p(rems(0.25f))
                     .gap(rems(0.125f))
                     .rounded(rems(0.75f))
                     .bg(c.panel)
                     .shadow(theme.palette().shadow_popover)
                     .occlude()
                     .child(links_->anchors().probe(util::SharedString::from_static("canvas-tray")));
    for (auto const& item : tray::items) {
        // The lowered label tells the items' element ids apart, as in "create-note-card" and
        // "canvas-tray-note", so two kinds must not share a label.
        std::string const lower = util::ascii::lowered(tray::label(item.kind));
        ui::icon_button::IconButton button(vorn::ElementId(util::SharedString(fmt::format("create-{}-card", lower))),
                                           util::SharedString(fmt::format("Create {} card", lower)), item.icon);
        button.size = ui::ControlSize::Medium;
        // Copies the kind, since the handler runs after this loop has moved on. The result of
        // update() is dropped: with the canvas gone there is no card to add.
        button.on_click = [self, kind = item.kind](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) {
            (void)self.update(app, [&](Canvas& canvas, vorn::Context<Canvas>& cx) { canvas.add_card(kind, cx); });
        };
        auto element = vorn::div()
                           .id(vorn::ElementId(util::SharedString(fmt::format("canvas-tray-{}", lower))))
                           .tooltip(ui::tooltip::tooltip(util::SharedString(std::string(tray::label(item.kind)))))
                           .child(std::move(button).render(window, cx));
        // The builder calls consume the panel, so it is moved in and assigned back for each item.
        panel = std::move(panel).child(
            ui::vael_target::VaelTarget(item.target, std::move(element)).label(util::SharedString(std::string(item.description))));
    }
    // Pinning both top and bottom stretches this wrapper over the full height, which lets
    // items_center() put the panel halfway down, 0.75 rem from the right edge.
    return vorn::into_any_element(vorn::div().absolute().top(px(0)).right(rems(0.75f)).bottom(px(0)).flex().flex_row().items_center().child(
        std::move(panel)));
}

}  // namespace workspace::canvas
