#pragma once

#include <cstdint>
#include <optional>

#include "util/shared_string.h"
#include "vorn/base/entity_map.h"

namespace editor {
class Editor;
}  // namespace editor

namespace workspace::vael::guidance::demonstration {

// The editor that marks the passage a caption talks about, with the flag that travels with it.
struct Marking {
    vorn::Entity<editor::Editor> editor;
    bool highlight = false;
};

// One caption of a demonstration, as the companion presents it.
struct Scene {
    std::uint64_t step = 0;
    std::uint64_t steps = 0;
    util::SharedString target;
    util::SharedString caption;
    util::SharedString title;
    std::optional<Marking> marking;
};

}  // namespace workspace::vael::guidance::demonstration
