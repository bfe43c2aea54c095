#include "vorn/scene/frame_damage.h"

#include <algorithm>
#include <span>

#include "util/seahash.h"

namespace vorn {

namespace {

template <typename T>
std::uint64_t hash_record(T const& record)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return util::seahash(std::span(reinterpret_cast<std::uint8_t const*>(&record), sizeof record));
}

// A path is its header and its vertices.
std::uint64_t hash_record(Path<ScaledPixels> const& path)
{
    struct Header {
        DrawOrder order;
        Bounds<ScaledPixels> bounds;
        ContentMask<ScaledPixels> content_mask;
        Background color;
    } const header{path.order, path.bounds, path.content_mask, path.color};
    std::uint64_t const vertices = util::seahash(std::span(reinterpret_cast<std::uint8_t const*>(path.vertices.data()),
                                                           path.vertices.size() * sizeof(PathVertex<ScaledPixels>)));
    return hash_record(header) * 31 + vertices;
}

// Surfaces are not drawn here; their place still counts, as a change of it would.
std::uint64_t hash_record(PaintSurface const& surface)
{
    return hash_record(SurfaceBounds{surface.bounds, surface.content_mask}) ^ std::uint64_t{surface.order} << 1;
}

}  // namespace

void FrameDamage::sign(Scene const& scene, Signature& into)
{
    into.keys.clear();
    into.marks.clear();
    auto add = [&](auto const& list) {
        for (auto const& p : list) {
            into.keys.emplace_back(hash_record(p), static_cast<std::uint32_t>(into.marks.size()));
            into.marks.push_back(mark_of(p));
        }
    };
    add(scene.shadows());
    add(scene.quads());
    add(scene.paths());
    add(scene.underlines());
    add(scene.monochrome_sprites());
    add(scene.subpixel_sprites());
    add(scene.polychrome_sprites());
    add(scene.surfaces());
    sort_by_key(into.keys, scratch_);
    into.matched.assign(into.marks.size(), false);
}

std::optional<Bounds<ScaledPixels>> FrameDamage::record(Scene const& scene, Bounds<ScaledPixels> const& everything)
{
    std::swap(previous_, current_);
    sign(scene, current_);
    std::rotate(history_.rbegin(), history_.rbegin() + 1, history_.rend());
    scroll_.reset();
    Damage& damage = history_.front();
    damage.rects.clear();
    if (!std::exchange(known_, true)) {
        damage.everything = true;
        return everything;
    }
    damage.everything = false;
    // Both lists are sorted by hash: a record matched by an equal one in the other frame drew the
    // same pixels in both; each unmatched one changed where it draws.
    previous_.matched.assign(previous_.marks.size(), false);
    auto const& before = previous_.keys;
    auto const& now = current_.keys;
    std::size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && before[i].first < now[j].first)) {
            damage.rects.add(previous_.marks[before[i++].second].reach);
        } else if (i == before.size() || now[j].first < before[i].first) {
            damage.rects.add(current_.marks[now[j++].second].reach);
        } else {
            previous_.matched[before[i++].second] = true;
            current_.matched[now[j++].second] = true;
        }
    }
    if (damage.rects.empty()) {
        return std::nullopt;
    }
    scroll_ = find_scroll(previous_.marks, previous_.matched, current_.marks, current_.matched, damage.rects);
    return damage.rects.bounds();
}

DamageRects FrameDamage::stale(unsigned frames, Bounds<ScaledPixels> const& everything) const
{
    DamageRects stale;
    if (frames == 0 || frames > history_.size()) {
        stale.add(everything);
        return stale;
    }
    for (std::size_t i = 0; i < frames; ++i) {
        if (history_[i].everything) {
            stale.clear();
            stale.add(everything);
            return stale;
        }
        stale.add(history_[i].rects);
    }
    return stale;
}

std::optional<Bounds<ScaledPixels>> FrameDamage::since(unsigned frames, Bounds<ScaledPixels> const& everything) const
{
    DamageRects const rects = stale(frames, everything);
    return rects.empty() ? std::nullopt : std::optional(rects.bounds());
}

void FrameDamage::widen(Bounds<ScaledPixels> const& b)
{
    Damage& last = history_.front();
    if (!last.everything && !b.is_empty()) {
        last.rects.add(b);
        if (scroll_) {
            scroll_->redraw.push_back(b);
        }
    }
}

void FrameDamage::forget()
{
    known_ = false;
    scroll_.reset();
}

}  // namespace vorn
