#include "vorn/scene/scene.h"

#include "util/fatal.h"
#include "vorn/scene/key_sort.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorn {

namespace {

template <typename F>
decltype(auto) visit_primitive(Primitive& p, F&& f)
{
    return std::visit(std::forward<F>(f), p);
}

// The key a finished list is sorted by: the draw order, then for sprites the tile id.
template <typename T>
std::uint64_t sort_key(T const& primitive)
{
    std::uint64_t key = std::uint64_t{primitive.order} << 32;
    if constexpr (requires { primitive.tile.tile_id; }) {
        key |= primitive.tile.tile_id.value;
    }
    return key;
}

// A stable sort by `sort_key` that moves each record once: the keys are sorted with their
// positions, and the records are gathered in that order into `spare`, which then trades places
// with the list (the list's old storage is the next frame's spare). A frame's lists hold
// thousands of records of up to 160 bytes; gathering reads them in any order but each read is
// independent of the last, so many are in flight at once, where moving them round the
// permutation's cycles waits for one record after another.
template <typename T>
void sort_stable(std::vector<T>& list, std::vector<T>& spare, std::vector<SortKey>& keys, std::vector<SortKey>& scratch)
{
    keys.clear();
    bool sorted = true;
    for (std::size_t i = 0; i < list.size(); ++i) {
        keys.emplace_back(sort_key(list[i]), static_cast<std::uint32_t>(i));
        sorted = sorted && (i == 0 || keys[i - 1].first <= keys[i].first);
    }
    if (sorted) {
        return;
    }
    sort_by_key(keys, scratch);
    spare.clear();
    spare.reserve(list.size());
    for (SortKey const& k : keys) {
        spare.push_back(std::move(list[k.second]));
    }
    list.swap(spare);
    spare.clear();
}

}  // namespace

Bounds<ScaledPixels> bounds_of(Primitive const& p)
{
    return std::visit([](auto const& v) { return v.bounds; }, p);
}

ContentMask<ScaledPixels> content_mask_of(Primitive const& p)
{
    return std::visit([](auto const& v) { return v.content_mask; }, p);
}

DrawOrder order_of(Primitive const& p)
{
    return std::visit([](auto const& v) { return v.order; }, p);
}

namespace {

// Whether `inner` lies within `outer`, edges included.
bool covers(Bounds<ScaledPixels> const& outer, Bounds<ScaledPixels> const& inner)
{
    return outer.origin.x <= inner.origin.x && outer.origin.y <= inner.origin.y &&
           inner.lower_right().x <= outer.lower_right().x && inner.lower_right().y <= outer.lower_right().y;
}

}  // namespace

void SceneScale::apply(Primitive& primitive) const
{
    auto length = [this](ScaledPixels l) { return l * factor; };
    auto corners = [&](Corners<ScaledPixels>& c) { c = c.map(length); };
    auto fade = [&](SpriteFade& f) {
        f.end = position_x(f.end);
        f.width = length(f.width);
    };
    visit_primitive(primitive, [&](auto& p) {
        using T = std::decay_t<decltype(p)>;
        p.bounds = bounds(p.bounds);
        p.content_mask.bounds = bounds(p.content_mask.bounds);
        if constexpr (std::is_same_v<T, Shadow>) {
            corners(p.corner_radii);
            p.blur_radius = length(p.blur_radius);
            p.element_bounds = bounds(p.element_bounds);
            corners(p.element_corner_radii);
        } else if constexpr (std::is_same_v<T, Quad>) {
            corners(p.corner_radii);
            p.border_widths = p.border_widths.map(length);
        } else if constexpr (std::is_same_v<T, Path<ScaledPixels>>) {
            for (auto& v : p.vertices) {
                v.xy_position = {position_x(v.xy_position.x), position_y(v.xy_position.y)};
                v.content_mask.bounds = bounds(v.content_mask.bounds);
            }
        } else if constexpr (std::is_same_v<T, Underline>) {
            p.thickness = length(p.thickness);
        } else if constexpr (std::is_same_v<T, MonochromeSprite> || std::is_same_v<T, SubpixelSprite>) {
            fade(p.fade);
        } else if constexpr (std::is_same_v<T, PolychromeSprite>) {
            corners(p.corner_radii);
            fade(p.fade);
        }
    });
}

void Scene::clear()
{
    paint_operations_.clear();
    primitive_bounds_.clear();
    layer_stack_.clear();
    shadows_.clear();
    quads_.clear();
    paths_.clear();
    underlines_.clear();
    monochrome_sprites_.clear();
    subpixel_sprites_.clear();
    polychrome_sprites_.clear();
    surfaces_.clear();
    scale_stack_.clear();
}

