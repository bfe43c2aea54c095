// The companion's layer over the main window: the figure with its pointer and caption, the ring
// around what it points at, the carried figure and the dock; and what a press over it does.

#include <algorithm>

#include <fmt/format.h>

#include "companion/presence/presence.h"
#include "editor/editor.h"
#include "theme/theme.h"
#include "ui/icon_button.h"
#include "ui/motion/transition.h"
#include "ui/popup_opening.h"
#include "ui/text_area/text_area.h"
#include "ui/vael_target.h"
#include "util/utf8.h"
#include "vorn/elements/deferred.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "companion/afloat/afloat.h"
#include "companion/afloat/floating.h"
#include "companion/dictation/voice_messages.h"
#include "companion/dock/dock.h"
#include "companion/dock/frames.h"
#include "companion/dock/listener.h"
#include "companion/dock/motion.h"
#include "companion/dock/placement.h"
#include "companion/figure/figure.h"
#include "companion/figure/menu.h"
#include "companion/follow/reading_along.h"
#include "companion/host/host.h"
#include "companion/links.h"
#include "companion/margin/kept_comments.h"
#include "companion/turn/exchange.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace {

using ui::motion::Timing;
namespace transition = ui::motion::transition;
using dock::barely;
using dock::grown_timing;
using dock::shown_timing;

// The message field fades in over 180 ms and out over a shorter 120 ms; render picks between the
// two by whether the dock is in its launcher state.
constexpr Timing field_in{{0.2f, 0.0f, 0.0f, 1.0f}, std::chrono::milliseconds(180)};
constexpr Timing field_out{{0.4f, 0.0f, 1.0f, 1.0f}, std::chrono::milliseconds(120)};
constexpr Timing divider_timing{{0.25f, 0.1f, 0.25f, 1.0f}, std::chrono::milliseconds(120)};

// Gives the bounds of the target called id when exactly one was drawn. A second match returns
// nullopt at once, as does no match, so callers cannot act on an ambiguous name and must handle
// the empty result.
std::optional<vorn::Bounds<vorn::Pixels>> only(std::string_view id, std::span<ui::vael_target::Drawn const> drawn)
{
    std::optional<vorn::Bounds<vorn::Pixels>> found;
    for (auto const& target : drawn) {
        if (target.id == id) {
            if (found) {
                return std::nullopt;
            }
            found = target.bounds;
        }
    }
    return found;
}

// The left and top edges count as inside, the right and bottom ones do not: a box at x 10 that is
// 20 wide takes x from 10 up to, but not including, 30. Empty bounds contain nothing, so the
// result of only() can be passed in directly.
bool inside(vorn::Point<vorn::Pixels> p, std::optional<vorn::Bounds<vorn::Pixels>> const& bounds)
{
    return bounds && p.x >= bounds->origin.x && p.y >= bounds->origin.y && p.x < bounds->origin.x + bounds->size.width &&
           p.y < bounds->origin.y + bounds->size.height;
}

// The control the spotlight names in the last frame: the only one of its name, or, when the
// spotlight names one of several (a press on one project's row), the first with that part key.
std::optional<vorn::Bounds<vorn::Pixels>> pointed_bounds(Spotlight const& spotlight, vorn::Window const& window, vorn::App const& app)
{
    auto const drawn = ui::vael_target::VaelTargets::last(window, app);
    if (!spotlight.label) {
        return only(spotlight.target, drawn);
    }
    // A drawn target without a part key cannot match here, even when its name does. If several
    // share both name and key, the first in drawn order wins, unlike only(), which refuses
    // duplicates.
    auto const keyed = std::ranges::find_if(drawn, [&](ui::vael_target::Drawn const& t) {
        return t.id == spotlight.target && t.of && t.of->view() == spotlight.label->view();
    });
    if (keyed == drawn.end()) {
        return std::nullopt;
    }
    return keyed->bounds;
}

// Turns the spotlight into an aim: the control's bounds as target and its centre as the point. A
// control of 80 by 30 at (100, 50) gives the point (140, 65). It is empty when the control was not
// found among the drawn targets, and render then draws no ring.
std::optional<presence::Aim> pointed(Spotlight const& spotlight, vorn::Window const& window, vorn::App const& app)
{
    auto const bounds = pointed_bounds(spotlight, window, app);
    if (!bounds) {
        return std::nullopt;
    }
    vorn::Point<vorn::Pixels> const centre{bounds->origin.x + bounds->size.width / 2.0f, bounds->origin.y + bounds->size.height / 2.0f};
    return presence::Aim{*bounds, centre, false};
}

}  // namespace

