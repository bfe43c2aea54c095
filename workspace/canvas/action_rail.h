#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "api/canvas.h"
#include "workspace/canvas/camera.h"

// The action rail beside the selected cards: its four panels, the rows each panel offers for the
// selection, and where the rail and its open panel stand on the stage. Pure functions of the
// previous frame's bounds, so each placement rule is tested apart from the view.
namespace workspace::canvas::action_rail {

inline constexpr double rail_width = 40;
inline constexpr double rail_height = 142;
// Stage pixels kept between the rail and the selection, and between the rail and the stage's edges.
inline constexpr double area_gap = 16;
inline constexpr double edge_gap = 8;
inline constexpr double panel_max_width = 232;

enum class RailPanel : std::uint8_t { Develop = 0, Branch = 1, Connect = 2, More = 3 };
inline constexpr std::array<RailPanel, 4> panels{RailPanel::Develop, RailPanel::Branch, RailPanel::Connect, RailPanel::More};

// The word in the panel's element ids, and its heading, tooltip and accessible label.
std::string_view word(RailPanel panel);
std::string_view heading(RailPanel panel);

struct Prompt {
    std::string prompt;
    // A new card beside the selection; otherwise the selected card changes in place.
    bool beside = false;
    friend bool operator==(Prompt const&, Prompt const&) = default;
};
// Text for the canvas composer, which takes it and the focus; nothing is sent.
struct Compose {
    std::string text;
    friend bool operator==(Compose const&, Compose const&) = default;
};
struct Relate {
    api::canvas::RelationKind kind = api::canvas::RelationKind::RelatedTo;
    friend bool operator==(Relate const&, Relate const&) = default;
};
struct Duplicate {
    friend bool operator==(Duplicate const&, Duplicate const&) = default;
};
struct Delete {
    friend bool operator==(Delete const&, Delete const&) = default;
};
using RowAction = std::variant<Prompt, Compose, Relate, Duplicate, Delete>;

enum class RowTone : std::uint8_t { Plain = 0, Accent = 1, Destructive = 2 };

struct Row {
    RowAction action;
    std::string_view label;
    std::optional<std::string_view> description;
    RowTone tone = RowTone::Accent;
    friend bool operator==(Row const&, Row const&) = default;
};

// The selected card when the selection is exactly one loaded card; any other selection is a set.
struct Subject {
    api::canvas::CardKind kind = api::canvas::CardKind::Character;
    std::string_view title;
};

// The rows of a panel for the selection; none for Connect with a single card, which shows the
// connect panel instead.
std::vector<Row> rows(RailPanel panel, std::optional<Subject> const& single);

// A window or stage rectangle in logical pixels.
struct Box {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    friend bool operator==(Box const&, Box const&) = default;
};

// The rail's stage-local top-left corner and its side.
struct Placement {
    double x = 0;
    double top = 0;
    // The rail stands right of the selection.
    bool right = true;
    friend bool operator==(Placement const&, Placement const&) = default;
};

// Where the rail stands beside the selection's world area on a stage of `stage` size, kept clear of
// the stage-local obstacles (the tray, then the chat) that share its column.
Placement place_rail(camera::Area const& area, camera::Camera const& camera, camera::Extent stage,
                     std::vector<Box> const& obstacles);

// The open panel's column, stage-local: its left edge, width and available height, and the spacer
// above the panel that levels it with the rail.
struct PanelPlacement {
    double x = 0;
    double width = 0;
    double height = 0;
    double spacer = 0;
    friend bool operator==(PanelPlacement const&, PanelPlacement const&) = default;
};

// Window bounds as recorded in the previous frame; the panel's own ones are absent until measured.
struct Recorded {
    Box stage;
    std::optional<Box> panel;
    std::optional<Box> tray;
    std::optional<Box> chat;
};

PanelPlacement place_panel(Placement const& rail, Recorded const& recorded, double rem);

}  // namespace workspace::canvas::action_rail
