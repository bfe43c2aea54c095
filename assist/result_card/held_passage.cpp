// The passage a card opens over.

#include "assist/result_card/held_passage.h"

#include <algorithm>

#include "assist/plain_text.h"
#include "document/text.h"

namespace assist::result_card {

// Reads the editor's selection as ordered ends and plain text; a selection made backwards, with
// anchor 9 and head 4, gives from 4 and to 9, and a failed read hands its position error to the
// caller.
std::expected<Selected, document::PositionError> selected(editor::Editor const& editor)
{
    editor::Selection const selection = editor.selection();
    document::Position const from = std::min(selection.anchor, selection.head);
    document::Position const to = std::max(selection.anchor, selection.head);
    auto text = document::text::text_between(editor.document(), from, to, block_separator, leaf_text);
    if (!text) {
        return std::unexpected(std::move(text.error()));
    }
    return Selected{from, to, std::move(*text)};
}

}  // namespace assist::result_card
