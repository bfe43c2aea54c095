#pragma once

#include <cstddef>
#include <string>

#include "document/node.h"

namespace editor::agent {

// A companion change kept so that the companion can undo it.
struct AgentChange {
    // The caller's name for the change, given again to its undo.
    std::string key;
    document::Node before;
    document::Node after;
};

// How many companion changes the editor keeps for undo; the oldest goes first.
inline constexpr std::size_t kept_changes = 20;

}  // namespace editor::agent