bool Vael::takes_escape(vorn::Window& window, vorn::App const& app) const
{
    vorn::WindowInput const* input = window.input();
    // Claims Escape while the message field has focus in an open follow-up and no voice work is
    // running. The root's key handler in render leaves Escape alone when that field is focused, so
    // the two do not both act on one key press. The input pointer may be null and is tested before
    // it is used.
    return dock_->follow_up_open() && voice_->idle() && input &&
           input->is_focused(links_->message_field().read(app).focus_handle);
}

bool Vael::has_arrived(vorn::Window const& window, vorn::App const& app) const
{
    auto const in_force = pointing_at();
    if (!in_force || !figure_->aimed()) {
        return false;
    }
    auto const target = pointed_bounds(*in_force, window, app);
    // Arrival is exact equality between where the control was last drawn and the bounds the figure
    // is aimed at. If the control moves or resizes, this turns false until the figure's aim
    // matches the new bounds.
    return target && *target == *figure_->aimed();
}

bool Vael::menu_open(vorn::App const& app) const
{
    // Afloat, the menu is the floating window's own.
    if (floating_->afloat()) {
        // The overlay is held weakly. Once it is gone the upgrade fails and the menu counts as
        // closed.
        auto overlay = floating_->window()->overlay.upgrade();
        return overlay && overlay->read(app).menu_is_open();
    }
    return dock_->menu_shown();
}

void Vael::open_menu(vorn::Window& window, vorn::Context<Vael>& cx)
{
    // The menu is anchored to the pointer's bounds, so there must be exactly one pointer on
    // screen; with none or several the request is dropped.
    auto const all = ui::vael_target::VaelTargets::all_on_screen("vael.pointer", window, cx);
    if (all.size() != 1) {
        return;
    }
    // The flags are positional, so their order must match the struct: follows, watches voice, has
    // a page, stays on top. The floating window's menu is given just the last of them, while the
    // host's menu takes the whole set.
    menu::Flags const flags{along_->follows(), along_->watches_voice(), along_->page().has_value(), floating_->stays_on_top()};
    // Afloat, the menu opens in the floating window, which the press came from.
    if (floating_->afloat()) {
        if (auto overlay = floating_->window()->overlay.upgrade()) {
            overlay->update(cx, [&](afloat::Overlay& o, vorn::Context<afloat::Overlay>& c) {
                o.open_vael_menu(flags.stays_on_top, all.front(), window, c);
            });
            return;
        }
    }
    links_->host()->open_menu(all.front(), flags, window, cx);
}

