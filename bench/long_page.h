#pragma once

// A 100,000-word page of plain prose, for the benchmarks of what reads the whole open page.

#include <iterator>
#include <string>
#include <vector>

#include "document/document.h"

namespace bench {

inline constexpr std::size_t long_page_words = 100'000;
inline constexpr std::size_t long_page_paragraph_words = 100;

// Paragraphs of prose from a few words in turn, each numbered so that a quote naming its number
// occurs once.
inline document::Document long_page()
{
    static constexpr char const* words[] = {"the", "harbour", "kept", "its", "lamps", "lit", "while", "Mara",
                                            "counted", "boats", "against", "a", "grey", "tide", "and", "waited"};
    using document::Node;
    using document::NodeKind;
    std::vector<Node> blocks;
    for (std::size_t start = 0; start < long_page_words; start += long_page_paragraph_words) {
        std::string text = "Paragraph " + std::to_string(start / long_page_paragraph_words) + " begins.";
        for (std::size_t i = start + 2; i < start + long_page_paragraph_words; ++i) {
            text += ' ';
            text += words[i % std::size(words)];
        }
        blocks.push_back(Node::element_node(NodeKind::paragraph(), {Node::text_node(text + ".")}));
    }
    return document::Document(Node::element_node(NodeKind::doc(), std::move(blocks)));
}

}  // namespace bench
