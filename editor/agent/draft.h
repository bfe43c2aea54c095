#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/position.h"
#include "editor/agent/typing.h"
#include "editor/agent/write.h"
#include "vorn/text/font.h"

// The companion's draft being typed into the page. It never touches the document: the view draws
// it in ink over the text, and only a companion edit writes the final text.
namespace editor::agent::draft {

struct DraftPart {
    enum class Kind : std::uint8_t {
        // Inside a textblock: the typed text is drawn in place of `from`..`to`.
        InText,
        // Between top-level blocks: the typed text is drawn as paragraphs of its own.
        BetweenBlocks,
    };

    typing::Arrivals arrivals;
    document::Position from = 0;
    document::Position to = 0;
    // The companion's number of the paragraph it writes; one part per number.
    std::uint32_t paragraph = 0;
    Kind kind = Kind::InText;

    // The bytes of the text shown by `now`. With motion off, everything that has arrived shows at
    // once, without the line feeds at its end; nothing when that would split a character.
    std::size_t typed(vorn::Instant now, bool motion_off) const;
};

struct LiveDraft {
    // A caret shown where the companion will write, before any text arrives.
    std::optional<document::Position> cursor;
    std::string id;
    // In the order they were created.
    std::vector<DraftPart> parts;
    // The page follows the draft until the writer scrolls.
    bool reveal = true;
};

// The draft's head on screen, as the last frame drew it: where the next character goes, the box of
// its line across the column, and whether text is being typed there. Before any text arrives the
// head is only the caret where the draft will begin.
struct Head {
    vorn::Point<vorn::Pixels> point;
    vorn::Bounds<vorn::Pixels> line;
    bool typing = false;
    friend bool operator==(Head const&, Head const&) = default;
};

// Where the companion asks a draft to go: a placement with its optional anchor passage, or a quoted
// passage (with where the companion expects it to start) that the draft is drawn in place of.
struct PlaceRequest {
    struct Placed {
        write::Placement placement = write::Placement::End;
        std::optional<std::string> anchor;
    };
    struct Quoted {
        std::string passage;
        std::optional<document::Position> start;
    };
    std::optional<Placed> placed;
    std::optional<Quoted> quoted;

    static PlaceRequest none() { return {}; }
    // No defaulted anchor: GCC takes a defaulted empty optional string, moved into the request, for
    // a read of an unset value.
    static PlaceRequest at(write::Placement placement) { return {Placed{placement, std::nullopt}, std::nullopt}; }
    static PlaceRequest at(write::Placement placement, std::string anchor)
    {
        return {Placed{placement, std::move(anchor)}, std::nullopt};
    }
    static PlaceRequest over(std::string passage, std::optional<document::Position> start = std::nullopt)
    {
        return {std::nullopt, Quoted{std::move(passage), start}};
    }
};

// Where a new draft part goes, and the text it starts with (a space after a word).
struct DraftPlace {
    document::Position from = 0;
    document::Position to = 0;
    DraftPart::Kind kind = DraftPart::Kind::InText;
    std::string prefix;
    friend bool operator==(DraftPlace const&, DraftPlace const&) = default;
};

namespace drawing {

// One run of `end - start` bytes of draft text with the base run's font and decorations in the ink
// colour; none when empty.
std::optional<vorn::TextRun> in_ink(std::size_t start, std::size_t end, vorn::TextRun const& base, vorn::Hsla ink);

// Bytes `start` up to `end` of a draft's text.
struct Paragraph {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(Paragraph, Paragraph) = default;
};

// The text cut at every blank line ("\n\n") into paragraphs, empty ones included: the first of an
// in-text part continues its block even when it is empty.
std::vector<Paragraph> paragraphs(std::string_view text);

}  // namespace drawing

}  // namespace editor::agent::draft
