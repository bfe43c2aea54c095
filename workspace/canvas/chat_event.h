#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "api/canvas.h"
#include "api/ids.h"
#include "util/shared_string.h"
#include "workspace/canvas/camera.h"

// What the canvas chat is aimed at and what it tells the canvas, apart from the chat itself, so
// that the canvas's header names them without the composer's headers.
namespace workspace::canvas::chat {

// The one card a request is aimed at.
struct Target {
    api::canvas::CardId card_id;
    // The id the composer's card chip carries.
    api::canvas::CardId chip_card_id;
    // "Untitled" for a card without a title.
    util::SharedString title;
    std::string_view kind_label;
    api::canvas::CardKind kind = api::canvas::CardKind::Character;
    friend bool operator==(Target const& a, Target const& b)
    {
        return a.card_id == b.card_id && a.chip_card_id == b.chip_card_id && a.title.view() == b.title.view() &&
               a.kind_label == b.kind_label && a.kind == b.kind;
    }
};

struct Send {
    std::string text;
};
struct Deselect {
    api::canvas::CardId id;
};
struct CardChanged {
    api::canvas::Card card;
};
struct CardCreated {
    std::optional<camera::Point> place_at;
    api::canvas::Card card;
};
struct WritingStarted {
    api::canvas::CardId id;
};
struct Written {
    api::canvas::CardId id;
    std::string text;
};
struct WritingFinished {
    api::canvas::CardId id;
};
struct WritingStopped {
    api::canvas::CardId id;
};
struct SessionEnded {};

using CanvasChatEvent = std::variant<Send, Deselect, CardChanged, CardCreated, WritingStarted, Written, WritingFinished,
                                     WritingStopped, SessionEnded>;

}  // namespace workspace::canvas::chat
