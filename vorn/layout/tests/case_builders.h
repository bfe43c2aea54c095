/*
 * Builds style trees by value: a helper's node can be passed on as a child of the next, and the
 * last helper gives the finished tree its name and viewport.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vorn/layout/tests/conformance_cases.h"

// The small vocabulary the hand-written layout cases are built with.
namespace vorn::layout::conformance::build {

inline CaseNode box(float width, float height)
{
    CaseNode n;
    n.style.size = {px(width), px(height)};
    return n;
}

inline CaseNode container(Display display, std::vector<CaseNode> children)
{
    CaseNode n;
    n.style.display = display;
    n.children = std::move(children);
    return n;
}

template <typename F>
CaseNode with(CaseNode n, F&& edit)
{
    // The node came in by value, so the edit reaches just this copy.
    edit(n.style);
    return n;
}

inline LayoutCase make(std::string name, CaseNode root, Size<float> viewport = {400.0f, 300.0f})
{
    return {std::move(name), viewport, std::move(root)};
}

}  // namespace vorn::layout::conformance::build
