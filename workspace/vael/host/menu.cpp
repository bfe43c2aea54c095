// The workspace's side of the companion's menu: the menu opened in its slot beside the figure,
// and its root's listeners for the actions the rows dispatch.

#include "workspace/vael/host/menu.h"

#include "ui/context_menu.h"
#include "ui/popup_opening.h"
#include "vorn/window/window.h"
#include "workspace/menus/menus.h"
#include "workspace/settings/nav/actions.h"
#include "companion/figure/menu.h"
#include "companion/vael.h"
#include "workspace/workspace.h"

namespace workspace::vael {

namespace menu {

namespace {

// Runs `f(Vael&, Window&, Context<Vael>&)` on the workspace's companion, when it has one.
template <typename F>
void on_companion(vorn::WeakEntity<Workspace> const& workspace, vorn::Window& window, vorn::App& app, F f)
{
    // The weak handle is upgraded on each call, so an action arriving after the workspace is
    // released does nothing, and neither does one for a workspace without a companion. The
    // function runs inside the companion's update and has finished when this returns, which is why
    // capturing by reference is enough.
    auto owner = workspace.upgrade();
    if (!owner) {
        return;
    }
    if (auto companion = owner->read(app).vael()) {
        companion->update(app, [&](Vael& v, vorn::Context<Vael>& c) { f(v, window, c); });
    }
}

}  // namespace

// Each listener captures a weak handle, so the element tree does not keep the workspace alive. All
// the actions go to the companion through on_companion except ShowMemories, which the workspace
// handles itself. An action given to a new menu row needs a listener here or elsewhere above the
// focus, or choosing the row has no effect.
vorn::Div handle_actions(vorn::Div root, vorn::WeakEntity<Workspace> workspace)
{
    return std::move(root)
        .capture_key_down([workspace](vorn::KeyDownEvent const& event, vorn::Window& window, vorn::App& app) {
            if (event.keystroke.key != "escape") {
                return;
            }
            // The key goes on to the focused element either way.
            on_companion(workspace, window, app, [](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) {
                // Escape is acted on here only when the companion does not claim the key for
                // itself through takes_escape; otherwise it would be handled twice.
                if (!v.takes_escape(w, c)) {
                    v.escape(c);
                }
            });
        })
        .on_action<AskVael>([workspace](AskVael const&, vorn::Window& window, vorn::App& app) {
            on_companion(workspace, window, app, [](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) { v.ask(w, c); });
        })
        .on_action<HideVael>([workspace](HideVael const&, vorn::Window& window, vorn::App& app) {
            on_companion(workspace, window, app, [](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.hide(c); });
        })
        .on_action<StayOnTop>([workspace](StayOnTop const&, vorn::Window& window, vorn::App& app) {
            // The action carries no value, so the listener reads the present setting and passes
            // its opposite: choosing the row while the companion stays on top turns that off.
            on_companion(workspace, window, app,
                         [](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.stay_on_top(!v.stays_on_top(), c); });
        })
        .on_action<FollowMe>([workspace](FollowMe const&, vorn::Window& window, vorn::App& app) {
            on_companion(workspace, window, app, [](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) { v.follow_me(w, c); });
        })
        .on_action<WatchMyVoice>([workspace](WatchMyVoice const&, vorn::Window& window, vorn::App& app) {
            on_companion(workspace, window, app, [](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) { v.watch_my_voice(w, c); });
        })
        .on_action<ReadThisPage>([workspace](ReadThisPage const&, vorn::Window& window, vorn::App& app) {
            on_companion(workspace, window, app, [](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.read_this_page(c); });
        })
        .on_action<WhereWasI>([workspace](WhereWasI const&, vorn::Window& window, vorn::App& app) {
            on_companion(workspace, window, app, [](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.ask_where_was_i(true, c); });
        })
        .on_action<ShowMemories>([workspace](ShowMemories const&, vorn::Window& window, vorn::App& app) {
            (void)workspace.update(app, [&](Workspace& w, vorn::Context<Workspace>& c) { w.open_vael_memories(window, c); });
        });
}

}  // namespace menu

}  // namespace workspace::vael

