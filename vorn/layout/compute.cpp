// The layout algorithms' shared machinery: the measurement cache and the dispatch to each
// algorithm.

#include "vorn/layout/compute.h"

#include <bit>
#include <cmath>

namespace vorn::layout::detail {

namespace {

// A remembered size stands for an optional one (see `CacheEntry`).
float packed(std::optional<float> v) { return v ? *v : std::bit_cast<float>(CacheEntry::absent_bits); }
bool is_absent(float stored) { return std::bit_cast<std::uint32_t>(stored) == CacheEntry::absent_bits; }
// Equal as the optional sizes are: both absent, or both present and equal (a NaN never is).
bool same(float stored, std::optional<float> v) { return v ? !is_absent(stored) && stored == *v : is_absent(stored); }
bool same(Size<float> const& stored, KnownSize const& v) { return same(stored.width, v.width) && same(stored.height, v.height); }

std::uint8_t entry_flags(LayoutInput const& input)
{
    return static_cast<std::uint8_t>(static_cast<int>(input.available.width.kind) |
                                     static_cast<int>(input.available.height.kind) << 2 |
                                     (input.content_sized.width ? CacheEntry::content_sized_width : 0) |
                                     (input.content_sized.height ? CacheEntry::content_sized_height : 0) |
                                     (input.sizing_mode == SizingMode::InherentSize ? CacheEntry::inherent : 0));
}

// The room along one axis equals the remembered one: the same kind, and for definite room the same amount.
bool same_room(Space room, float amount, std::uint8_t flags, int shift)
{
    return static_cast<int>(room.kind) == (flags >> shift & 3) && (!room.is_definite() || room.amount == amount);
}

// A size measured before serves again when, per axis, the known size is the same (or is the
// size that measurement gave), and, where no size is known, the room is the same.
// `parent_size` stands for the input's own, which a box that does not read it is remembered without.
// A box with a ratio is served only by the same known sizes: knowing one axis gives it the other
// through the ratio, which a measurement that found that size from its content did not apply.
// A height fixed to the one a measurement found does change the result where a child's
// percentage height, unresolved while the height was the content's, now resolves.
// So does a width fixed to the one a measurement found, where the content was laid out in other
// room than that width: a wrapping column breaks its items' lines at the width it has, and a
// child's percentage margin, padding or width resolves against it.
bool size_serves(CacheEntry const& entry, LayoutInput const& input, std::uint8_t flags, KnownSize const& parent_size,
                 bool has_ratio, bool content_reads_height, bool content_reads_width)
{
    // A result answered for its width alone (a NaN height) serves only queries for the width.
    if (std::isnan(entry.size.height) && !input.width_only) {
        return false;
    }
    constexpr int must_match = CacheEntry::content_sized_width | CacheEntry::content_sized_height | CacheEntry::inherent;
    if ((entry.flags ^ flags) & must_match) {
        return false;
    }
    auto axis_serves = [&](std::optional<float> known, float cached_known, float cached_size, Space room,
                           float cached_room, int shift, auto&& reads_known) {
        if (!same(cached_known, known) && (has_ratio || !(known && *known == cached_size) || reads_known(cached_known))) {
            return false;
        }
        return known.has_value() || same_room(room, cached_room, entry.flags, shift);
    };
    auto width_read = [&](float cached_known) { return std::isnan(cached_known) && content_reads_width; };
    auto height_read = [&](float cached_known) { return std::isnan(cached_known) && content_reads_height; };
    return axis_serves(input.known.width, entry.known.width, entry.size.width, input.available.width,
                       entry.room.width, 0, width_read) &&
           axis_serves(input.known.height, entry.known.height, entry.size.height, input.available.height,
                       entry.room.height, 2, height_read) &&
           same(entry.parent_size, parent_size) && same(entry.ratio_height, input.ratio_height);
}

// The tag a sizing result is remembered with: the inputs that `size_serves` needs equal, bit for
// bit, wherever they decide (see `tag_accepts`).
constexpr std::uint8_t tag_inherent = 1;
constexpr std::uint8_t tag_width_only = 2;  // the result has a NaN height
constexpr std::uint8_t tag_known_width = 4;
constexpr std::uint8_t tag_known_height = 8;
constexpr int tag_room_width_shift = 4;
constexpr int tag_room_height_shift = 6;

std::uint8_t input_tag(LayoutInput const& input)
{
    return static_cast<std::uint8_t>((input.sizing_mode == SizingMode::InherentSize ? tag_inherent : 0) |
                                     (input.known.width ? tag_known_width : 0) |
                                     (input.known.height ? tag_known_height : 0) |
                                     static_cast<int>(input.available.width.kind) << tag_room_width_shift |
                                     static_cast<int>(input.available.height.kind) << tag_room_height_shift);
}

// What `size_serves` asks of an entry with the tag, where the tag can tell: the same sizing mode,
// a whole size unless only the width is asked, and along an axis the query knows no size of, no
// known size in the entry either and room of the same kind.
bool tag_accepts(std::uint8_t tag, std::uint8_t query, bool width_only)
{
    int must_match = tag_inherent;
    if (!(query & tag_known_width)) {
        must_match |= tag_known_width | 3 << tag_room_width_shift;
    }
    if (!(query & tag_known_height)) {
        must_match |= tag_known_height | 3 << tag_room_height_shift;
    }
    return ((tag ^ query) & must_match) == 0 && (width_only || !(tag & tag_width_only));
}

bool same_entry(CacheEntry const& entry, LayoutInput const& input, std::uint8_t flags, KnownSize const& parent_size)
{
    return entry.flags == flags && same(entry.known, input.known) && same(entry.parent_size, parent_size) &&
           same_room(input.available.width, entry.room.width, entry.flags, 0) &&
           same_room(input.available.height, entry.room.height, entry.flags, 2) &&
           same(entry.ratio_height, input.ratio_height);
}

// The shift of a box aligned between two set insets, from the start inset: by its alignment, but
// where it overflows the room between the insets, pulled back within the room and `low` to `high`
// together (the containing block's extent), and to their start where it does not fit them.
float inset_alignment(AlignItems align, float free, float start, float room, float outer, float low, float high)
{
    float shift = self_offset(align, free);
    if (free < 0.0f) {
        low = std::min(low, start);
        high = std::max(high, start + room);
        shift = outer <= high - low ? std::clamp(start + shift, low, high - outer) - start : low - start;
    }
    return shift;
}

CacheEntry make_entry(LayoutInput const& input, std::uint8_t flags, KnownSize const& parent_size, Size<float> size)
{
    return {size,
            {packed(input.known.width), packed(input.known.height)},
            {input.available.width.amount, input.available.height.amount},
            {packed(parent_size.width), packed(parent_size.height)},
            packed(input.ratio_height),
            flags};
}

}  // namespace

float self_offset(AlignItems align, float free)
{
    switch (align) {
    case AlignItems::End:
    case AlignItems::FlexEnd: return free;
    case AlignItems::Center: return free / 2.0f;
    case AlignItems::Start:
    case AlignItems::FlexStart:
    case AlignItems::Baseline:
    case AlignItems::Stretch: break;
    }
    return 0.0f;
}

namespace {

bool hides_or_scrolls(Overflow overflow)
{
    return overflow == Overflow::Hidden || overflow == Overflow::Scroll;
}

}  // namespace

bool is_scroll_container(LayoutStyle const& style)
{
    return hides_or_scrolls(style.overflow.x) || hides_or_scrolls(style.overflow.y);
}

bool scrolls_along(LayoutStyle const& style, bool horizontal)
{
    Overflow along = horizontal ? style.overflow.x : style.overflow.y;
    Overflow across = horizontal ? style.overflow.y : style.overflow.x;
    return hides_or_scrolls(along) || (along == Overflow::Visible && hides_or_scrolls(across));
}

bool overflows_upwards(LayoutStyle const& style)
{
    return style.display == Display::Flex &&
           (style.flex_direction == FlexDirection::ColumnReverse ||
            (style.flex_wrap == FlexWrap::WrapReverse &&
             (style.flex_direction == FlexDirection::Row || style.flex_direction == FlexDirection::RowReverse)));
}

void Computer::fill_from_style(LayoutInput const& input, BoxModel const& box, KnownSize& known)
{
    // A size the ratio gave from the style's other size yields to a size the caller fixed
    // there: the ratio then works from that one.
    if (!known.width && !(box.size_from_ratio.width && known.height)) {
        known.width = box.size.width;
    }
    if (!known.height && !(box.size_from_ratio.height && known.width)) {
        known.height = box.size.height;
    }
    // A box in normal flow fills the width it is offered.
    if (!known.width && input.available.width.is_definite()) {
        float fill = input.available.width.amount - horizontal(box.margin);
        known.width = std::max(clamp_size(fill, box.min_size.width, box.max_size.width), box.content_inset().width);
    }
}

namespace {

// An absolutely positioned box that clips an axis: its content does not widen it there past what
// the ratio gives, as it does a box in flow, whether or not the other axis scrolls.
bool absolute_clips_only(LayoutStyle const& style, bool horizontal)
{
    return style.position == Position::Absolute && (horizontal ? style.overflow.x : style.overflow.y) == Overflow::Clip;
}

}  // namespace

KnownSize Computer::through_aspect_ratio(NodeIndex node, LayoutInput const& input, BoxModel const& box,
                                         KnownSize known, std::optional<float>& ratio_height)
{
    LayoutStyle const& style = tree_.style(node);
    KnownSize sized = apply_aspect_ratio(known, style.aspect_ratio);
    Size<float> inset = box.content_inset();
    // A height the parent took from the content was the ratio's height, raised by the content
    // where it reached further: the ratio's height is still what the children resolve against.
    if (input.content_sized.height && known.width && known.height && (!box.size.height || box.size_from_ratio.height) &&
        *style.aspect_ratio > 0.0f) {
        ratio_height = std::max(clamp_size(*known.width / *style.aspect_ratio, box.min_size.height, box.max_size.height),
                                inset.height);
    }
    if (!known.width && sized.width) {
        sized.width = std::max(clamp_size(*sized.width, box.min_size.width, box.max_size.width), inset.width);
    }
    if (!known.height && sized.height) {
        sized.height = std::max(clamp_size(*sized.height, box.min_size.height, box.max_size.height), inset.height);
    }
    auto from_ratio = [&](std::optional<float> before, bool style_from_ratio, std::optional<float> given) {
        return !before || (style_from_ratio && !given);
    };
    // A percentage width with nothing to resolve against is no width of the box's own.
    bool const own_width = box.size.width && !box.size_from_ratio.width;
    if (!sized.width || !sized.height) {
        return sized;
    }
    // The content is measured as if the axis were auto: in ContentSize mode the ratio is not applied.
    // Only an axis that scrolls (a clipped one does not, whatever the other axis does) lets the
    // content overflow the ratio's size.
    if (from_ratio(known.height, box.size_from_ratio.height, input.known.height) && style.min_size.height.is_auto() &&
        style.size.height.is_auto() && !scrolls_along(style, false)) {
        ratio_height = sized.height;
        float content = compute(node, {RunMode::ComputeSize, SizingMode::ContentSize, {sized.width, std::nullopt},
                                       input.parent_size, {Space::definite(*sized.width), Space::max_content()},
                                       input.content_sized, ratio_height})
                            .height;
        sized.height = std::max(*sized.height, maybe_min(content, box.max_size.height).value());
    } else if (from_ratio(known.width, box.size_from_ratio.width, input.known.width) && style.min_size.width.is_auto() &&
               !own_width && !absolute_clips_only(style, true) && !scrolls_along(style, true)) {
        float content = compute(node, {RunMode::ComputeSize, SizingMode::ContentSize, {std::nullopt, sized.height},
                                       input.parent_size, {Space::min_content(), Space::definite(*sized.height)},
                                       input.content_sized, std::nullopt, true})
                            .width;
        // Only the box's own maximum width caps the content's floor, not one carried across the
        // ratio from a maximum height.
        std::optional<float> own_max = style.max_size.width.resolve(input.parent_size.width);
        sized.width = std::max(*sized.width, maybe_min(content, own_max).value());
    }
    return sized;
}

Size<float> Computer::compute(NodeIndex node, LayoutInput const& asked)
{
    // A width asked of a box whose width does not depend on its height is asked in one form
    // whatever the caller knows of the height, so that one answer serves every such caller: a
    // column is asked its width with and without the height its row stretches it to, and a leaf
    // of a row keeps its widths when the row's height changes.
    bool const height_asked_with = asked.known.height || asked.available.height.kind != Space::Kind::MaxContent ||
                                   asked.ratio_height || asked.content_sized.height;
    if (asked.width_only && asked.run_mode == RunMode::ComputeSize && !asked.known.width && height_asked_with &&
        width_reads_no_height(node)) {
        LayoutInput widthwise = asked;
        widthwise.known.height.reset();
        widthwise.available.height = Space::max_content();
        widthwise.ratio_height.reset();
        widthwise.content_sized.height = false;
        return compute_as_asked(node, widthwise);
    }
    return compute_as_asked(node, asked);
}

Size<float> Computer::compute_as_asked(NodeIndex node, LayoutInput const& input)
{
    // A box that does not read its containing block gives the same result in any: its results are
    // remembered without it, so they serve every parent that asks with the same room. The input
    // is compared where it lies rather than copied with that change: every query passes here.
    static constexpr KnownSize any_parent{};
    KnownSize const& parent = tree_.reads_containing_block(node) ? input.parent_size : any_parent;
    // The inputs' kinds of room and flags, which every comparison below and the stored result need.
    std::uint8_t const flags = entry_flags(input);
    if (CacheEntry const* last = tree_.final_layout(node); last && same_entry(*last, input, flags, parent)) {
        return last->size;
    }
    std::uint8_t const tag = input_tag(input);
    if (input.run_mode == RunMode::ComputeSize) {
        NodeFacts const& facts = tree_.facts(node);
        if (CacheEntry const* hit = tree_.find_sizing(
                node, [&](std::uint8_t t) { return tag_accepts(t, tag, input.width_only); },
                [&](CacheEntry const& e) {
                    return size_serves(e, input, flags, parent, facts.aspect_ratio.has_value(),
                                       facts.children_read_height, facts.wraps_columns || facts.children_read_width);
                })) {
            return hit->size;
        }
    }
    Size<float> size = compute_uncached(node, input);
    if (input.run_mode == RunMode::PerformLayout) {
        tree_.set_final_layout(node, make_entry(input, flags, parent, size));
        tree_.layout(node).size = size;
    } else {
        tree_.store_sizing(node, make_entry(input, flags, parent, size),
                           std::isnan(size.height) ? static_cast<std::uint8_t>(tag | tag_width_only) : tag);
    }
    return size;
}

bool Computer::laid_out_at_same_width(NodeIndex node, LayoutInput const& input) const
{
    CacheEntry const* last = tree_.final_layout(node);
    if (!last) {
        return false;
    }
    std::optional<float> parent_width = tree_.reads_containing_block(node) ? input.parent_size.width : std::nullopt;
    constexpr int widthwise = CacheEntry::room_width_kind | CacheEntry::content_sized_width | CacheEntry::inherent;
    return ((last->flags ^ entry_flags(input)) & widthwise) == 0 && same(last->known.width, input.known.width) &&
           same_room(input.available.width, last->room.width, last->flags, 0) &&
           same(last->parent_size.width, parent_width);
}

bool Computer::width_reads_no_height(NodeIndex node) const
{
    NodeFacts const& facts = tree_.facts(node);
    // A leaf's width is its own, its limits' or what it measures, which never follows the height
    // (see `MeasureLeaf`), unless a ratio carries the height across. An empty grid is no leaf.
    if (tree_.children(node).empty()) {
        return !facts.aspect_ratio && (facts.display != Display::Grid || facts.measured);
    }
    // Children whose percentage heights resolve against the height are measured against it.
    return facts.flex_width_reads_no_height && !facts.children_read_height;
}

Size<float> Computer::compute_uncached(NodeIndex node, LayoutInput const& input)
{
    NodeFacts const& facts = tree_.facts(node);
    if (facts.display == Display::None) {
        hide(node);
        return {};
    }
    // An empty grid still has its template's tracks and the gaps between them.
    if (tree_.children(node).empty() && (facts.display != Display::Grid || facts.measured)) {
        return leaf(node, input);
    }
    tree_.prefetch_children(node);
    switch (facts.display) {
    case Display::Flex: return flexbox_layout(*this, node, input);
    case Display::Grid: return grid_layout(*this, node, input);
    case Display::Block:
    case Display::None: break;
    }
    return block_layout(*this, node, input);
}

Size<float> Computer::leaf(NodeIndex node, LayoutInput const& input)
{
    std::optional<BoxModel> resolved;
    BoxModel const& box = tree_.box(node, input.parent_size, resolved);
    std::optional<float> ratio_height;
    KnownSize known = with_aspect_ratio(node, input, box, outer_known_size(input, box), ratio_height);
    Size<float> inset = box.content_inset();
    Size<float> content{};
    if (!(known.width && known.height) && tree_.is_measured(node)) {
        KnownSize content_known{maybe_sub(known.width, inset.width), maybe_sub(known.height, inset.height)};
        Size<Space> room{
            content_known.width ? Space::definite(*content_known.width)
                                : space_sub(input.available.width, horizontal(box.margin) + inset.width),
            content_known.height ? Space::definite(*content_known.height)
                                 : space_sub(input.available.height, vertical(box.margin) + inset.height),
        };
        content = measure_(node, content_known, room);
    }
    Size<float> size{known.width.value_or(content.width + inset.width), known.height.value_or(content.height + inset.height)};
    if (input.sizing_mode == SizingMode::InherentSize) {
        if (!known.width) {
            size.width = clamp_size(size.width, box.min_size.width, box.max_size.width);
        }
        // A width the content gave still gives the height through the ratio.
        std::optional<float> const ratio = tree_.facts(node).aspect_ratio;
        if (!known.width && !known.height && ratio && *ratio > 0.0f) {
            size.height = std::max(size.height, size.width / *ratio);
        }
        if (!known.height) {
            size.height = clamp_size(size.height, box.min_size.height, box.max_size.height);
        }
    }
    return {std::max(size.width, inset.width), std::max(size.height, inset.height)};
}

void Computer::hide(NodeIndex node)
{
    tree_.layout(node) = {};
    for (NodeIndex child : tree_.children(node)) {
        hide(child);
    }
}

namespace {

// Auto margins share what is left between two set insets. Across, a box too wide for the room keeps
// to the start; down, two auto margins split even a shortfall and centre the box.
void share_auto_margins(Dimension const& start_style, Dimension const& end_style, float& start, float& end, float free,
                        bool split_shortfall)
{
    bool start_auto = start_style.is_auto();
    bool end_auto = end_style.is_auto();
    if (start_auto && end_auto) {
        if (free >= 0.0f || split_shortfall) {
            start = end = free / 2.0f;
        } else {
            start = 0.0f;
            end = free;
        }
    } else if (start_auto) {
        start = free;
    } else if (end_auto) {
        end = free;
    }
}

}  // namespace

void Computer::layout_absolute_children(NodeIndex node, Size<float> node_size,
                                        runtime::FunctionRef<StaticPosition(NodeIndex)> static_position)
{
    Edges<float> border = resolve_edges(tree_.style(node).border, std::nullopt);
    Bounds<float> padding_box{{border.left, border.top},
                              {std::max(node_size.width - horizontal(border), 0.0f),
                               std::max(node_size.height - vertical(border), 0.0f)}};
    for (NodeIndex child : tree_.children(node)) {
        NodeFacts const& facts = tree_.facts(child);
        if (facts.position == Position::Absolute && facts.display != Display::None) {
            layout_absolute(child, padding_box, static_position(child));
        }
    }
}

void Computer::layout_absolute(NodeIndex child, Bounds<float> containing_block, StaticPosition static_position,
                               std::optional<Bounds<float>> keep_within)
{
    LayoutStyle const& style = tree_.style(child);
    Size<float> block = containing_block.size;
    KnownSize block_known{block.width, block.height};
    BoxModel box = tree_.box(child, block_known);
    std::optional<float> left = style.inset.left.resolve(block.width);
    std::optional<float> right = style.inset.right.resolve(block.width);
    std::optional<float> top = style.inset.top.resolve(block.height);
    std::optional<float> bottom = style.inset.bottom.resolve(block.height);
    Edges<float> margin = box.margin;

    float const ratio = style.aspect_ratio.value_or(0.0f);
    bool const has_ratio = ratio > 0.0f;
    // A width the ratio sets from an auto height stays within the height's limits carried across
    // the ratio; the width's own limits still have the last word.
    auto within_ratio_limits = [&](float width) {
        if (has_ratio && !box.size.height) {
            width = clamp_size(width, box.min_size.height.value_or(0.0f) * ratio,
                               box.max_size.height ? std::optional<float>(*box.max_size.height * ratio) : std::nullopt);
        }
        return std::max(clamp_size(width, box.min_size.width, box.max_size.width), box.content_inset().width);
    };

    KnownSize known = box.size;
    // Stretching asked for down fixes the height between the insets, and the ratio gives the width.
    bool stretched_down = has_ratio && style.align_self == AlignItems::Stretch && top && bottom;
    if (stretched_down && !known.width && !known.height) {
        known.height = std::max(clamp_size(block.height - *top - *bottom - vertical(margin), box.min_size.height,
                                           box.max_size.height),
                                box.content_inset().height);
    }
    if (!known.width && left && right && !stretched_down) {
        known.width = within_ratio_limits(block.width - *left - *right - horizontal(margin));
    }
    // With a width set the box is still no narrower than its content unless it clips it or a
    // minimum width is set, whether its height is set too or comes between vertical insets:
    // stretched between them, or left to `normal` without both side insets, where the ratio gives
    // it (not where it is aligned to a side or the centre, as the browser has it). A height the
    // ratio gives follows the width so raised.
    bool const ratio_height_between_insets =
        top && bottom && (style.align_self == AlignItems::Stretch || (!style.align_self && !(left && right)));
    if (has_ratio && box.size.width && box.size.height && !box.size_from_ratio.width &&
        (!box.size_from_ratio.height || ratio_height_between_insets) && style.min_size.width.is_auto() &&
        style.overflow.x == Overflow::Visible && style.overflow.y == Overflow::Visible) {
        float content = compute(child, {RunMode::ComputeSize, SizingMode::ContentSize, {std::nullopt, known.height},
                                        block_known, {Space::min_content(), Space::definite(*known.height)}, {},
                                        std::nullopt, true})
                            .width;
        known.width = std::max(*known.width, maybe_min(content, box.max_size.width).value());
        if (box.size_from_ratio.height) {
            known.height = std::max(clamp_size(*known.width / ratio, box.min_size.height, box.max_size.height),
                                    box.content_inset().height);
        }
    }
    // Between two set insets an auto height fills the room, unless the box is aligned in it or
    // its ratio gives the height from a width already known (`normal` alignment, not `stretch`).
    AlignItems align = style.align_self.value_or(AlignItems::Stretch);
    bool aligned = align != AlignItems::Stretch;
    bool height_stretched = false;
    // Stretching asked for in so many words fills the room even where the ratio would give the
    // height from a set width.
    bool stretch_asked = style.align_self == AlignItems::Stretch;
    if (stretch_asked && top && bottom && box.size_from_ratio.height) {
        known.height.reset();
    }
    if (!known.height && top && bottom && !aligned && !(has_ratio && known.width && !stretch_asked)) {
        known.height = std::max(clamp_size(block.height - *top - *bottom - vertical(margin), box.min_size.height,
                                           box.max_size.height),
                                box.content_inset().height);
        height_stretched = true;
    }
    LayoutInput in_block{RunMode::ComputeSize, SizingMode::InherentSize, {}, block_known, {}};
    // A height stretched between the insets is fixed: the ratio does not give it, so the content
    // does not make it taller.
    if (height_stretched) {
        in_block.known.height = known.height;
    }
    std::optional<float> ratio_height;
    bool width_from_ratio = has_ratio && !known.width && known.height;
    known = with_aspect_ratio(child, in_block, box, known, ratio_height);
    // A width the ratio gave from a stretched height but that its limits moved gives the height
    // back through the ratio; that height is then the axis the ratio decides, which the content
    // may make taller.
    bool height_given_back = false;
    if (height_stretched && width_from_ratio && known.width) {
        height_given_back = true;
        float height = std::max(clamp_size(*known.width / ratio, box.min_size.height, box.max_size.height),
                                box.content_inset().height);
        if (style.min_size.height.is_auto() && !scrolls_along(style, false)) {
            float content = compute(child, {RunMode::ComputeSize, SizingMode::ContentSize, {known.width, std::nullopt},
                                            block_known, {Space::definite(*known.width), Space::max_content()}})
                                .height;
            height = std::max(height, maybe_min(content, box.max_size.height).value());
        }
        known.height = height;
    }

    // Along an axis whose insets are both auto the room runs from the static position to the
    // containing block's far side (both sides, for a box centred on it).
    auto room_from = [](float point, float alignment, float start, float extent) {
        float before = point - start;
        float after = start + extent - point;
        return alignment <= 0.0f ? after : alignment >= 1.0f ? before : 2.0f * std::min(before, after);
    };
    Point<float> const origin = containing_block.origin;
    float room_width = (left || right ? block.width - left.value_or(0.0f) - right.value_or(0.0f)
                                      : room_from(static_position.point.x, static_position.alignment.x, origin.x, block.width)) -
                       horizontal(margin);
    float room_height = (top || bottom ? block.height - top.value_or(0.0f) - bottom.value_or(0.0f)
                                       : room_from(static_position.point.y, static_position.alignment.y, origin.y, block.height)) -
                        vertical(margin);
    if (!known.width) {
        // Shrink to fit: the content's preferred width, no less than its narrowest, within the room.
        auto intrinsic = [&](Space space) {
            return compute(child, {RunMode::ComputeSize, SizingMode::InherentSize, {std::nullopt, known.height},
                                   block_known, {space, Space::definite(std::max(room_height, 0.0f))}, {}, std::nullopt,
                                   true})
                .width;
        };
        float narrowest = intrinsic(Space::min_content());
        float widest = intrinsic(Space::max_content());
        known.width = within_ratio_limits(std::min(std::max(narrowest, std::max(room_width, 0.0f)), widest));
        known = with_aspect_ratio(child, in_block, box, known, ratio_height);
    }
    // A height the ratio gave, which the content may have raised, is the content's: the children's
    // percentages resolve against the ratio's height, not against how far the content reached.
    bool const height_from_content = has_ratio && (!box.size.height || box.size_from_ratio.height) &&
                                     (!height_stretched || height_given_back) && !stretched_down;
    Size<float> size = compute(child, {RunMode::PerformLayout, SizingMode::InherentSize, known, block_known,
                                       {Space::definite(*known.width), Space::definite(std::max(room_height, 0.0f))},
                                       {false, height_from_content}});

    place_absolute(child, containing_block, static_position, keep_within, {top, right, bottom, left}, margin, size);
}

void Computer::place_absolute(NodeIndex child, Bounds<float> containing_block, StaticPosition static_position,
                              std::optional<Bounds<float>> keep_within, Edges<std::optional<float>> insets, Edges<float> margin,
                              Size<float> size)
{
    LayoutStyle const& style = tree_.style(child);
    Size<float> const block = containing_block.size;
    Point<float> const origin = containing_block.origin;
    auto const [top, right, bottom, left] = insets;
    AlignItems const align = style.align_self.value_or(AlignItems::Stretch);
    bool const aligned = align != AlignItems::Stretch;
    // Insets that overlap leave the box no room, not negative room: the start inset holds.
    if (left && right) {
        share_auto_margins(style.margin.left, style.margin.right, margin.left, margin.right,
                           std::max(block.width - *left - *right, 0.0f) - size.width - margin.left - margin.right, false);
    }
    float align_shift = 0.0f;
    if (top && bottom) {
        float free = std::max(block.height - *top - *bottom, 0.0f) - size.height - margin.top - margin.bottom;
        if (style.margin.top.is_auto() || style.margin.bottom.is_auto()) {
            share_auto_margins(style.margin.top, style.margin.bottom, margin.top, margin.bottom,
                               std::max(block.height - *top - *bottom, 0.0f) - size.height - margin.top - margin.bottom, true);
        } else if (aligned || style.align_self == AlignItems::Stretch) {
            // A containing block that scrolls vertically is no bound on the side its content
            // overflows to, which can be scrolled into view: its end, or its start where it scrolls
            // up from its bottom.
            LayoutStyle const& parent = tree_.style(tree_.parent(child));
            bool const scrolls = is_scroll_container(parent);
            bool const from_bottom = overflows_upwards(parent);
            Bounds<float> within = keep_within.value_or(containing_block);
            constexpr float unbounded = std::numeric_limits<float>::infinity();
            float low = scrolls && from_bottom ? -unbounded : within.origin.y - origin.y;
            float high = scrolls && !from_bottom ? unbounded : within.origin.y + within.size.height - origin.y;
            align_shift = inset_alignment(align, free, *top, std::max(block.height - *top - *bottom, 0.0f), size.height + vertical(margin),
                                          low, high);
        }
    }

    Size<float> const outer = size + sum_axes(margin);
    Point<float> const fallback{static_position.point.x - static_position.alignment.x * outer.width,
                                static_position.point.y - static_position.alignment.y * outer.height};
    Point<float> location;
    location.x = left    ? origin.x + *left + margin.left
                 : right ? origin.x + block.width - *right - margin.right - size.width
                         : fallback.x + margin.left;
    location.y = top      ? origin.y + *top + margin.top
                 : bottom ? origin.y + block.height - *bottom - margin.bottom - size.height
                          : fallback.y + margin.top;
    location.y += align_shift;
    tree_.layout(child).location = location;
}

}  // namespace vorn::layout::detail

namespace vorn::layout {

void compute_root_layout(LayoutTree& tree, NodeIndex root, Size<Space> available, MeasureLeaf measure)
{
    detail::Computer cx(tree, measure);
    KnownSize parent{available.width.as_definite(), available.height.as_definite()};
    Size<float> size =
        cx.compute(root, {detail::RunMode::PerformLayout, detail::SizingMode::InherentSize, {}, parent, available});
    LayoutStyle const& style = tree.style(root);
    Edges<float> margin = detail::resolve_margin(style.margin, parent.width);
    // Horizontal auto margins centre (or push) a root narrower than its room, as for a block.
    if (parent.width) {
        float free = *parent.width - size.width - margin.left - margin.right;
        if (free > 0.0f && style.margin.left.is_auto()) {
            margin.left += style.margin.right.is_auto() ? free / 2.0f : free;
        }
    }
    tree.layout(root).location = Point<float>{margin.left, margin.top} + detail::relative_shift(style.position, style.inset, parent);
}

}  // namespace vorn::layout
