// The window's two-frame cache of shaped lines and wrapped lines.

#include "vorn/text/line_layout_cache.h"

#include "util/fatal.h"
#include "vorn/text/text_hash.h"

namespace vorn {

namespace {

// Keeps shaped and wrapped lines for two frames, so text that is asked for again is not shaped
// again. A request looks in the current frame, then moves a match over from the previous one, and
// computes a layout only when both miss. The used lists record keys in order, which lets a caller
// name a stretch of one frame by indices and carry it into the next with reuse_layouts.
// finish_frame swaps the frames, and a changed font generation empties both. Code that needs both
// mutexes takes the current frame's first.
bool same_optional(std::optional<Pixels> a, std::optional<Pixels> b)
{
    // Presence is compared first, so testing `a` alone guards both dereferences.
    return a.has_value() == b.has_value() && (!a || a->value == b->value);
}

// Takes the entry for `key` out of a map; an empty node when there is none.
template <typename Layout>
auto take(LayoutMap<Layout>& map, CacheKeyRef const& key)
{
    auto found = map.find(key);
    // Extracting the node moves key and layout together, without copying either.
    return found == map.end() ? typename LayoutMap<Layout>::node_type{} : map.extract(found);
}

// The ref only views the caller's runs, so a stored key needs its own vector. Sharing the key lets
// the map and the used list hold the same object.
SharedCacheKey make_key(CacheKeyRef const& ref)
{
    return std::make_shared<CacheKey const>(CacheKey{SharedString(ref.text), ref.font_size,
                                                     std::vector<FontRun>(ref.runs.begin(), ref.runs.end()),
                                                     ref.wrap_width, ref.force_width, ref.max_boundaries});
}

// Moves the entries of `from` named by `keys[start, end)` into `to`, recording each key as used.
template <typename Layout>
void move_used(LayoutMap<Layout>& from, std::vector<SharedCacheKey> const& keys, std::size_t start, std::size_t end,
               LayoutMap<Layout>& to, std::vector<SharedCacheKey>& used)
{
    // Checked before anything moves; start == end is valid and moves nothing.
    if (start > end || end > keys.size()) {
        util::fatal("reused line layouts lie outside the previous frame");
    }
    for (std::size_t i = start; i < end; ++i) {
        auto const& key = keys[i];
        // The node may be gone already, for example because `kept` moved it to the current frame
        // earlier.
        if (auto node = from.extract(key)) {
            to.insert_or_assign(node.key(), std::move(node.mapped()));
        }
        // Recorded even without a node, so the used list grows by exactly end - start.
        used.push_back(key);
    }
}

}  // namespace

// Feeds the same fields that CacheKeyEqual compares; a field added to one must be considered in
// the other, since equal keys must hash alike.
std::size_t CacheKeyHash::operator()(CacheKeyRef const& key) const noexcept
{
    TextHasher h;
    h.write_bytes(key.text);
    h.write_float(key.font_size.value);
    h.write(key.runs.size());
    for (auto const& run : key.runs) {
        h.write(run.len);
        h.write(run.font_id.value);
        h.write_float(run.letter_spacing);
    }
    // The flag keeps an absent width apart from a width of 0 in the hashed data.
    h.write(key.wrap_width.has_value());
    if (key.wrap_width) {
        h.write_float(key.wrap_width->value);
    }
    h.write(key.force_width.has_value());
    if (key.force_width) {
        h.write_float(key.force_width->value);
    }
    h.write(key.max_boundaries.has_value());
    if (key.max_boundaries) {
        h.write(*key.max_boundaries);
    }
    return h.finish();
}

// The run counts are compared before the loop, which indexes both spans with a's count.
bool CacheKeyEqual::equal(CacheKeyRef const& a, CacheKeyRef const& b) noexcept
{
    if (a.text != b.text || a.font_size.value != b.font_size.value || a.runs.size() != b.runs.size() ||
        !same_optional(a.wrap_width, b.wrap_width) || !same_optional(a.force_width, b.force_width) ||
        a.max_boundaries != b.max_boundaries) {
        return false;
    }
    for (std::size_t i = 0; i < a.runs.size(); ++i) {
        if (!same_font_run(a.runs[i], b.runs[i])) {
            return false;
        }
    }
    return true;
}

LineLayoutCache::LineLayoutCache(std::shared_ptr<PlatformTextSystem> platform,
                                 std::shared_ptr<std::atomic<std::uint64_t>> font_generation)
    : platform_(std::move(platform)), font_generation_(std::move(font_generation))
{
}

// Returns the generation it read, so callers can compare or store it alongside their indices. The
// first comparison needs no lock, which keeps the usual unchanged case cheap.
std::uint64_t LineLayoutCache::clear_if_font_generation_changed()
{
    std::uint64_t generation = font_generation_->load(std::memory_order_acquire);
    if (generation == last_font_generation_.load(std::memory_order_acquire)) {
        return generation;
    }
    std::unique_lock current(current_frame_mutex_);
    // Another thread may have cleared the frames while this one waited; clearing again would throw
    // away layouts made since.
    if (generation != last_font_generation_.load(std::memory_order_acquire)) {
        current_frame_ = FrameCache{};
        std::lock_guard previous(previous_frame_mutex_);
        previous_frame_ = FrameCache{};
        last_font_generation_.store(generation, std::memory_order_release);
    }
    return generation;
}

// Looks a key up in both frames. When it returns null, `current` holds the exclusive lock and the
// caller can store a new layout before anyone else looks.
template <typename Layout>
std::shared_ptr<Layout const> LineLayoutCache::kept(LayoutMap<Layout> FrameCache::*map, std::vector<SharedCacheKey> FrameCache::*used,
                                                    CacheKeyRef const& key, std::unique_lock<std::shared_mutex>& current)
{
    {
        // Hits in the current frame need only a shared lock, so threads can read together. It ends
        // with this block because a shared_mutex cannot be upgraded: asking for the exclusive lock
        // while still holding it would deadlock.
        std::shared_lock shared(current_frame_mutex_);
        auto found = (current_frame_.*map).find(key);
        if (found != (current_frame_.*map).end()) {
            return found->second;
        }
    }
    current = std::unique_lock(current_frame_mutex_);
    // Another thread may have stored it between the two locks.
    auto found = (current_frame_.*map).find(key);
    if (found != (current_frame_.*map).end()) {
        return found->second;
    }
    std::lock_guard previous(previous_frame_mutex_);
    auto node = take(previous_frame_.*map, key);
    if (!node) {
        return nullptr;
    }
    // Copied out first, because the node is moved into the current frame below.
    auto layout = node.mapped();
    (current_frame_.*used).push_back(node.key());
    (current_frame_.*map).insert(std::move(node));
    return layout;
}

std::shared_ptr<LineLayout const> LineLayoutCache::layout_line(std::string_view text, Pixels font_size, std::span<FontRun const> runs,
                                                               std::optional<Pixels> force_width)
{
    clear_if_font_generation_changed();
    CacheKeyRef key{text, font_size, runs, std::nullopt, force_width, std::nullopt};
    // Declared outside the `if` so the lock lasts until the new entry is stored; threads asking
    // for the same line then shape it once.
    std::unique_lock<std::shared_mutex> current;
    if (auto layout = kept(&FrameCache::lines, &FrameCache::used_lines, key, current)) {
        return layout;
    }
    // Shaped under the lock, which `kept` left held.
    LineLayout shaped = platform_->layout_line(text, font_size, runs);
    // Snapping must happen before the layout becomes const and shared. force_width is part of the
    // key, so snapped and plain versions have separate entries.
    if (force_width) {
        snap_to_cells(shaped, *force_width);
    }
    auto layout = std::make_shared<LineLayout const>(std::move(shaped));
    auto stored = make_key(key);
    current_frame_.lines.emplace(stored, layout);
    current_frame_.used_lines.push_back(std::move(stored));
    return layout;
}

std::shared_ptr<WrappedLineLayout const> LineLayoutCache::layout_wrapped_line(std::string_view text, Pixels font_size,
                                                                              std::span<FontRun const> runs,
                                                                              std::optional<Pixels> wrap_width,
                                                                              std::optional<std::size_t> max_boundaries)
{
    clear_if_font_generation_changed();
    CacheKeyRef key{text, font_size, runs, wrap_width, std::nullopt, max_boundaries};
    {
        // This scope releases the lock that `kept` leaves held on a miss; layout_line below locks
        // the same mutex and would deadlock.
        std::unique_lock<std::shared_mutex> current;
        if (auto layout = kept(&FrameCache::wrapped_lines, &FrameCache::used_wrapped_lines, key, current)) {
            return layout;
        }
    }
    // Computed without either lock; the unwrapped layout is cached on its own as well.
    auto unwrapped = layout_line(text, font_size, runs);
    WrappedLineLayout wrapped{unwrapped, {}, wrap_width};
    if (wrap_width) {
        wrapped.wrap_boundaries = compute_wrap_boundaries(*unwrapped, text, *wrap_width, max_boundaries);
    }
    auto layout = std::make_shared<WrappedLineLayout const>(std::move(wrapped));
    auto stored = make_key(key);
    std::unique_lock current(current_frame_mutex_);
    // The lock was given up meanwhile, so another thread may have stored the same key. Its entry
    // is replaced, while layouts already handed out live on through their shared_ptr.
    current_frame_.wrapped_lines.insert_or_assign(stored, layout);
    current_frame_.used_wrapped_lines.push_back(std::move(stored));
    return layout;
}

// The finished frame becomes the previous one, and what was left in the old previous frame is
// dropped. A line used in frame 1 but not in frame 2 is gone when frame 2 finishes.
void LineLayoutCache::finish_frame()
{
    clear_if_font_generation_changed();
    std::unique_lock current(current_frame_mutex_);
    std::lock_guard previous(previous_frame_mutex_);
    std::swap(current_frame_, previous_frame_);
    current_frame_.lines.clear();
    current_frame_.wrapped_lines.clear();
    current_frame_.used_lines.clear();
    current_frame_.used_wrapped_lines.clear();
}

// Taken before and after some work, two of these indices bracket the keys recorded in between.
// After finish_frame they fit the previous frame's lists.
LineLayoutIndex LineLayoutCache::layout_index()
{
    std::uint64_t generation = clear_if_font_generation_changed();
    std::shared_lock current(current_frame_mutex_);
    return {generation, current_frame_.used_lines.size(), current_frame_.used_wrapped_lines.size()};
}

LineLayoutIndex LineLayoutCache::previous_frame_end()
{
    std::uint64_t generation = clear_if_font_generation_changed();
    std::lock_guard previous(previous_frame_mutex_);
    return {generation, previous_frame_.used_lines.size(), previous_frame_.used_wrapped_lines.size()};
}

void LineLayoutCache::reuse_layouts(LineLayoutIndex start, LineLayoutIndex end)
{
    std::uint64_t generation = clear_if_font_generation_changed();
    // A new generation has emptied the lists these indices refer to, so the ranges could fail the
    // check in move_used. Nothing is carried over, and lines are shaped again when asked for.
    if (start.font_generation != generation || end.font_generation != generation) {
        return;
    }
    std::unique_lock current(current_frame_mutex_);
    std::lock_guard previous(previous_frame_mutex_);
    // The range is half-open: from 3 to 5 carries over entries 3 and 4.
    move_used(previous_frame_.lines, previous_frame_.used_lines, start.lines_index, end.lines_index,
              current_frame_.lines, current_frame_.used_lines);
    move_used(previous_frame_.wrapped_lines, previous_frame_.used_wrapped_lines, start.wrapped_lines_index,
              end.wrapped_lines_index, current_frame_.wrapped_lines, current_frame_.used_wrapped_lines);
}

}  // namespace vorn
