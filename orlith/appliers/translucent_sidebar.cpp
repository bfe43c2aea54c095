// Applying and keeping the translucent sidebar choice.

#include "orlith/appliers/appliers.h"
#include "orlith/appliers/keep_settings.h"
#include "theme/actions.h"
#include "theme/theme.h"
#include "vorn/app/app.h"

namespace orlith::translucent_sidebar {

// Applies a changed translucency to the theme first and then queues it to be kept as "on" or
// "off", so a failed write costs only the kept value and not the visible one.
void init(vorn::App& app, workspace::local::LocalStore store)
{
    app.on_action<theme::SetTranslucentSidebar>([store = std::move(store)](theme::SetTranslucentSidebar const& chosen, vorn::App& app) {
        // An unchanged value returns early, which saves a needless write.
        if (app.global<theme::Theme>().translucent_sidebar == chosen.translucent) {
            return;
        }
        theme::set_translucent_sidebar(chosen.translucent, app);
        appliers::keep_settings(app, store, {{"desktop:translucent-sidebar", chosen.translucent ? "on" : "off"}},
                                "orlith::translucent_sidebar", "the sidebar's translucency could not be kept: {}");
    });
}

}  // namespace orlith::translucent_sidebar
