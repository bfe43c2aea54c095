// What stands beside the open page.

#include "workspace/side_panel/side_panel.h"

namespace workspace::side_panel {

// Closed has no test of its own; it is what remains once the chat and the outline are ruled out.
writing_view::SidePanel SidePanel::kind() const
{
    if (is<panels::Chat>()) {
        return writing_view::SidePanel::Chat;
    }
    if (is<panels::Outline>()) {
        return writing_view::SidePanel::Outline;
    }
    return writing_view::SidePanel::None;
}

std::optional<vorn::Entity<chat::ChatPanel>> SidePanel::chat() const
{
    if (auto const* shown = std::get_if<panels::Chat>(&value)) {
        return shown->panel;
    }
    return std::nullopt;
}

// Keeps the order of the input and does not sort by the numbers it assigns.
std::vector<assist::scenes::CaretScene> caret_scenes(std::span<outline::scenes::OutlineScene const> scenes)
{
    std::vector<assist::scenes::CaretScene> made;
    made.reserve(scenes.size());
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        auto const& scene = scenes[i];
        // The fallback is the index in the whole list, not a count of unnumbered scenes: positions
        // unset, 7, unset become 0, 7, 2.
        made.push_back(assist::scenes::CaretScene{scene.title, scene.summary, scene.characters, scene.page_number,
                                                  scene.position.value_or(static_cast<std::uint32_t>(i))});
    }
    return made;
}

}  // namespace workspace::side_panel
