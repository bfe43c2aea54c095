#include "vorn/scene/scene.h"

#include "util/fatal.h"
#include "vorn/scene/damage_rects.h"
#include "vorn/scene/key_sort.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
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

// Sorts a list stably by its keys. The keys are sorted with their positions, and the records are
// gathered in that order into `pushed`, which then trades places with the list, so the list is in
// draw order and `pushed` keeps the push order. A frame's lists hold thousands of records of up to
// 160 bytes; gathering reads them in any order but each read is independent of the last, so many
// are in flight at once, where moving them round the permutation's cycles waits for one record
// after another. Gathering copies, so a path's vertices and a surface's buffer stay in both lists.
// Asks for every cache line of a record.
template <typename T>
void prefetch_record(T const* record)
{
    auto const* bytes = reinterpret_cast<char const*>(record);
    for (std::size_t at = 0; at < sizeof(T); at += 64) {
        __builtin_prefetch(bytes + at);
    }
    __builtin_prefetch(bytes + sizeof(T) - 1);
}

template <typename T, typename Copy>
void sort_stable(KindList<T>& kind, std::vector<SortKey>& scratch, Copy&& append_copy)
{
    auto const& keys = kind.keys;
    bool const sorted = std::is_sorted(keys.begin(), keys.end(), [](SortKey const& a, SortKey const& b) {
        return a.first < b.first;
    });
    if (sorted) {
        return;
    }
    sort_by_key(kind.keys, scratch);
    kind.pushed.clear();
    kind.pushed.reserve(kind.records.size());
    // The reads follow no pattern the processor can guess, so each record is asked for a few
    // records ahead of its copy.
    constexpr std::size_t ahead = 8;
    std::vector<SortKey> const& order = kind.keys;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i + ahead < order.size()) {
            prefetch_record(&kind.records[order[i + ahead].second]);
        }
        append_copy(kind.pushed, kind.records[order[i].second]);
    }
    kind.records.swap(kind.pushed);
}

// The kind of a record type: its place among the primitive's alternatives.
template <typename T, typename... Ts>
constexpr PrimitiveKind kind_in(std::variant<Ts...> const*)
{
    std::size_t i = 0;
    (void)((std::is_same_v<T, Ts> || (++i, false)) || ...);
    return static_cast<PrimitiveKind>(i);
}

template <typename T>
constexpr PrimitiveKind kind_of_record = kind_in<T>(static_cast<Primitive const*>(nullptr));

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

// Sets each vertex's mask to `f` of it. A path's vertices share one mask but for a few, so each
// run of one mask is mapped once: a frame pushes some thousands of paths again.
template <typename F>
void map_vertex_masks(std::vector<PathVertex<ScaledPixels>>& vertices, F&& f)
{
    std::optional<std::pair<Bounds<ScaledPixels>, Bounds<ScaledPixels>>> last;
    for (auto& vertex : vertices) {
        Bounds<ScaledPixels>& mask = vertex.content_mask.bounds;
        if (!last || !(last->first == mask)) {
            last.emplace(mask, f(mask));
        }
        mask = last->second;
    }
}

// Maps every position of one record by `scale` and every length by its factor. Lengths times a
// factor of 1 stay as they are, so a record only moved (a pan) skips them.
template <typename T>
void scale_record(SceneScale const& scale, T& p)
{
    bool const scales = scale.factor != 1.0f;
    auto length = [&scale](ScaledPixels l) { return l * scale.factor; };
    auto corners = [&](Corners<ScaledPixels>& c) {
        if (scales) {
            c = c.map(length);
        }
    };
    auto fade = [&](SpriteFade& f) {
        f.end = scale.position_x(f.end);
        f.width = length(f.width);
    };
    auto bounds = [&scale](Bounds<ScaledPixels> const& b) { return scale.bounds(b); };
    p.bounds = scale.bounds(p.bounds);
    p.content_mask.bounds = scale.bounds(p.content_mask.bounds);
    if constexpr (std::is_same_v<T, Shadow>) {
        corners(p.corner_radii);
        p.blur_radius = length(p.blur_radius);
        p.element_bounds = scale.bounds(p.element_bounds);
        corners(p.element_corner_radii);
    } else if constexpr (std::is_same_v<T, Quad>) {
        corners(p.corner_radii);
        if (scales) {
            p.border_widths = p.border_widths.map(length);
        }
    } else if constexpr (std::is_same_v<T, Path<ScaledPixels>>) {
        for (auto& v : p.vertices) {
            v.xy_position = {scale.position_x(v.xy_position.x), scale.position_y(v.xy_position.y)};
        }
        map_vertex_masks(p.vertices, bounds);
    } else if constexpr (std::is_same_v<T, Underline>) {
        p.thickness = length(p.thickness);
    } else if constexpr (std::is_same_v<T, MonochromeSprite> || std::is_same_v<T, SubpixelSprite>) {
        fade(p.fade);
    } else if constexpr (std::is_same_v<T, PolychromeSprite>) {
        corners(p.corner_radii);
        fade(p.fade);
    }
}