namespace {

// What placing a primitive reads of it, read in one visit.
struct Placement {
    Bounds<ScaledPixels> bounds;
    Bounds<ScaledPixels> mask;
    DrawOrder order;
};

Placement placement_of(Primitive const& primitive)
{
    return std::visit([](auto const& p) { return Placement{p.bounds, p.content_mask.bounds, p.order}; }, primitive);
}

// The part of the primitive's bounds inside its content mask, or none when nothing of it shows.
std::optional<Bounds<ScaledPixels>> visible_bounds(Placement const& placement)
{
    Bounds<ScaledPixels> const& b = placement.bounds;
    Bounds<ScaledPixels> const& mask = placement.mask;
    Point<ScaledPixels> upper_left = b.origin.max(mask.origin);
    Point<ScaledPixels> lower_right = b.lower_right().min(mask.lower_right());
    Bounds<ScaledPixels> clipped = Bounds<ScaledPixels>::from_corners(upper_left, lower_right);
    if (!(ScaledPixels(0.0f) < clipped.size.width) || !(ScaledPixels(0.0f) < clipped.size.height)) {
        return std::nullopt;
    }
    return clipped;
}

}  // namespace

void Scene::push_primitive(Primitive primitive)
{
    std::optional<Bounds<ScaledPixels>> clipped = visible_bounds(placement_of(primitive));
    if (!clipped) {
        return;
    }
    store(std::move(primitive), layer_stack_.empty() ? primitive_bounds_.insert(*clipped) : layer_stack_.back());
}

// Records the primitive with its order, and a copy of it in its kind's list. A replayed primitive
// is copied straight from the frame it was recorded in.
template <typename P>
void Scene::store(P&& primitive, DrawOrder order)
{
    auto& recorded = std::get<Primitive>(paint_operations_.emplace_back(std::in_place_index<0>, std::forward<P>(primitive)));
    visit_primitive(recorded, [&](auto& p) {
        using T = std::decay_t<decltype(p)>;
        p.order = order;
        if constexpr (std::is_same_v<T, Path<ScaledPixels>>) {
            p.id = PathId{paths_.size()};
            paths_.push_back(p);
        } else if constexpr (std::is_same_v<T, Shadow>) {
            shadows_.push_back(p);
        } else if constexpr (std::is_same_v<T, Quad>) {
            quads_.push_back(p);
        } else if constexpr (std::is_same_v<T, Underline>) {
            underlines_.push_back(p);
        } else if constexpr (std::is_same_v<T, MonochromeSprite>) {
            monochrome_sprites_.push_back(p);
        } else if constexpr (std::is_same_v<T, SubpixelSprite>) {
            subpixel_sprites_.push_back(p);
        } else if constexpr (std::is_same_v<T, PolychromeSprite>) {
            polychrome_sprites_.push_back(p);
        } else {
            surfaces_.push_back(p);
        }
    });
}

void Scene::push_layer(Bounds<ScaledPixels> bounds)
{
    layer_stack_.push_back(primitive_bounds_.insert(bounds));
    paint_operations_.emplace_back(StartLayer{bounds});
}

void Scene::pop_layer()
{
    if (!layer_stack_.empty()) {
        layer_stack_.pop_back();
    }
    paint_operations_.emplace_back(EndLayer{});
}

void Scene::push_scale(Point<ScaledPixels> pivot, float factor)
{
    if (factor == 1.0f) {
        return;
    }
    SceneScale entry{{pivot.x * (1.0f - factor), pivot.y * (1.0f - factor)}, factor};
    if (!scale_stack_.empty()) {
        SceneScale const& t = scale_stack_.back();
        entry.factor = factor * t.factor;
        entry.offset = {entry.offset.x * t.factor + t.offset.x, entry.offset.y * t.factor + t.offset.y};
    }
    scale_stack_.push_back(entry);
}

void Scene::pop_scale()
{
    if (!scale_stack_.empty()) {
        scale_stack_.pop_back();
    }
}

void Scene::replay(std::size_t start, std::size_t end, Scene const& previous)
{
    if (start > end || end > previous.paint_operations_.size()) {
        util::fatal(fmt::format("range end index {} out of range for slice of length {}", end,
                                previous.paint_operations_.size()));
    }
    if (replay_block(start, end, previous)) {
        return;
    }
    for (std::size_t i = start; i < end; ++i) {
        std::visit(
            [this](auto const& op) {
                using T = std::decay_t<decltype(op)>;
                if constexpr (std::is_same_v<T, Primitive>) {
                    push_primitive(op);
                } else if constexpr (std::is_same_v<T, StartLayer>) {
                    push_layer(op.bounds);
                } else {
                    pop_layer();
                }
            },
            previous.paint_operations_[i]);
    }
}

