#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/function_ref.h"
#include "util/shared_string.h"

namespace vorn {

struct A11yTextChange;

// A node's text as assistive technology reads it: paragraphs joined by line feeds, offsets in
// characters (code points). A page's text is handed from frame to frame as shared runs of
// paragraphs, so a frame copies no text, and a keystroke counts, compares and copies only the run
// holding the paragraph it changed.
class A11yText {
public:
    A11yText();
    // The text of one string, its paragraphs split at its line feeds.
    static A11yText of(std::string_view text);
    // The given paragraphs. Those that `previous` holds at the same place from either end are
    // taken over with their counts; only the others are checked and counted.
    static A11yText of_paragraphs(std::vector<util::SharedString> paragraphs, A11yText const* previous = nullptr);
    // The same for `count` paragraphs that `paragraph(i)` gives, without a list of them: runs of
    // `previous` whose paragraphs all come again at the same place are shared, not copied.
    static A11yText of_paragraphs(std::size_t count, runtime::FunctionRef<util::SharedString const&(std::size_t)> paragraph,
                                  A11yText const* previous);
    // The same when the caller knows what stayed: the first `kept_head` and the last `kept_tail`
    // paragraphs are those of `previous`, taken over unread, so that an edit of a long page costs
    // the paragraphs it changed, not a look at every other one.
    static A11yText of_paragraphs(std::size_t count, runtime::FunctionRef<util::SharedString const&(std::size_t)> paragraph,
                                  A11yText const& previous, std::size_t kept_head, std::size_t kept_tail);

    std::size_t char_count() const { return first_char_.back() == 0 ? 0 : first_char_.back() - 1; }
    std::size_t paragraph_count() const { return first_paragraph_.back(); }
    util::SharedString const& paragraph(std::size_t index) const;
    // The offset where a paragraph starts; `paragraph_count()` gives the text's end.
    std::size_t paragraph_start(std::size_t index) const;
    // The offset just past a paragraph's last character, where its line feed is.
    std::size_t paragraph_end(std::size_t index) const { return start_of(index + 1) - 1; }
    // The paragraph holding the character at `offset` (a line feed belongs to the paragraph it
    // ends); the last one for the text's end.
    std::size_t paragraph_at(std::size_t offset) const;
    // The characters from `start` to `end`, each clamped to the text.
    std::string slice(std::size_t start, std::size_t end) const;
    // Whether both hold the same paragraphs: the same shared texts, or equal ones.
    bool same_as(std::vector<util::SharedString> const& paragraphs) const;
    // Whether both share every run of paragraphs: a text made again of the paragraphs it holds.
    bool shares_all(A11yText const& other) const { return chunks_ == other.chunks_; }

private:
    friend std::optional<A11yTextChange> text_change(A11yText const& before, A11yText const& after);

    // A run of paragraphs, shared by the texts made from one another while it is unchanged.
    struct Chunk {
        std::vector<util::SharedString> paragraphs;
        // Where each paragraph starts in the run, one line feed per paragraph before it; last, the
        // run's length with a line feed after each paragraph.
        std::vector<std::size_t> starts;
    };

    // What a new text takes over from the one before: whole runs at either end, then the
    // paragraphs between them that still lie at the same place from either end.
    struct Kept {
        std::size_t head_chunks = 0;
        std::size_t head = 0;
        std::size_t tail_chunks = 0;
        std::size_t tail = 0;
        std::size_t same_head = 0;
        std::size_t same_tail = 0;
    };
    static A11yText assembled(std::size_t count, runtime::FunctionRef<util::SharedString const&(std::size_t)> paragraph,
                              A11yText const* previous, Kept const& kept);

    // The run holding a paragraph (the last for the text's end).
    std::size_t chunk_of(std::size_t paragraph) const;
    // Where a paragraph starts plus one line feed per paragraph before it; the end of the text plus
    // one for `paragraph_count()`.
    std::size_t start_of(std::size_t paragraph) const;
    // How many paragraphs from the start, and then from the end, both hold alike.
    static std::size_t common_prefix(A11yText const& a, A11yText const& b);
    static std::size_t common_suffix(A11yText const& a, A11yText const& b, std::size_t limit);

    std::vector<std::shared_ptr<Chunk const>> chunks_;
    // For each run, its first paragraph's index and its start; last, the paragraph count and the
    // end of the text plus one. Empty paragraphs still take a line, so a text of none is "".
    std::vector<std::size_t> first_paragraph_;
    std::vector<std::size_t> first_char_;
};

// The change from one text to the next as one deletion and one insertion at a character offset:
// what a text-changed event reports. Paragraphs shared by both ends are passed over whole, so the
// cost is that of the changed paragraphs. Equal texts give nothing.
struct A11yTextChange {
    std::size_t start = 0;
    std::string deleted;
    std::string inserted;
    friend bool operator==(A11yTextChange const&, A11yTextChange const&) = default;
};
std::optional<A11yTextChange> text_change(A11yText const& before, A11yText const& after);

}  // namespace vorn
