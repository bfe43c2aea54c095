// A page as the assistant reads it, with each sentence's positions.

#include "testing/service/assistant/page_reading.h"

#include <algorithm>

#include <fmt/format.h>

#include "document/document.h"
#include "document/search_text.h"
#include "util/ascii.h"
#include "util/utf8.h"

namespace standin::assistant {

namespace {

// Turns stored page content or plain text into blocks, sentences and words. read_page fetches the
// stored text and hands it to read_content, which walks the document tree through read_blocks and
// cuts each text block with sentences_of. Plain text takes the same cutter through sentences_in,
// so both kinds of input split by one rule. Texts are held in UTF-8 bytes while sentence positions
// count UTF-16 units, and position_at converts between them.
bool is_blank(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

// Closing quotes and brackets that may follow a sentence's full stop: “…,” he said. ”
bool closes_sentence(std::string_view rest)
{
    // The two curly closers take three bytes each in UTF-8, a width the caller's step relies on.
    for (std::string_view closer : {"\"", "'", ")", "\u201d", "\u2019"}) {
        if (rest.starts_with(closer)) {
            return true;
        }
    }
    return false;
}

// The position of byte `at` of the block's text, from the stretch of the text node that holds it.
std::optional<std::size_t> position_at(document::search_text::Read const& read, std::size_t at, bool end)
{
    for (auto const& stretch : read.stretches) {
        // Where two stretches meet, the border byte belongs to the later one as a start and to the
        // earlier one as an end. With stretches 0–5 and 5–9, byte 5 starts a sentence in the
        // second but ends one in the first, so the range hugs its own text.
        bool const holds = end ? (at > stretch.start && at <= stretch.end) : (at >= stretch.start && at < stretch.end);
        if (holds) {
            std::string_view const piece = std::string_view(read.text).substr(stretch.start, at - stretch.start);
            // A two-byte "é" moves the position by one, a four-byte emoji by two.
            return stretch.position + util::utf8::utf16_length(piece);
        }
    }
    return std::nullopt;
}

// Splits a block's text into sentences: each ends after ".", "!" or "?" (and any closing quotes)
// that white space or the block's end follows, and at a line break.
std::vector<Sentence> sentences_of(document::search_text::Read const& read)
{
    std::string_view const text = read.text;
    std::vector<Sentence> found;
    std::size_t start = 0;
    // Trims the stretch from start to end and keeps it if text is left and both ends can be
    // placed.
    auto close = [&](std::size_t end) {
        while (start < end && is_blank(text[start])) {
            ++start;
        }
        std::size_t trimmed = end;
        while (trimmed > start && is_blank(text[trimmed - 1])) {
            --trimmed;
        }
        if (trimmed > start) {
            auto from = position_at(read, start, false);
            auto to = position_at(read, trimmed, true);
            if (from && to) {
                found.push_back({std::string(text.substr(start, trimmed - start)), *from, *to});
            }
        }
        // The start moves on even when nothing was kept, so a blank or unplaced stretch doesn't
        // leak into the next sentence.
        start = end;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            close(i);
            continue;
        }
        if (text[i] != '.' && text[i] != '!' && text[i] != '?') {
            continue;
        }
        std::size_t end = i + 1;
        while (end < text.size() && closes_sentence(text.substr(end))) {
            end += text[end] == '"' || text[end] == '\'' || text[end] == ')' ? 1 : 3;
        }
        // The stop in "3.5" has a digit after it and is passed over; in "Wait..." the third stop
        // ends the sentence.
        if (end == text.size() || is_blank(text[end])) {
            close(end);
            // The loop's own increment then resumes just past the closing quotes.
            i = end - 1;
        }
    }
    // Text after the last stop still counts as a sentence, so a paragraph without any full stop
    // yields one.
    close(text.size());
    return found;
}

// Walks depth first, so blocks come out in page order; a text block ends the descent.
void read_blocks(document::Node const& node, std::size_t position, std::vector<Block>& blocks)
{
    if (node->is_textblock()) {
        document::search_text::Read read;
        document::search_text::read_node(node, position, read);
        if (!read.text.empty() && read.text.back() == '\n') {
            read.text.pop_back();
        }
        // The text is copied rather than moved because sentences_of still reads it on the next
        // line.
        Block block{node->is(document::NodeKind::Type::Heading), read.text, {}};
        block.sentences = sentences_of(read);
        blocks.push_back(std::move(block));
        return;
    }
    // One position is spent on entering the node. For a node at 10 the first child stands at 11,
    // and if that child's size is 7 the next stands at 18.
    std::size_t child_position = position + 1;
    for (document::Node const& child : node->children()) {
        read_blocks(child, child_position, blocks);
        child_position += child->size();
    }
}

}  // namespace

// The pointers lead into this reading's own blocks, so they hold only while it lives and its
// blocks stay unchanged.
std::vector<Block const*> PageReading::paragraphs() const
{
    std::vector<Block const*> found;
    for (auto const& block : blocks) {
        if (!block.heading && !block.sentences.empty()) {
            found.push_back(&block);
        }
    }
    return found;
}

std::vector<Sentence const*> PageReading::sentences() const
{
    std::vector<Sentence const*> found;
    for (Block const* block : paragraphs()) {
        for (auto const& sentence : block->sentences) {
            found.push_back(&sentence);
        }
    }
    return found;
}

Sentence const* PageReading::longest_sentence() const
{
    Sentence const* longest = nullptr;
    for (Sentence const* sentence : sentences()) {
        // The strict comparison keeps the first of equally long sentences.
        if (!longest || words_of(sentence->text).size() > words_of(longest->text).size()) {
            longest = sentence;
        }
    }
    return longest;
}

std::optional<PageReading> read_content(std::string_view content_text)
{
    auto document = document::Document::from_page_content(content_text);
    // With exceptions switched off, malformed JSON comes back as a discarded value, which the next
    // check turns into none.
    auto payload = Json::parse(content_text, nullptr, false);
    if (!document || payload.is_discarded() || !payload.is_object() || !payload.contains("content")) {
        return std::nullopt;
    }
    PageReading reading;
    reading.words = count_words(payload["content"]);
    // The root's content starts at position 0, so its children start there too.
    std::size_t position = 0;
    for (document::Node const& child : document->root()->children()) {
        read_blocks(child, position, reading.blocks);
        position += child->size();
    }
    return reading;
}

std::optional<PageReading> read_page(Library& library, std::string_view project_id, std::uint32_t page_number)
{
    Json const* page = library.numbered_page(project_id, page_number);
    if (!page) {
        return std::nullopt;
    }
    std::string const id = (*page)["id"].get<std::string>();
    StoredContent const* stored = library.content(id);
    if (!stored) {
        return std::nullopt;
    }
    auto reading = read_content(stored->text);
    if (!reading) {
        return std::nullopt;
    }
    // read_content can't know the page's identity, so it is filled in here. The revision comes
    // from the same stored record as the text, which keeps the two matched.
    reading->page_id = id;
    reading->title = (*page).value("title", "");
    reading->page_number = page_number;
    reading->revision = stored->revision;
    return reading;
}

PageReading read_passage(std::string_view text, std::uint32_t page_number)
{
    PageReading reading;
    reading.page_number = page_number;
    reading.words = words_of(text).size();
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further blank line find gives npos, and the minimum makes the last block run
        // to the end.
        std::size_t const end = std::min(text.find("\n\n", start), text.size());
        std::string_view const block = text.substr(start, end - start);
        // Four line feeds in a row leave an empty piece between two blocks, which is dropped here.
        if (!words_of(block).empty()) {
            reading.blocks.push_back(Block{false, std::string(block), sentences_in(block)});
        }
        start = end + 2;
    }
    return reading;
}

