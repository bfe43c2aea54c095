// The workspace's companion.

#include "workspace/parts/parts.h"

namespace workspace {

std::optional<vorn::Entity<vael::Vael>> Workspace::vael() const { return companion_->vael; }

}  // namespace workspace
