// The figure's eight poses: their shapes, blending, colours and centres.

#include "presence/cursor.h"

namespace presence::cursor {

namespace drawn {

// Holds the figure's poses as static tables that the painter reads in place. Rows of POSES refer
// by span to the shape arrays, and the arrow's polygon refers to these points, so the arrays must
// live as long as POSES. The painter also finds an outline's edges by the address of its points,
// which all arrow poses share.
constexpr std::array<Point, 4> arrow_points{{{1, 1}, {8.6, 21.4}, {12.8, 13.4}, {20.4, 8.4}}};

Shape const arrow[] = {Polygon{1.4, arrow_points}};
Shape const spinner[] = {Arc{7, 1.9, 0.5, {10.5, 11}}};
Shape const beam[] = {
    Capsule{1.1, {0, -8.6}, {0, 8.6}},
    Capsule{0.95, {-3.4, -9.4}, {3.4, -9.4}},
    Capsule{0.95, {-3.4, 9.4}, {3.4, 9.4}},
};
// The two strokes share the point (8, 14.5), where the pose's blend of 1.5 rounds the inner
// corner.
Shape const check[] = {
    Capsule{2, {4, 10.5}, {8, 14.5}},
    Capsule{2, {8, 14.5}, {16.5, 5}},
};

constexpr std::array<std::uint32_t, 6> calm{0x7cc4ff, 0xeef0ff, 0xffb547, 0x5fb0ff, 0xd9defa, 0xffa333};
constexpr std::array<std::uint32_t, 6> green{0x5fe8c0, 0xecfff7, 0xb6ee6e, 0x40d8ab, 0xd6f5e8, 0x9edd52};
constexpr std::array<std::uint32_t, 6> red{0xff7d93, 0xfff0f0, 0xffa45c, 0xff6582, 0xf9dede, 0xff9442};

constexpr Point arrow_centre{10.5, 11};

}  // namespace drawn

// The row number is the look that also indexes a frame's weights and offsets, so the order must
// not change.
std::array<Pose, 8> const POSES{{
    {drawn::arrow, 0, drawn::calm, drawn::arrow_centre},      // Idle
    {drawn::arrow, 0, drawn::calm, drawn::arrow_centre},      // Guiding
    {drawn::spinner, 0, drawn::calm, drawn::arrow_centre},    // Thinking
    {drawn::beam, 2.2, drawn::calm, {0, 0}},           // Writing
    {drawn::arrow, 0, drawn::calm, drawn::arrow_centre},      // Breathing
    {drawn::check, 1.5, drawn::green, {10, 10}},       // Done
    {drawn::arrow, 0, drawn::red, drawn::arrow_centre},       // Declined
    {drawn::arrow, 0, drawn::calm, drawn::arrow_centre},      // AtCaret
}};

}  // namespace presence::cursor
