// The windows' own prompts drawn in the theme's dialog colours.
#include "ui/prompt.h"

#include "theme/theme.h"
#include "ui/roles.h"
#include "vorn/app/app.h"
#include "vorn/window/prompts.h"

namespace ui::prompt {

// Supplies prompt colours from the active theme's palette; init registers the function itself, not
// its result.
vorn::PromptColors colors(vorn::App const& app)
{
    if (!app.has_global<theme::Theme>()) {
        return {};
    }
    theme::Palette const& palette = theme::ActiveTheme::theme(app).palette();
    // Filled by position, so this order has to match the members of PromptColors.
    return {palette.*roles::dialog_surface, palette.*roles::text, palette.*roles::border, palette.*roles::focus_ring,
            palette.*roles::scrim};
}

void init(vorn::App& app) { vorn::set_fallback_prompt_builder(app, vorn::fallback_prompt_builder(&colors)); }

}  // namespace ui::prompt
