// Making a document and applying a step to it.

#include "document/document.h"

#include "util/fatal.h"
#include "document/step.h"
#include "util/try.h"

namespace document {

// Makes documents and applies steps to them, leaving the source document as it was. empty and
// apply both build their result through this constructor, so the check on the root covers them
// too. apply checks the step, resolves both ends against the root and hands them to replace.
Document::Document(Node root) : root_(std::move(root))
{
    if (!root_->is(NodeKind::Type::Doc)) {
        util::fatal("a document's root is a doc node");
    }
}

Document Document::empty() { return Document(Node::element_node(NodeKind::doc(), {Node::empty_paragraph()})); }

std::expected<Document, ReplaceError> Document::apply(Step const& step) const
{
    if (step.kind == Step::Kind::Restyle) {
        // A restyle from 3 to 8 needs a slice of size 5. A reversed range counts as 0 here, so the
        // subtraction cannot wrap.
        std::size_t const range = step.to >= step.from ? step.to - step.from : 0;
        if (step.slice.size() != range) {
            return std::unexpected(ReplaceError::plain(ReplaceError::Kind::SizeChanged));
        }
    }
    if (step.to < step.from) {
        return std::unexpected(ReplaceError::of(PositionError::reversed(step.from, step.to)));
    }
    auto const from = position::resolve(root_, step.from);
    if (!from) {
        return std::unexpected(ReplaceError::of(from.error()));
    }
    auto const to = position::resolve(root_, step.to);
    if (!to) {
        return std::unexpected(ReplaceError::of(to.error()));
    }
    auto root = replace::replace(*from, *to, step.slice);
    ORLITH_TRY(root);
    return Document(std::move(*root));
}

}  // namespace document
