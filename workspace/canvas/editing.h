#pragma once

#include <cstdint>
#include <optional>

#include "api/ids.h"
#include "theme/type_scale.h"
#include "ui/text_area/text_area.h"
#include "vorn/app/app.h"
#include "workspace/canvas/typed_saves.h"

// The card field edited in place; the saves of what is typed there are in typed_saves.h.
namespace workspace::canvas::editing {

// Typed text is sent this long after the last change to a field.
inline constexpr std::chrono::milliseconds typed_delay{500};

struct Editing {
    api::canvas::CardId card;
    vorn::Entity<ui::text_area::TextArea> text_area;
    // The text area's loss of focus, then its events.
    std::vector<vorn::Subscription> subscriptions;
    Field field = Field::Title;

    // Restyles the text area so that its text keeps the size of the card text around it.
    void follow_zoom(double zoom, vorn::App& app) const;
};

// The text area's style for `field` at `zoom`.
theme::TypeStyle style(Field field, double zoom);

}  // namespace workspace::canvas::editing
