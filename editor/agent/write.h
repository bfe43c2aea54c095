#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "document/document.h"
#include "editor/agent/error.h"

// Where the companion's written text goes on the page.
namespace editor::agent::write {

// The companion's placement, in the order of its command's variants.
enum class Placement : std::uint8_t { End, Cursor, Before, After, ParagraphEnd };

struct Spot {
    enum class Kind : std::uint8_t {
        // Inside a textblock: the text continues it there.
        InText,
        // Between top-level blocks: the text goes in as paragraphs of its own.
        BetweenBlocks,
        // Nothing on the page but blank blocks: the text takes the page's place.
        BlankPage,
    };
    Kind kind = Kind::InText;
    document::Position position = 0;
    friend bool operator==(Spot, Spot) = default;
};

// The spot for `placement`, near the anchor passage when one is given, else by the page's last
// text (or the selection, for "cursor").
[[nodiscard]] std::expected<Spot, AgentError> spot(document::Document const& doc, document::Position anchor, document::Position head,
                                     Placement placement, std::optional<std::string_view> anchor_passage);

// Whether the character just before `position` exists and is not white space, so that text
// written there needs a space first.
bool follows_word(document::Document const& doc, document::Position position);

}  // namespace editor::agent::write
