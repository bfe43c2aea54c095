#pragma once

// The editing trace replayed keystroke by keystroke into a page, as the benchmarks of typing share
// it. Its first step (a paste of the draft's start) is the paragraph the page opens with; every
// later keystroke goes in through the input method as the platform sends it. A typed line feed is
// a hard break, one position like the character it stands for, so the trace's offsets stay the
// paragraph's and the writer's lines stay lines rather than one line of the whole post.
//
// The post is Markdown: a closing delimiter typed makes its span marked and takes both delimiters
// off the page. The trace's offsets are kept in its own text, so the characters the page dropped are
// remembered and skipped, as the writer's caret would skip them. A refused or misplaced keystroke
// costs next to nothing, so a figure holds only if every one went where the writer typed it
// (`holds_the_trace`).

#include <algorithm>
#include <functional>
#include <ranges>
#include <string>
#include <vector>

#include "bench/editing_trace.h"
#include "document/document.h"
#include "vorn/window_input/input_handler.h"

namespace bench {

// The trace's first step as the paragraph it opens: its lines joined by hard breaks.
inline std::string trace_seed() { return trace()["txns"][0]["patches"][0][2].get<std::string>(); }

inline document::Node trace_seed_paragraph()
{
    using document::Node;
    using document::NodeKind;
    std::string const seed = trace_seed();
    std::vector<Node> lines;
    for (std::size_t start = 0;;) {
        std::size_t const feed = seed.find('\n', start);
        std::string const line = seed.substr(start, feed == std::string::npos ? std::string::npos : feed - start);
        if (!line.empty()) {
            lines.push_back(Node::text_node(line));
        }
        if (feed == std::string::npos) {
            break;
        }
        lines.push_back(Node::element_node(NodeKind::hard_break(), {}));
        start = feed + 1;
    }
    return Node::element_node(NodeKind::paragraph(), std::move(lines));
}

class TraceReplay {
public:
    // Sends one keystroke: the UTF-16 range of the page it replaces and the text typed.
    using Send = std::function<void(vorn::Utf16Range, std::string const&)>;
    // The text of the paragraph being typed into, as the page holds it now.
    using TypedText = std::function<std::string()>;

    // `start`: the page position where the seed paragraph's text begins.
    TraceReplay(document::Position start, Send send, TypedText typed_text)
        : start_(start), send_(std::move(send)), typed_text_(std::move(typed_text)), expected_(trace_seed())
    {
    }

    bool done() const { return step_ >= trace()["txns"].size(); }

    // Types the next step of the trace (nearly always one character).
    void type_step()
    {
        for (auto const& patch : trace()["txns"][step_]["patches"]) {
            std::size_t const at = patch[0].get<std::size_t>();
            std::size_t const removed = patch[1].get<std::size_t>();
            std::string const typed = patch[2].get<std::string>();
            characters_ += std::max<std::size_t>(typed.size(), removed);
            send_(vorn::Utf16Range{start_ + on_page(at), start_ + on_page(at + removed)}, typed);
            expected_.replace(at, removed, typed);
            std::erase_if(dropped_, [&](std::size_t d) { return d >= at && d < at + removed; });
            for (std::size_t& d : dropped_) {
                d = d >= at + removed ? d + typed.size() - removed : d;
            }
        }
        ++step_;
    }

    // After a step: whether a shortcut fired, so that `catch_up` must run (outside the timing).
    bool behind() const { return typed_text_().size() + dropped_.size() != expected_.size(); }

    // Finds the characters of the trace's text that the page no longer has.
    void catch_up()
    {
        std::string const page_text = typed_text_();
        dropped_.clear();
        std::size_t p = 0;
        for (std::size_t t = 0; t < expected_.size(); ++t) {
            if (p < page_text.size() && page_text[p] == expected_[t]) {
                ++p;
            } else {
                dropped_.push_back(t);
            }
        }
        lost_ = lost_ || p != page_text.size();
    }

    bool holds_the_trace() const
    {
        std::string expected = expected_;
        for (std::size_t d : std::views::reverse(dropped_)) {
            expected.erase(d, 1);
        }
        return !lost_ && typed_text_() == expected;
    }

    std::size_t characters() const { return characters_; }

private:
    std::size_t on_page(std::size_t offset) const
    {
        return offset - static_cast<std::size_t>(std::ranges::count_if(dropped_, [&](std::size_t d) { return d < offset; }));
    }

    document::Position start_;
    Send send_;
    TypedText typed_text_;
    std::string expected_;
    std::vector<std::size_t> dropped_;
    std::size_t step_ = 1;
    std::size_t characters_ = 0;
    bool lost_ = false;
};

}  // namespace bench
