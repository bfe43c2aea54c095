#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <boost/container/small_vector.hpp>

#include "document/position.h"
#include "editor/scroll_anchor.h"
#include "vorn/geometry/geometry.h"

namespace editor::frame {
struct Frame;
}

// What the editor and a frame's prepaint hand each other: the scroll the frame is asked for, and
// what it leaves behind once it has laid the page out.
namespace editor {

// A position kept in view by an animated scroll.
struct KeepInView {
    enum class State : std::uint8_t { None, New, Animating };
    State state = State::None;
    float last_distance = 0.0f;
    document::Position position = 0;
    bool instant = false;
};

// The scroll requests the rest of the editor leaves for the next frame, taken by its prepaint.
struct ScrollRequests {
    std::optional<float> to_fraction;
    std::optional<document::Position> reveal;
    KeepInView keep_in_view;
};

// What a frame's prepaint leaves behind once it has laid the page out: read by the pointer, the
// input method and the features that ask where text is, until the next frame replaces it.
struct Drawn {
    float top_inset = 0.0f;
    frame::ScrollAnchor scroll_anchor;
    // A keep-in-view scroll still animating, taken again by the next frame.
    KeepInView keep_in_view;
    std::shared_ptr<frame::Frame const> frame;
    boost::container::small_vector<vorn::Bounds<vorn::Pixels>, 8> selection_rects;
    std::optional<vorn::Bounds<vorn::Pixels>> toolbar_zone;
    // The caret's tools stood in for the caret: its phase shows nowhere, so the blink goes on
    // without asking for frames.
    bool caret_stood_in = false;
};

}  // namespace editor
