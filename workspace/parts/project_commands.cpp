// The project and page commands under way.

#include "workspace/parts/project_commands.h"

#include "workspace/workspace.h"

namespace workspace {

// Tells whether a command is under way by whether its task is held, so a finished command counts
// as running until its task is cleared.
bool Workspace::creating() const { return commands_->creation_task.has_value(); }

bool Workspace::deleting() const { return commands_->deletion_task.has_value(); }

bool Workspace::pinning() const { return commands_->pin_task.has_value(); }

commands::projects::Duplicating const& Workspace::duplicating() const { return commands_->duplicating; }

}  // namespace workspace