// Afloat, the main window's layer is skipped entirely. Otherwise the look and walkthrough are
// brought up to date first, then the spotlight is read, the caption, dock, ring and figure are
// built from it, and at the end they are stacked in order. Later children depend on that order, so
// add new layers with care.
vorn::AnyElement Vael::render(vorn::Window& window, vorn::Context<Vael>& cx)
{
    if (floating_->afloat()) {
        return render_afloat(window, cx);
    }
    auto const look_now = look(cx);
    rest_by_look(look_now, cx);
    watch_walkthrough(window, cx);

    std::optional<Spotlight> const pointing = pointing_at();
    std::optional<presence::Aim> fixed;
    if (pointing) {
        // The aim comes from the targets of the last frame, so the ring and caption trail a moving
        // control by one frame.
        fixed = pointed(*pointing, window, cx);
    }
    float const growth = transition::toggled(vorn::ElementId("vael-follow-up-grown"), dock_->follow_up_open(), grown_timing, window, cx);
    // The caption is told of the spotlight only if its control was found; otherwise it gets null
    // and has nothing to point at.
    std::optional<vorn::AnyElement> caption = render_caption(fixed ? &*pointing : nullptr, window, cx, growth);

    std::optional<vorn::AnyElement> placed;
    // The dock is left out while the follow-up is open. The message field is a single shared
    // entity, and the dock would otherwise show it a second time.
    if (!dock_->follow_up_open()) {
        float const rem = window.rem_size().value;
        // Two transitions run side by side: grown drives the dock's width and field drives the
        // opacity of its contents. Both head for 0 in the launcher state and for 1 when the field
        // is open.
        float const grown = transition::toggled(vorn::ElementId("vael-dock-grown"), !dock_->launcher(), grown_timing, window, cx);
        float const field = transition::toggled(vorn::ElementId("vael-dock-field"), !dock_->launcher(), dock_->launcher() ? field_out : field_in, window, cx);
        float const wide = dock::width(rem, grown);
        auto bar = render_dictation_controls(window, cx);
        // Dictation controls take precedence over both other contents. Without them, the launcher
        // state decides between the small launcher and the full message field.
        vorn::AnyElement content = bar        ? std::move(*bar)
                                   : dock_->launcher() ? render_launcher(window, cx, wide, field)
                                              : vorn::into_any_element(ui::vael_target::VaelTarget("vael.message", render_field(false, window, cx, wide, field)));
        placed = place_dock(std::move(content), window, cx);
    }

    auto const drawn = ui::vael_target::VaelTargets::last(window, cx);
    auto const& palette = theme::ActiveTheme::theme(cx).palette();
    dock::Colours const colours = dock::colours(palette);
    // The ring and the figure share this priority, which drops from 4 to 1 while a menu is open so
    // that they sit lower in the deferred order.
    std::size_t const priority = menu_open(cx) ? 1 : 4;

    std::optional<vorn::AnyElement> ring;
    if (fixed && fixed->target) {
        float const rem = window.rem_size().value;
        auto const& b = *fixed->target;
        // The ring stands rem/8 outside the control on each side, hence rem/4 more in width and
        // height. At a rem of 16, a control of 80 by 30 at (100, 50) gets a ring of 84 by 34 at
        // (98, 48). Reading pointing is valid here because fixed is set only when pointing holds a
        // spotlight.
        ring = vorn::into_any_element(vorn::deferred(vorn::div()
                                                          .id(vorn::ElementId(util::SharedString(fmt::format("vael-ring: {}", pointing->target))))
                                                          .absolute()
                                                          .left(vorn::px(b.origin.x.value - rem / 8.0f))
                                                          .top(vorn::px(b.origin.y.value - rem / 8.0f))
                                                          .w(vorn::px(b.size.width.value + rem / 4.0f))
                                                          .h(vorn::px(b.size.height.value + rem / 4.0f))
                                                          .rounded(vorn::rems(0.5f))
                                                          .border(vorn::px(2))
                                                          .border_color(colours.accent))
                                           .with_priority(priority));
    }

    // The fade outlives the hidden flag: further down the figure stays visible until shown falls
    // below barely, so hiding it ends in a fade and not a sudden cut.
    float const shown = transition::toggled(vorn::ElementId("vael-presence-shown"), !dock_->hidden(), shown_timing, window, cx);
    auto self = cx.weak_entity();
    // hidden is copied at render time. While the figure fades out, the pointer is replaced by an
    // empty div, so there is no pointer left to press.
    presence::PointerBuild pointer = [self, hidden = dock_->hidden()] {
        return hidden ? vorn::into_any_element(vorn::div()) : render_pointer(self, false);
    };
    auto const& around = dock_->surroundings();
    std::optional<float> const caption_edge =
        around ? dock::page_right_edge(window.viewport_size().width.value, dock::beside_at(*around, cx->background_executor().now()))
               : std::nullopt;
    presence::Presence figure = presence::Presence([self, fixed](vorn::Window& window, vorn::App& app) {
                                    // The margin card is deferred beneath the figure's layer, so it
                                    // has taken its place in this frame by the time the figure asks.
                                    auto const card = only("vael.card", ui::vael_target::VaelTargets::on_screen(window, app));
                                    // docked_aim weighs fixed against a carried figure, a
                                    // demonstration's drag, a draft being written and a put-down
                                    // spot, so the spotlight's control is not always where the
                                    // figure goes. It also records the rest point as it runs. If
                                    // the Vael entity is gone, an empty aim is returned.
                                    auto aim = self.update(app, [&](Vael& v, vorn::Context<Vael>&) { return v.docked_aim(fixed, card, window, app); });
                                    return aim ? *aim : presence::Aim{};
                                })
                                    .pointer(std::move(pointer))
                                    .aimed(figure_->aimed_slot())
                                    .resting(figure_->resting_slot())
                                    .moved_flag(figure_->moved_slot())
                                    .dock(only("vael.dock", drawn))
                                    .caption_right_edge(caption_edge)
                                    .light(!theme::ActiveTheme::theme(cx).is_dark)
                                    .held((figure_->carrying() != nullptr))
                                    .visible(!dock_->hidden() || shown >= barely)
                                    .look(look_now)
                                    .layer(priority, shown);
    if (caption) {
        figure = std::move(figure).caption(std::move(*caption));
    }

    vorn::Div root = vorn::div()
                         .id("vael")
                         .absolute()
                         .inset(vorn::px(0))
                         .on_key_down([self](vorn::KeyDownEvent const& event, vorn::Window& window, vorn::App& app) {
                             if (event.keystroke.key != "escape") {
                                 return;
                             }
                             (void)self.update(app, [&](Vael& v, vorn::Context<Vael>& c) {
                                 // With the message field focused, Escape is left to takes_escape
                                 // and its callers. Anywhere else within the layer it both ends
                                 // dictation and dismisses what is shown.
                                 if (!window.input() || !window.input()->is_focused(v.links_->message_field().read(c).focus_handle)) {
                                     v.end_dictation(c);
                                     v.dismiss(c);
                                 }
                             });
                         })
                         .capture_any_mouse_down([self](vorn::MouseDownEvent const& event, vorn::Window& window, vorn::App& app) {
                             (void)self.update(app, [&](Vael& v, vorn::Context<Vael>& c) { v.pressed(event.position, window, c); });
                         });
    // The margin comes first, under everything else of the layer.
    if (auto editor = along_->page() ? along_->page()->editor.upgrade() : std::nullopt) {
        editor::Editor const& e = editor->read(cx);
        // The passages opened from the margin and the words being pointed at are merged into one
        // list, so one call draws all their highlights.
        auto lit = opened_words(e);
        if (auto pointed = pointed_words(e)) {
            lit.insert(lit.end(), pointed->first.begin(), pointed->first.end());
        }
        for (auto& box : render_lit(lit, cx)) {
            root = std::move(root).child(std::move(box));
        }
        if (e.frame()) {
            // Marks need the editor's laid-out frame, so before the first layout there are
            // highlights but no margin. The same list feeds the margin and the card, which keeps
            // the two in agreement within a frame.
            auto const shown_marks = marks(e);
            for (auto& mark : render_margin(shown_marks, window, cx)) {
                root = std::move(root).child(std::move(mark));
            }
            if (auto card = render_card(shown_marks, window, cx)) {
                root = std::move(root).child(std::move(*card));
            }
        }
    }
    if (ring) {
        root = std::move(root).child(std::move(*ring));
    }
    // The figure defers its own layer and caption at the priority it is given.
    root = std::move(root).child(vorn::AnyElement::make(std::move(figure)));
    if (auto carried = render_carrying((figure_->carrying() != nullptr), cx)) {
        root = std::move(root).child(std::move(*carried));
    }
    if (placed) {
        root = std::move(root).child(std::move(*placed));
    }
    return vorn::into_any_element(std::move(root));
}

