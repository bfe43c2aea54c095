#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "api/ids.h"
#include "workspace/canvas/camera.h"

// Where the stage painted a card too small to be an element, and what a press there meets: the
// stage hit-tests the cards it paints itself.
namespace workspace::canvas::painted {

// The parts of a card on the stage, in stage pixels, laid out as the card element lays them out.
struct Parts {
    camera::Area card;
    camera::Area title;
    camera::Area panel;
    // The body text area inside the panel.
    camera::Area body;
    // Plot cards: the act strip at the panel's foot and the badge in it.
    std::optional<camera::Area> strip;
    std::optional<camera::Area> badge;
};

// What a press on a painted card met.
enum class Hit : std::uint8_t { Title, Body, Frame, Badge };

struct Placed {
    api::canvas::CardId id;
    Parts parts;
};

struct Found {
    std::size_t index;
    Hit hit;
};

// The topmost painted card under a stage point and its part, the cards in drawing order.
std::optional<Found> hit(std::span<Placed const> placed, camera::Point stage);

}  // namespace workspace::canvas::painted
