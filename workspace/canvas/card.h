#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "api/canvas.h"
#include "theme/theme.h"
#include "ui/anchors.h"
#include "vorn/app/app.h"
#include "vorn/element/into_element.h"
#include "workspace/canvas/camera.h"
#include "workspace/canvas/editing.h"

namespace workspace::canvas {
class Canvas;
}  // namespace workspace::canvas

// One card as the stage draws it each frame: a coloured card of its kind with a title row, a body
// panel and, on plot cards, the act badge; everything on it scales with the zoom.
namespace workspace::canvas::card {

// What the stage gathers of one card's state for drawing it.
struct CardLook {
    camera::Point origin;
    std::optional<std::string_view> written;
    std::optional<vorn::FocusHandle> focus;
    editing::Editing const* editing = nullptr;
    ui::anchors::Anchors anchors;
    bool selected = false;
    bool focused = false;
    bool menu_open = false;
};

inline constexpr theme::TypeStyle title_style{0.875f, 500.0f, 1.2858f, 0.0f, theme::Face::Sans};
inline constexpr theme::TypeStyle body_style{0.875f, 400.0f, 1.4286f, 0.0f, theme::Face::Sans};
inline constexpr theme::TypeStyle act_style{0.75f, 500.0f, 1.3334f, 0.0f, theme::Face::Sans};

// What the title row of a card being written in by the companion reads.
inline constexpr std::string_view writing_status = "Writing...";

// The body a card of `kind` shows while its own is blank.
std::string_view placeholder(api::canvas::CardKind kind);

// A run of card text at the zoom, or nothing when it would be under a pixel tall.
std::optional<vorn::AnyElement> text(util::SharedString content, theme::TypeStyle const& style, theme::Theme const& theme,
                                     float rem, double zoom);

// The card shadows at the zoom: offsets, blur and spread multiplied by it.
std::vector<vorn::BoxShadow> scaled(std::vector<vorn::BoxShadow> shadows, float z);

// The in-place text input inside the title row or the body; presses in it stay there.
vorn::AnyElement editing_slot(vorn::Entity<ui::text_area::TextArea> const& text_area);

vorn::AnyElement render_card(api::canvas::Card const& card, CardLook const& look, camera::Camera const& camera, float rem,
                             vorn::Window& window, vorn::Context<Canvas>& cx);

}  // namespace workspace::canvas::card