// Cuts a record's masks to `clip`: a path's vertices carry masks of their own.
template <typename T>
void clip_record(T& p, Bounds<ScaledPixels> const& clip)
{
    p.content_mask.bounds = p.content_mask.bounds.intersect(clip);
    if constexpr (std::is_same_v<T, Path<ScaledPixels>>) {
        map_vertex_masks(p.vertices, [&clip](Bounds<ScaledPixels> const& mask) { return mask.intersect(clip); });
    }
}

// A path pushed again from a recording: moved, its masks cut to `clip`, then under `outer`, as
// `scale_record` and `clip_record` in turn would, in one walk of its vertices instead of three. A
// frame pushes some thousands of recorded paths, and the walks were the most of their cost.
void place_path(Path<ScaledPixels>& p, SceneScale const* move, Bounds<ScaledPixels> const& clip, SceneScale const* outer)
{
    auto position = [&](Point<ScaledPixels> at) {
        if (move) {
            at = {move->position_x(at.x), move->position_y(at.y)};
        }
        if (outer) {
            at = {outer->position_x(at.x), outer->position_y(at.y)};
        }
        return at;
    };
    auto mask = [&](Bounds<ScaledPixels> b) {
        if (move) {
            b = move->bounds(b);
        }
        b = b.intersect(clip);
        return outer ? outer->bounds(b) : b;
    };
    if (move) {
        p.bounds = move->bounds(p.bounds);
    }
    if (outer) {
        p.bounds = outer->bounds(p.bounds);
    }
    p.content_mask.bounds = mask(p.content_mask.bounds);
    // A path's vertices share one mask but for a few: each run of one is mapped once.
    std::optional<std::pair<Bounds<ScaledPixels>, Bounds<ScaledPixels>>> last;
    for (auto& vertex : p.vertices) {
        vertex.xy_position = position(vertex.xy_position);
        Bounds<ScaledPixels>& b = vertex.content_mask.bounds;
        if (!last || !(last->first == b)) {
            last.emplace(b, mask(b));
        }
        b = last->second;
    }
}

}  // namespace

void SceneScale::apply(Primitive& primitive) const
{
    visit_primitive(primitive, [this](auto& p) { scale_record(*this, p); });
}

template <typename F>
decltype(auto) Scene::with_list(PrimitiveKind kind, F&& f) const
{
    switch (kind) {
    case PrimitiveKind::Shadow: return f(std::get<0>(lists_));
    case PrimitiveKind::Quad: return f(std::get<1>(lists_));
    case PrimitiveKind::Path: return f(std::get<2>(lists_));
    case PrimitiveKind::Underline: return f(std::get<3>(lists_));
    case PrimitiveKind::MonochromeSprite: return f(std::get<4>(lists_));
    case PrimitiveKind::SubpixelSprite: return f(std::get<5>(lists_));
    case PrimitiveKind::PolychromeSprite: return f(std::get<6>(lists_));
    case PrimitiveKind::Surface: break;
    }
    return f(std::get<7>(lists_));
}

