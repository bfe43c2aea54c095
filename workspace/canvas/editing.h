#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "api/ids.h"
#include "theme/type_scale.h"
#include "vorn/base/entity_map.h"
#include "workspace/canvas/typed_saves.h"

namespace ui::text_area {
class TextArea;
}  // namespace ui::text_area

// The card field edited in place; the saves of what is typed there are in typed_saves.h.
namespace workspace::canvas::editing {

// Typed text is sent this long after the last change to a field.
inline constexpr std::chrono::milliseconds typed_delay{500};

// The open edit of one field of one card, held for as long as its text area is shown.
class Editing {
public:
    // `subscriptions`: the text area's loss of focus, then its events, which end with the edit.
    Editing(api::canvas::CardId card, Field field, vorn::Entity<ui::text_area::TextArea> text_area,
            std::vector<vorn::Subscription> subscriptions)
        : card_(std::move(card)), field_(field), text_area_(std::move(text_area)), subscriptions_(std::move(subscriptions))
    {
    }

    [[nodiscard]] api::canvas::CardId const& card() const { return card_; }
    [[nodiscard]] Field field() const { return field_; }
    [[nodiscard]] bool edits(api::canvas::CardId const& card, Field field) const { return card_ == card && field_ == field; }
    [[nodiscard]] vorn::Entity<ui::text_area::TextArea> const& text_area() const { return text_area_; }

    // Restyles the text area so that its text keeps the size of the card text around it.
    void follow_zoom(double zoom, vorn::App& app) const;

private:
    api::canvas::CardId card_;
    Field field_ = Field::Title;
    vorn::Entity<ui::text_area::TextArea> text_area_;
    std::vector<vorn::Subscription> subscriptions_;
};

// The text area's style for `field` at `zoom`.
theme::TypeStyle style(Field field, double zoom);

}  // namespace workspace::canvas::editing
