#pragma once

// The workspace with every part it owns, for the files that define its members; other files
// include workspace.h alone.
#include "workspace/parts/assist.h"
#include "workspace/parts/companion.h"
#include "workspace/parts/library_views.h"
#include "workspace/parts/navigation.h"
#include "workspace/parts/panels.h"
#include "workspace/parts/project_commands.h"
#include "workspace/parts/session.h"
#include "workspace/parts/settings.h"
#include "workspace/parts/writing.h"
#include "workspace/parts/writing_record.h"
#include "workspace/workspace.h"
