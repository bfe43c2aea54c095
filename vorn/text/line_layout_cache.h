#pragma once

// A window's cache of shaped lines over two frames: what this frame used, and what the previous
// frame used, which this frame may take over. Layouts live as long as every frame uses them.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vorn/text/line_layout.h"
#include "vorn/text/platform_text_system.h"

namespace vorn {

struct CacheKeyRef {
    std::string_view text;
    Pixels font_size{};
    std::span<FontRun const> runs;
    std::optional<Pixels> wrap_width;
    std::optional<Pixels> force_width;
    // Part of the key so that a clamped paragraph never serves an unclamped one of the same text.
    std::optional<std::size_t> max_boundaries;
};

struct CacheKey {
    SharedString text;
    Pixels font_size{};
    std::vector<FontRun> runs;
    std::optional<Pixels> wrap_width;
    std::optional<Pixels> force_width;
    std::optional<std::size_t> max_boundaries;

    CacheKeyRef as_cache_key_ref() const
    {
        return {text.view(), font_size, runs, wrap_width, force_width, max_boundaries};
    }
};

using SharedCacheKey = std::shared_ptr<CacheKey const>;

// Hash and equality over the borrowed view, so that lookups allocate nothing.
struct CacheKeyHash {
    using is_transparent = void;
    std::size_t operator()(CacheKeyRef const& key) const noexcept;
    std::size_t operator()(SharedCacheKey const& key) const noexcept { return (*this)(key->as_cache_key_ref()); }
};

struct CacheKeyEqual {
    using is_transparent = void;
    static bool equal(CacheKeyRef const& a, CacheKeyRef const& b) noexcept;
    template <typename A, typename B>
    bool operator()(A const& a, B const& b) const noexcept
    {
        return equal(view(a), view(b));
    }

private:
    static CacheKeyRef view(CacheKeyRef const& key) { return key; }
    static CacheKeyRef view(SharedCacheKey const& key) { return key->as_cache_key_ref(); }
};

template <typename Layout>
using LayoutMap = std::unordered_map<SharedCacheKey, std::shared_ptr<Layout const>, CacheKeyHash, CacheKeyEqual>;

// One generation of the cache.
struct FrameCache {
    LayoutMap<LineLayout> lines;
    LayoutMap<WrappedLineLayout> wrapped_lines;
    std::vector<SharedCacheKey> used_lines;
    std::vector<SharedCacheKey> used_wrapped_lines;
};

// A position in the current frame's use lists, taken around a cached view's prepaint or paint.
struct LineLayoutIndex {
    std::uint64_t font_generation = 0;
    std::size_t lines_index = 0;
    std::size_t wrapped_lines_index = 0;
    friend bool operator==(LineLayoutIndex const&, LineLayoutIndex const&) = default;
};

class LineLayoutCache {
public:
    LineLayoutCache(std::shared_ptr<PlatformTextSystem> platform,
                    std::shared_ptr<std::atomic<std::uint64_t>> font_generation);

    std::shared_ptr<LineLayout const> layout_line(std::string_view text, Pixels font_size,
                                                  std::span<FontRun const> runs,
                                                  std::optional<Pixels> force_width = std::nullopt);
    std::shared_ptr<WrappedLineLayout const> layout_wrapped_line(std::string_view text, Pixels font_size,
                                                                 std::span<FontRun const> runs,
                                                                 std::optional<Pixels> wrap_width,
                                                                 std::optional<std::size_t> max_boundaries);
    // The current font generation, after dropping both frames if it moved.
    std::uint64_t clear_if_font_generation_changed();
    void finish_frame();
    LineLayoutIndex layout_index();
    // Where the last frame's use lists end: a reused range must lie before.
    LineLayoutIndex previous_frame_end();
    void reuse_layouts(LineLayoutIndex start, LineLayoutIndex end);

private:
    // The layout this frame or the last made for `key` in the maps `map` and `used` name, the last
    // frame's moved into this one's; none when neither has it, `current` then holding this frame's
    // lock whole. A hit in this frame takes the lock only shared.
    template <typename Layout>
    std::shared_ptr<Layout const> kept(LayoutMap<Layout> FrameCache::*map, std::vector<SharedCacheKey> FrameCache::*used,
                                       CacheKeyRef const& key, std::unique_lock<std::shared_mutex>& current);

    std::shared_ptr<PlatformTextSystem> platform_;
    std::shared_ptr<std::atomic<std::uint64_t>> font_generation_;
    // Lock order: current before previous.
    std::mutex previous_frame_mutex_;
    FrameCache previous_frame_;
    std::shared_mutex current_frame_mutex_;
    FrameCache current_frame_;
    std::atomic<std::uint64_t> last_font_generation_{0};
};

}  // namespace vorn
