#pragma once

// A paragraph in which some stretches are links: plain words and clickable phrases wrap together
// as one text, each link coloured, underlined and running its own action. Only the link under
// the pointer is kept between frames, as keyed state under the text's id. Each link with an action
// is also a tab stop of its own and a link in the accessibility tree, since a reader and the
// keyboard cannot reach a stretch of text: Return follows it as a click does.

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "theme/palette.h"
#include "util/shared_string.h"
#include "vorn/base/focus.h"
#include "vorn/element/element_id.h"
#include "vorn/elements/text_layout.h"
#include "vorn/elements/text_runs.h"

namespace vorn {
class App;
class Window;
class AnyElement;
}  // namespace vorn

namespace ui::link_text {

using LinkAction = std::shared_ptr<std::function<void(vorn::Window&, vorn::App&)>>;

struct Text {
    util::SharedString text;
};
struct Link {
    util::SharedString text;
    // Absent: drawn as an inactive link that takes no clicks.
    LinkAction action;
};
using Segment = std::variant<Text, Link>;

// The text the segments make, with the highlights of the links and, for the links with actions,
// their byte ranges and actions in the same order.
struct Built {
    std::string text;
    std::vector<vorn::Highlight> highlights;
    std::vector<vorn::TextRange> clickable;
    std::vector<LinkAction> actions;
};

// `hovered` is the number, among the links with actions, of the link under the pointer, and
// `focused` the one the keyboard put the focus on.
Built build(std::vector<Segment> const& segments, theme::Palette const& palette, std::optional<std::size_t> hovered,
            std::optional<std::size_t> focused = std::nullopt);

// The number of the clickable range holding `index`, if any.
std::optional<std::size_t> link_at(std::vector<vorn::TextRange> const& clickable, std::optional<std::size_t> index);

// Where the bytes of `range` are drawn by a text laid out as `layout` and aligned by `align`,
// relative to the text's top left: on the drawn line where the range starts, to its end or to
// that line's end. None before the text is laid out.
std::optional<vorn::Bounds<vorn::Pixels>> drawn_box(vorn::TextLayout const& layout, vorn::TextRange range, vorn::TextAlign align);

struct LinkText {
    std::vector<Segment> segments;
    vorn::ElementId id;
    // The palette: dark when true, light when false, the theme's when absent.
    std::optional<bool> dark;
    // How its lines are aligned; the reader's boxes of the links follow it.
    vorn::TextAlign align = vorn::TextAlign::Left;

    explicit LinkText(vorn::ElementId id) : id(std::move(id)) {}
    LinkText text(util::SharedString text) &&
    {
        segments.emplace_back(Text{std::move(text)});
        return std::move(*this);
    }
    LinkText link(util::SharedString text, LinkAction action) &&
    {
        segments.emplace_back(Link{std::move(text), std::move(action)});
        return std::move(*this);
    }

    // The tab stops of the links with actions, in their order: the handles `render` tracks when
    // called at the same place, for a view that lists the stops it draws.
    std::vector<vorn::FocusHandle> tab_stops(vorn::Window& window, vorn::App& app) const;

    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

}  // namespace ui::link_text
