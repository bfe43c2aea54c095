#pragma once

// A block's text as styled runs: its marks turned into fonts, colours and decorations, then cut
// where tints and the input method's marked text begin and end.

#include <optional>
#include <span>
#include <vector>

#include "editor/blocks.h"
#include "editor/typography.h"
#include "theme/palette.h"
#include "vorn/text/font.h"

namespace editor::placement {

// The runs of the block's marks over its text, starting from the block's style.
std::vector<vorn::TextRun> mark_runs(blocks::Block const& block, typography::BlockStyle const& style,
                                     typography::EditorFonts const& fonts, theme::Palette const& palette);

// The runs cut at every boundary of the tints and of the marked range inside them. Each piece
// takes the colour of the first tint that covers it; a piece inside the marked range is underlined.
std::vector<vorn::TextRun> tinted_runs(std::span<vorn::TextRun const> runs,
                                       std::span<typography::TintedRange const> tints, std::optional<TextRange> marked);

// Whether two run lists draw alike.
bool same_runs(std::span<vorn::TextRun const> a, std::span<vorn::TextRun const> b);

}  // namespace editor::placement