// Decides what a press anywhere puts away. It receives just the position and does not consume the
// event. The steps are ordered: the card is handled before the early return, so a press on the
// dock still closes an open card.
void Vael::pressed(vorn::Point<vorn::Pixels> at, vorn::Window& window, vorn::Context<Vael>& cx)
{
    auto const drawn = ui::vael_target::VaelTargets::on_screen(window, cx);
    if (!floating_->afloat() && margin_->card()) {
        // A press on any margin mark leaves the card open here, so that the mark itself can decide
        // what happens to it. Marks are tested one by one because several may be drawn, and only()
        // would then return nothing.
        bool const on_card = inside(at, only("vael.card", drawn)) || std::ranges::any_of(drawn, [&](ui::vael_target::Drawn const& t) {
                                 return t.id == "vael.mark" && inside(at, t.bounds);
                             });
        if (!on_card) {
            margin_->close_card();
            cx.notify();
        }
    }
    // A press on the dock, the pointer or the caption is meant for the companion itself, so
    // nothing below may dismiss or settle it.
    if (inside(at, only("vael.dock", drawn)) || inside(at, only("vael.pointer", drawn)) || inside(at, only("vael.caption", drawn))) {
        return;
    }
    bool const open_menu = menu_open(cx);
    // Both flags are read before dismiss runs, so the follow-up test below judges the state as it
    // was when the press came.
    bool const live = exchange_->live();
    // Only a finished turn that did not fail and has something to say is dismissed by a press
    // elsewhere. A failure stays up, and so does a turn still at work.
    if (!open_menu && shows() == Shown::Talking && !exchange_->sending() && !exchange_->send_failure() && exchange_->turn() && !exchange_->turn()->failure && exchange_->turn()->ends() &&
        has_something_to_say()) {
        dismiss(cx);
    }
    // An open follow-up closes only if its field is blank after trimming. Two spaces count as
    // blank, while a typed "hi" keeps the field open and the words in it.
    if (!open_menu && dock_->follow_up_open() && !exchange_->sending() && !exchange_->send_failure() && !live &&
        util::utf8::trim_white_space(std::string_view(links_->message_field().read(cx).content.text)).empty()) {
        dock_->settle();
        cx.notify();
    }
    put_away(cx);
}

