#pragma once

// An Ask answer drawn as selectable text whose links open through the desktop.

#include <cstddef>
#include <optional>
#include <vector>

#include "assist/ask/answer_blocks.h"
#include "ui/selectable/text.h"
#include "util/shared_string.h"
#include "vorn/base/entity_map.h"
#include "vorn/element/element.h"
#include "vorn/text/font.h"

namespace vorn {
class App;
class Window;
}  // namespace vorn

namespace assist::ask::answer {

// The paragraph's text runs: one per stretch between span boundaries, each in the answer's text
// style with the spans over it applied in the order they closed; the link whose range is exactly
// `hovered` takes the hovered-link colour.
std::vector<vorn::TextRun> runs(Paragraph const& paragraph, std::optional<ByteRange> hovered, vorn::App& app);

// Which link of a paragraph the pointer is over, kept under the paragraph's element id.
struct HoveredLink {
    std::optional<std::size_t> index;
};

// The links of a paragraph as its selectable text takes them: a click on link i opens `urls[i]`
// only through the desktop's opener and its web and mail schemes; the pointer moving over them
// is kept in `hovered`, which redraws the card when it changes.
ui::selectable::text::Links render_inline(std::vector<vorn::TextRange> ranges, std::vector<util::SharedString> urls,
                                          vorn::ElementId id, vorn::Entity<HoveredLink> hovered);

// The block under element id `id`; a paragraph's links keep their hover under it.
vorn::AnyElement render_block(Block const& block, util::SharedString const& id, vorn::Window& window, vorn::App& app);

// The marker of item `index` of a list: "{n}." counting from an ordered list's start (saturating
// at the largest number), "•" for a bullet list.
std::string marker(std::optional<std::uint64_t> start, std::size_t index);

}  // namespace assist::ask::answer
