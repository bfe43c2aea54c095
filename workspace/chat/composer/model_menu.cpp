// The composer's model menu.

#include <array>

#include "vorn/window/window.h"
#include "workspace/chat/composer/actions.h"
#include "workspace/chat/composer/view.h"

namespace workspace::chat::composer::view {

using api::model_catalog::ReasoningEffort;

namespace model_rows {

// Builds the rows of the model menu from lists that the caller has already prepared. Featured
// models come first, then an effort submenu, then a submenu with the remaining models, and empty
// groups are left out. Picking a row dispatches an action carrying the choice; nothing here
// changes the composer.
constexpr std::array<std::string_view, 7> effort_labels{"Off", "Minimal", "Low", "Medium", "High", "X-High", "Max"};

}  // namespace model_rows

// The enum's value is the index, with no range check, so the labels must keep the enum's order:
// value 3 reads "Medium".
std::string_view effort_label(ReasoningEffort effort) { return model_rows::effort_labels[static_cast<std::size_t>(effort)]; }

ui::context_menu::ContextMenu model_options(ui::context_menu::ContextMenu menu, std::vector<ModelChoice> const& choices)
{
    for (ModelChoice const& choice : choices) {
        menu = std::move(menu).checked_option(choice.label, choice.chosen, ChooseChatModel(choice.key));
    }
    return menu;
}

ui::context_menu::ContextMenu model_menu(ui::context_menu::ContextMenu menu, std::vector<ModelChoice> const& featured,
                                         std::vector<ModelChoice> const& others, std::vector<ReasoningEffort> const& levels,
                                         std::optional<ReasoningEffort> current, bool no_models)
{
    // This case replaces the whole menu: the other arguments are ignored, and the retry row is the
    // only one that can be picked.
    if (no_models) {
        return std::move(menu)
            .disabled_item(util::SharedString::from_static("Models could not be loaded"))
            .item(util::SharedString::from_static("Try again"), RetryChatModels{});
    }
    menu = model_options(std::move(menu), featured);
    bool const effort = !levels.empty();
    bool const more = !others.empty();
    // A separator goes in only when rows stand on both sides of it.
    if (!featured.empty() && (effort || more)) {
        menu = std::move(menu).separator();
    }
    if (effort) {
        // The lambda owns copies of the levels and the current effort, so it doesn't rely on the
        // caller's references.
        menu = std::move(menu).submenu(util::SharedString::from_static("Effort"),
                                       [levels, current](ui::context_menu::ContextMenu sub, vorn::Window&, vorn::App&) {
                                           for (ReasoningEffort level : levels) {
                                               sub = std::move(sub).option(util::SharedString::from_static(effort_label(level)),
                                                                           current == level, ChooseChatEffort(level));
                                           }
                                           return sub;
                                       },
                                       current ? std::optional(util::SharedString::from_static(effort_label(*current))) : std::nullopt);
        // With no featured models, three levels and two others, the menu reads Effort, separator,
        // More models.
        if (more) {
            menu = std::move(menu).separator();
        }
    }
    if (more) {
        menu = std::move(menu).submenu(util::SharedString::from_static("More models"),
                                       [others](ui::context_menu::ContextMenu sub, vorn::Window&, vorn::App&) {
                                           return model_options(std::move(sub), others);
                                       });
    }
    return menu;
}

}  // namespace workspace::chat::composer::view
