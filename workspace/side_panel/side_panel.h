#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "assist/scenes/scenes.h"
#include "vorn/app/app.h"
#include "workspace/chat/panel.h"
#include "workspace/outline/outline.h"
#include "workspace/writing_view/writing_view.h"

// What stands beside the open page: nothing, the chat or the outline, never two at once; and the
// outline the workspace keeps for the open page's project while it is hidden.
namespace workspace::side_panel {

inline constexpr std::string_view log_target = "workspace::side_panel";

namespace panels {
struct Closed {};
// The one strong handle on the chat panel: replacing the side panel drops it and its
// subscription, so every opening of the chat builds a new panel.
struct Chat {
    vorn::Entity<chat::ChatPanel> panel;
    vorn::Subscription subscription;
};
// The outline itself lives in the kept `ProjectOutline`, which outlives its being hidden.
struct Outline {};
}  // namespace panels

struct SidePanel {
    std::variant<panels::Closed, panels::Chat, panels::Outline> value;

    template <typename Kind>
    bool is() const
    {
        return std::holds_alternative<Kind>(value);
    }
    // The writing view's name for this kind of panel.
    writing_view::SidePanel kind() const;
    // The chat panel while the chat is beside the page.
    std::optional<vorn::Entity<chat::ChatPanel>> chat() const;
};

struct ProjectOutline {
    vorn::Entity<outline::Outline> outline;
    vorn::Subscription events;
    // Every notification of the outline hands its scenes to the continuation at the caret.
    vorn::Subscription observer;
};

// The outline's scenes as the continuation at the caret takes them, in the outline's order: a
// scene's own number orders it, else its zero-based place in the list.
std::vector<assist::scenes::CaretScene> caret_scenes(std::span<outline::scenes::OutlineScene const> scenes);

}  // namespace workspace::side_panel
