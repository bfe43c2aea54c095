#include <utility>
#include <vector>

#include "vorn/layout/compute.h"

// Block layout: in-flow children stacked top to bottom, each as wide as the content box unless
// its style says otherwise, with adjacent vertical margins of siblings collapsed. Every block box
// here starts its own formatting context, so margins never collapse through a parent or through
// an empty box.
namespace vorn::layout::detail {

namespace {

// Adjacent margins collapse into the largest positive one plus the most negative one.
struct CollapsedMargin {
    float positive = 0.0f;
    float negative = 0.0f;

    void add(float margin)
    {
        positive = std::max(positive, margin);
        negative = std::min(negative, margin);
    }
    float value() const { return positive + negative; }
};

// How far a block's `align-content` moves its content down within free space: distributed
// alignments fall back to the start (space-between, stretch) or the centre (space-around,
// space-evenly), as for a single line; content that overflows is never moved up.
float content_shift(std::optional<AlignContent> align, float free)
{
    if (!align || free <= 0.0f) {
        return 0.0f;
    }
    switch (*align) {
    case AlignContent::End:
    case AlignContent::FlexEnd: return free;
    case AlignContent::Center:
    case AlignContent::SpaceAround:
    case AlignContent::SpaceEvenly: return free / 2.0f;
    default: return 0.0f;
    }
}

}  // namespace

Size<float> block_layout(Computer& cx, NodeIndex node, LayoutInput const& input)
{
    LayoutTree& tree = cx.tree();
    BoxModel box = tree.box(node, input.parent_size);
    std::optional<float> ratio_height = input.ratio_height;
    KnownSize known = cx.with_aspect_ratio(node, input, box, cx.outer_known_size(input, box), ratio_height);
    if (size_answered(input, tree.style(node), known)) {
        return answer(known);
    }
    Size<float> const inset = box.content_inset();

    // Without a width, the content decides: the widest child's contribution. A height the box
    // already has is one its children's percentages resolve against while they are measured, so a
    // child whose ratio takes its width from such a height widens the box.
    if (!known.width) {
        KnownSize measure_basis =
            percentage_basis({std::nullopt, maybe_sub(known.height, inset.height)}, input, box, ratio_height);
        float widest = 0.0f;
        for (NodeIndex child : tree.children(node)) {
            LayoutStyle const& child_style = tree.style(child);
            if (!in_flow(child_style)) {
                continue;
            }
            BoxModel child_box = tree.box(child, {std::nullopt, std::nullopt});
            Size<float> contribution = cx.compute(
                child, {RunMode::ComputeSize, SizingMode::InherentSize, {}, measure_basis,
                        {input.available.width, Space::max_content()}, {}, std::nullopt, true});
            widest = std::max(widest, contribution.width + horizontal(child_box.margin));
        }
        float width = widest + inset.width;
        if (input.sizing_mode == SizingMode::InherentSize) {
            width = clamp_size(width, box.min_size.width, box.max_size.width);
        }
        known.width = std::max(width, inset.width);
        known = cx.with_aspect_ratio(node, input, box, known, ratio_height);
        if (size_answered(input, tree.style(node), known)) {
            return answer(known);
        }
    }

    float inner_width = std::max(*known.width - inset.width, 0.0f);
    std::optional<float> inner_height = maybe_sub(known.height, inset.height);
    KnownSize inner = percentage_basis({inner_width, inner_height}, input, box, ratio_height);
    Space child_room_height = inner_height ? Space::definite(*inner_height) : Space::max_content();

    float y = box.padding_border.top;
    CollapsedMargin pending;
    bool any_child = false;
    std::vector<std::pair<NodeIndex, float>> static_tops;
    for (NodeIndex child : tree.children(node)) {
        LayoutStyle const& child_style = tree.style(child);
        if (child_style.display == Display::None) {
            cx.hide(child);
            continue;
        }
        if (child_style.position == Position::Absolute) {
            // Its static position: where the next box in flow would start, past the margin so far.
            static_tops.push_back({child, y + pending.value()});
            continue;
        }
        BoxModel child_box = tree.box(child, inner);
        Edges<float> margin = child_box.margin;

        KnownSize child_known{};
        if (!child_box.size.width) {
            child_known.width =
                std::max(clamp_size(inner_width - horizontal(margin), child_box.min_size.width, child_box.max_size.width),
                         child_box.content_inset().width);
        }
        Size<float> size = cx.compute(child, {input.run_mode, SizingMode::InherentSize, child_known, inner,
                                              {Space::definite(std::max(inner_width - horizontal(margin), 0.0f)),
                                               space_sub(child_room_height, vertical(margin))}});

        // Horizontal auto margins centre (or push) a child narrower than the content box.
        float free = inner_width - size.width - margin.left - margin.right;
        bool left_auto = child_style.margin.left.is_auto();
        bool right_auto = child_style.margin.right.is_auto();
        if (free > 0.0f && left_auto && right_auto) {
            margin.left += free / 2.0f;
        } else if (free > 0.0f && left_auto) {
            margin.left += free;
        }

        pending.add(margin.top);
        y += pending.value();
        if (input.run_mode == RunMode::PerformLayout) {
            tree.layout(child).location = Point<float>{box.padding_border.left + margin.left, y} +
                                           relative_shift(child_style.position, child_style.inset, inner);
        }
        y += size.height;
        pending = {};
        pending.add(margin.bottom);
        any_child = true;
    }
    if (any_child) {
        y += pending.value();
    }

    float content_height = y - box.padding_border.top;
    float height = known.height.value_or(content_height + inset.height);
    if (!known.height && input.sizing_mode == SizingMode::InherentSize) {
        height = clamp_size(height, box.min_size.height, box.max_size.height);
    }
    Size<float> size{*known.width, std::max(height, inset.height)};

    if (input.run_mode == RunMode::PerformLayout) {
        // The content moves down as one within a taller box by the box's `align-content`, its
        // absolute children's static positions with it; content that overflows stays at the top.
        float free = size.height - inset.height - content_height;
        if (float shift = content_shift(tree.style(node).align_content, free); shift > 0.0f) {
            for (NodeIndex child : tree.children(node)) {
                if (in_flow(tree.style(child))) {
                    tree.layout(child).location.y += shift;
                }
            }
            for (auto& [child, top] : static_tops) {
                top += shift;
            }
        }
        Point<float> content_origin{box.padding_border.left, box.padding_border.top};
        cx.layout_absolute_children(node, size, [&](NodeIndex child) {
            auto at = std::find_if(static_tops.begin(), static_tops.end(), [&](auto const& s) { return s.first == child; });
            float top = at != static_tops.end() ? at->second : content_origin.y;
            // The static position is a line, not an area: a box aligned by its own align-self sits
            // around it, its end on the line for `end`, centred on it for `center`.
            AlignItems align = tree.style(child).align_self.value_or(AlignItems::Start);
            return StaticPosition{{content_origin.x, top}, {0.0f, self_offset(align, 1.0f)}};
        });
    }
    return size;
}

}  // namespace vorn::layout::detail
