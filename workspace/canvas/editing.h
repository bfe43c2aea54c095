#pragma once

#include <cstdint>
#include <optional>

#include "api/ids.h"
#include "theme/type_scale.h"
#include "ui/text_area/text_area.h"
#include "vorn/app/app.h"

// The card field edited in place and the saves of what was typed into card fields.
namespace workspace::canvas::editing {

enum class Field : std::uint8_t { Title, Body };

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

// One card field's typed text on its way to the service: the save waiting its delay, and whether
// one is being answered. Saves of one field go one at a time, so the newest text is the last the
// service gets: a save due while another is answered waits for that answer.
struct TypedSave {
    std::optional<vorn::Task<void>> waiting;
    bool in_flight = false;
    bool due = false;
};

}  // namespace workspace::canvas::editing
