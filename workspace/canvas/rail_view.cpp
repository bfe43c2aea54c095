// The action rail drawn on the stage beside the selection: its four buttons and the open panel
// with its rows or, for one card, the connect panel.

#include <span>

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/anchors.h"
#include "ui/button.h"
#include "ui/context_menu.h"
#include "ui/icon_button.h"
#include "ui/input.h"
#include "ui/menu_row.h"
#include "ui/motion/motion.h"
#include "ui/tooltip.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/elements/uniform_list.h"
#include "vorn/window/window.h"
#include "workspace/canvas/canvas.h"
#include "workspace/canvas/colours.h"
#include "workspace/canvas/connect.h"
#include "workspace/canvas/links.h"
#include "workspace/canvas/rail.h"
#include "workspace/canvas/selection.h"
#include "workspace/canvas/viewport.h"

namespace workspace::canvas {

using vorn::px;
using vorn::rems;

namespace {

// Builds the rail and its open panel anew for each frame from the selection, the camera and the
// bounds that probes recorded earlier. render_rail places the rail clear of the tray and the chat,
// then asks render_panel for the open panel, which fills its frame through render_connect or
// render_rows. Clicks go back through on_rail to Canvas methods, which change the rail's state and
// ask for a new frame. The probe names tie drawing to behaviour: rail_mouse_down tests presses
// against the same names, and press_rail forgets the panel's bounds.
constexpr theme::TypeStyle heading_style{0.75f, 500.0f, 1.3334f, 0.01f, theme::Face::Sans};
// Shared by the rail and its panel, so both take 220 milliseconds to open.
constexpr ui::motion::Timing opens{{0.16f, 1.0f, 0.3f, 1.0f}, std::chrono::milliseconds(220)};

// `right` makes the top left corner the origin of the motion, otherwise it is the top right. Rail
// and panel get the same flag and so open from the same side.
ui::motion::Motion opening(bool right)
{
    return {{0.0f, 0.95f, 2.0f, right ? ui::motion::Origin::TopLeft : ui::motion::Origin::TopRight}, ui::motion::resting};
}

ui::icon::IconName icon_of(action_rail::RailPanel panel)
{
    switch (panel) {
    case action_rail::RailPanel::Develop:
        return ui::icon::IconName::CanvasDevelop;
    case action_rail::RailPanel::Branch:
        return ui::icon::IconName::CanvasBranch;
    case action_rail::RailPanel::Connect:
        return ui::icon::IconName::CanvasConnect;
    case action_rail::RailPanel::More:
        return ui::icon::IconName::CanvasMore;
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler can warn
    // when a new panel has no icon.
    return ui::icon::IconName::CanvasMore;
}

// The names do not line up: a Plain row becomes Secondary and an Accent row Primary.
ui::menu_row::Tone tone_of(action_rail::RowTone tone)
{
    switch (tone) {
    case action_rail::RowTone::Plain:
        return ui::menu_row::Tone::Secondary;
    case action_rail::RowTone::Accent:
        return ui::menu_row::Tone::Primary;
    case action_rail::RowTone::Destructive:
        return ui::menu_row::Tone::Danger;
    }
    return ui::menu_row::Tone::Primary;
}

// A press handler that runs `f(Canvas&, Window&, Context<Canvas>&)` on the canvas while it lives.
template <typename F>
ui::press::ClickHandler on_rail(vorn::WeakEntity<Canvas> self, F f)
{
    // The handler holds the canvas weakly, so elements that outlive a frame do not keep it alive.
    // A click that arrives after the canvas is gone does nothing, and the failed update is
    // dropped.
    return [self = std::move(self), f = std::move(f)](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
        (void)self.update(app, [&](Canvas& canvas, vorn::Context<Canvas>& cx) { f(canvas, window, cx); });
    };
}

// Copies the numbers without moving the origin: bounds in window coordinates stay so, and a caller
// that needs stage coordinates subtracts the stage's origin itself.
action_rail::Box box_of(vorn::Bounds<vorn::Pixels> const& bounds)
{
    return {bounds.origin.x.value, bounds.origin.y.value, bounds.size.width.value, bounds.size.height.value};
}

}  // namespace

std::optional<vorn::AnyElement> Canvas::render_rail(vorn::Window& window, vorn::Context<Canvas>& cx)
{
    auto const area = selection_area();
    auto const bounds = stage();
    // Nothing is drawn without a selected, loaded card, or before the stage's own bounds are
    // known.
    if (!area || !bounds) {
        return std::nullopt;
    }
    // Anchors are recorded in window coordinates, while the rail is placed within the stage. With
    // the stage at (300, 50), a tray at (320, 70) becomes an obstacle at (20, 20). A tray or chat
    // that has no recorded bounds is no obstacle.
    std::vector<action_rail::Box> obstacles;
    for (std::string_view name : {"canvas-tray", "canvas-chat"}) {
        if (auto const recorded = links_->anchors().get(name)) {
            auto local = box_of(*recorded);
            local.x -= bounds->origin.x.value;
            local.y -= bounds->origin.y.value;
            obstacles.push_back(local);
        }
    }
    auto const at = action_rail::place_rail(*area, viewport_->camera(), {bounds->size.width.value, bounds->size.height.value}, obstacles);

    auto self = cx.weak_entity();
    // The probe child records the rail's bounds under the name that rail_mouse_down looks up; if
    // the two names differed, a press on the rail would count as outside and close the panel.
    auto rail_box = ui::context_menu::menu_surface(cx)
                        .id("canvas-card-action-rail")
                        .role(vorn::A11yRole::Group)
                        .aria_label(util::SharedString::from_static("Selected card actions"))
                        .relative()
                        .items_center()
                        .justify_center()
                        .w(px(static_cast<float>(action_rail::rail_width)))
                        .h(px(static_cast<float>(action_rail::rail_height)))
                        .occlude()
                        .child(links_->anchors().probe(util::SharedString::from_static("canvas-card-action-rail")));
    for (auto const panel : action_rail::panels) {
        bool const open = rail_->open_panel() == panel;
        auto const name = fmt::format("canvas-card-action-{}", action_rail::word(panel));
        auto const heading = util::SharedString(std::string(action_rail::heading(panel)));
        ui::icon_button::IconButton button(vorn::ElementId(util::SharedString(name)), heading, icon_of(panel));
        button.toggled = open;
        button.on_click = on_rail(self, [panel](Canvas& canvas, vorn::Window& window, vorn::Context<Canvas>& cx) {
            canvas.press_rail(panel, window, cx);
        });
        // The wrapper has an id of its own, apart from the button's, to carry the tooltip.
        auto holder = vorn::div().id(vorn::ElementId(util::SharedString(name + "-tip"))).child(std::move(button).render(window, cx));
        // An open panel already shows this heading, so its button drops the tooltip.
        if (!open) {
            holder = std::move(holder).tooltip(ui::tooltip::tooltip(heading));
        }
        if (panel == action_rail::RailPanel::Connect) {
            rail_box = std::move(rail_box).child(ui::vael_target::VaelTarget("canvas.card.connect", std::move(holder))
                                                     .label(util::SharedString::from_static("Link this card to another")));
        } else {
            rail_box = std::move(rail_box).child(std::move(holder));
        }
    }
    // The position is relative to the layer below, which covers the stage, and so uses the same
    // coordinates as the obstacles.
    auto placed = vorn::div()
                      .absolute()
                      .left(px(static_cast<float>(at.x)))
                      .top(px(static_cast<float>(at.top)))
                      .child(ui::motion::animate(vorn::ElementId("canvas-card-action-rail-opens"), std::move(rail_box), opening(at.right),
                                                 opens, cx->reduced_motion));
    auto layer = vorn::div().absolute().inset(px(0)).child(std::move(placed));
    // The panel is added after the rail in the same layer, and is left out if it cannot be placed.
    if (auto const open = rail_->open_panel()) {
        if (auto panel = render_panel(*open, at, window, cx)) {
            layer = std::move(layer).child(std::move(*panel));
        }
    }
    return vorn::into_any_element(std::move(layer));
}

std::optional<vorn::AnyElement> Canvas::render_panel(action_rail::RailPanel panel, action_rail::Placement const& rail_at,
                                                     vorn::Window& window, vorn::Context<Canvas>& cx)
{
    auto const bounds = stage();
    if (!bounds) {
        return std::nullopt;
    }
    // Unlike in render_rail, everything here stays in window coordinates; the stage's box goes
    // along so that place_panel can relate the others to it.
    action_rail::Recorded recorded{box_of(*bounds), std::nullopt, std::nullopt, std::nullopt};
    // These bounds come from an earlier drawing of the panel. They are missing on the first frame
    // after press_rail opens one, so the height of the previous panel is not used for the new one.
    if (auto const own = links_->anchors().get("canvas-card-action-panel")) {
        recorded.panel = box_of(*own);
    }
    if (auto const tray = links_->anchors().get("canvas-tray")) {
        recorded.tray = box_of(*tray);
    }
    if (auto const chat = links_->anchors().get("canvas-chat")) {
        recorded.chat = box_of(*chat);
    }
    float const rem = window.rem_size().value;
    auto const placement = action_rail::place_panel(rail_at, recorded, rem);

    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const heading = util::SharedString(std::string(action_rail::heading(panel)));
    auto const* single = single_selected();
    // Connect shows the card picker only for exactly one selected card; with several it falls
    // through to plain rows, as the other panels do.
    vorn::AnyElement content = [&] {
        if (panel == action_rail::RailPanel::Connect && single) {
            return render_connect(window, cx);
        }
        // Rows are told about a card's type and title only when a single card is selected;
        // otherwise the subject stays empty.
        std::optional<action_rail::Subject> subject;
        if (single) {
            subject = action_rail::Subject{single->card_type, single->title};
        }
        return render_rows(action_rail::rows(panel, subject), window, cx);
    }();
    // Tracks the handle that press_rail focuses for panels without a query field. The height is a
    // maximum: a short panel shrinks to its content and a longer one scrolls.
    auto frame = ui::context_menu::menu_surface(cx)
                     .id("canvas-card-action-panel")
                     .role(vorn::A11yRole::Menu)
                     .aria_label(heading)
                     .track_focus(rail_->panel_focus())
                     .relative()
                     .w_full()
                     .max_h(px(static_cast<float>(placement.height)))
                     .overflow_y_scroll()
                     .occlude()
                     .child(links_->anchors().probe(util::SharedString::from_static("canvas-card-action-panel")))
                     .child(ui::type_style(vorn::div(), heading_style, theme)
                                .id("canvas-card-action-heading")
                                .flex()
                                .items_center()
                                .min_h(rems(1.75f))
                                .p_x(rems(0.625f))
                                .text_color(theme.palette().text_muted)
                                .child(heading))
                     .child(std::move(content));
    // The id contains the panel's word, so switching from one panel to another starts a new
    // opening motion instead of carrying on the finished one.
    auto moving = ui::motion::animate(
        vorn::ElementId(util::SharedString(fmt::format("canvas-card-action-panel-opens-{}", action_rail::word(panel)))), std::move(frame),
        opening(rail_at.right), opens, cx->reduced_motion);
    // The column starts 0.375 rem below the stage's top, 6 pixels at a 16-pixel rem, and the
    // spacer pushes the frame down from there: a spacer of 200 puts the panel at 206. The spacer
    // is flex_none because it would otherwise shrink when the content is tall, and the panel would
    // slide up.
    return vorn::into_any_element(vorn::div()
                                      .absolute()
                                      .left(px(static_cast<float>(placement.x)))
                                      .top(px(static_cast<float>(0.375 * rem)))
                                      .w(px(static_cast<float>(placement.width)))
                                      .h(px(static_cast<float>(placement.height)))
                                      .flex()
                                      .flex_col()
                                      .child(vorn::div().flex_none().h(px(static_cast<float>(placement.spacer))))
                                      .child(std::move(moving)));
}

vorn::AnyElement Canvas::render_rows(std::vector<action_rail::Row> const& rows, vorn::Window& window, vorn::Context<Canvas>& cx)
{
    auto column = vorn::div().flex().flex_col().gap(rems(0.125f));
    auto self = cx.weak_entity();
    for (auto const& row : rows) {
        // The label serves as the element id too, so two rows of one panel must not share a label.
        auto const label = util::SharedString(std::string(row.label));
        // The handler keeps its own copy of the action, because the click comes after `rows` is
        // gone.
        auto menu_row = ui::menu_row::MenuRow(vorn::ElementId(label), label)
                            .tone(tone_of(row.tone))
                            .on_click(on_rail(self, [action = row.action](Canvas& canvas, vorn::Window& window, vorn::Context<Canvas>& cx) {
                                canvas.run_row(action, window, cx);
                            }));
        if (row.description) {
            menu_row = std::move(menu_row).description(util::SharedString(std::string(*row.description)));
        }
        column = std::move(column).child(std::move(menu_row).render(window, cx));
    }
    return vorn::into_any_element(std::move(column));
}

vorn::AnyElement Canvas::render_connect(vorn::Window& window, vorn::Context<Canvas>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const c = colours::of(theme.palette());
    // Each handler below copies this weak handle, so none of them owns the canvas.
    auto self = cx.weak_entity();
    // Worked out once for the frame: the list and the Connect button agree on the pick.
    auto const targets = connect_targets(cx);
    auto const picked = connect::picked(targets, rail_->connect_to());

    // track_scroll ties the list to the handle kept in the rail's state. That handle supplies the
    // offset and height from which the visible rows are worked out below, and keeps the scroll
    // position between frames.
    auto list = vorn::div()
                    .id("canvas-connect-targets")
                    .role(vorn::A11yRole::ListBox)
                    .aria_label(util::SharedString::from_static("Canvas cards"))
                    .flex()
                    .flex_col()
                    .gap(rems(0.125f))
                    .max_h(px(158))
                    .overflow_y_scroll()
                    .track_scroll(rail_->connect_scroll());
    // A row a card, a thousand on a large canvas: only those in view are built, and spacers as
    // tall as the rows above and below keep the list's height and scroll.
    float const rem = window.rem_size().value;
    // At a 16-pixel rem the gap is 2 pixels and a row 28, so rows start 30 pixels apart. The gap
    // must match the 0.125 rem set on the list, or the spacers drift from the real rows.
    vorn::Pixels const gap = px(0.125f * rem);
    vorn::Pixels const pitch = px(1.75f * rem) + gap;
    // The height comes from an earlier layout and is zero before the first one. The list's maximum
    // of 158 then stands in, so the first frame already has rows.
    vorn::Pixels shown = rail_->connect_scroll().bounds().size.height;
    if (shown.value <= 0 || shown.value > 158) {
        shown = px(158);
    }
    auto const rows = vorn::visible_rows(targets.size(), pitch, rail_->connect_scroll().offset().y, shown);
    if (rows.start > 0) {
        // One gap is taken off because the list adds its own after the spacer. With 10 rows above,
        // the spacer is 298 pixels, and with the gap of 2 the next row starts at 300, just where
        // it would with all rows built. With no rows above, the height would be negative, hence
        // the test.
        list = std::move(list).child(vorn::div().flex_none().h(pitch * static_cast<float>(rows.start) - gap));
    }
    // `end` is exclusive: a start of 10 and an end of 17 build seven rows.
    for (auto const* target : std::span(targets).subspan(rows.start, rows.end - rows.start)) {
        // Truncating keeps a long title on one line, which the fixed row pitch depends on. The
        // handler captures the card's id and not the pointer, since the cards can be reordered or
        // replaced before the click.
        auto menu_row = ui::menu_row::MenuRow(vorn::ElementId(util::SharedString(fmt::format("canvas-connect-target-{}", target->id))),
                                              util::SharedString(std::string(connect::shown_title(*target))))
                            .label_layout(ui::menu_row::LabelLayout::Truncate)
                            .selected(picked == target->id)
                            .on_click(on_rail(self, [id = target->id](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& cx) {
                                canvas.rail_->pick(id);
                                // Picking only stores the id, so a new frame must be asked for to
                                // move the mark and enable the button.
                                cx.notify();
                            }));
        list = std::move(list).child(std::move(menu_row).render(window, cx));
    }
    if (rows.end < targets.size()) {
        // The mirror of the spacer above: of 1000 rows with the last built one ending at 17, 983
        // remain, giving 30 × 983 − 2 = 29488 pixels. The whole list then measures 29998, the same
        // as with every row built.
        list = std::move(list).child(vorn::div().flex_none().h(pitch * static_cast<float>(targets.size() - rows.end) - gap));
    }
    // No row or spacer was added in this case, so the message is the list's only child.
    if (targets.empty()) {
        list = std::move(list).child(vorn::div()
                                         .p_x(rems(0.625f))
                                         .p_y(rems(0.375f))
                                         .text_size(rems(0.8125f))
                                         .text_color(c.muted_text)
                                         .child(util::SharedString::from_static("No matching cards")));
    }

    auto chips = vorn::div()
                     .id("canvas-connect-relations")
                     .role(vorn::A11yRole::Group)
                     .aria_label(util::SharedString::from_static("Relationship type"))
                     .flex()
                     .flex_row()
                     .flex_wrap()
                     .gap(rems(0.25f))
                     .p_x(rems(0.25f));
    for (auto const& chip : connect::kind_chips) {
        ui::button::Button button(vorn::ElementId(util::SharedString(fmt::format("canvas-connect-{}", chip.label))),
                                  util::SharedString(std::string(chip.label)));
        button.pill = true;
        button.size = ui::ControlSize::Small;
        // Exactly the stored kind is shown as chosen; start_connecting sets it back to BelongsTo
        // each time the panel opens for one card.
        button.toggled = rail_->connect_kind() == chip.kind;
        // A chip only records the kind. No relation is made until the Connect button calls
        // connect_picked.
        button.on_click = on_rail(self, [kind = chip.kind](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& cx) {
            canvas.rail_->choose(kind);
            cx.notify();
        });
        chips = std::move(chips).child(std::move(button).render(window, cx));
    }

    ui::button::Button connect_button(vorn::ElementId("canvas-connect"), util::SharedString::from_static("Connect"));
    connect_button.full_width = true;
    // Stays disabled while no target is picked, for example when there are no targets and nothing
    // was chosen.
    connect_button.disabled = !picked;
    connect_button.on_click = on_rail(self, [](Canvas& canvas, vorn::Window& window, vorn::Context<Canvas>& cx) { canvas.connect_picked(window, cx); });

    // The query, chips and button sit outside the scrolling list, so scrolling through the targets
    // does not move them.
    return vorn::into_any_element(vorn::div()
                                      .flex()
                                      .flex_col()
                                      .gap(rems(0.375f))
                                      .child(vorn::div().p_x(rems(0.25f)).child(ui::input::Input(rail_->connect_query()).render(window, cx)))
                                      .child(std::move(list))
                                      .child(std::move(chips))
                                      .child(vorn::div().p_x(rems(0.25f)).pb(rems(0.25f)).child(std::move(connect_button).render(window, cx))));
}

}  // namespace workspace::canvas
