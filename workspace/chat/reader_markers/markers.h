#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/lens.h"
#include "document/node.h"
#include "editor/margin_markers.h"

// The short markers a reader-reactions report pins beside the passages of the open page its
// readers reacted to.
namespace workspace::chat::reader_markers {

// At most this many markers per report.
inline constexpr std::size_t most = 5;

// A marker before it is placed in the page.
struct Pending {
    std::string label;
    // Where the report says the passage starts; only for ordering.
    std::int64_t position = 0;
    std::optional<std::string> quote;
    friend bool operator==(Pending const&, Pending const&) = default;
};

// `text` on one line, single-spaced; none when it is blank.
[[nodiscard]] std::optional<std::string> one_line(std::string_view text);

// The remembered lines and questions with a usable span, by reported position, the first five.
[[nodiscard]] std::vector<Pending> row_markers(api::lens::LensTarget const& target, api::lens::ReaderReactions const& report);

// The report's markers placed in the page under `root`: its row markers, else its own first five
// page markers; those whose quote is not found exactly once are dropped.
[[nodiscard]] std::vector<editor::margin_markers::MarginMarker> page_markers(api::lens::LensTarget const& target,
                                                                           api::lens::ReaderReactions const& report,
                                                                           document::Node const& root);

}  // namespace workspace::chat::reader_markers
