// The scene: primitives inserted in draw order, sorted and batched for the GPU.

#include "vorn/scene/scene.h"

#include "util/fatal.h"
#include "vorn/scene/block_image.h"
#include "vorn/scene/damage_rects.h"
#include "vorn/scene/key_sort.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>

namespace vorn {

namespace {

template <typename F>
decltype(auto) visit_primitive(Primitive& p, F&& f)
{
    return std::visit(std::forward<F>(f), p);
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

template <typename T>
BatchHead batch_head_of(T const& record)
{
    if constexpr (requires { record.tile.texture_id; }) {
        return {record.order, record.tile.texture_id};
    } else {
        return {record.order, {}};
    }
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
        T const& record = kind.records[order[i].second];
        append_copy(kind.pushed, record);
        kind.heads.push_back(batch_head_of(record));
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
    } else if constexpr (std::is_same_v<T, Underline>) {
        p.thickness = length(p.thickness);
    } else if constexpr (std::is_same_v<T, MonochromeSprite> || std::is_same_v<T, SubpixelSprite>) {
        fade(p.fade);
    } else if constexpr (std::is_same_v<T, PolychromeSprite>) {
        corners(p.corner_radii);
        fade(p.fade);
    }
}

// Cuts a record's mask to `clip`.
template <typename T>
void clip_record(T& p, Bounds<ScaledPixels> const& clip)
{
    p.content_mask.bounds = p.content_mask.bounds.intersect(clip);
}

// A recorded primitive stored again: moved, cut to `clip`, then under `outer`.
template <typename T>
[[gnu::always_inline]] inline void place_record(T& record, SceneScale const* move, Bounds<ScaledPixels> const& clip, SceneScale const* outer)
{
    if (move) {
        scale_record(*move, record);
    }
    clip_record(record, clip);
    if (outer) {
        scale_record(*outer, record);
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
    // the storage of the paths of the frame just cleared. It is taken from the back, so the paths
    // are spared last to first: the next frame, pushing much the same paths in much the same
    // order, gives each the storage of its own size back instead of one it must grow.
    spare_vertices_.clear();
    KindList<Path<ScaledPixels>>& paths = list<Path<ScaledPixels>>();
    for (auto* records : {&paths.pushed, &paths.records}) {
        for (auto path = records->rbegin(); path != records->rend(); ++path) {
            spare(*path);
        }
    }
    std::apply(
        [](auto&... kinds) {
            ((kinds.records.clear(), kinds.pushed.clear(), kinds.keys.clear(), kinds.borrowed.clear(), kinds.borrowed_count = 0,
              kinds.drawn_at.clear(), kinds.heads.clear()),
             ...);
        },
        lists_);
    blocks_.clear();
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

void Scene::push_quad(Quad quad) { push_record(std::move(quad)); }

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
    // more of the block, which keeps every order the block's own overlaps need. The tree is kept
    // and cleared: its tiles take a few hundred kilobytes, and a wheel step orders a thousand
    // blocks of one card each in one frame, which would zero them a thousand times.
    thread_local BoundsTree<ScaledPixels> tree;
    tree.clear();
    BlockOrders out;
    std::optional<Bounds<ScaledPixels>> around;
    auto enter = [&](Bounds<ScaledPixels> const& b) {
        around = around ? around->union_with(b) : b;
        return tree.insert(b.dilate(ScaledPixels(block_slack)));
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
    out.placed.reserve(parts.size());
    for (BlockPart const& part : parts) {
        out.placed.push_back(part.move);
    }
    // Finishing merges each image a frame borrows from with every record of its kinds, which one
    // part's few primitives, copied, do not repay.
    out.image = parts.size() > 1 ? BlockImage::of(parts, out.entries) : nullptr;
    return out;
}

namespace {

// A primitive of the block as the walk meets it: which part pushed it and its order above the
// block's height.
template <typename T>
struct Met {
    T const* record;
    std::uint32_t part;
    DrawOrder rise;
};

template <typename T>
void file_kind(std::vector<Met<T>> const& met, BlockKind<T>& kind)
{
    std::vector<std::uint32_t> drawn(met.size());
    std::iota(drawn.begin(), drawn.end(), 0u);
    std::stable_sort(drawn.begin(), drawn.end(), [&](std::uint32_t a, std::uint32_t b) {
        return sort_key(*met[a].record, met[a].rise) < sort_key(*met[b].record, met[b].rise);
    });
    kind.records.reserve(met.size());
    kind.drawn_at.resize(met.size());
    for (std::uint32_t const at : drawn) {
        kind.drawn_at[at] = static_cast<std::uint32_t>(kind.records.size());
        kind.records.push_back(*met[at].record);
        kind.records.back().order = met[at].rise;
        kind.parts.push_back(met[at].part);
        kind.pushed_at.push_back(at);
    }
}

}  // namespace

std::shared_ptr<BlockImage const> BlockImage::of(std::span<BlockPart const> parts, std::span<DrawOrder const> entries)
{
    if (entries.empty()) {
        return nullptr;
    }
    auto image = std::make_shared<BlockImage>();
    std::tuple<std::vector<Met<Shadow>>, std::vector<Met<Quad>>, std::vector<Met<Path<ScaledPixels>>>, std::vector<Met<Underline>>,
               std::vector<Met<MonochromeSprite>>, std::vector<Met<SubpixelSprite>>, std::vector<Met<PolychromeSprite>>,
               std::vector<Met<PaintSurface>>>
        met;
    // The orders as the push hands them out: each entry in turn, a layer's to what lies in it, and
    // the last one again for entries past the orders'.
    std::size_t entry = 0;
    auto next = [&] { return entries[std::min(entry++, entries.size() - 1)]; };
    std::vector<DrawOrder> open;
    for (std::uint32_t part = 0; part < parts.size(); ++part) {
        image->sources.push_back(parts[part].operations);
        PartShown& shown = image->shown.emplace_back();
        std::optional<Bounds<ScaledPixels>> around;
        for (RecordedOperation const& operation : parts[part].operations) {
            if (auto const* primitive = std::get_if<Primitive>(&operation)) {
                DrawOrder const rise = open.empty() ? next() : open.back();
                std::visit(
                    [&](auto const& record) {
                        using T = std::decay_t<decltype(record)>;
                        Bounds<ScaledPixels> const& b = record.bounds;
                        Bounds<ScaledPixels> const& mask = record.content_mask.bounds;
                        float const cut = std::min(std::min(b.lower_right().x, mask.lower_right().x).value - std::max(b.origin.x, mask.origin.x).value,
                                                   std::min(b.lower_right().y, mask.lower_right().y).value - std::max(b.origin.y, mask.origin.y).value);
                        bool const hidden = cut <= -0.125f;
                        if (auto const visible = visible_bounds(b, mask)) {
                            float const least = std::min(visible->size.width.value, visible->size.height.value);
                            shown.least = around ? std::min(shown.least, least) : least;
                            around = around ? around->union_with(*visible) : *visible;
                        } else if (!hidden) {
                            shown.all = false;
                        }
                        image->steps.push_back({hidden ? BlockStep::What::Hidden : BlockStep::What::Primitive, kind_of(*primitive), part, b, mask});
                        if (hidden) {
                            ++image->hidden;
                        } else {
                            std::get<std::vector<Met<T>>>(met).push_back({&record, part, rise});
                        }
                    },
                    *primitive);
            } else if (auto const* layer = std::get_if<StartLayer>(&operation)) {
                open.push_back(next());
                image->steps.push_back({BlockStep::What::StartLayer, PrimitiveKind::Quad, part, layer->bounds, {}});
            } else {
                if (!open.empty()) {
                    open.pop_back();
                }
                image->steps.push_back({BlockStep::What::EndLayer, PrimitiveKind::Quad, part, {}, {}});
            }
        }
        shown.around = around.value_or(Bounds<ScaledPixels>{});
    }
    std::apply([&](auto&... kinds) { std::apply([&](auto const&... mets) { (file_kind(mets, kinds), ...); }, met); }, image->kinds);
    return image;
}

bool BlockImage::made_from(std::span<BlockPart const> parts) const
{
    return parts.size() == sources.size() && std::equal(parts.begin(), parts.end(), sources.begin(), [](BlockPart const& part, auto const& source) {
               return part.operations.data() == source.data() && part.operations.size() == source.size();
           });
}

namespace {

// What a pushed block enters in the bounds tree: one rectangle around everything of it that shows,
// at the highest order it took. What is pushed after the block over any part of that rectangle
// lies above all of the block, which keeps every order an overlap needs, where filing each of its
// some thousand entries cost a tenth of a frame of cards.
struct Filed {
    std::optional<Bounds<ScaledPixels>> around;
    DrawOrder top = 0;

    void add(Bounds<ScaledPixels> const& b, DrawOrder order)
    {
        cover(b);
        rise(order);
    }
    void cover(Bounds<ScaledPixels> const& b) { around = around ? around->union_with(b) : b; }
    void rise(DrawOrder order) { top = std::max(top, order); }
    void into(BoundsTree<ScaledPixels>& tree) const
    {
        if (around) {
            tree.insert_ordered(*around, top);
        }
    }
};

}  // namespace

void Scene::push_block(std::span<BlockPart const> parts, BlockOrders const& orders, Bounds<ScaledPixels> const& clip)
{
    if (layer_stack_.empty() && push_block_as_one(parts, orders, clip)) {
        return;
    }
    for (BlockPart const& part : parts) {
        push_recorded(part.operations, part.move, clip);
    }
}

std::optional<SceneScale> BlockOrders::onto(std::span<BlockPart const> parts) const
{
    if (parts.empty() || parts.size() != placed.size()) {
        return std::nullopt;
    }
    SceneScale const out = SceneScale::between(placed.front(), parts.front().move);
    float const k = out.factor;
    if (!(k >= 0.5f && k <= 2.0f)) {
        return std::nullopt;
    }
    // A factor off by this much moves a part's far corner, some hundred pixels out, by less than
    // the tolerance.
    constexpr float factor_tolerance = 1e-5f;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        SceneScale const& is = parts[i].move;
        SceneScale const& was = placed[i];
        float const factor = k * was.factor;
        if (!(std::abs(is.factor - factor) <= factor_tolerance * factor &&
              std::abs(is.offset.x.value - out.position_x(was.offset.x).value) <= block_tolerance &&
              std::abs(is.offset.y.value - out.position_y(was.offset.y).value) <= block_tolerance)) {
            return std::nullopt;
        }
    }
    return out;
}

bool Scene::push_block_as_one(std::span<BlockPart const> parts, BlockOrders const& orders, Bounds<ScaledPixels> const& clip)
{
    if (parts.empty() || orders.entries.empty()) {
        return parts.empty();
    }
    std::optional<SceneScale> const onto = orders.onto(parts);
    if (!onto) {
        return false;
    }
    if (finished_) {
        reopen();
    }
    SceneScale const* const outer = current_scale();
    // The block lies where its parts moved and scaled it. Its rectangle is grown by a pixel, so
    // that what rounding moved it by cannot take an entry past it: a larger rectangle only lifts
    // the block higher, above more of what lies under it.
    Bounds<ScaledPixels> around = onto->bounds(orders.around).dilate(ScaledPixels(1.0f));
    DrawOrder const height = primitive_bounds_.highest(outer ? outer->bounds(around) : around);
    if (orders.image && push_block_image(parts, orders, clip, height)) {
        return true;
    }
    // Recordings other than the orders' would find too few orders: the last one serves for the
    // rest, which keeps the push within bounds.
    std::size_t entry = 0;
    auto next = [&] { return height + orders.entries[std::min(entry++, orders.entries.size() - 1)]; };
    Filed filed;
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
                    filed.add(*shown, order);
                }
            } else if (auto const* layer = std::get_if<StartLayer>(&operation)) {
                Bounds<ScaledPixels> bounds = move ? move->bounds(layer->bounds) : layer->bounds;
                bounds = outer ? outer->bounds(bounds) : bounds;
                block_layers_.push_back(next());
                filed.add(bounds, block_layers_.back());
                paint_operations_.emplace_back(StartLayer{bounds});
            } else {
                if (!block_layers_.empty()) {
                    block_layers_.pop_back();
                }
                paint_operations_.emplace_back(EndLayer{});
            }
        }
    }
    filed.into(primitive_bounds_);
    // A layer the block left open stays open for what is pushed after it, as pushing it would.
    layer_stack_.insert(layer_stack_.end(), block_layers_.begin(), block_layers_.end());
    return true;
}

