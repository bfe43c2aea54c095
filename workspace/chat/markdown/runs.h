#pragma once

#include <optional>
#include <vector>

#include "theme/type_scale.h"
#include "vorn/geometry/color.h"
#include "vorn/text/font.h"
#include "workspace/chat/markdown/blocks.h"

namespace vorn {
class App;
}
namespace theme {
struct Theme;
}

namespace workspace::chat::markdown::runs {

// The styled runs that draw `content`'s text in `style` and `colour`: one run between each two
// neighbouring span boundaries, with every span that covers it applied in the spans' order. The
// link whose range is `hovered` takes the hover colour. An empty text has no runs.
std::vector<vorn::TextRun> runs(Inline const& content, theme::TypeStyle const& style, vorn::Hsla colour,
                                std::optional<Range> hovered, vorn::App const& app);
// The same in the faces and palette of `theme`.
std::vector<vorn::TextRun> runs(Inline const& content, theme::TypeStyle const& style, vorn::Hsla colour,
                                std::optional<Range> hovered, theme::Theme const& theme);

}  // namespace workspace::chat::markdown::runs
