// When a finished paragraph goes to be read.

#include "companion/follow/watcher.h"

#include <algorithm>

#include "document/text.h"
#include "util/utf8.h"

namespace workspace::vael::follow::watcher {

namespace {

// The last `limit` characters of `text`, or all of it.
std::string_view last_chars(std::string_view text, std::size_t limit)
{
    // Steps back by whole characters, so the cut never splits one: the last 3 of "naïve" are
    // "ïve", which is 4 bytes.
    std::size_t start = text.size();
    for (std::size_t kept = 0; start > 0 && kept < limit; ++kept) {
        start = util::utf8::previous_char_start(text, start);
    }
    return text.substr(start);
}

// Marks that may follow the end of a sentence; ends_sentence looks behind them.
bool is_closing(char32_t c)
{
    return c == U'"' || c == U'\'' || c == U')' || c == U']' || c == U'\u2019' || c == U'\u201D';
}

}  // namespace

// Steps by the length each lead byte announces, so the text must start on a character boundary.
// "né" is 3 bytes and counts as 2.
std::size_t characters(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += util::utf8::char_bytes(static_cast<unsigned char>(text[i]))) {
        ++count;
    }
    return count;
}

bool ends_sentence(std::string_view text)
{
    text = util::utf8::trim_white_space(text);
    std::size_t end = text.size();
    // For (He left.) the bracket is skipped and the full stop decides, giving true; a comma there
    // gives false. A text that is blank or made of closing marks alone runs out and is no
    // sentence.
    while (end > 0) {
        std::size_t const start = util::utf8::previous_char_start(text, end);
        char32_t const c = util::utf8::decode_lossy(text, start).c;
        if (!is_closing(c)) {
            return c == U'.' || c == U'!' || c == U'?' || c == U'\u2026';
        }
        end = start;
    }
    return false;
}

// The index counts the root's direct children, so a paragraph inside a list isn't handed on. The
// block supplies only the ids; the text is read from the document. Nothing is remembered unless
// every test passes.
std::optional<FinishedParagraph> ParagraphWatcher::hand_on(WriterBlock const& block, std::uint64_t index,
                                                           document::Document const& document)
{
    auto const& root = document.root();
    auto const& children = root->children();
    if (index >= children.count() || children[index]->kind().type() != document::NodeKind::Type::Paragraph) {
        return std::nullopt;
    }
    document::Position start = 0;
    for (std::uint64_t i = 0; i < index; ++i) {
        start += children[i]->size();
    }
    // The positions come from the document's own node sizes, so both texts resolve.
    auto const before = document::text::text_between(root, 0, start, "\n\n", "");
    // Steps inside the paragraph's two ends: with start 12 and size 9 it reads 13 to 20. The text
    // before it stops at 12 and so leaves the paragraph out.
    auto const inner = document::text::text_between(root, start + 1, start + children[index]->size() - 1, "", "");
    if (!before || !inner) {
        return std::nullopt;
    }
    auto const text = util::utf8::trim_white_space(*inner);
    // Both limits are inclusive and are measured on the trimmed text.
    if (util::utf8::count_words(text) < min_words || characters(text) > max_chars) {
        return std::nullopt;
    }
    // The same words on another page make a new key, as does any edit inside the paragraph, so
    // those are read; coming back to an unchanged paragraph isn't.
    std::string key = block.page_id + "\n" + std::string(text);
    if (std::ranges::find(handed, key) != handed.end()) {
        return std::nullopt;
    }
    handed.push_back(std::move(key));
    // The oldest key goes first, so a paragraph handed on long ago can be read again.
    if (handed.size() > handed_limit) {
        handed.pop_front();
    }
    return FinishedParagraph{block.project_id, block.page_id, std::string(text), std::string(last_chars(*before, before_limit))};
}

}  // namespace workspace::vael::follow::watcher
