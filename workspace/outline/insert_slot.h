#pragma once

#include <variant>

#include "theme/easing.h"
#include "vorn/app/app.h"
#include "vorn/element/element.h"
#include "workspace/outline/insert_slot/continue_form.h"
#include "workspace/outline/insert_slot/menu.h"
#include "workspace/outline/scenes.h"

// The one open place after a scene where the writer adds scenes: the insert menu, the
// continue-from-here form, or the card of scenes being drafted there.
namespace workspace::outline::insert_slot {

// The curve of the kit's enter motions; the band and the card fade in along it.
inline constexpr theme::Easing reveal_easing{0.16f, 1.0f, 0.3f, 1.0f};

using SlotView = std::variant<menu::MenuFocus, continue_form::Continue>;

struct InsertSlot {
    scenes::SceneKey at;
    SlotView view;
    vorn::FocusHandle focus;
    vorn::Subscription focus_out;

    continue_form::Continue* form() { return std::get_if<continue_form::Continue>(&view); }
    continue_form::Continue const* form() const { return std::get_if<continue_form::Continue>(&view); }
    // Scenes are being generated here: the slot can be neither replaced nor closed by focus.
    bool drafting() const { return form() != nullptr && form()->drafting.has_value(); }
};

// What the list tells the place after a scene.
struct Row {
    std::optional<std::uint32_t> page_number;
    std::size_t position = 0;  // the anchor's place in its page group, from 0
    bool first = false;        // the first place of the whole outline
};

// `element` fading in over 120 ms the first time it is drawn.
vorn::AnyElement reveal(vorn::AnyElement element);

// "Drafting 1 scene", "Drafting 3 scenes".
std::string drafting_text(std::uint32_t count);
// The number of the `i`-th scene to come after the anchor at `position`: 1.3 on page 1.
std::string drafting_number(Row const& row, std::uint32_t i);

}  // namespace workspace::outline::insert_slot
