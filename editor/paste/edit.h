#pragma once

#include <expected>
#include <optional>
#include <string>

#include "document/document.h"
#include "document/replace.h"
#include "editor/commands/edit.h"

// What a paste does to the page, decided from what the clipboard holds.
namespace editor::paste {

// The clipboard as a paste reads it: the slice copied in an editor with exactly this text, and
// the text. Both come from another program and are read as untrusted.
struct Clipboard {
    std::optional<document::Slice> slice;
    std::optional<std::string> text;
};

// The paste's edit, in order of preference: a lone address over a selection links the selected
// text; a copied slice goes in as it was (when `with_slice`); text that looks like Markdown is
// read as Markdown; anything else goes in as plain lines. `typed` are the marks typing at the
// selection's start would carry.
[[nodiscard]] std::expected<commands::Edit, document::ReplaceError> edit(document::Document const& doc, document::Position anchor,
                                                           document::Position head, document::MarkSet const& typed,
                                                           Clipboard const& clipboard, bool with_slice);

// The plain-text paste alone (the last resort of `edit`).
[[nodiscard]] std::expected<commands::Edit, document::ReplaceError> plain(document::Document const& doc, document::Position anchor,
                                                            document::Position head, document::MarkSet const& typed,
                                                            std::string_view text, bool run_rules);

}  // namespace editor::paste