// A cached view usually paints its background first, under everything else it paints. When the
// first primitive of a replayed range covers all the others, whatever was drawn before the range
// and overlaps a later one overlaps the first as well and lies below it, so each later primitive
// sits exactly as far above the first as it did in the frame it was recorded in. The bounds tree
// then takes the range as one block (see `BoundsTree::insert_block`), with the orders pushing the
// primitives one by one would give. Ranges with layers, or drawn inside a layer (whose orders are
// all equal), go primitive by primitive.
bool Scene::replay_block(std::size_t start, std::size_t end, Scene const& previous)
{
    if (end - start < 2 || !layer_stack_.empty()) {
        return false;
    }
    block_bounds_.clear();
    block_rises_.clear();
    DrawOrder first_order = 0;
    for (std::size_t i = start; i < end; ++i) {
        auto const* primitive = std::get_if<Primitive>(&previous.paint_operations_[i]);
        if (primitive == nullptr) {
            return false;
        }
        Placement const placement = placement_of(*primitive);
        std::optional<Bounds<ScaledPixels>> clipped = visible_bounds(placement);
        DrawOrder const order = placement.order;
        if (!clipped) {
            return false;
        }
        if (i == start) {
            first_order = order;
        } else if (!(first_order < order) || !covers(block_bounds_.front(), *clipped)) {
            return false;
        }
        block_bounds_.push_back(*clipped);
        block_rises_.push_back(order - first_order);
    }

    DrawOrder const first = primitive_bounds_.insert_block(block_bounds_, block_rises_);
    for (std::size_t i = start; i < end; ++i) {
        store(std::get<Primitive>(previous.paint_operations_[i]), first + block_rises_[i - start]);
    }
    return true;
}

void Scene::finish()
{
    sort_stable(shadows_, spares_.shadows, sort_keys_, sort_scratch_);
    sort_stable(quads_, spares_.quads, sort_keys_, sort_scratch_);
    sort_stable(paths_, spares_.paths, sort_keys_, sort_scratch_);
    sort_stable(underlines_, spares_.underlines, sort_keys_, sort_scratch_);
    sort_stable(surfaces_, spares_.surfaces, sort_keys_, sort_scratch_);
    sort_stable(monochrome_sprites_, spares_.monochrome_sprites, sort_keys_, sort_scratch_);
    sort_stable(subpixel_sprites_, spares_.subpixel_sprites, sort_keys_, sort_scratch_);
    sort_stable(polychrome_sprites_, spares_.polychrome_sprites, sort_keys_, sort_scratch_);
}

std::size_t Scene::primitive_count() const
{
    return shadows_.size() + quads_.size() + paths_.size() + underlines_.size() + monochrome_sprites_.size() +
           subpixel_sprites_.size() + polychrome_sprites_.size() + surfaces_.size();
}

template <typename F>
decltype(auto) BatchIterator::with_list(PrimitiveKind kind, F&& f) const
{
    switch (kind) {
    case PrimitiveKind::Shadow: return f(scene_->shadows_);
    case PrimitiveKind::Quad: return f(scene_->quads_);
    case PrimitiveKind::Path: return f(scene_->paths_);
    case PrimitiveKind::Underline: return f(scene_->underlines_);
    case PrimitiveKind::MonochromeSprite: return f(scene_->monochrome_sprites_);
    case PrimitiveKind::SubpixelSprite: return f(scene_->subpixel_sprites_);
    case PrimitiveKind::PolychromeSprite: return f(scene_->polychrome_sprites_);
    case PrimitiveKind::Surface: break;
    }
    return f(scene_->surfaces_);
}

DrawOrder BatchIterator::order_at(PrimitiveKind kind, std::size_t i) const
{
    return with_list(kind, [i](auto const& list) {
        return i < list.size() ? list[i].order : std::numeric_limits<DrawOrder>::max();
    });
}

std::optional<PrimitiveBatch> BatchIterator::next()
{
    struct Head {
        DrawOrder order;
        std::uint8_t kind;
        auto operator<=>(Head const&) const = default;
    };
    Head first{std::numeric_limits<DrawOrder>::max(), 0xff};
    Head second = first;
    for (std::uint8_t k = 0; k < primitive_kind_count; ++k) {
        Head head{order_at(static_cast<PrimitiveKind>(k), cursors_[k]), k};
        if (head < first) {
            second = first;
            first = head;
        } else if (head < second) {
            second = head;
        }
    }
    auto const kind = static_cast<PrimitiveKind>(first.kind);
    std::size_t& cursor = cursors_[first.kind];
    // The run goes on while its records come before the other kinds' next one (a kind of a lower
    // number wins a tie) and, for sprites, stay on the first one's atlas texture.
    return with_list(kind, [&](auto const& list) -> std::optional<PrimitiveBatch> {
        if (cursor >= list.size()) {
            return std::nullopt;
        }
        std::size_t const start = cursor;
        std::optional<AtlasTextureId> texture;
        if constexpr (requires { list[start].tile.texture_id; }) {
            texture = list[start].tile.texture_id;
        }
        ++cursor;
        while (cursor < list.size()) {
            if (!(Head{list[cursor].order, first.kind} < second)) {
                break;
            }
            if constexpr (requires { list[cursor].tile.texture_id; }) {
                if (list[cursor].tile.texture_id != *texture) {
                    break;
                }
            }
            ++cursor;
        }
        return PrimitiveBatch{kind, start, cursor, texture};
    });
}

}  // namespace vorn