namespace workspace {

// Places the menu beside the figure, to its right when there is room and else to its left, then
// fills it with the rows that suit the flags.
void Workspace::open_vael_menu(vorn::Bounds<vorn::Pixels> figure, vael::menu::Flags flags, vorn::Window& window,
                               vorn::Context<Workspace>& cx)
{
    // The figure 12 is repeated in the menu's own width below. The two must change together, or
    // the room test and the left-hand position no longer fit the menu drawn. With a rem of 16
    // pixels this is 192.
    float const width = 12.0f * window.rem_size().value;
    float left = figure.origin.x.value + figure.size.width.value + 8.0f;
    // Example with a width of 192 and a viewport of 1000: a figure at 800, 60 wide, puts the menu
    // at 868, and 868 + 192 + 8 is 1068, too far. It moves to 800 - 8 - 192 = 600 and ends at 792,
    // 8 pixels before the figure.
    if (left + width + 8.0f > window.viewport_size().width.value) {
        left = figure.origin.x.value - 8.0f - width;
    }
    // The top of the menu lines up with the top of the figure on either side.
    auto const place = ui::menu_slot::Placement::at({vorn::px(left), figure.origin.y});
    open_menu(menus::MenuOwner{menus::MenuOwner::Vael{}}, place,
              [flags](ui::context_menu::ContextMenu menu, vorn::Window&, vorn::App&) {
                  using vael::menu::AskVael;
                  // Each builder call consumes the menu and hands back the extended one, so the
                  // result has to be assigned again before the next condition adds to it. The
                  // flags are captured by value, so the rows and their marks show the state given
                  // when the menu was opened.
                  menu = std::move(menu)
                             .label(util::SharedString::from_static("Vael"))
                             .width(12.0f)
                             .icon_item(util::SharedString::from_static("Ask Vael"), ui::icon::IconName::Chat, AskVael())
                             .icon_option(util::SharedString::from_static("Follow me"), ui::icon::IconName::FollowMe, flags.follows,
                                          vael::menu::FollowMe());
                  // Watching the voice is offered only while the companion follows the writer, so
                  // this row appears after Follow me has been turned on and the menu opened again.
                  if (flags.follows) {
                      menu = std::move(menu).icon_option(util::SharedString::from_static("Watch my voice"), ui::icon::IconName::WritingVoice,
                                                         flags.watches_voice, vael::menu::WatchMyVoice());
                  }
                  menu = std::move(menu).icon_option(util::SharedString::from_static("Stay on top"), ui::icon::IconName::Pin,
                                                     flags.stays_on_top, vael::menu::StayOnTop());
                  // Both rows concern the page being followed and are left out when there is none.
                  if (flags.page_followed) {
                      menu = std::move(menu)
                                 .icon_item(util::SharedString::from_static("Read this page"), ui::icon::IconName::ReadPage,
                                            vael::menu::ReadThisPage())
                                 .icon_item(util::SharedString::from_static("Where was I?"), ui::icon::IconName::Recap,
                                            vael::menu::WhereWasI());
                  }
                  // These rows are present whatever the flags say. Settings dispatches the
                  // settings window's own action with the companion's section as a byte, so it has
                  // no listener in handle_actions.
                  return std::move(menu)
                      .separator()
                      .icon_item(util::SharedString::from_static("Memories"), ui::icon::IconName::Memory, vael::menu::ShowMemories())
                      .icon_item(util::SharedString::from_static("Settings"), ui::icon::IconName::Settings,
                                 settings::nav::ShowSettings(settings::byte_of(settings::SettingsSection::Vael)))
                      .icon_item(util::SharedString::from_static("Hide Vael"), ui::icon::IconName::HideVael, vael::menu::HideVael());
              },
              window, cx);
}

}  // namespace workspace
