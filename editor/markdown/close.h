#pragma once

#include <optional>
#include <vector>

#include "document/node.h"

namespace editor::markdown {

// A container the Markdown reader has opened: its kind and the children read so far.
struct Open {
    document::NodeKind kind;
    std::vector<document::Node> children;
};

// The container as a node. A list item gets a leading empty paragraph when it does not start with
// one, and an empty quote one paragraph; a container the schema refuses is left out.
std::optional<document::Node> close(Open open);

}  // namespace editor::markdown