std::vector<Sentence> sentences_in(std::string_view text)
{
    // A single stretch at position 0 covers the whole text, so a position is just the UTF-16
    // length before it.
    document::search_text::Read read{std::string(text), {{0, text.size(), 0}}};
    return sentences_of(read);
}

// The words are views into the text, which must outlive them.
std::vector<std::string_view> words_of(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i])) {
            ++i;
        }
        std::size_t const start = i;
        while (i < text.size() && !is_blank(text[i])) {
            ++i;
        }
        if (i > start) {
            words.push_back(text.substr(start, i - start));
        }
    }
    return words;
}

std::string bare(std::string_view word)
{
    // Bytes from 0x80 up are kept, so accented letters survive at a word's edge, and so do curly
    // quotes. A word of ASCII punctuation alone becomes empty.
    auto keep = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (c & 0x80); };
    std::size_t from = 0;
    std::size_t to = word.size();
    while (from < to && !keep(word[from])) {
        ++from;
    }
    while (to > from && !keep(word[to - 1])) {
        --to;
    }
    return util::ascii::lowered(word.substr(from, to - from));
}

std::string counted(std::size_t count, std::string_view noun)
{
    // Zero takes the plural too: "0 words".
    return fmt::format("{} {}{}", count, noun, count == 1 ? "" : "s");
}

}  // namespace standin::assistant
