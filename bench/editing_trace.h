#pragma once

// What the benchmarks of editing share: the editing trace (a blog post written character by
// character, read from testing/data), a 100,000-word page of real prose made of its final text, and
// the platform text system over the tests' faces, so that figures do not depend on the machine's
// fonts (the files from bench/paths.h).

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <zlib.h>

#include "bench/linux_text.h"
#include "bench/paths.h"
#include "document/document.h"
#include "editor/blocks.h"
#include "vorn_linux/text/carried_fonts.h"
#include "vorn_linux/text/fontconfig_fonts.h"
#include "vorn_linux/text/linux_text_system.h"

namespace bench {

inline constexpr std::size_t page_words = 100'000;

inline nlohmann::json const& trace()
{
    static nlohmann::json const parsed = [] {
        gzFile file = gzopen(bench::editing_trace(), "rb");
        if (!file) {
            throw std::runtime_error("the editing trace cannot be opened");
        }
        std::string bytes;
        std::array<char, 1 << 16> buffer{};
        int read = 0;
        while ((read = gzread(file, buffer.data(), buffer.size())) > 0) {
            bytes.append(buffer.data(), static_cast<std::size_t>(read));
        }
        gzclose(file);
        return nlohmann::json::parse(bytes);
    }();
    return parsed;
}

inline std::string trace_text() { return trace()["endContent"].get<std::string>(); }

// The trace's words, as written, in their order.
inline std::vector<std::string> const& trace_words()
{
    static std::vector<std::string> const words = [] {
        std::istringstream in(trace_text());
        std::vector<std::string> all;
        for (std::string word; in >> word;) {
            all.push_back(word);
        }
        return all;
    }();
    return words;
}

// The trace's paragraphs (its text cut at blank lines, line feeds inside one dropped), repeated
// until they hold `words` words; every twentieth paragraph a heading.
inline document::Document page_of(std::size_t words)
{
    using document::Node;
    using document::NodeKind;
    std::string const text = trace_text();
    std::vector<std::string> paragraphs;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\n\n", start);
        end = end == std::string::npos ? text.size() : end;
        std::string paragraph = text.substr(start, end - start);
        std::erase(paragraph, '\r');
        std::ranges::replace(paragraph, '\n', ' ');
        if (paragraph.find_first_not_of(' ') != std::string::npos) {
            paragraphs.push_back(std::move(paragraph));
        }
        start = end + 2;
    }
    std::vector<Node> children;
    std::size_t held = 0;
    for (std::size_t i = 0; held < words; ++i) {
        std::string const& paragraph = paragraphs[i % paragraphs.size()];
        held += editor::blocks::count_words(paragraph, false);
        NodeKind const kind = i % 20 == 0 ? NodeKind::heading(document::TextAlign::Left, 2) : NodeKind::paragraph();
        children.push_back(Node::element_node(kind, {Node::text_node(paragraph)}));
    }
    return document::Document(Node::element_node(NodeKind::doc(), std::move(children)));
}

// The sizes of `page_of` a benchmark runs on to show what grows with the page.
inline void page_sizes(benchmark::internal::Benchmark* sized)
{
    sized->ArgName("words")->Arg(1'000)->Arg(10'000)->Arg(100'000)->Arg(1'000'000);
}

// The page of `page_words` words, made once.
inline document::Document const& page()
{
    static document::Document const built = page_of(page_words);
    return built;
}

}  // namespace bench