namespace {

// At most this many blocks a frame are pushed as their images: the merge that finishes a list
// compares every record's key with each block's next one.
constexpr std::size_t most_blocks = 8;

}  // namespace

// A block that only moved since its orders were made is pushed without copying its primitives:
// each one's visible bounds are found as the copying push would find them, its entries filed and
// its paint operations recorded, and the records themselves are made once, in draw order, when
// the scene is finished. A block something of which would not show goes the copying way, which
// takes such primitives out.
bool Scene::push_block_image(std::span<BlockPart const> parts, BlockOrders const& orders, Bounds<ScaledPixels> const& clip,
                             DrawOrder height)
{
    BlockImage const& image = *orders.image;
    if (blocks_.size() >= most_blocks || !image.made_from(parts)) {
        return false;
    }
    SceneScale const* const outer = current_scale();
    // Whether each primitive shows can be told part by part, without asking each, when what
    // shows of every part lies a pixel inside the clip once moved, near enough the origin that
    // rounding moves nothing by more than a small fraction of a pixel, and no side of it is under
    // an eighth of a pixel: then the cut to the clip keeps all of it. Only the primitives outside
    // layers are then asked, for the rectangles they enter in the bounds tree.
    auto shows_whole = [&](PartShown const& shown, SceneScale const& move) {
        float const factor = move.factor * (outer ? outer->factor : 1.0f);
        auto const near_one = [](float f) { return f >= 0.5f && f <= 2.0f; };
        if (!shown.all || !near_one(move.factor) || !near_one(factor) || !(shown.least * std::min(move.factor, factor) >= 0.125f)) {
            return false;
        }
        Bounds<ScaledPixels> const b = moves(move) ? move.bounds(shown.around) : shown.around;
        Point<ScaledPixels> const lower = b.lower_right();
        Point<ScaledPixels> const clip_lower = clip.lower_right();
        constexpr float near = 32768.0f;
        return clip.origin.x.value + 1.0f <= b.origin.x.value && clip.origin.y.value + 1.0f <= b.origin.y.value &&
               lower.x.value + 1.0f <= clip_lower.x.value && lower.y.value + 1.0f <= clip_lower.y.value &&
               -near < b.origin.x.value && -near < b.origin.y.value && lower.x.value < near && lower.y.value < near;
    };
    bool whole = true;
    for (std::size_t part = 0; part < parts.size() && whole; ++part) {
        whole = shows_whole(image.shown[part], parts[part].move);
    }
    // Asked one by one, a primitive the image holds no record of would have to be told apart.
    if (!whole && image.hidden > 0) {
        return false;
    }
    Filed filed;
    std::size_t depth = 0;
    for (BlockStep const& step : image.steps) {
        if (step.what == BlockStep::What::StartLayer) {
            ++depth;
            continue;
        }
        if (step.what == BlockStep::What::EndLayer) {
            depth -= depth > 0 ? 1 : 0;
            continue;
        }
        if (step.what == BlockStep::What::Hidden || (whole && depth > 0)) {
            continue;
        }
        SceneScale const& move = parts[step.part].move;
        Bounds<ScaledPixels> bounds = step.bounds;
        Bounds<ScaledPixels> mask = step.mask;
        if (moves(move)) {
            bounds = move.bounds(bounds);
            mask = move.bounds(mask);
        }
        mask = mask.intersect(clip);
        if (outer) {
            bounds = outer->bounds(bounds);
            mask = outer->bounds(mask);
        }
        std::optional<Bounds<ScaledPixels>> const shown = visible_bounds(bounds, mask);
        if (!shown) {
            return false;
        }
        if (depth == 0) {
            filed.cover(*shown);
        }
    }

    auto const block = static_cast<std::uint32_t>(blocks_.size());
    PushedBlock& pushed = blocks_.emplace_back();
    pushed.image = orders.image;
    pushed.moves.reserve(parts.size());
    for (BlockPart const& part : parts) {
        pushed.moves.push_back(part.move);
    }
    pushed.clip = clip;
    pushed.outer = outer ? std::optional(*outer) : std::nullopt;
    pushed.height = height;
    std::uint32_t starts[primitive_kind_count] = {};
    std::uint32_t met[primitive_kind_count] = {};
    std::apply(
        [&](auto&... kinds) {
            auto borrow = [&](auto& kind) {
                using T = typename std::decay_t<decltype(kind.records)>::value_type;
                auto const count = static_cast<std::uint32_t>(image.kind<T>().records.size());
                auto const k = static_cast<std::size_t>(kind_of_record<T>);
                starts[k] = kind.next_index();
                if (count > 0) {
                    kind.borrowed.push_back({block, starts[k], count, static_cast<std::uint32_t>(kind.records.size())});
                    kind.borrowed_count += count;
                }
            };
            (borrow(kinds), ...);
        },
        lists_);

    std::size_t entry = 0;
    auto next = [&] { return height + orders.entries[std::min(entry++, orders.entries.size() - 1)]; };
    block_layers_.clear();
    // The operations are written in place: each appended alone cost more than making it.
    std::size_t written = paint_operations_.size();
    paint_operations_.resize(written + image.steps.size() - image.hidden);
    for (BlockStep const& step : image.steps) {
        switch (step.what) {
        case BlockStep::What::Primitive: {
            if (block_layers_.empty()) {
                filed.rise(next());
            }
            auto const k = static_cast<std::size_t>(step.kind);
            paint_operations_[written++] = RecordedPrimitive{step.kind, starts[k] + met[k]++};
            break;
        }
        case BlockStep::What::Hidden:
            // Taken out as the copying push takes it out, after its order.
            if (block_layers_.empty()) {
                (void)next();
            }
            break;
        case BlockStep::What::StartLayer: {
            SceneScale const& move = parts[step.part].move;
            Bounds<ScaledPixels> bounds = moves(move) ? move.bounds(step.bounds) : step.bounds;
            bounds = outer ? outer->bounds(bounds) : bounds;
            block_layers_.push_back(next());
            filed.add(bounds, block_layers_.back());
            paint_operations_[written++] = StartLayer{bounds};
            break;
        }
        case BlockStep::What::EndLayer:
            if (!block_layers_.empty()) {
                block_layers_.pop_back();
            }
            paint_operations_[written++] = EndLayer{};
            break;
        }
    }
    filed.into(primitive_bounds_);
    layer_stack_.insert(layer_stack_.end(), block_layers_.begin(), block_layers_.end());
    return true;
}

