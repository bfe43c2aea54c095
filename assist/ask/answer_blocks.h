#pragma once

// What an Ask answer's Markdown reads into: paragraphs with inline spans, and lists. The answer is
// read from scratch on every draw, so a streaming answer always shows what its text says so far.
// Plain CommonMark with no extension: no tables, strikethrough, task lists or smart punctuation.
// Headings, code blocks and quoted paragraphs read as plain paragraphs; images and HTML drop out.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "util/shared_string.h"

namespace assist::ask::answer {

// Bytes [start, end) of a paragraph's text.
struct ByteRange {
    std::size_t start = 0;
    std::size_t end = 0;
    bool operator==(ByteRange const&) const = default;
};

namespace spans {
// A link and its destination as the parser reports it.
struct Link {
    util::SharedString url;
    bool operator==(Link const&) const = default;
};
// A strong run that opens the answer: its first byte is the run's delimiter and nothing was read
// before it.
struct Lead {
    bool operator==(Lead const&) const = default;
};
struct Strong {
    bool operator==(Strong const&) const = default;
};
struct Emphasis {
    bool operator==(Emphasis const&) const = default;
};
struct Code {
    bool operator==(Code const&) const = default;
};
}  // namespace spans

using Span = std::variant<spans::Link, spans::Lead, spans::Strong, spans::Emphasis, spans::Code>;

struct Paragraph {
    // The plain text, Markdown removed.
    std::string text;
    // Byte ranges of `text`, in the order the spans closed (inner spans before outer ones).
    std::vector<std::pair<ByteRange, Span>> spans;
    bool operator==(Paragraph const&) const = default;
};

struct Block;

struct List {
    // The first number of an ordered list; none for a bullet list.
    std::optional<std::uint64_t> start;
    std::vector<std::vector<Block>> items;
    bool operator==(List const&) const;
};

struct Block {
    std::variant<Paragraph, List> value;
    bool operator==(Block const&) const = default;
};

// What is open while an answer is read: the answer itself, a list and an item of it.
namespace containers {
struct Root {
    std::vector<Block> blocks;
};
struct List {
    std::optional<std::uint64_t> start;
    std::vector<std::vector<Block>> items;
};
struct Item {
    std::vector<Block> blocks;
};
}  // namespace containers

using Container = std::variant<containers::Root, containers::List, containers::Item>;

// The reader's state over the parser's events for one answer; each event handler is named after
// the event it takes.
class Reader {
public:
    explicit Reader(std::string_view source) : source_(source) {}

    // Ends the paragraph being built: one with text beyond white space joins the innermost open
    // root or item; an empty one, or one inside a list but outside its items, is dropped.
    void flush();

    void start_list(std::optional<std::uint64_t> start);
    void end_list();
    void start_item();
    void end_item();
    void start_emphasis();
    void start_strong();
    void start_link(util::SharedString url);
    // Emphasis, strong and links all end the innermost open span.
    void end_span();
    void start_image() { ++images_; }
    void end_image();
    void start_code() { code_start_ = open_paragraph().text.size(); }
    void end_code();
    void text(std::string_view text);
    void soft_break();
    void hard_break();
    // Any event: a strong run is the answer's lead only when nothing was read before it.
    void note_event() { ++events_; }

    // The answer's top-level blocks; containers left open are dropped.
    std::vector<Block> finish() &&;

private:
    Paragraph& open_paragraph();
    std::vector<Block>* blocks_of_top();

    std::string_view source_;
    std::vector<Container> containers_{containers::Root{}};
    // Each open span with the paragraph's length when it opened.
    std::vector<std::pair<std::size_t, Span>> open_spans_;
    std::optional<Paragraph> paragraph_;
    // Images nest; their alt text is skipped while any is open.
    std::size_t images_ = 0;
    std::size_t code_start_ = 0;
    std::size_t events_ = 0;
};

// The answer's blocks.
std::vector<Block> read(std::string_view markdown);

}  // namespace assist::ask::answer
