// The composer's operations on its lens choices.

#include "ui/popup_opening.h"
#include "vorn/window/window.h"
#include "workspace/chat/composer/composer.h"

#include "ui/context_menu.h"
#include "ui/menu_slot.h"
#include "workspace/chat/composer/actions.h"

namespace workspace::chat::composer {

// Applies key presses and persona changes to the composer's lens, and opens the lens's two menus.
// A press is offered to the lens, and the returned flag tells the caller whether to stop it there.
// Changes end in a notify so the composer is drawn again, and several refresh the placeholder
// first, since it depends on the lens's state.
bool Composer::lens_key(std::string_view key, std::optional<char32_t> typed, bool shift, vorn::Window&,
                        vorn::Context<Composer>& cx)
{
    // Read before the lens sees the key, because the call may open or close the query and the
    // comparison below needs the earlier state.
    bool const was_open = lens.query.has_value();
    bool const consumed = lens.key({key, typed, shift});
    // A press that closes the mention and goes on (Tab, a space, a stray character) brings the
    // placeholder back too.
    if (consumed || was_open != lens.query.has_value()) {
        show_placeholder(cx);
        cx.notify();
    }
    return consumed;
}

void Composer::choose_persona(api::lens::Persona persona, vorn::Context<Composer>& cx)
{
    lens.choose(persona);
    show_placeholder(cx);
    cx.notify();
}

void Composer::end_lens(vorn::Context<Composer>& cx)
{
    lens.end();
    // Whichever menu is open closes too, so no menu of the ended lens stays up.
    menu.open.reset();
    show_placeholder(cx);
    cx.notify();
}

void Composer::remove_persona(api::lens::Persona persona, vorn::Window& window, vorn::Context<Composer>& cx)
{
    lens.remove(persona);
    if (vorn::WindowInput* input = window.input()) {
        input->focus(focus_, cx);
    }
    cx.notify();
}

void Composer::open_lens_menu(ComposerMenu which, vorn::Window& window, vorn::Context<Composer>& cx)
{
    bool const audience = which == ComposerMenu::LensAudience;
    auto const bounds = anchors.get(audience ? "chat-lens-audience" : "chat-lens-policy");
    // Without recorded bounds for the button there is nowhere to place the menu, so the request is
    // dropped.
    if (!bounds) {
        return;
    }
    // Copied so that the builder lambda holds its own values: the check marks show the choices as
    // they stood at opening.
    auto const policy = lens.policy;
    auto const chosen_audience = lens.audience;
    open_menu(which, ui::menu_slot::Placement::above_near(*bounds),
              [audience, policy, chosen_audience](ui::context_menu::ContextMenu menu, vorn::Window&, vorn::App&) {
                  if (audience) {
                      menu = std::move(menu).label(util::SharedString::from_static("Reader audience options"));
                      for (auto preset : lens::all_audiences) {
                          menu = std::move(menu).checked_option(util::SharedString::from_static(lens::label(preset)),
                                                                preset == chosen_audience, ChooseLensAudience(preset));
                      }
                      return menu;
                  }
                  menu = std::move(menu).label(util::SharedString::from_static("Lens response mode options"));
                  for (auto mode : lens::all_policies) {
                      menu = std::move(menu).checked_option(util::SharedString::from_static(lens::label(mode)), mode == policy,
                                                            ChooseLensPolicy(mode));
                  }
                  return menu;
              },
              window, cx);
}

}  // namespace workspace::chat::composer
