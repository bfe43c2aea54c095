// The row under a paragraph notice: put its fix in, keep it in the margin for later, or never hear
// it again.

#include "theme/theme.h"
#include "companion/dock/caption.h"
#include "companion/dock/dock.h"
#include "companion/dock/listener.h"
#include "companion/follow/reading_along.h"
#include "companion/kept_settings.h"
#include "companion/links.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace {

// The newest quiet keys kept, so the oldest can be raised again.
constexpr std::size_t quiet_limit = 200;

}  // namespace

// Gives nothing unless a paragraph notice is up. The row then depends on the state at drawing
// time: the fix button needs a notice with a fix, the later button needs a page, and the quiet
// button is always there.
std::optional<vorn::AnyElement> Vael::render_notice_actions(vorn::Window& window, vorn::Context<Vael>& cx)
{
    auto const* noticed = along_->noticed();
    if (!noticed) {
        return std::nullopt;
    }
    bool const dark = theme::ActiveTheme::theme(cx).is_dark;
    vorn::Div buttons = dock::row();
    if (noticed->notice.fix) {
        auto fix = dock::row_button(vorn::ElementId("vael-fix"), util::SharedString::from_static("Fix it"), ui::icon::IconName::Apply, dark);
        fix.on_click = listener(
            [](Vael& v, vorn::ClickEvent const&, vorn::Window&, vorn::Context<Vael>& c) {
                // The handler runs long after this drawing, when the notice may have changed or
                // gone. It therefore asks again and captures no pointer from the drawing, and it
                // does nothing if no fix is left to put in.
                auto const* shown = v.along_->noticed();
                if (!shown || !shown->notice.fix) {
                    return;
                }
                // The three texts are passed as strings of their own, because `shown` points at
                // state held by `along_`, the very object being called. The result is a message on
                // failure and empty on success.
                auto message = v.along_->put_fix_in(std::string(shown->paragraph), std::string(shown->notice.quote),
                                                      std::string(*shown->notice.fix), c);
                if (message) {
                    // The failure takes the place of the notice, and the figure is brought back in
                    // case it was hidden, so that the message can be seen.
                    v.along_->show(follow::NoticeView{follow::Failed{std::move(*message)}});
                    v.dock_->show();
                } else {
                    (void)v.along_->take_notice();
                }
                c.notify();
            },
            cx);
        // `child` consumes the row and hands it back, hence the move and the assignment. The order
        // of these calls is the order of the buttons.
        buttons = std::move(buttons).child(std::move(fix).render(window, cx));
    }
    if (along_->page()) {
        auto later =
            dock::row_button(vorn::ElementId("vael-later"), util::SharedString::from_static("Fix later"), ui::icon::IconName::Later, dark);
        later.on_click =
            listener([](Vael& v, vorn::ClickEvent const&, vorn::Window&, vorn::Context<Vael>& c) { v.keep_notice_for_later(c); }, cx);
        buttons = std::move(buttons).child(std::move(later).render(window, cx));
    }
    auto quiet_button = dock::row_button(vorn::ElementId("vael-quiet"), util::SharedString::from_static("Don\u2019t mention this again"),
                                         ui::icon::IconName::Quiet, dark);
    quiet_button.on_click =
        listener([](Vael& v, vorn::ClickEvent const&, vorn::Window&, vorn::Context<Vael>& c) { v.never_mention_again(c); }, cx);
    buttons = std::move(buttons).child(std::move(quiet_button).render(window, cx));
    return vorn::into_any_element(std::move(buttons));
}

void Vael::never_mention_again(vorn::Context<Vael>& cx)
{
    // Taking the notice removes it from `along_` and leaves it in this local, so `noticed` stays
    // valid to the end of the method. `get_if` gives null for another kind of notice, such as a
    // failure, and then no key is recorded.
    auto shown = along_->take_notice();
    auto* noticed = shown ? std::get_if<follow::Noticed>(&*shown) : nullptr;
    if (!noticed) {
        return;
    }
    // The key is made from the project and the notice. What `keep_quiet` returns after adding it
    // is written out under `keys::quiet`, so the stored setting follows the one in memory.
    auto const& quiet = along_->keep_quiet(follow::quiet_key(noticed->project_id, noticed->notice), quiet_limit);
    follow::keep_setting(links_->setting_writes(), keys::quiet, quiet, cx);
    cx.notify();
}

}  // namespace workspace::vael
