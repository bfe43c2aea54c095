// The snapshot of the page a reader-lens turn carries.

#include "workspace/chat/editor_snapshot.h"

#include <algorithm>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "document/text.h"
#include "util/log.h"
#include "util/utf8.h"

namespace workspace::chat::editor_snapshot {

using document::NodeKind;
using Type = document::NodeKind::Type;

// The limit counts UTF-16 units, while the text is UTF-8 and is cut by bytes. With a limit of 5,
// "abcdef" becomes "abcd…", exactly 5 units. A character of two units that would reach the limit
// is left out whole, so "abc" followed by an emoji and more text gives "abc…", 4 units. The limit
// has to be at least 1 for the ellipsis to fit.
std::string cut_short(std::string_view text, std::size_t limit)
{
    if (util::utf8::utf16_length(text) <= limit) {
        return std::string(text);
    }
    std::size_t units = 0;
    std::size_t end = 0;
    while (end < text.size()) {
        auto const decoded = util::utf8::decode_lossy(text, end);
        std::size_t const next = units + util::utf8::utf16_units(decoded.c);
        // Strictly under the limit: the ellipsis takes the last unit.
        if (next >= limit) {
            break;
        }
        units = next;
        // Moves on by whole decoded characters, so the cut never falls inside a UTF-8 sequence.
        end += decoded.len;
    }
    return std::string(text.substr(0, end)) + "…";
}

namespace {

// The range's text, or empty with the reason logged.
std::string readable(document::Document const& document, document::Position from, document::Position to, std::string_view leaf)
{
    auto text = document::text::text_between(document, from, to, "\n\n", leaf);
    if (!text) {
        util::log::error(log_target, "the page's own range could not be read: {}", text.error());
        return {};
    }
    return std::move(*text);
}

std::string trimmed(std::string_view text) { return std::string(util::utf8::trim_white_space(text)); }

// A heading, code block or paragraph read whole, between its inner start and end.
void collect_whole(document::Document const& document, document::Node const& node, document::Position start, std::vector<Part>& out)
{
    // Steps over the node's opening boundary. A heading at 0 holding the five letters "Title" runs
    // from 1 to 6.
    document::Position const from = start + 1;
    document::Position const to = from + node->content_size();
    auto text = document::text::text_between(document, from, to, "\n\n", "\n");
    if (!text) {
        util::log::error(log_target, "the page's own range could not be read: {}", text.error());
        return;
    }
    // Only the text is trimmed; the positions still cover all of the node's content. Blank blocks
    // are dropped here and so never take a number in the snapshot.
    std::string kept = trimmed(*text);
    if (!kept.empty()) {
        out.push_back({std::move(kept), node->kind().name(), from, to});
    }
}

// A paragraph's lines: a single hard break joins two texts, two or more split them.
void collect_paragraph(document::Document const& document, document::Node const& node, document::Position start,
                       std::vector<Part>& out)
{
    // Remembered to tell, at the end, whether this paragraph gave any part at all.
    std::size_t const before = out.size();
    std::optional<Part> open;
    // Hard breaks seen since the last text, not in the whole paragraph.
    std::size_t breaks = 0;
    // Finishes the open part, if there is one, and leaves none open, so calling it twice does no
    // harm. A part that is blank after trimming is dropped.
    auto close = [&] {
        if (open) {
            open->text = trimmed(open->text);
            if (!open->text.empty()) {
                out.push_back(std::move(*open));
            }
            open.reset();
        }
    };
    document::Position at = start + 1;
    // For a paragraph at 0 with "a", break, "b", break, break, "c", and breaks of size 1, this
    // gives "a\nb" from 1 to 5 and "c" from 6 to 7. Texts with no break between them, such as
    // differently styled runs, are joined as they are.
    for (std::size_t i = 0; i < node->child_count(); ++i) {
        document::Node const& child = node->child(i);
        if (child->is_text()) {
            if (breaks == 1 && open) {
                open->text += "\n";
            } else if (breaks >= 2) {
                close();
            }
            breaks = 0;
            if (!open) {
                open = Part{{}, "paragraph", at, at};
            }
            open->text += child->text();
            open->to = at + child->size();
        } else if (child->kind().is(Type::HardBreak)) {
            ++breaks;
            // The first break after a text counts as part of its range; a second one doesn't,
            // since it ends the part.
            if (breaks == 1 && open) {
                open->to = at + child->size();
            }
        }
        // Runs for every kind of child, including those that add no text, or the positions after
        // them would be wrong.
        at += child->size();
    }
    close();
    // No line was kept, for instance because the paragraph holds only leaf nodes that aren't text.
    // Reading it whole puts a newline for each leaf, and a result that is blank is still dropped.
    if (out.size() == before) {
        collect_whole(document, node, start, out);
    }
}

}  // namespace

// Walks the tree in document order and appends to `out`. `position` is where `node` itself starts,
// and each child's start is worked out from it.
void collect_parts(document::Document const& document, document::Node const& node, document::Position position,
                   std::vector<Part>& out)
{
    // The document's root has no opening boundary of its own.
    document::Position at = node->kind().is(Type::Doc) ? position : position + 1;
    for (std::size_t i = 0; i < node->child_count(); ++i) {
        document::Node const& child = node->child(i);
        switch (child->kind().type()) {
        case Type::Paragraph:
            collect_paragraph(document, child, at, out);
            break;
        case Type::Heading:
        case Type::CodeBlock:
            collect_whole(document, child, at, out);
            break;
        case Type::HorizontalRule:
        case Type::HardBreak:
        case Type::Text:
            break;
        // Any other kind is taken as a container: it gives no part of its own, only those of the
        // blocks inside it, at any depth.
        default:
            collect_parts(document, child, at, out);
            break;
        }
        at += child->size();
    }
}

namespace {

// Kinds without a label of their own come back unchanged, as a view into the argument, so the
// result must not outlive it.
std::string_view label_of(std::string_view kind)
{
    if (kind == "heading") {
        return "Heading";
    }
    if (kind == "paragraph") {
        return "Paragraph";
    }
    return kind;
}

}  // namespace

realtime::chat::lens::EditorSnapshot snapshot(document::Document const& document, document::Position anchor, document::Position head,
                                              PageLine const& page)
{
    realtime::chat::lens::EditorSnapshot out;
    out.project_id = page.project_id;
    out.page_id = page.page_id;
    out.page_number = page.page_number;

    // A selection made backwards has its head before its anchor; the snapshot always gives the
    // lower position first.
    document::Position const from = std::min(anchor, head);
    document::Position const to = std::max(anchor, head);
    out.selection.from_position = from;
    out.selection.to_position = to;
    out.selection.is_collapsed = from == to;
    if (from != to) {
        out.selection.text = readable(document, from, to, " ");
    }

    // Leaf nodes read as newlines here but as spaces in the selection above. If the read fails,
    // the page goes out with empty text and a length of 0, and the blocks are still collected.
    std::string const whole = readable(document, 0, document.content_size(), "\n");
    auto& current = out.current_document;
    current.from_position = 0;
    current.to_position = document.content_size();
    // Measured before the cut, so it tells the page's full length even when the text below is
    // shortened. Text of exactly the limit is neither cut nor marked as truncated.
    current.total_chars = util::utf8::utf16_length(whole);
    current.text_is_truncated = current.total_chars > page_text_limit;
    current.text = cut_short(whole, page_text_limit);
    current.label = "Current page or chapter";

    std::vector<Part> parts;
    collect_parts(document, document.root(), 0, parts);
    // Counts each kind separately. A heading and two paragraphs become document_heading_1,
    // document_paragraph_1 and document_paragraph_2, labelled "Heading 1", "Paragraph 1" and
    // "Paragraph 2". The keys are views, so `parts` must stay unchanged while this map is in use.
    std::map<std::string_view, std::size_t> numbered;
    for (std::size_t i = 0; i < std::min(parts.size(), most_blocks); ++i) {
        Part const& part = parts[i];
        std::size_t const n = ++numbered[part.kind];
        current.blocks.push_back({fmt::format("document_{}_{}", part.kind, n), std::string(part.kind), part.from, part.to,
                                  cut_short(part.text, block_text_limit), fmt::format("{} {}", label_of(part.kind), n)});
    }
    // The sizes are unsigned, so subtracting without the check would wrap to a huge number on a
    // page with few blocks.
    current.omitted_blocks_count = parts.size() > most_blocks ? parts.size() - most_blocks : 0;
    return out;
}

}  // namespace workspace::chat::editor_snapshot
