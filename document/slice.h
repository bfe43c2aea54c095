#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "document/json_read.h"
#include "document/node.h"

namespace document {

// A fragment of a document that may be cut open at its start and end: typing inserts a slice of
// text, deleting inserts the empty slice, pasting inserts the clipboard's slice.
class Slice {
public:
    Slice() = default;
    Slice(std::vector<Node> content, std::size_t open_start, std::size_t open_end)
        : content_(std::move(content)), open_start_(open_start), open_end_(open_end)
    {
    }

    Fragment const& content() const { return content_; }
    // How many nodes along the first (last) chain are cut open: their opening (closing)
    // boundaries are not part of the slice.
    std::size_t open_start() const { return open_start_; }
    std::size_t open_end() const { return open_end_; }
    // The positions the slice adds when inserted.
    std::size_t size() const { return content_.total_size() - open_start_ - open_end_; }

    // Whether the first chain of the content is at least `open_start` nodes deep and the last chain
    // at least `open_end` (a chain ends at a leaf).
    bool open_depths_fit() const;

    // The slice object of the stored form, compact: the editor's clipboard metadata.
    std::string to_json() const;
    // Reads a slice object; every node is checked against the schema and the open depths against
    // the content's first and last chains.
    [[nodiscard]] static std::expected<Slice, DocumentError> from_json(std::string_view text);

    bool operator==(Slice const&) const = default;

private:
    Fragment content_;
    std::size_t open_start_ = 0;
    std::size_t open_end_ = 0;
};

}  // namespace document
