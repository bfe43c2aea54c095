// The scrolled list of rows of differing heights that draws only the rows near the view.

#include "vorn/elements/measured_list.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "vorn/window/window.h"

namespace vorn {

std::optional<Pixels> MeasuredRows::measured(std::uint64_t key) const
{
    auto const found = heights_.find(key);
    return found == heights_.end() ? std::nullopt : std::optional<Pixels>(px(found->second));
}

namespace {

// Last frame's first row on screen: its key, its row then, its top below the list's top as laid
// out and as the list counted it.
struct Anchor {
    std::uint64_t key = 0;
    std::size_t row = 0;
    Pixels laid_out_top;
    float counted_top = 0.0f;
};

// Each row's height (measured, else the estimate) and top from the list's first row, and the list's
// whole height.
struct Counted {
    std::vector<float> heights;
    std::vector<float> tops;
    float total = 0.0f;
};

// The rows a frame draws: keys [start, end), after `first_child` children (the spacer above).
struct Drawn {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t first_child = 0;
};

}  // namespace

// One frame of a measured list, the list being the scrolled element itself or a column within it.
struct MeasuredListFrame {
    static Div draw(Div list, MeasuredRows& rows, std::span<std::uint64_t const> keys, Pixels gap, ScrollHandle& handle,
                    Window& window, std::function<AnyElement(std::size_t)> const& render_row, bool within);

