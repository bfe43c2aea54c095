#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "realtime/chat/lens.h"

// The snapshot of the page a reader-lens turn carries: the selection, the whole text cut to a
// limit, and the page's blocks with stable ids and their positions, so that the report the
// service sends back can point into the page. Bounded, whatever the page's length.
namespace workspace::chat::editor_snapshot {

inline constexpr std::string_view log_target = "workspace::chat::editor_snapshot";
// Limits in UTF-16 units, and the most blocks sent.
inline constexpr std::size_t page_text_limit = 16000;
inline constexpr std::size_t block_text_limit = 1200;
inline constexpr std::size_t most_blocks = 120;

struct Part {
    std::string text;
    // "paragraph", "heading" or "codeBlock".
    std::string_view kind;
    document::Position from = 0;
    document::Position to = 0;
    friend bool operator==(Part const&, Part const&) = default;
};

// The text unchanged within `limit` UTF-16 units; otherwise its longest prefix of whole
// characters under the limit, followed by "…".
[[nodiscard]] std::string cut_short(std::string_view text, std::size_t limit);

// Appends the parts found under `node`, which starts at `position`, in document order.
void collect_parts(document::Document const& document, document::Node const& node, document::Position position,
                   std::vector<Part>& out);

// What the snapshot names the page by.
struct PageLine {
    std::string project_id;
    std::string page_id;
    std::uint32_t page_number = 0;
};

// The page's snapshot with the selection between `anchor` and `head`, in either order.
[[nodiscard]] realtime::chat::lens::EditorSnapshot snapshot(document::Document const& document, document::Position anchor,
                                                            document::Position head, PageLine const& page);

}  // namespace workspace::chat::editor_snapshot
