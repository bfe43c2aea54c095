#pragma once

#include <string>

#include "document/position.h"
#include "util/shared_string.h"
#include "vorn/base/focus.h"

namespace editor::margin_markers {

// A marker the editor keeps beside a passage, drawn in the margin.
struct KeptMarker {
    // The passage's text when the marker was set, to check it after edits.
    std::string text;
    // A tab stop, so that the marker is reachable with the keyboard.
    vorn::FocusHandle focus;
    util::SharedString label;
    document::Position start = 0;
    document::Position end = 0;
};

}  // namespace editor::margin_markers