void Scene::clear()
{
    paint_operations_.clear();
    primitive_bounds_.clear();
    layer_stack_.clear();
    // What the frame before left spare and no path took is let go: what is kept spare is at most
    // the storage of the paths of the frame just cleared.
    spare_vertices_.clear();
    KindList<Path<ScaledPixels>>& paths = list<Path<ScaledPixels>>();
    for (auto* records : {&paths.records, &paths.pushed}) {
        for (Path<ScaledPixels>& path : *records) {
            spare(path);
        }
    }
    std::apply([](auto&... kinds) { ((kinds.records.clear(), kinds.pushed.clear(), kinds.keys.clear()), ...); }, lists_);
    finished_ = false;
    scale_stack_.clear();
}

namespace {

// The part of a record's bounds inside its content mask, or none when nothing of it shows.
std::optional<Bounds<ScaledPixels>> visible_bounds(Bounds<ScaledPixels> const& b, Bounds<ScaledPixels> const& mask)
{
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
    visit_primitive(primitive, [this](auto& record) { push_record(std::move(record)); });
}

void Scene::spare(Path<ScaledPixels>& path)
{
    if (path.vertices.capacity() > 0) {
        path.vertices.clear();
        spare_vertices_.push_back(std::move(path.vertices));
    }
}

template <typename T>
T& Scene::append_copy(std::vector<T>& records, T const& record)
{
    if constexpr (std::is_same_v<T, Path<ScaledPixels>>) {
        T& path = records.emplace_back();
        if (!spare_vertices_.empty()) {
            path.vertices = std::move(spare_vertices_.back());
            spare_vertices_.pop_back();
        }
        // Copy-assigned, the vertices keep the storage they were given while it is large enough.
        path = record;
        return path;
    } else {
        return records.emplace_back(record);
    }
}

namespace {

bool moves(SceneScale const& move) { return move.factor != 1.0f || move.offset != Point<ScaledPixels>{}; }

}  // namespace

void Scene::push_recorded(std::span<RecordedOperation const> operations, SceneScale const& move, Bounds<ScaledPixels> const& clip)
{
    SceneScale const* const outer = current_scale();
    bool const moved = moves(move);
    for (RecordedOperation const& operation : operations) {
        if (auto const* primitive = std::get_if<Primitive>(&operation)) {
            std::visit([&](auto const& record) { (void)push_moved(record, moved ? &move : nullptr, clip, outer); }, *primitive);
        } else if (auto const* layer = std::get_if<StartLayer>(&operation)) {
            Bounds<ScaledPixels> const bounds = moved ? move.bounds(layer->bounds) : layer->bounds;
            push_layer(outer ? outer->bounds(bounds) : bounds);
        } else {
            pop_layer();
        }
    }
}

BlockOrders BlockOrders::of(std::span<BlockPart const> parts)
{
    // An empty scene's bounds tree, fed the entries pushing the parts would make. A primitive
    // outside a layer enters its bounds, masked or not: a larger rectangle only orders it above
    // more of the block, which keeps every order the block's own overlaps need.
    BoundsTree<ScaledPixels> tree;
    BlockOrders out;
    std::optional<Bounds<ScaledPixels>> around;
    auto enter = [&](Bounds<ScaledPixels> const& b) {
        around = around ? around->union_with(b) : b;
        return tree.insert(b);
    };
    std::vector<DrawOrder> open;
    for (BlockPart const& part : parts) {
        bool const moved = moves(part.move);
        for (RecordedOperation const& operation : part.operations) {
            if (auto const* primitive = std::get_if<Primitive>(&operation)) {
                if (open.empty()) {
                    Bounds<ScaledPixels> const b = bounds_of(*primitive);
                    Bounds<ScaledPixels> const shown = visible_bounds(b, content_mask_of(*primitive).bounds).value_or(b);
                    out.entries.push_back(enter(moved ? part.move.bounds(shown) : shown));
                }
            } else if (auto const* layer = std::get_if<StartLayer>(&operation)) {
                open.push_back(enter(moved ? part.move.bounds(layer->bounds) : layer->bounds));
                out.entries.push_back(open.back());
            } else if (!open.empty()) {
                open.pop_back();
            }
        }
    }
    out.around = around.value_or(Bounds<ScaledPixels>{});
    out.first = parts.empty() ? SceneScale{} : parts.front().move;
    return out;
}

void Scene::push_block(std::span<BlockPart const> parts, BlockOrders const& orders, Bounds<ScaledPixels> const& clip)
{
    if (layer_stack_.empty() && push_block_as_one(parts, orders, clip)) {
        return;
    }
    for (BlockPart const& part : parts) {
        push_recorded(part.operations, part.move, clip);
    }
}

bool Scene::push_block_as_one(std::span<BlockPart const> parts, BlockOrders const& orders, Bounds<ScaledPixels> const& clip)
{
    if (parts.empty() || orders.entries.empty() || parts.front().move.factor != orders.first.factor) {
        return parts.empty();
    }
    if (finished_) {
        reopen();
    }
    SceneScale const* const outer = current_scale();
    // The block lies where its first part moved it. Its rectangle is grown by a pixel, so that
    // what rounding moved it by cannot take an entry past it: a larger rectangle only lifts the
    // block higher, above more of what lies under it.
    Point<ScaledPixels> const by = parts.front().move.offset - orders.first.offset;
    Bounds<ScaledPixels> around{orders.around.origin + by, orders.around.size};
    around = around.dilate(ScaledPixels(1.0f));
    DrawOrder const height = primitive_bounds_.highest(outer ? outer->bounds(around) : around);
    // Recordings other than the orders' would find too few orders: the last one serves for the
    // rest, which keeps the push within bounds.
    std::size_t entry = 0;
    auto next = [&] { return height + orders.entries[std::min(entry++, orders.entries.size() - 1)]; };
    block_layers_.clear();
    for (BlockPart const& part : parts) {
        SceneScale const* const move = moves(part.move) ? &part.move : nullptr;
        for (RecordedOperation const& operation : part.operations) {
            if (auto const* primitive = std::get_if<Primitive>(&operation)) {
                bool const outside = block_layers_.empty();
                DrawOrder const order = outside ? next() : block_layers_.back();
                std::optional<Bounds<ScaledPixels>> const shown =
                    std::visit([&](auto const& record) { return push_moved(record, move, clip, outer, order); }, *primitive);
                if (shown && outside) {
                    primitive_bounds_.insert_ordered(*shown, order);
                }
            } else if (auto const* layer = std::get_if<StartLayer>(&operation)) {
                Bounds<ScaledPixels> bounds = move ? move->bounds(layer->bounds) : layer->bounds;
                bounds = outer ? outer->bounds(bounds) : bounds;
                block_layers_.push_back(next());
                primitive_bounds_.insert_ordered(bounds, block_layers_.back());
                paint_operations_.emplace_back(StartLayer{bounds});
            } else {
                if (!block_layers_.empty()) {
                    block_layers_.pop_back();
                }
                paint_operations_.emplace_back(EndLayer{});
            }
        }
    }
    // A layer the block left open stays open for what is pushed after it, as pushing it would.
    layer_stack_.insert(layer_stack_.end(), block_layers_.begin(), block_layers_.end());
    return true;
}

// The record is copied straight into its place in the list and moved there, where pushing it
// would copy it three times (out of the recording, into the push, into the list). It is the body
// of the loops that push thousands of recorded primitives a frame, and is kept inlined in them.
template <typename T>
[[gnu::always_inline]] inline std::optional<Bounds<ScaledPixels>> Scene::push_moved(T const& record, SceneScale const* move, Bounds<ScaledPixels> const& clip,
                                                      SceneScale const* outer, std::optional<DrawOrder> order)
{
    if (finished_) {
        reopen();
    }
    KindList<T>& kind = list<T>();
    T& stored = append_copy(kind.records, record);
    if constexpr (std::is_same_v<T, Path<ScaledPixels>>) {
        place_path(stored, move, clip, outer);
    } else {
        if (move) {
            scale_record(*move, stored);
        }
        clip_record(stored, clip);
        if (outer) {
            scale_record(*outer, stored);
        }
    }
    std::optional<Bounds<ScaledPixels>> const clipped = visible_bounds(stored.bounds, stored.content_mask.bounds);
    if (!clipped) {
        if constexpr (std::is_same_v<T, Path<ScaledPixels>>) {
            spare(stored);
        }
        kind.records.pop_back();
        return std::nullopt;
    }
    auto const index = static_cast<std::uint32_t>(kind.records.size() - 1);
    stored.order = order ? *order : layer_stack_.empty() ? primitive_bounds_.insert(*clipped) : layer_stack_.back();
    if constexpr (std::is_same_v<T, Path<ScaledPixels>>) {
        stored.id = PathId{index};
    }
    kind.keys.emplace_back(sort_key(stored), index);
    paint_operations_.emplace_back(RecordedPrimitive{kind_of_record<T>, index});
    return clipped;
}

template <typename P>
void Scene::push_record(P&& record)
{
    std::optional<Bounds<ScaledPixels>> clipped = visible_bounds(record.bounds, record.content_mask.bounds);
    if (!clipped) {
        return;
    }
    store(std::forward<P>(record), layer_stack_.empty() ? primitive_bounds_.insert(*clipped) : layer_stack_.back());
}

// Stores the record with its order in its kind's list, where the paint operation finds it. A
// replayed record is copied straight from the frame it was recorded in.
template <typename P>
void Scene::store(P&& record, DrawOrder order)
{
    using T = std::decay_t<P>;
    if (finished_) {
        reopen();
    }
    KindList<T>& kind = list<T>();
    auto const index = static_cast<std::uint32_t>(kind.records.size());
    T& stored = [&]() -> T& {
        if constexpr (std::is_lvalue_reference_v<P>) {
            return append_copy(kind.records, record);
        } else {
            return kind.records.emplace_back(std::move(record));
        }
    }();
    stored.order = order;
    if constexpr (std::is_same_v<T, Path<ScaledPixels>>) {
        stored.id = PathId{index};
    }
    kind.keys.emplace_back(sort_key(stored), index);
    paint_operations_.emplace_back(RecordedPrimitive{kind_of_record<T>, index});
}

void Scene::reopen()
{
    std::apply(
        [](auto&... kinds) {
            auto restore = [](auto& kind) {
                if (!kind.pushed.empty()) {
                    kind.records.swap(kind.pushed);
                    kind.pushed.clear();
                }
                kind.keys.clear();
                for (std::size_t i = 0; i < kind.records.size(); ++i) {
                    kind.keys.emplace_back(sort_key(kind.records[i]), static_cast<std::uint32_t>(i));
                }
            };
            (restore(kinds), ...);
        },
        lists_);
    finished_ = false;
}

Primitive Scene::recorded(RecordedPrimitive primitive) const
{
    return with_list(primitive.kind, [&](auto const& kind) { return Primitive(kind.recorded(primitive.index)); });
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
            [&](auto const& op) {
                using T = std::decay_t<decltype(op)>;
                if constexpr (std::is_same_v<T, RecordedPrimitive>) {
                    previous.with_list(op.kind, [&](auto const& kind) { push_record(kind.recorded(op.index)); });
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
        auto const* primitive = std::get_if<RecordedPrimitive>(&previous.paint_operations_[i]);
        if (primitive == nullptr) {
            return false;
        }
        auto const [clipped, order] = previous.with_list(primitive->kind, [&](auto const& kind) {
            auto const& record = kind.recorded(primitive->index);
            return std::pair(visible_bounds(record.bounds, record.content_mask.bounds), record.order);
        });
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
        auto const& primitive = std::get<RecordedPrimitive>(previous.paint_operations_[i]);
        previous.with_list(primitive.kind, [&](auto const& kind) {
            store(kind.recorded(primitive.index), first + block_rises_[i - start]);
        });
    }
    return true;
}

void Scene::finish()
{
    auto const append = [this](auto& records, auto const& record) { append_copy(records, record); };
    std::apply([&](auto&... kinds) { (sort_stable(kinds, sort_scratch_, append), ...); }, lists_);
    finished_ = true;
}

std::size_t Scene::primitive_count() const
{
    return std::apply([](auto const&... kinds) { return (kinds.records.size() + ...); }, lists_);
}

DrawOrder BatchIterator::order_at(PrimitiveKind kind, std::size_t i) const
{
    return scene_->with_list(kind, [i](auto const& kind_list) {
        auto const& list = kind_list.records;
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
    return scene_->with_list(kind, [&](auto const& kind_list) -> std::optional<PrimitiveBatch> {
        auto const& list = kind_list.records;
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
