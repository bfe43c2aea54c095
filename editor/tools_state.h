#pragma once

// The assist features' tools drawn with the page, at the selection and at the caret. The features
// put them up and take them down; the editor only draws them where the last frame placed the
// selection and the caret.

#include <optional>

#include "editor/tools.h"

namespace editor {

class ToolsState {
public:
    std::optional<selection_tools::SelectionTools> const& selection_tools() const { return selection_tools_; }
    std::optional<caret_tools::CaretTools> const& caret_tools() const { return caret_tools_; }
    void set_selection_tools(std::optional<selection_tools::SelectionTools> tools) { selection_tools_ = std::move(tools); }
    void set_caret_tools(std::optional<caret_tools::CaretTools> tools) { caret_tools_ = std::move(tools); }

private:
    std::optional<selection_tools::SelectionTools> selection_tools_;
    std::optional<caret_tools::CaretTools> caret_tools_;
};

}  // namespace editor
