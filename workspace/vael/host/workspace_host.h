#pragma once

#include <memory>

#include "vorn/app/app.h"

namespace workspace {
class Workspace;
}  // namespace workspace
namespace workspace::local {
class LocalStore;
}  // namespace workspace::local
namespace workspace::vael {
class Host;
}  // namespace workspace::vael
namespace workspace::vael::kept_settings {
struct OnComputer;
}  // namespace workspace::vael::kept_settings

namespace workspace::vael {

// The host the workspace makes its companion with: each answer is the workspace's own companion
// member (`Workspace::vael_context`, `Workspace::carry_out_vael`, `Workspace::refresh_after_vael`
// and the rest), and none once the workspace is released; what is open on this computer is read
// with the consents kept in `local`.
std::shared_ptr<Host> workspace_host(vorn::WeakEntity<Workspace> workspace, local::LocalStore local);

// The companion's settings, read and kept in the store of this computer.
kept_settings::OnComputer kept_on_computer(local::LocalStore local);

}  // namespace workspace::vael
