#pragma once

#include "document/document.h"

// Taking in a live page's room when it opens: the writer's version, made while the room was
// joining, and the room's content both grew from one base. Both sides' changes are kept wherever
// they touch different top-level blocks, however near or far apart they are.
namespace workspace::writing_view::live {

inline constexpr char const* target = "workspace::writing_view::live";

struct Merged {
    document::Document document;
    // Both sides changed the same blocks: the room's version of them comes first, then the
    // writer's, so that neither side's text is lost.
    bool overlapped = false;
};

// Merges the writer's version and the room's content three ways against `base`, block by block
// at the top level: a stretch of blocks only one side changed takes that side's blocks; a stretch
// both changed alike is taken once; a stretch both changed apart keeps the room's blocks followed
// by the writer's, and the overlap is logged.
Merged merge(document::Document const& base, document::Document const& writer, document::Document const& room);

}  // namespace workspace::writing_view::live
