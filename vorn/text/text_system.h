#pragma once

// The application-wide front of the platform text system: font resolution with its cache and
// fallback stack, metrics and raster bounds caches, pooled line wrappers and font-run lists, and the
// missing-glyph reports.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "vorn/text/font.h"
#include "vorn/text/platform_text_system.h"

namespace vorn {

class LineWrapper;
class LineWrapperHandle;

struct MissingGlyphHash {
    std::size_t operator()(MissingGlyph const& glyph) const noexcept;
};

// The framework's missing-glyph sink: a bounded queue of reports. A full queue drops the report
// rather than stall the thread that is shaping.
class MissingGlyphReporter final : public MissingGlyphSink {
public:
    static constexpr std::size_t capacity = 1024;

    void report(MissingGlyph glyph) override;
    std::vector<MissingGlyph> drain();
    std::uint64_t generation() const { return generation_.load(std::memory_order_acquire); }
    void advance_generation() { generation_.fetch_add(1, std::memory_order_acq_rel); }

private:
    std::atomic<std::uint64_t> generation_{0};
    std::mutex mutex_;
    std::deque<MissingGlyph> queue_;
};

class TextSystem : public std::enable_shared_from_this<TextSystem> {
public:
    static std::shared_ptr<TextSystem> create(std::shared_ptr<PlatformTextSystem> platform);
    ~TextSystem();

    util::Result<FontId> font_id(Font const& font);
    // The font, else the first font of the fallback stack that loads; stops the program when none does.
    FontId resolve_font(Font const& font);
    std::uint32_t units_per_em(FontId font_id);
    Bounds<Pixels> bounding_box(FontId font_id, Pixels font_size);
    util::Result<Size<Pixels>> advance(FontId font_id, Pixels font_size, char32_t c);
    // The width of the character laid out alone, straight through the platform.
    Pixels layout_width(FontId font_id, Pixels font_size, char32_t c);
    util::Result<Bounds<DevicePixels>> raster_bounds(RenderGlyphParams const& params);
    util::Result<RasterizedGlyph> rasterize_glyph(RenderGlyphParams const& params, Bounds<DevicePixels> raster_bounds);
    std::vector<SharedString> all_font_names();
    util::Result<void> add_fonts(std::vector<AssetData> fonts);
    // Lends a wrapper for the font at this size and letter spacing (in ems) from the pool.
    LineWrapperHandle line_wrapper(Font font, Pixels font_size, float letter_spacing);

    // An emptied font-run list from the pool, and its return.
    std::vector<FontRun> take_font_runs();
    void return_font_runs(std::vector<FontRun> runs);

    // Reports of characters no font could draw, each character and family once.
    std::vector<MissingGlyph> take_missing_glyphs();

    std::shared_ptr<std::atomic<std::uint64_t>> const& font_generation() const { return font_generation_; }
    std::shared_ptr<PlatformTextSystem> const& platform() const { return platform_; }
    std::vector<Font> const& fallback_font_stack() const { return fallback_font_stack_; }

private:
    friend class LineWrapperHandle;
    explicit TextSystem(std::shared_ptr<PlatformTextSystem> platform);
    FontMetrics const& metrics(FontId font_id);
    void return_wrapper(LineWrapper wrapper);

    std::shared_ptr<PlatformTextSystem> platform_;
    std::shared_ptr<std::atomic<std::uint64_t>> font_generation_;
    std::shared_ptr<MissingGlyphReporter> missing_glyph_reporter_;

    std::shared_mutex font_ids_mutex_;
    // A failure is kept as its text so that the same font is not tried again until fonts are added.
    std::unordered_map<Font, std::variant<FontId, std::string>, FontHash> font_ids_by_font_;

    std::shared_mutex metrics_mutex_;
    std::unordered_map<std::size_t, std::unique_ptr<FontMetrics>> font_metrics_;

    std::shared_mutex raster_bounds_mutex_;
    std::unordered_map<RenderGlyphParams, Bounds<DevicePixels>, RenderGlyphParamsHash> raster_bounds_;

    std::mutex wrapper_pool_mutex_;
    std::unordered_map<FontIdWithSize, std::vector<LineWrapper>, FontIdWithSizeHash> wrapper_pool_;

    std::mutex font_runs_pool_mutex_;
    std::vector<std::vector<FontRun>> font_runs_pool_;

    std::vector<Font> fallback_font_stack_;

    std::mutex missing_glyphs_mutex_;
    std::unordered_set<MissingGlyph, MissingGlyphHash> missing_glyphs_seen_;
};

}  // namespace vorn
