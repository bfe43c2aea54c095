#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/position.h"
#include "editor/tools.h"
#include "vorn/base/runtime.h"
#include "vorn/element/element.h"

namespace vorn {
class App;
class Window;
}  // namespace vorn

// Text proposed for the page and drawn inside it before it is written there.
namespace editor::proposal {

// A shared builder of the element shown with the proposal, given where the proposal's shown text
// ends (as the caret bar there and the editor's bounds), the window and the application.
using ActionsRenderer =
    std::shared_ptr<std::function<vorn::AnyElement(caret_tools::CaretSpot, vorn::Window&, vorn::App&)>>;

// Bytes `start` up to `end` of a proposal's text.
struct ByteRange {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(ByteRange, ByteRange) = default;
};

struct Proposal {
    enum Kind : std::uint8_t {
        // Inserted at `from`.
        Insert = 0,
        // Replaces `from` up to `to`.
        Replace = 1,
        // Inserted as paragraphs after the textblock holding `from`.
        Paragraphs = 2,
    };

    std::string text;
    // Parts of `text` drawn apart from the rest; empty when the continuation at the caret proposes.
    std::vector<ByteRange> ranges;
    std::optional<vorn::Instant> emphasized_since;
    document::Position from = 0;
    document::Position to = 0;
    // None when the proposer gives no element.
    ActionsRenderer actions;
    // Set with `actions`: only then does Tab accept the proposal, and the text is drawn as a link.
    bool acceptable = false;
    bool emphasized = false;
    // Drawn in ink, and inked once accepted.
    bool fresh_ink = false;
    std::uint8_t kind = Insert;
};

// The passage a chat proposal would change, with the text it held when it was set.
struct PreviewTarget {
    document::Position from = 0;
    document::Position to = 0;
    std::string text;
    friend bool operator==(PreviewTarget const&, PreviewTarget const&) = default;
};

}  // namespace editor::proposal