vorn::AnyElement Vael::render_launcher(vorn::Window& window, vorn::Context<Vael>& cx, float width, float progress)
{
    bool const dark = theme::ActiveTheme::theme(cx).is_dark;
    auto const& palette = theme::ActiveTheme::theme(cx).palette();
    // The divider fades out while the launcher is hovered. An empty launcher state also compares
    // unequal to Hovered, so the divider counts as shown there.
    float const divider = transition::toggled(vorn::ElementId("vael-dock-divider"), dock_->launcher() != LauncherState::Hovered, divider_timing, window, cx);
    bool const toned = dock_->launcher() && *dock_->launcher() != LauncherState::Resting;
    auto button = [&](vorn::ElementId id, char const* label, ui::icon::IconName icon, std::optional<char const*> tooltip, auto handler) {
        ui::icon_button::IconButton b(std::move(id), util::SharedString::from_static(label), icon);
        b.size = ui::ControlSize::Small;
        b.dark = dark;
        b.hover_fill = toned ? ui::icon_button::HoverFill::Soft : ui::icon_button::HoverFill::Standard;
        if (tooltip) {
            b.tooltip = util::SharedString::from_static(*tooltip);
        }
        b.on_click = listener(handler, cx);
        return std::move(b).render(window, cx);
    };
    vorn::Div row = vorn::div()
                        .flex()
                        .items_end()
                        .gap(vorn::px(1))
                        .opacity(1.0f - progress)
                        .child(ui::vael_target::VaelTarget(
                            "vael.write", button(vorn::ElementId("vael-write"), "Open Vael", ui::icon::IconName::SquarePen, "Write to Vael",
                                                 [](Vael& v, vorn::ClickEvent const&, vorn::Window& w, vorn::Context<Vael>& c) {
                                                     v.open_field(w, c);
                                                 })))
                        .child(vorn::div().w(vorn::px(1)).h(vorn::rems(1.0f)).self_center().bg(dock::colours(palette).divider).opacity(divider))
                        .child(ui::vael_target::VaelTarget(
                            "vael.voice", button(vorn::ElementId("vael-dictate"), "Dictate to Vael", ui::icon::IconName::AudioLines, std::nullopt,
                                                 [](Vael& v, vorn::ClickEvent const&, vorn::Window& w, vorn::Context<Vael>& c) {
                                                     v.dictate(w, c);
                                                 })));
    auto self = cx.weak_entity();
    vorn::Div pill = dock::shell(cx)
                         .id("vael-launcher")
                         .relative()
                         .w(vorn::px(width))
                         .on_hover([self](bool over, vorn::Window&, vorn::App& app) {
                             (void)self.update(app, [&](Vael& v, vorn::Context<Vael>& c) {
                                 // hover reports whether the state changed, and a redraw is asked
                                 // for only then, so repeated hover events cost nothing.
                                 if (v.dock_->hover(over)) {
                                     c.notify();
                                 }
                             });
                         })
                         .child(std::move(row));
    // The field is laid over the buttons without affecting their layout, and is built only once it
    // is at least barely visible. Its 0.75 rem left inset equals the left padding in render_field.
    if (progress >= barely) {
        pill = std::move(pill).child(vorn::div()
                                         .absolute()
                                         .top(vorn::rems(0.25f))
                                         .right(vorn::rems(0.25f))
                                         .bottom(vorn::rems(0.25f))
                                         .left(vorn::rems(0.75f))
                                         .flex()
                                         .opacity(progress)
                                         .child(render_message(false, window, cx)));
    }
    return vorn::into_any_element(std::move(pill));
}