// Moves, clips and scales a copy of a record of a block's image as the copying push does a
// recorded one, and raises its order from the image's onto the block's height.
template <typename T>
void Scene::place_borrowed(T& record, PushedBlock const& block, std::uint32_t part) const
{
    place_record(record, moves(block.moves[part]) ? &block.moves[part] : nullptr, block.clip, block.outer ? &*block.outer : nullptr);
    record.order = block.height + record.order;
}

template <typename T>
T Scene::pushed_record(KindList<T> const& kind, std::size_t index) const
{
    std::size_t before = 0;
    for (BorrowedRun const& run : kind.borrowed) {
        if (index < run.start) {
            break;
        }
        if (index < run.start + run.count) {
            PushedBlock const& block = blocks_[run.block];
            BlockKind<T> const& image = block.image->kind<T>();
            std::uint32_t const at = image.drawn_at[index - run.start];
            T record = image.records[at];
            place_borrowed(record, block, image.parts[at]);
            if constexpr (std::is_same_v<T, Path<ScaledPixels>>) {
                record.id = PathId{index};
            }
            return record;
        }
        before += run.count;
    }
    return kind.records[index - before];
}

// The list's own records, sorted by key, and each borrowed run, already in draw order in its
// image, are merged by key and then push position, which is the stable sort of every record the
// list was pushed. Each borrowed record is copied once, straight into its place.
template <typename T>
void Scene::merge_borrowed(KindList<T>& kind)
{
    auto& keys = kind.keys;
    if (!std::is_sorted(keys.begin(), keys.end(), [](SortKey const& a, SortKey const& b) { return a.first < b.first; })) {
        sort_by_key(keys, sort_scratch_);
    }
    auto const owned = static_cast<std::uint32_t>(kind.records.size());
    std::uint32_t const total = owned + kind.borrowed_count;
    // The push position of each record the list holds.
    merge_scratch_.resize(owned);
    std::uint32_t shift = 0;
    std::size_t passed = 0;
    for (std::uint32_t at = 0; at < owned; ++at) {
        while (passed < kind.borrowed.size() && kind.borrowed[passed].owned_before <= at) {
            shift += kind.borrowed[passed++].count;
        }
        merge_scratch_[at] = at + shift;
    }

    struct Head {
        std::uint64_t key;
        std::uint32_t pushed;
        bool operator<(Head const& o) const { return key < o.key || (key == o.key && pushed < o.pushed); }
    };
    constexpr Head done{~std::uint64_t{0}, ~std::uint32_t{0}};
    std::size_t const runs = kind.borrowed.size();
    // Cursor 0 is the list's own; each borrowed run follows.
    std::uint32_t cursors[most_blocks + 1] = {};
    Head heads[most_blocks + 1];
    auto head_of = [&](std::size_t h) -> Head {
        std::uint32_t const c = cursors[h];
        if (h == 0) {
            return c < keys.size() ? Head{keys[c].first, merge_scratch_[keys[c].second]} : done;
        }
        BorrowedRun const& run = kind.borrowed[h - 1];
        BlockKind<T> const& image = blocks_[run.block].image->kind<T>();
        if (c >= run.count) {
            return done;
        }
        T const& record = image.records[c];
        return {sort_key(record, blocks_[run.block].height + record.order), run.start + image.pushed_at[c]};
    };
    for (std::size_t h = 0; h <= runs; ++h) {
        heads[h] = head_of(h);
    }
    kind.drawn_at.resize(total);
    kind.pushed.clear();
    kind.pushed.reserve(total);
    for (std::uint32_t drawn = 0; drawn < total; ++drawn) {
        std::size_t h = 0;
        for (std::size_t i = 1; i <= runs; ++i) {
            if (heads[i] < heads[h]) {
                h = i;
            }
        }
        std::uint32_t const c = cursors[h]++;
        kind.drawn_at[heads[h].pushed] = drawn;
        if (h == 0) {
            kind.heads.push_back(batch_head_of(append_copy(kind.pushed, kind.records[keys[c].second])));
        } else {
            BorrowedRun const& run = kind.borrowed[h - 1];
            PushedBlock const& block = blocks_[run.block];
            BlockKind<T> const& image = block.image->kind<T>();
            T& record = append_copy(kind.pushed, image.records[c]);
            place_borrowed(record, block, image.parts[c]);
            if constexpr (std::is_same_v<T, Path<ScaledPixels>>) {
                record.id = PathId{heads[h].pushed};
            }
            kind.heads.push_back(batch_head_of(record));
        }
        heads[h] = head_of(h);
    }
    kind.records.swap(kind.pushed);
    kind.borrowed.clear();
    kind.borrowed_count = 0;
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
    place_record(stored, move, clip, outer);
    std::optional<Bounds<ScaledPixels>> const clipped = visible_bounds(stored.bounds, stored.content_mask.bounds);
    if (!clipped) {
        if constexpr (std::is_same_v<T, Path<ScaledPixels>>) {
            spare(stored);
        }
        kind.records.pop_back();
        return std::nullopt;
    }
    auto const at = static_cast<std::uint32_t>(kind.records.size() - 1);
    std::uint32_t const index = at + kind.borrowed_count;
    stored.order = order ? *order : layer_stack_.empty() ? primitive_bounds_.insert(*clipped) : layer_stack_.back();
    if constexpr (std::is_same_v<T, Path<ScaledPixels>>) {
        stored.id = PathId{index};
    }
    kind.keys.emplace_back(sort_key(stored), at);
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
    auto const at = static_cast<std::uint32_t>(kind.records.size());
    std::uint32_t const index = kind.next_index();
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
    kind.keys.emplace_back(sort_key(stored), at);
    paint_operations_.emplace_back(RecordedPrimitive{kind_of_record<T>, index});
}

