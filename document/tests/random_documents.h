#pragma once

// Random documents for property tests: every kind of node, marks (links and text styles included),
// characters outside the Basic Multilingual Plane, and nesting a few levels deep.

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/step.h"

namespace document::testing {

class RandomDocuments {
public:
    explicit RandomDocuments(unsigned seed) : rng_(seed) {}

    Document document();
    // A document of `count` top-level blocks.
    Document document(std::size_t count);
    // A random step that fits `d`: an insertion of text or of a slice cut elsewhere, a deletion,
    // or a formatting change; absent when the one drawn cannot be built.
    std::optional<Step> step(Document const& d);
    std::string text();
    MarkSet marks();
    std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

private:
    std::vector<Node> blocks(int depth);
    Node block(int depth);
    std::vector<Node> inline_content();

    std::mt19937 rng_;
};

}  // namespace document::testing