vorn::AnyElement Vael::render_field(bool follow_up, vorn::Window& window, vorn::Context<Vael>& cx, float width, float progress)
{
    float const rem = window.rem_size().value;
    auto const message = only("vael.message", ui::vael_target::VaelTargets::last(window, cx));
    // Uses the field's height from the last frame, so the corners change one frame after it grows.
    // At a rem of 16 the limit is 36.5 px: a height of 36 keeps the shell's own corners and 40
    // switches to the 1 rem radius. The extra half pixel absorbs rounding.
    bool const grown = message && message->size.height.value > 2.25f * rem + 0.5f;
    vorn::Div pill = dock::shell(cx).w(vorn::px(width)).pl(vorn::rems(0.75f));
    if (grown) {
        pill = std::move(pill).rounded(vorn::rems(1.0f));
    }
    return vorn::into_any_element(std::move(pill).child(vorn::div().flex().flex_1().min_w(vorn::px(0)).opacity(progress).child(
        render_message(follow_up, window, cx))));
}

void Vael::render_follow_up(util::SharedString placeholder, vorn::Context<Vael>& cx)
{
    // Setting the same placeholder again is skipped, so repeated calls with unchanged text do not
    // update the field's entity.
    if (links_->message_field().read(cx).placeholder == placeholder) {
        return;
    }
    links_->message_field().update(cx, [&](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>& c) {
        area.set_placeholder(std::move(placeholder), c);
    });
}

vorn::AnyElement Vael::render_message(bool follow_up, vorn::Window& window, vorn::Context<Vael>& cx)
{
    float const rem = window.rem_size().value;
    bool const written = !util::utf8::trim_white_space(std::string_view(links_->message_field().read(cx).content.text)).empty();
    bool const dark = theme::ActiveTheme::theme(cx).is_dark;
    // A fixed text width, so lines do not rewrap while the pill's width animates; the clipping
    // parent hides what does not fit yet. At a rem of 16 it is 256 - 12 - 4 - 1 - 28 = 211 px. The
    // 1 px is the row's gap, so change the two together.
    float const box = 256.0f - 0.75f * rem - 0.25f * rem - 1.0f - 1.75f * rem;
    vorn::Div row = vorn::div()
                        .flex()
                        .flex_1()
                        .flex_basis(vorn::relative(0.0f))
                        .min_w(vorn::px(0))
                        .items_end()
                        .gap(vorn::px(1))
                        .child(vorn::div()
                                   .flex()
                                   .flex_1()
                                   .flex_basis(vorn::relative(0.0f))
                                   .min_w(vorn::px(0))
                                   .items_center()
                                   .overflow_hidden()
                                   .child(vorn::div().flex_none().w(vorn::px(box)).child(vorn::AnyView(links_->message_field()))));
    std::optional<ui::icon_button::IconButton> button;
    // The main field keeps its send button even when blank, but disabled. A follow-up offers
    // dictation while blank and swaps to send as soon as something other than white space is
    // written.
    if (!follow_up || written) {
        button.emplace(vorn::ElementId("vael-send"), util::SharedString::from_static("Send"), ui::icon::IconName::ArrowUp);
        button->icon_size = 0.75f;
        button->primary = true;
        button->disabled = !written || exchange_->sending();
        button->on_click = listener([](Vael& v, vorn::ClickEvent const&, vorn::Window& w, vorn::Context<Vael>& c) { v.send(w, c); }, cx);
    } else {
        button.emplace(vorn::ElementId("vael-follow-up-dictate"), util::SharedString::from_static("Dictate to Vael"),
                       ui::icon::IconName::AudioLines);
        button->tone = ui::icon_button::IconButtonTone::Muted;
        button->on_click = listener([](Vael& v, vorn::ClickEvent const&, vorn::Window& w, vorn::Context<Vael>& c) { v.dictate(w, c); }, cx);
    }
    // Both branches above fill button, so it can be dereferenced here; the settings the two share
    // are applied once.
    button->size = ui::ControlSize::Small;
    button->circular = true;
    button->dark = dark;
    return vorn::into_any_element(std::move(row).child(std::move(*button).render(window, cx)));
}

}  // namespace workspace::vael
