#pragma once

#include "editor/selection.h"
#include "vorn/base/runtime.h"

namespace vorn {
template <typename T>
class WeakEntity;
}  // namespace vorn

// The background fetch of the service's prompts for the selection the writer settled on.
namespace assist::writing_tools {
class WritingTools;
}  // namespace assist::writing_tools

namespace assist::writing_tools::asking {

// How long the selection must stay still before its prompts are asked for, so that dragging a
// selection sends nothing.
inline constexpr vorn::Duration settle = std::chrono::milliseconds(600);

// The fetch for one selection; dropping it cancels the fetch.
struct Asking {
    vorn::Task<void> task;
    editor::Selection selection;
};

}  // namespace assist::writing_tools::asking
