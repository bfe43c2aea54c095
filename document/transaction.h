#pragma once

#include <expected>
#include <vector>

#include "document/step.h"

namespace document {

// Steps applied to a starting document, each kept with its inverse.
class Transaction {
public:
    explicit Transaction(Document doc) : doc_(std::move(doc)) {}

    std::vector<Step> const& steps() const { return steps_; }
    // The inverses, one per step, in step order.
    std::vector<Step> const& inverted() const { return inverted_; }
    // The starting document with every step applied.
    Document const& doc() const { return doc_; }

    // Applies `step` and records it with its inverse; a refusal leaves the transaction as it was.
    [[nodiscard]] std::expected<void, ReplaceError> step(Step step);

    // A position mapped through all steps in order.
    Position map(Position pos, bool after) const;

    // The ranges of the final document that the steps touched, in order of first appearance.
    std::vector<Range> changed_ranges() const;

private:
    std::vector<Step> steps_;
    std::vector<Step> inverted_;
    Document doc_;
};

}  // namespace document
