// The application's text system: font resolution, metrics, wrappers and missing-glyph reports.

#include "vorn/text/text_system.h"

#include <algorithm>

#include <fmt/format.h>

#include "util/fatal.h"
#include "util/try.h"
#include "util/utf8.h"
#include "vorn/text/line_wrapper.h"
#include "vorn/text/text_hash.h"

namespace vorn {

namespace {

// The order is the priority: resolve_font takes the first of these that loads, and its fatal
// message lists them in the same order.
constexpr std::string_view fallback_families[] = {".ArdoMono", ".ArdoSans", "Helvetica", "Segoe UI", "Ubuntu",
                                                  "Adwaita Sans", "Cantarell", "Noto Sans", "DejaVu Sans", "Arial"};

}  // namespace

// Covers the character and the family, the pair by which take_missing_glyphs tells reports apart.
std::size_t MissingGlyphHash::operator()(MissingGlyph const& glyph) const noexcept
{
    TextHasher h;
    h.write(glyph.character);
    h.write_bytes(glyph.family.view());
    return h.finish();
}

void MissingGlyphReporter::report(MissingGlyph glyph)
{
    // The size check and the push share one lock, so reports from several threads cannot take the
    // queue past its capacity. A full queue keeps the oldest reports until it is drained.
    std::lock_guard lock(mutex_);
    if (queue_.size() < capacity) {
        queue_.push_back(std::move(glyph));
    }
}

std::vector<MissingGlyph> MissingGlyphReporter::drain()
{
    std::lock_guard lock(mutex_);
    std::vector<MissingGlyph> out(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
    // Moving the elements out leaves emptied ones behind in the queue, and they would still count
    // towards the capacity.
    queue_.clear();
    return out;
}

std::shared_ptr<TextSystem> TextSystem::create(std::shared_ptr<PlatformTextSystem> platform)
{
    // The constructor is private, so make_shared cannot reach it. The object must be owned by a
    // shared_ptr because line_wrapper calls shared_from_this, which throws otherwise.
    return std::shared_ptr<TextSystem>(new TextSystem(std::move(platform)));
}

TextSystem::TextSystem(std::shared_ptr<PlatformTextSystem> platform)
    : platform_(std::move(platform)),
      font_generation_(std::make_shared<std::atomic<std::uint64_t>>(0)),
      missing_glyph_reporter_(std::make_shared<MissingGlyphReporter>())
{
    for (std::string_view family : fallback_families) {
        fallback_font_stack_.push_back(Font{SharedString(family), {}, std::nullopt, font_weight_normal, FontStyle::Normal});
    }
    // take_missing_glyphs drains this same reporter, so what the platform reports to the sink ends
    // up there.
    platform_->set_missing_glyph_sink(missing_glyph_reporter_);
}

// Defined here because the header only declares LineWrapper, and destroying the pool needs the
// complete type.
TextSystem::~TextSystem() = default;

util::Result<FontId> TextSystem::font_id(Font const& font)
{
    {
        // A shared lock lets many threads read known fonts at once. Stored failures are answered
        // here too, without asking the platform.
        std::shared_lock lock(font_ids_mutex_);
        auto found = font_ids_by_font_.find(font);
        if (found != font_ids_by_font_.end()) {
            if (auto const* id = std::get_if<FontId>(&found->second)) {
                return *id;
            }
            return util::fail(std::get<std::string>(found->second));
        }
    }
    // The platform is called without the lock: two threads may both load a new font, and the later
    // store wins, which is harmless since both get the same answer.
    auto outcome = platform_->font_id(font);
    std::unique_lock lock(font_ids_mutex_);
    if (outcome) {
        font_ids_by_font_.insert_or_assign(font, *outcome);
    } else {
        // The first caller gets the platform's own error; later callers get a new one made from
        // this flattened text.
        font_ids_by_font_.insert_or_assign(font, outcome.error().chain_text());
    }
    return outcome;
}

// Each attempt goes through font_id, so a missing font and its missing fallbacks cost only cache
// lookups after the first call. The fallback's id is not stored under the missing font, so the
// stack is walked again each time.
FontId TextSystem::resolve_font(Font const& font)
{
    if (auto id = font_id(font)) {
        return *id;
    }
    for (auto const& fallback : fallback_font_stack_) {
        if (auto id = font_id(fallback)) {
            return *id;
        }
    }
    // Reached only when the font and the whole stack have failed.
    std::string families;
    for (auto const& fallback : fallback_font_stack_) {
        families += families.empty() ? "" : ", ";
        families += fallback.family.view();
    }
    util::fatal(fmt::format("failed to resolve font '{}' or any of the fallbacks: {}", font.family.view(), families));
}

// The returned reference outlives the lock. That holds because each FontMetrics has its own
// allocation and no method here removes entries; anything that evicts them would break callers
// such as bounding_box.
FontMetrics const& TextSystem::metrics(FontId font_id)
{
    {
        std::shared_lock lock(metrics_mutex_);
        auto found = font_metrics_.find(font_id.value);
        if (found != font_metrics_.end()) {
            return *found->second;
        }
    }
    std::unique_lock lock(metrics_mutex_);
    auto& slot = font_metrics_[font_id.value];
    // Another thread may have filled the slot between the two locks. The platform is asked under
    // the exclusive lock, so a font already stored is not measured again.
    if (!slot) {
        slot = std::make_unique<FontMetrics>(platform_->font_metrics(font_id));
    }
    return *slot;
}

std::uint32_t TextSystem::units_per_em(FontId font_id) { return metrics(font_id).units_per_em; }

Bounds<Pixels> TextSystem::bounding_box(FontId font_id, Pixels font_size)
{
    auto const& m = metrics(font_id);
    // Font units times this factor give pixels: with 1000 units per em at 20 pixels it is 0.02, so
    // a width of 600 units becomes 12.
    float k = font_size.value / static_cast<float>(m.units_per_em);
    auto const& box = m.bounding_box;
    return {{Pixels(box.origin.x * k), Pixels(box.origin.y * k)}, {Pixels(box.size.width * k), Pixels(box.size.height * k)}};
}

// Fails when the font has no glyph for the character or the platform cannot give its advance.
// Neither outcome is cached; only the units per em come from the metrics cache.
util::Result<Size<Pixels>> TextSystem::advance(FontId font_id, Pixels font_size, char32_t c)
{
    auto glyph = platform_->glyph_for_char(font_id, c);
    if (!glyph) {
        std::string text;
        util::utf8::append(text, c);
        return util::fail(fmt::format("glyph not found for character '{}'", text));
    }
    auto advance = platform_->advance(font_id, *glyph);
    ORLITH_TRY(advance);
    float k = font_size.value / static_cast<float>(units_per_em(font_id));
    return Size<Pixels>{Pixels(advance->width * k), Pixels(advance->height * k)};
}

Pixels TextSystem::layout_width(FontId font_id, Pixels font_size, char32_t c)
{
    std::string text;
    util::utf8::append(text, c);
    // The run's length is in bytes, 1 to 4 for one character. Letter spacing is zero, so the
    // result is the width before any spacing.
    FontRun run{text.size(), font_id, 0.0f};
    return platform_->layout_line(text, font_size, std::span<FontRun const>(&run, 1)).width;
}

util::Result<Bounds<DevicePixels>> TextSystem::raster_bounds(RenderGlyphParams const& params)
{
    {
        std::shared_lock lock(raster_bounds_mutex_);
        auto found = raster_bounds_.find(params);
        if (found != raster_bounds_.end()) {
            return found->second;
        }
    }
    std::unique_lock lock(raster_bounds_mutex_);
    // Looks again because another thread may have stored the bounds while this one waited for the
    // exclusive lock.
    auto found = raster_bounds_.find(params);
    if (found != raster_bounds_.end()) {
        return found->second;
    }
    auto bounds = platform_->glyph_raster_bounds(params);
    // Only successes are stored, so a failed glyph is asked for again next time, unlike a failed
    // font in font_id.
    if (bounds) {
        raster_bounds_.emplace(params, *bounds);
    }
    return bounds;
}

util::Result<RasterizedGlyph> TextSystem::rasterize_glyph(RenderGlyphParams const& params,
                                                          Bounds<DevicePixels> raster_bounds)
{
    return platform_->rasterize_glyph(params, raster_bounds);
}

std::vector<SharedString> TextSystem::all_font_names()
{
    auto names = platform_->all_font_names();
    std::sort(names.begin(), names.end(), [](SharedString const& a, SharedString const& b) { return a.view() < b.view(); });
    // Works only on sorted names, since unique drops just neighbouring repeats: Sans, Mono, Sans
    // is sorted to Mono, Sans, Sans and ends as Mono, Sans.
    names.erase(std::unique(names.begin(), names.end(),
                            [](SharedString const& a, SharedString const& b) { return a.view() == b.view(); }),
                names.end());
    return names;
}

util::Result<void> TextSystem::add_fonts(std::vector<AssetData> fonts)
{
    auto added = platform_->add_fonts(std::move(fonts));
    // A failed add leaves the cache and both generations as they were.
    if (!added) {
        return added;
    }
    {
        // Failures go too, so that families that failed before are tried again.
        std::unique_lock lock(font_ids_mutex_);
        // Ids that resolved are dropped as well and are looked up again on next use.
        font_ids_by_font_.clear();
    }
    missing_glyph_reporter_->advance_generation();
    // The counter object is shared, and WindowTextSystem hands it to its line layout cache. It
    // moves only after the platform has accepted the fonts.
    font_generation_->fetch_add(1, std::memory_order_acq_rel);
    return {};
}

LineWrapperHandle TextSystem::line_wrapper(Font font, Pixels font_size, float letter_spacing)
{
    std::unique_lock lock(wrapper_pool_mutex_);
    // Resolving takes the font cache lock while the pool lock is held, so code that holds the font
    // cache lock must not come here. The pool is keyed by the resolved id, so missing fonts that
    // fall back to the same font share wrappers.
    FontId id = resolve_font(font);
    auto& idle = wrapper_pool_[FontIdWithSize{id, font_size, letter_spacing}];
    std::optional<LineWrapper> wrapper;
    if (!idle.empty()) {
        wrapper.emplace(std::move(idle.back()));
        idle.pop_back();
    } else {
        wrapper.emplace(*this, id, font_size, letter_spacing);
    }
    // The handle gets an owning pointer to this system along with the wrapper, which has to come
    // back to this pool.
    return LineWrapperHandle(std::move(*wrapper), shared_from_this());
}

// The wrapper goes back under its own key, so the widths it has measured serve the next borrower
// of the same font, size and spacing.
void TextSystem::return_wrapper(LineWrapper wrapper)
{
    std::unique_lock lock(wrapper_pool_mutex_);
    // A key with a NaN never finds its own entry again; it gets a fresh one rather than a crash.
    wrapper_pool_[wrapper.key()].push_back(std::move(wrapper));
}

std::vector<FontRun> TextSystem::take_font_runs()
{
    std::lock_guard lock(font_runs_pool_mutex_);
    if (font_runs_pool_.empty()) {
        return {};
    }
    auto runs = std::move(font_runs_pool_.back());
    font_runs_pool_.pop_back();
    return runs;
}

void TextSystem::return_font_runs(std::vector<FontRun> runs)
{
    // Clearing keeps the allocated storage for the next user and ensures that take_font_runs hands
    // out empty lists. It is done before locking because it touches only this list.
    runs.clear();
    std::lock_guard lock(font_runs_pool_mutex_);
    font_runs_pool_.push_back(std::move(runs));
}

std::vector<MissingGlyph> TextSystem::take_missing_glyphs()
{
    std::vector<MissingGlyph> fresh;
    std::lock_guard lock(missing_glyphs_mutex_);
    for (auto& glyph : missing_glyph_reporter_->drain()) {
        // The seen set lasts across calls, so a pair returned once is not returned again. It
        // stores its own copy, which leaves the glyph free to be moved out below.
        if (missing_glyphs_seen_.insert(glyph).second) {
            fresh.push_back(std::move(glyph));
        }
    }
    return fresh;
}

}  // namespace vorn