    // Keeps the heights last frame's rows were laid out at; the first of them on screen is the
    // anchor.
    static std::optional<Anchor> measure_drawn(MeasuredRows& rows, std::span<Bounds<Pixels> const> laid_out, Pixels laid_out_top,
                                               Pixels view_top, float viewport);
    static Counted count(MeasuredRows const& rows, std::span<std::uint64_t const> keys, Pixels gap);
    // For a list within the scrolled element, whose children are not the rows.
    static Div hold_within(Div list, MeasuredRows& rows, ScrollHandle& handle, Counted const& counted, Drawn drawn, float origin,
                           float viewport, std::optional<std::size_t> reveal, std::optional<std::size_t> anchor_row,
                           std::optional<Anchor> const& anchor);
    // Forgets the heights of rows long gone, once they far outnumber the rows there are.
    static void forget_gone_rows(MeasuredRows& rows, std::span<std::uint64_t const> keys);
};

Div MeasuredListFrame::draw(Div list, MeasuredRows& rows, std::span<std::uint64_t const> keys, Pixels gap, ScrollHandle& handle,
                            Window& window, std::function<AnyElement(std::size_t)> const& render_row, bool within)
{
    Bounds<Pixels> const view = handle.bounds();
    float viewport = view.size.height.value;
    if (viewport <= 0.0f) {
        viewport = window.viewport_size().height.value;
    }
    // Everything below counts from the list's top: the scrolled content's for the scrolled element,
    // the column's own for a list within it, which lies `origin` below the content's top.
    float origin = 0.0f;
    Pixels width = view.size.width;
    std::span<Bounds<Pixels> const> laid_out = handle.child_bounds();
    Pixels laid_out_top = view.top();
    if (within) {
        if (!rows.placed_) {
            rows.placed_ = std::make_shared<MeasuredRows::Placed>();
        }
        origin = rows.placed_->origin;
        width = rows.placed_->width;
        laid_out = rows.placed_->children;
        laid_out_top = px(0.0f);
    }
    if (width != rows.width_) {
        rows.heights_.clear();
        rows.width_ = width;
    }
    // Last frame's rows, as laid out then; the view is where the offset puts it now.
    Pixels const view_top = px(-handle.offset().y.value - origin);
    std::optional<Anchor> const anchor = measure_drawn(rows, laid_out, laid_out_top, view_top, viewport);

    std::size_t const count = keys.size();
    Counted const counted = MeasuredListFrame::count(rows, keys, gap);
    std::vector<float> const& heights = counted.heights;
    std::vector<float> const& tops = counted.tops;

    ScrollHandleState& state = handle.state();
    // A scroll to the bottom ends at the list's own bottom only when nothing follows it.
    bool const to_bottom = !within && state.scroll_to_bottom;
    float top = to_bottom ? std::max(counted.total - viewport, 0.0f) : view_top.value;
    // The anchor's row now: where it was, unless rows came or went before it.
    std::optional<std::size_t> anchor_row;
    if (anchor) {
        if (anchor->row < count && keys[anchor->row] == anchor->key) {
            anchor_row = anchor->row;
        } else if (auto const found = std::ranges::find(keys, anchor->key); found != keys.end()) {
            anchor_row = static_cast<std::size_t>(found - keys.begin());
        }
    }
    // What the rows above the anchor gain or lose in this count moves the view with them, as the
    // kept anchor will move the offset once laid out.
    if (anchor_row && !to_bottom) {
        top += tops[*anchor_row] - anchor->counted_top;
    }
    std::optional<std::size_t> reveal = std::exchange(rows.reveal_, std::nullopt);
    if (reveal && *reveal >= count) {
        reveal.reset();
    }
    if (reveal && (tops[*reveal] + heights[*reveal] < top || tops[*reveal] > top + viewport)) {
        // Far off: the view moves to the row's estimated place first, so that it is drawn.
        top = tops[*reveal];
        handle.set_offset({handle.offset().x, px(-top - origin)});
    }

    // The rows the view meets, with one more on either side.
    std::size_t start = 0;
    while (start < count && tops[start] + heights[start] < top) {
        ++start;
    }
    std::size_t end = start;
    while (end < count && tops[end] <= top + viewport) {
        ++end;
    }
    start = start > 0 ? start - 1 : 0;
    end = std::min(end + 1, count);

    std::size_t const first_child = start > 0 ? 1 : 0;
    if (start > 0) {
        list = std::move(list).child(div().flex_none().h(px(tops[start] - gap.value)));
    }
    bool unmeasured = false;
    std::vector<std::uint64_t> drawn(keys.begin() + static_cast<std::ptrdiff_t>(start), keys.begin() + static_cast<std::ptrdiff_t>(end));
    for (std::size_t i = start; i < end; ++i) {
        if (!rows.heights_.contains(keys[i]) && std::ranges::find(rows.drawn_, keys[i]) == rows.drawn_.end()) {
            unmeasured = true;
        }
        list = std::move(list).child(render_row(i));
    }
    if (end < count) {
        list = std::move(list).child(div().flex_none().h(px(counted.total - tops[end])));
    }

    bool const anchor_drawn = anchor_row && *anchor_row >= start && *anchor_row < end;
    if (within) {
        list = hold_within(std::move(list), rows, handle, counted, {start, end, first_child}, origin, viewport, reveal,
                           anchor_drawn ? anchor_row : std::nullopt, anchor);
    } else if (reveal) {
        handle.scroll_to_item(first_child + (*reveal - start));
    } else if (anchor_drawn && !to_bottom) {
        handle.keep_item(first_child + (*anchor_row - start), anchor->laid_out_top);
    }
    // A row drawn for the first time is measured at the next frame, which corrects the estimate.
    if (unmeasured) {
        window.request_animation_frame();
    }
    rows.drawn_ = std::move(drawn);
    rows.drawn_tops_.assign(tops.begin() + static_cast<std::ptrdiff_t>(start), tops.begin() + static_cast<std::ptrdiff_t>(end));
    rows.first_row_ = start;
    rows.first_child_ = first_child;
    forget_gone_rows(rows, keys);
    return list;
}

std::optional<Anchor> MeasuredListFrame::measure_drawn(MeasuredRows& rows, std::span<Bounds<Pixels> const> laid_out, Pixels laid_out_top,
                                                       Pixels view_top, float viewport)
{
    std::optional<Anchor> anchor;
    if (laid_out.size() < rows.first_child_ + rows.drawn_.size()) {
        return anchor;
    }
    for (std::size_t j = 0; j < rows.drawn_.size(); ++j) {
        Bounds<Pixels> const row = laid_out[rows.first_child_ + j];
        rows.heights_[rows.drawn_[j]] = row.size.height.value;
        bool const on_screen = row.bottom() - laid_out_top > view_top && (row.top() - laid_out_top).value < view_top.value + viewport;
        if (!anchor && on_screen) {
            anchor = Anchor{rows.drawn_[j], rows.first_row_ + j, row.top() - laid_out_top, rows.drawn_tops_[j]};
        }
    }
    return anchor;
}

Counted MeasuredListFrame::count(MeasuredRows const& rows, std::span<std::uint64_t const> keys, Pixels gap)
{
    float measured_sum = 0.0f;
    for (auto const& [key, height] : rows.heights_) {
        measured_sum += height;
    }
    float const fallback = rows.heights_.empty() ? rows.estimate_.value : measured_sum / static_cast<float>(rows.heights_.size());
    Counted counted{std::vector<float>(keys.size()), std::vector<float>(keys.size())};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto const found = rows.heights_.find(keys[i]);
        counted.heights[i] = found == rows.heights_.end() ? fallback : found->second;
        counted.tops[i] = counted.total + (i > 0 ? gap.value : 0.0f);
        counted.total = counted.tops[i] + counted.heights[i];
    }
    return counted;
}

