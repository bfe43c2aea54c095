// The editor's copy and paste through the clipboard.

#include "document/text.h"
#include "editor/commands/clipboard.h"
#include "editor/editor.h"
#include "editor/paste/edit.h"
#include "util/log.h"
#include "vorn/platform/platform.h"

namespace editor {

// None for an empty selection or when its text cannot be read. A failure to copy the structure
// only costs the metadata: the item then carries plain text alone.
std::optional<vorn::ClipboardItem> Editor::clipboard_item() const
{
    if (selection().empty()) {
        return std::nullopt;
    }
    // The head may lie before the anchor, so the two are put in order first.
    document::Position const from = std::min(selection().anchor, selection().head);
    document::Position const to = std::max(selection().anchor, selection().head);
    auto text = document::text::text_between(document_, from, to, "\n\n", "\xEF\xBF\xBC");
    if (!text) {
        util::log::error("editor::editing", "reading the selection failed: {}", text.error().message());
        return std::nullopt;
    }
    vorn::ClipboardString entry{std::move(*text), std::nullopt};
    if (auto slice = commands::clipboard::copied_slice(document_, from, to); slice) {
        // Paste reads this JSON back with Slice::from_json, so both sides must keep to the same
        // form.
        entry.metadata = slice->to_json();
    } else {
        util::log::error("editor::editing", "copying the selection's structure failed: {}", slice.error());
    }
    return vorn::ClipboardItem{{std::move(entry)}};
}

// False means nothing was written and the clipboard keeps what it held.
bool Editor::copy(vorn::Context<Editor>& cx)
{
    auto item = clipboard_item();
    if (!item) {
        return false;
    }
    cx->platform().write_to_clipboard(*item);
    return true;
}

void Editor::paste_clipboard(bool with_slice, vorn::Window& window, vorn::Context<Editor>& cx)
{
    std::optional<vorn::ClipboardItem> item = cx->platform().read_from_clipboard();
    if (!item) {
        return;
    }
    paste::Clipboard clipboard;
    // The first entry whose metadata parses as a slice wins. Metadata in another form is not an
    // error: it is logged and the search goes on, which leaves the plain text to paste.
    for (vorn::ClipboardEntry const& entry : item->entries) {
        auto const* string = std::get_if<vorn::ClipboardString>(&entry);
        if (!string || !string->metadata) {
            continue;
        }
        auto slice = document::Slice::from_json(*string->metadata);
        if (slice) {
            clipboard.slice = std::move(*slice);
            break;
        }
        util::log::debug("editor::editing", "the clipboard holds no copied slice: {}", slice.error().message());
    }
    // The text is taken even when a slice was found, so paste::edit receives both along with
    // with_slice.
    clipboard.text = item->text();
    if (!clipboard.slice && !clipboard.text) {
        return;
    }
    document::Position const from = std::min(selection().anchor, selection().head);
    // Anchor and head go in unsorted; the ordered start serves only to pick the marks for typed
    // text.
    auto edit = paste::edit(document_, selection().anchor, selection().head, typed_marks(from), clipboard, with_slice);
    if (!edit) {
        return refused(edit.error(), window);
    }
    apply(std::move(*edit), cx);
}

}  // namespace editor
