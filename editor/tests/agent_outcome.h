#pragma once

#include <expected>
#include <string>

#include "editor/agent/error.h"
#include "editor/tests/notation.h"
#include "editor/tests/editing_fixture.h"

namespace editor::testing {

// A refusal of the companion's edits as the text `outcome` gives for it.
inline std::string error(agent::AgentError::Kind kind) { return "error " + std::to_string(static_cast<int>(kind)); }

// The outcome of a companion edit as one comparable text: the page, or the refusal's kind.
template <typename T>
std::string outcome(EditingFixture& f, std::expected<T, agent::AgentError> const& result)
{
    return result ? notation::print(f.read().document()) : error(result.error().kind);
}

}  // namespace editor::testing