Div MeasuredListFrame::hold_within(Div list, MeasuredRows& rows, ScrollHandle& handle, Counted const& counted, Drawn drawn, float origin,
                                   float viewport, std::optional<std::size_t> reveal, std::optional<std::size_t> anchor_row,
                                   std::optional<Anchor> const& anchor)
{
    // The offset is moved here by the rows' counted places, then set right by their layout, which
    // the prepaint below reads.
    float offset = handle.offset().y.value;
    // The row to hold in view, by its place among the rows drawn, and its top as counted now.
    std::optional<std::pair<std::size_t, float>> held;
    if (reveal) {
        float const row_top = counted.tops[*reveal] + origin;
        float const row_bottom = row_top + counted.heights[*reveal];
        if (row_top < -offset || counted.heights[*reveal] > viewport) {
            offset = -row_top;
        } else if (row_bottom > -offset + viewport) {
            offset = viewport - row_bottom;
        }
    } else if (anchor_row) {
        offset -= counted.tops[*anchor_row] - anchor->laid_out_top.value;
        held = {drawn.first_child + (*anchor_row - drawn.start), counted.tops[*anchor_row]};
    }
    handle.set_offset({handle.offset().x, px(offset)});
    std::optional<std::size_t> const revealed = reveal ? std::optional(drawn.first_child + (*reveal - drawn.start)) : std::nullopt;
    return std::move(list).on_children_prepainted(
        [placed = rows.placed_, handle, held, revealed, viewport](std::span<Bounds<Pixels> const> children, Window& window, App&) {
            placed->children.clear();
            if (children.empty()) {
                return;
            }
            // The first child, a row or the spacer of the rows above, starts at the list's top.
            Bounds<Pixels> const first = children.front();
            float const offset = handle.offset().y.value;
            // Layout put the children at the offset on the device's pixel grid.
            float const scale = window.scale_factor();
            placed->origin = (first.top() - handle.bounds().top()).value - snap_to_device(offset * scale) / scale;
            placed->width = first.size.width;
            for (Bounds<Pixels> child : children) {
                child.origin.y = child.origin.y - first.top();
                placed->children.push_back(child);
            }
            // Rows drawn for the first time above the held one may not have had the heights they
            // were counted at: the next frame moves the view by what they moved it.
            float moved = offset;
            if (held && held->first < children.size()) {
                moved -= (children[held->first].top() - first.top()).value - held->second;
            } else if (revealed && *revealed < children.size()) {
                float const top = placed->origin + (children[*revealed].top() - first.top()).value;
                float const bottom = top + children[*revealed].size.height.value;
                if (top < -offset || bottom - top > viewport) {
                    moved = -top;
                } else if (bottom > -offset + viewport) {
                    moved = viewport - bottom;
                }
            }
            if (std::abs(moved - offset) >= 0.5f) {
                ScrollHandle(handle).set_offset({handle.offset().x, px(moved)});
                window.request_animation_frame();
            }
        });
}

void MeasuredListFrame::forget_gone_rows(MeasuredRows& rows, std::span<std::uint64_t const> keys)
{
    if (rows.heights_.size() <= 2 * keys.size() + 64) {
        return;
    }
    std::unordered_map<std::uint64_t, float> kept;
    for (std::uint64_t key : keys) {
        if (auto const found = rows.heights_.find(key); found != rows.heights_.end()) {
            kept.insert(*found);
        }
    }
    rows.heights_ = std::move(kept);
}

Div measured_list(Div scrolled, MeasuredRows& rows, std::span<std::uint64_t const> keys, Pixels gap, ScrollHandle& handle,
                  Window& window, std::function<AnyElement(std::size_t)> const& render_row)
{
    return MeasuredListFrame::draw(std::move(scrolled), rows, keys, gap, handle, window, render_row, false);
}

Div measured_list_within(Div list, MeasuredRows& rows, std::span<std::uint64_t const> keys, Pixels gap, ScrollHandle& handle,
                         Window& window, std::function<AnyElement(std::size_t)> const& render_row)
{
    return MeasuredListFrame::draw(std::move(list), rows, keys, gap, handle, window, render_row, true);
}

}  // namespace vorn
