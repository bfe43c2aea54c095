#include "vorn/scene/frame_damage.h"

#include <algorithm>
#include <span>
#include <type_traits>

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

bool is_unit(TransformationMatrix const& m) { return m == TransformationMatrix::unit(); }

// Where a primitive can change pixels: inside its content mask, and inside its bounds except for
// what draws beyond them (a drop shadow's blur, a transformed sprite).
template <typename T>
Bounds<ScaledPixels> reach_of(T const& p)
{
    Bounds<ScaledPixels> drawn = p.bounds;
    if constexpr (std::is_same_v<T, Shadow>) {
        drawn = p.bounds.dilate(p.blur_radius * 3.0f).union_with(p.element_bounds);
    } else if constexpr (std::is_same_v<T, MonochromeSprite> || std::is_same_v<T, SubpixelSprite>) {
        if (!is_unit(p.transformation)) {
            return p.content_mask.bounds;
        }
    }
    return drawn.intersect(p.content_mask.bounds);
}

}  // namespace

void FrameDamage::sign(Scene const& scene, Signature& into)
{
    into.keys.clear();
    into.reach.clear();
    auto add = [&](auto const& list) {
        for (auto const& p : list) {
            into.keys.emplace_back(hash_record(p), static_cast<std::uint32_t>(into.reach.size()));
            into.reach.push_back(reach_of(p));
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
}

std::optional<Bounds<ScaledPixels>> FrameDamage::record(Scene const& scene, Bounds<ScaledPixels> const& everything)
{
    std::swap(previous_, current_);
    sign(scene, current_);
    std::rotate(history_.rbegin(), history_.rbegin() + 1, history_.rend());
    if (!std::exchange(known_, true)) {
        history_.front() = {true, everything};
        return everything;
    }
    // Both lists are sorted by hash: a record matched by an equal one in the other frame drew the
    // same pixels in both; each unmatched one changed where it draws.
    std::optional<Bounds<ScaledPixels>> damage;
    auto add = [&](Bounds<ScaledPixels> const& b) {
        if (!b.is_empty()) {
            damage = damage ? damage->union_with(b) : b;
        }
    };
    auto const& before = previous_.keys;
    auto const& now = current_.keys;
    std::size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && before[i].first < now[j].first)) {
            add(previous_.reach[before[i++].second]);
        } else if (i == before.size() || now[j].first < before[i].first) {
            add(current_.reach[now[j++].second]);
        } else {
            ++i;
            ++j;
        }
    }
    history_.front() = {false, damage};
    return damage;
}

std::optional<Bounds<ScaledPixels>> FrameDamage::since(unsigned frames, Bounds<ScaledPixels> const& everything) const
{
    if (frames == 0 || frames > history_.size()) {
        return everything;
    }
    std::optional<Bounds<ScaledPixels>> damage;
    for (std::size_t i = 0; i < frames; ++i) {
        if (history_[i].everything) {
            return everything;
        }
        if (auto const& b = history_[i].bounds) {
            damage = damage ? damage->union_with(*b) : *b;
        }
    }
    return damage;
}

void FrameDamage::widen(Bounds<ScaledPixels> const& b)
{
    Damage& last = history_.front();
    if (!last.everything && !b.is_empty()) {
        last.bounds = last.bounds ? last.bounds->union_with(b) : b;
    }
}

void FrameDamage::forget()
{
    known_ = false;
}

}  // namespace vorn
