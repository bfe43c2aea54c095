// The container a selection lies in.

#include "editor/commands/container.h"
#include "util/try.h"

namespace editor::commands {

// Orders and resolves the two ends of a selection, so that find_container can walk outward from
// the lower one, and supplies the child copies and content offsets used with the container it
// finds.
std::expected<Ends, document::PositionError> Ends::resolve(document::Document const& doc, document::Position anchor,
                                                           document::Position head)
{
    auto low = document::position::resolve(doc, std::min(anchor, head));
    ORLITH_TRY(low);
    auto high = document::position::resolve(doc, std::max(anchor, head));
    ORLITH_TRY(high);
    return Ends{std::move(*low), std::move(*high)};
}

std::vector<document::Node> Covered::children() const
{
    auto const& all = node->children();
    // `last` is inclusive, hence the extra one for the iterator's end.
    return std::vector<document::Node>(all.begin() + static_cast<std::ptrdiff_t>(first),
                                       all.begin() + static_cast<std::ptrdiff_t>(last) + 1);
}

std::size_t offset_of(document::Node const& node, std::size_t index)
{
    // An `index` equal to the child count gives the full content size; a larger one is not
    // allowed.
    std::size_t offset = 0;
    for (std::size_t i = 0; i < index; ++i) {
        offset += node->child(i)->size();
    }
    return offset;
}

}  // namespace editor::commands
