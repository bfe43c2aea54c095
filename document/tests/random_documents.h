#pragma once

// Random documents for property tests: every kind of node, marks (links and text styles included),
// characters outside the Basic Multilingual Plane, and nesting a few levels deep.

#include <random>
#include <string>
#include <vector>

#include "document/document.h"

namespace document::testing {

class RandomDocuments {
public:
    explicit RandomDocuments(unsigned seed) : rng_(seed) {}

    Document document();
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
