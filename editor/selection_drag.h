#pragma once

// The selection picked up with the pointer: the value the drag carries, the view that follows the
// pointer, and the builder the page's drag source calls when the drag starts.

#include <cstdint>
#include <optional>
#include <string>

#include "document/position.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "vorn/element/element.h"
#include "vorn/element/view.h"

namespace vorn {
class Window;
}

namespace editor {
class Editor;
}

namespace editor::selection_drag {

// At most this many characters of the dragged text follow the pointer.
inline constexpr std::size_t preview_characters = 200;

struct SelectionDrag {
    // Whether the page quotes its selection; only its presence counts here.
    std::optional<std::uint32_t> quoting;
    vorn::WeakEntity<Editor> editor;
    // The selection when the drag source was built; the dragged range is between them.
    document::Position anchor = 0;
    document::Position head = 0;

    document::Position from() const { return std::min(anchor, head); }
    document::Position to() const { return std::max(anchor, head); }
    // The dragged text of the editor's current page; none once the editor is gone or the range
    // no longer lies in the page.
    std::optional<std::string> text(vorn::App const& app) const;
};

class DragPreview {
public:
    DragPreview(util::SharedString text, vorn::Point<vorn::Pixels> offset, bool quoting)
        : text(std::move(text)), offset(offset), quoting(quoting)
    {
    }
    vorn::AnyElement render(vorn::Window& window, vorn::Context<DragPreview>& cx);

    util::SharedString text;
    // Where the pointer held the page when the drag began, from the page's top-left corner.
    vorn::Point<vorn::Pixels> offset;
    bool quoting = false;
};

// The view that follows the pointer. A drag that did not begin with a press inside the selection is
// cancelled before it shows.
vorn::AnyView preview(SelectionDrag const& drag, vorn::Point<vorn::Pixels> offset, vorn::Window& window, vorn::App& app);

// The first `count` characters of a UTF-8 text.
std::string_view first_characters(std::string_view text, std::size_t count);

}  // namespace editor::selection_drag
