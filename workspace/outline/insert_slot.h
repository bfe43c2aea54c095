#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "theme/easing.h"
#include "vorn/base/focus.h"
#include "vorn/base/runtime.h"
#include "workspace/outline/insert_slot/continue_form.h"
#include "workspace/outline/insert_slot/menu.h"
#include "workspace/outline/scenes.h"

namespace vorn {
class AnyElement;
}  // namespace vorn
namespace workspace::outline {
struct OutlineTestView;
}  // namespace workspace::outline

// The one open place after a scene where the writer adds scenes: the insert menu, the
// continue-from-here form, or the card of scenes being drafted there.
namespace workspace::outline::insert_slot {

// The curve of the kit's enter motions; the band and the card fade in along it.
inline constexpr theme::Easing reveal_easing{0.16f, 1.0f, 0.3f, 1.0f};

using SlotView = std::variant<menu::MenuFocus, continue_form::Continue>;

// The slot while it is open: after which scene, what it shows, and the focus it holds; at most one
// is open. While it drafts scenes it can be neither replaced nor closed by focus.
class InsertSlot {
public:
    // Opens the slot after `at` on its menu, in place of one open before; `focus_out` closes it.
    void open(scenes::SceneKey at, menu::MenuFocus menu, vorn::FocusHandle focus, vorn::Subscription focus_out);
    // Whether a slot was open, which is now closed.
    bool close() { return std::exchange(open_, std::nullopt).has_value(); }

    [[nodiscard]] bool is_open() const { return open_.has_value(); }
    [[nodiscard]] bool opens_at(scenes::SceneKey const& key) const { return open_ && open_->at == key; }
    // The scene the slot opens after, its focus: only while it is open.
    [[nodiscard]] scenes::SceneKey const& at() const { return open_->at; }
    [[nodiscard]] vorn::FocusHandle const& focus() const { return open_->focus; }
    // What the slot shows: its menu, or its continue form; none when closed or showing the other.
    [[nodiscard]] menu::MenuFocus const* menu() const;
    [[nodiscard]] continue_form::Continue* form();
    [[nodiscard]] continue_form::Continue const* form() const;
    // Scenes are being generated here.
    [[nodiscard]] bool drafting() const { return form() != nullptr && form()->drafting.has_value(); }
    // A number for what the slot after `key` shows that changes with its height; 0 when no slot is
    // open there.
    [[nodiscard]] std::uint64_t look_at(scenes::SceneKey const& key) const;

    // The slot shows the continue form in place of its menu.
    void show_form(continue_form::Continue form);
    // The scene made here under `local` is saved as `saved`.
    void rekey(scenes::SceneKey const& local, scenes::SceneKey const& saved);

private:
    friend struct ::workspace::outline::OutlineTestView;

    struct Open {
        scenes::SceneKey at;
        SlotView view;
        vorn::FocusHandle focus;
        vorn::Subscription focus_out;
    };
    std::optional<Open> open_;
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
