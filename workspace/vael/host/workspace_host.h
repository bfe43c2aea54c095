#pragma once

#include <memory>

#include "vorn/app/app.h"

namespace workspace {
class Workspace;
}  // namespace workspace
namespace workspace::vael {
class Host;
}  // namespace workspace::vael

namespace workspace::vael {

// The host the workspace makes its companion with: each answer is the workspace's own companion
// member (`Workspace::vael_context`, `Workspace::carry_out_vael`, `Workspace::refresh_after_vael`
// and the rest), and none once the workspace is released.
std::shared_ptr<Host> workspace_host(vorn::WeakEntity<Workspace> workspace);

}  // namespace workspace::vael
