// The row under a recap: back to the page where the writer left off, or just thanks.

#include "theme/theme.h"
#include "companion/dock/caption.h"
#include "companion/dock/listener.h"
#include "companion/vael.h"

namespace workspace::vael {

// Builds two buttons side by side whose clicks run later against the companion through `listener`.
// The first hands over to `back_to_writing`, which needs the window to move the focus; the second
// goes straight to `dismiss_recap`. Either click ends the recap, since going back to the page
// dismisses it first.
std::optional<vorn::AnyElement> Vael::render_recap_actions(vorn::Window& window, vorn::Context<Vael>& cx)
{
    bool const dark = theme::ActiveTheme::theme(cx).is_dark;
    auto keep = dock::row_button(vorn::ElementId("vael-keep-writing"), util::SharedString::from_static("Keep writing"),
                                 ui::icon::IconName::Compose, dark);
    keep.on_click =
        listener([](Vael& v, vorn::ClickEvent const&, vorn::Window& w, vorn::Context<Vael>& c) { v.back_to_writing(w, c); }, cx);
    auto thanks =
        dock::row_button(vorn::ElementId("vael-thanks"), util::SharedString::from_static("Thanks"), ui::icon::IconName::Close, dark);
    thanks.on_click = listener([](Vael& v, vorn::ClickEvent const&, vorn::Window&, vorn::Context<Vael>& c) { v.dismiss_recap(c); }, cx);
    // Both handlers have to be set by now, as each button is moved into its own rendering here.
    return vorn::into_any_element(dock::row().child(std::move(keep).render(window, cx)).child(std::move(thanks).render(window, cx)));
}

}  // namespace workspace::vael