void Scene::reopen()
{
    std::apply(
        [this](auto&... kinds) {
            auto restore = [&](auto& kind) {
                if (!kind.drawn_at.empty()) {
                    kind.pushed.clear();
                    for (std::uint32_t const at : kind.drawn_at) {
                        append_copy(kind.pushed, kind.records[at]);
                    }
                    kind.records.swap(kind.pushed);
                    kind.pushed.clear();
                    kind.drawn_at.clear();
                } else if (!kind.pushed.empty()) {
                    kind.records.swap(kind.pushed);
                    kind.pushed.clear();
                }
                kind.keys.clear();
                kind.heads.clear();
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
    return with_list(primitive.kind, [&](auto const& kind) {
        return kind.borrowed.empty() ? Primitive(kind.recorded(primitive.index)) : Primitive(pushed_record(kind, primitive.index));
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
    // A scene still painted holds its blocks' records in their images: each is made as it is read.
    bool const borrowing = !previous.blocks_.empty();
    if (!borrowing && replay_block(start, end, previous)) {
        return;
    }
    for (std::size_t i = start; i < end; ++i) {
        std::visit(
            [&](auto const& op) {
                using T = std::decay_t<decltype(op)>;
                if constexpr (std::is_same_v<T, RecordedPrimitive>) {
                    if (borrowing) {
                        push_primitive(previous.recorded(op));
                        return;
                    }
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
    auto const sort = [&](auto& kind) {
        kind.heads.clear();
        kind.heads.reserve(kind.records.size() + kind.borrowed_count);
        if (kind.borrowed.empty()) {
            sort_stable(kind, sort_scratch_, append);
        } else {
            merge_borrowed(kind);
        }
        // A list already in draw order was not copied: its heads are read off it as it is.
        if (kind.heads.size() != kind.records.size()) {
            kind.heads.clear();
            for (auto const& record : kind.records) {
                kind.heads.push_back(batch_head_of(record));
            }
        }
    };
    std::apply([&](auto&... kinds) { (sort(kinds), ...); }, lists_);
    blocks_.clear();
    finished_ = true;
}

std::size_t Scene::primitive_count() const
{
    return std::apply([](auto const&... kinds) { return ((kinds.records.size() + kinds.borrowed_count) + ...); }, lists_);
}

namespace {

// The heads of a finished list, or, while a scene is painted, of its records as they stand.
template <typename T>
BatchHead batch_head_at(KindList<T> const& kind, std::size_t i)
{
    return kind.heads.size() == kind.records.size() ? kind.heads[i] : batch_head_of(kind.records[i]);
}

}  // namespace

DrawOrder BatchIterator::order_at(PrimitiveKind kind, std::size_t i) const
{
    return scene_->with_list(kind, [i](auto const& kind_list) {
        return i < kind_list.records.size() ? batch_head_at(kind_list, i).order : std::numeric_limits<DrawOrder>::max();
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
        constexpr bool textured = requires { list[start].tile.texture_id; };
        std::optional<AtlasTextureId> texture;
        auto const run_from = [&](auto const& head_at) {
            AtlasTextureId const first_texture = head_at(start).texture;
            if (textured) {
                texture = first_texture;
            }
            for (++cursor; cursor < list.size(); ++cursor) {
                auto const& head = head_at(cursor);
                if (!(Head{head.order, first.kind} < second) || (textured && !(head.texture == first_texture))) {
                    break;
                }
            }
        };
        if (kind_list.heads.size() == list.size()) {
            run_from([&](std::size_t i) -> BatchHead const& { return kind_list.heads[i]; });
        } else {
            run_from([&](std::size_t i) { return batch_head_of(list[i]); });
        }
        return PrimitiveBatch{kind, start, cursor, texture};
    });
}

}  // namespace vorn
