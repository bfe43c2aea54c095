// The floating window's root view: the companion's floating form, the companion's Escape and the
// actions of its menu, and the menu itself.

#include "ui/context_menu.h"
#include "ui/popup_opening.h"
#include "ui/vael_target.h"
#include "util/log.h"
#include "vorn/platform/platform.h"
#include "vorn/platform/platform_window.h"
#include "vorn/window/window.h"
#include "companion/afloat/afloat.h"
#include "companion/figure/menu.h"
#include "companion/vael.h"

namespace workspace::vael::afloat {

// Draws the floating window's content and carries the writer's input back to the companion. The
// root element hears Escape and the menu's actions and passes most of them through on_companion,
// which reaches the weakly held companion or logs that it is gone. Opening Orlith closes nothing
// here: bring_forward activates the application and then its main window, and the observers set up
// by follow_the_writer bring the companion back.
void bring_forward(vorn::Window& home, vorn::App& app)
{
    app.platform().activate(true);
    if (auto* platform = home.platform_window()) {
        platform->activate();
    }
}

namespace {

constexpr std::string_view companion_gone = "Vael went as the writer chose from its menu";

// Runs `f(Vael&, Window&, Context<Vael>&)` on the companion, or logs that it is gone.
template <typename F>
void on_companion(vorn::WeakEntity<Vael> const& companion, vorn::Window& window, vorn::App& app, F f)
{
    if (!companion.update(app, [&](Vael& v, vorn::Context<Vael>& c) { f(v, window, c); })) {
        util::log::debug(target, companion_gone);
    }
}

}  // namespace

Overlay::Overlay(vorn::WeakEntity<Vael> companion, vorn::Context<Overlay>& cx)
    : companion_(std::move(companion)), focus_handle_(cx->focus_handle())
{
}

// Builds the element tree afresh on each call: the handlers first, then the companion's view if it
// is afloat, then the open menu.
vorn::AnyElement Overlay::render(vorn::Window& window, vorn::Context<Overlay>& cx)
{
    ui::vael_target::VaelTargets::next_frame(window, cx);
    // The handlers run after render has returned, so they capture weak handles instead of `this`.
    auto companion = companion_;
    auto self = cx.weak_entity();
    vorn::Div root = vorn::div()
                         .id("vael-on-screen")
                         .size_full()
                         .track_focus(focus_handle_)
                         .on_key_down([companion](vorn::KeyDownEvent const& event, vorn::Window& window, vorn::App& app) {
                             if (event.keystroke.key != "escape") {
                                 return;
                             }
                             on_companion(companion, window, app, [](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) {
                                 // takes_escape is asked first; escape runs only when that returns
                                 // false.
                                 if (!v.takes_escape(w, c)) {
                                     v.escape(c);
                                 }
                             });
                         })
                         .on_action<menu::AskVael>([companion](menu::AskVael const&, vorn::Window& window, vorn::App& app) {
                             on_companion(companion, window, app, [](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) { v.ask(w, c); });
                         })
                         .on_action<menu::StayOnTop>([companion](menu::StayOnTop const&, vorn::Window& window, vorn::App& app) {
                             on_companion(companion, window, app, [](Vael& v, vorn::Window&, vorn::Context<Vael>& c) {
                                 // The new value is the opposite of the companion's present
                                 // choice, not of the state the menu was built with, which was
                                 // fixed when it opened.
                                 v.stay_on_top(!v.stays_on_top(), c);
                             });
                         })
                         .on_action<menu::HideVael>([companion](menu::HideVael const&, vorn::Window& window, vorn::App& app) {
                             on_companion(companion, window, app, [](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.hide(c); });
                         })
                         .on_action<OpenOrlith>([self](OpenOrlith const&, vorn::Window& window, vorn::App& app) {
                             (void)self.update(app, [&](Overlay& o, vorn::Context<Overlay>& c) { o.open_orlith(window, c); });
                         });
    // The window exists before record_afloat runs and may draw once more after the record is taken
    // out. In both cases the companion belongs to the main window, so its view is left out here.
    if (auto alive = companion_.upgrade(); alive && alive->read(cx).is_afloat()) {
        root = std::move(root).child(vorn::AnyView(*alive));
    }
    for (auto& menu : menu_.render(ui::menu_slot::host_priority, window, cx)) {
        root = std::move(root).child(std::move(menu));
    }
    return vorn::into_any_element(std::move(root));
}

// Places the menu 8 px to the right of the figure, level with its top, or on the left when the
// right side lacks room.
void Overlay::open_vael_menu(bool stays_on_top, vorn::Bounds<vorn::Pixels> figure, vorn::Window& window, vorn::Context<Overlay>& cx)
{
    // The press on the figure is outside the open menu, which it closes.
    if (menu_.open) {
        return;
    }
    // The side is chosen from this width before the menu is laid out, so it has to match the
    // min_width given below.
    float const width = 12.0f * window.rem_size().value;
    float left = figure.origin.x.value + figure.size.width.value + 8.0f;
    // With a rem of 16 px the menu is 192 px wide. Beside a hit area 48 px wide at x = 1700, left
    // is 1756, and 1756 + 192 + 8 = 1956 exceeds a viewport of 1920, so the menu moves to 1700 - 8
    // - 192 = 1500.
    if (left + width + 8.0f > window.viewport_size().width.value) {
        left = figure.origin.x.value - 8.0f - width;
    }
    open_menu(VaelMenu{}, ui::menu_slot::Placement::at({vorn::px(left), figure.origin.y}),
              [stays_on_top](ui::context_menu::ContextMenu menu, vorn::Window&, vorn::App&) {
                  return std::move(menu)
                      .label(util::SharedString::from_static("Vael"))
                      .min_width(12.0f)
                      .icon_item(util::SharedString::from_static("Ask Vael"), ui::icon::IconName::Chat, menu::AskVael())
                      .icon_option(util::SharedString::from_static("Stay on top"), ui::icon::IconName::Pin, stays_on_top,
                                   menu::StayOnTop())
                      .separator()
                      .icon_item(util::SharedString::from_static("Open Orlith"), ui::icon::IconName::AppWindow, OpenOrlith())
                      .icon_item(util::SharedString::from_static("Hide Vael"), ui::icon::IconName::HideVael, menu::HideVael());
              },
              window, cx);
}

// The main window's handle comes from the companion, so nothing happens once the companion is
// gone. A main window that is gone is only logged.
void Overlay::open_orlith(vorn::Window&, vorn::Context<Overlay>& cx)
{
    auto companion = companion_.upgrade();
    if (!companion) {
        return;
    }
    auto const home = companion->read(cx).app_window();
    auto activated = cx->update_window_id<vorn::Window>(home.window_id(), [](vorn::Window& window, vorn::App& app) {
        bring_forward(window, app);
    });
    if (!activated) {
        util::log::debug(target, "Orlith's window went as the writer opened it: {}", activated.error().message());
    }
}

}  // namespace workspace::vael::afloat
