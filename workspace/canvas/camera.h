#pragma once

#include <optional>
#include <span>

#include "api/canvas.h"

// The camera over the canvas's world and the geometry that follows from it: zooming about a
// point, fitting the cards, the world the stage shows and draws, the grid's spacing and the spot
// a new card takes. Pure functions of their arguments, so each rule is tested apart from the view.
namespace workspace::canvas::camera {

inline constexpr double MIN_ZOOM = 0.02;
inline constexpr double MAX_ZOOM = 2.5;
inline constexpr double zoom_in_step = 1.1;
inline constexpr double zoom_out_step = 0.9;
// Stage pixels kept free around the cards when the view is fitted onto them, both sides together.
inline constexpr double fit_margin = 192;
inline constexpr double NEW_CARD_WIDTH = 312;
inline constexpr double NEW_CARD_HEIGHT = 253;
inline constexpr double CARD_GAP = 24;

// Where the world origin is drawn on the stage (logical pixels from its top-left corner), and the
// stage pixels per world unit.
struct Camera {
    double x = 0;
    double y = 0;
    double zoom = 1;
    friend bool operator==(Camera const&, Camera const&) = default;
};

// A world rectangle.
struct Area {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(Area const&, Area const&) = default;
};

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(Point const&, Point const&) = default;
};

struct Extent {
    double width = 0;
    double height = 0;
};

// A zoom raised to MIN_ZOOM, then lowered to MAX_ZOOM.
double clamp(double zoom);
// To the nearest thousandth, halves away from zero: what the service keeps of a camera.
double thousandths(double value);
Camera rounded(Camera camera);
// The camera a saved viewport gives: clamped, or the origin at zoom 1 when a value is not finite.
Camera from_viewport(api::canvas::Viewport const& viewport);

// Whole world units, halves up: where a dragged card lands and the grid's pixel offset.
double whole(double value);

Point world_of(Camera const& camera, Point stage);

// Zooms by `factor` so that the world point under `stage` stays there.
Camera zoom_at(Camera const& camera, Point stage, double factor);
// Centres the cards' box on the stage, leaving the fit margin free along the axis that limits the
// zoom, which stays between the minimum and `max_zoom`; none without cards.
std::optional<Camera> centred(std::span<api::canvas::Card const> cards, Extent stage, double max_zoom);
// Centres the cards' box on the stage with the fit margin, or zoom 1 about the stage's centre when
// there are none.
Camera fitted(Camera const& camera, std::span<api::canvas::Card const> cards, Extent stage);

// The world the stage shows, and the one it draws: the stage grown by its larger side on every edge.
Area view(Camera const& camera, Extent stage);
Area drawn_area(Camera const& camera, Extent stage);
bool meets(Area const& box, Area const& area);

// Pixels between grid dots: 28 world units, doubled until the dots are at least 14 pixels apart.
double grid_spacing(double zoom);

// The free spot nearest the middle of the view for a new card, keeping the gap from `occupied`.
Area open_position(Camera const& camera, Extent stage, std::span<Area const> occupied);

}  // namespace workspace::canvas::camera
