#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/shared_string.h"

namespace vorn {

// A node's text as assistive technology reads it: paragraphs joined by line feeds, offsets in
// characters (code points). A page's text is handed from frame to frame as shared paragraphs, so
// a frame copies no text, and a keystroke counts and compares only the paragraphs it changed.
class A11yText {
public:
    A11yText() : starts_{0} {}
    // The text of one string, its paragraphs split at its line feeds.
    static A11yText of(std::string_view text);
    // The given paragraphs. Those that `previous` holds at the same place from either end are
    // taken over with their counts; only the others are checked and counted.
    static A11yText of_paragraphs(std::vector<util::SharedString> paragraphs, A11yText const* previous = nullptr);

    std::size_t char_count() const { return starts_.back() == 0 ? 0 : starts_.back() - 1; }
    std::size_t paragraph_count() const { return paragraphs_.size(); }
    util::SharedString const& paragraph(std::size_t index) const { return paragraphs_[index]; }
    // The offset where a paragraph starts; `paragraph_count()` gives the text's end.
    std::size_t paragraph_start(std::size_t index) const;
    // The offset just past a paragraph's last character, where its line feed is.
    std::size_t paragraph_end(std::size_t index) const { return starts_[index + 1] - 1; }
    // The paragraph holding the character at `offset` (a line feed belongs to the paragraph it
    // ends); the last one for the text's end.
    std::size_t paragraph_at(std::size_t offset) const;
    // The characters from `start` to `end`, each clamped to the text.
    std::string slice(std::size_t start, std::size_t end) const;
    // Whether both hold the same paragraphs: the same shared texts, or equal ones.
    bool same_as(std::vector<util::SharedString> const& paragraphs) const;

private:
    std::vector<util::SharedString> paragraphs_;
    // For each paragraph, where it starts plus one line feed per paragraph before it; last, the
    // end of the text plus one. Empty paragraphs still take a line, so a text of none is "".
    std::vector<std::size_t> starts_;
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
