#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <variant>
#include <vector>

#include "vorn/scene/bounds_tree.h"
#include "vorn/scene/key_sort.h"
#include "vorn/scene/primitives.h"

namespace vorn {

// The kinds in their fixed order, which also breaks ties between kinds of equal draw order.
enum class PrimitiveKind : std::uint8_t {
    Shadow,
    Quad,
    Path,
    Underline,
    MonochromeSprite,
    SubpixelSprite,
    PolychromeSprite,
    Surface,
};
inline constexpr std::size_t primitive_kind_count = 8;

using Primitive = std::variant<Shadow, Quad, Path<ScaledPixels>, Underline, MonochromeSprite, SubpixelSprite,
                               PolychromeSprite, PaintSurface>;

inline PrimitiveKind kind_of(Primitive const& p) { return static_cast<PrimitiveKind>(p.index()); }
Bounds<ScaledPixels> bounds_of(Primitive const& p);
ContentMask<ScaledPixels> content_mask_of(Primitive const& p);
DrawOrder order_of(Primitive const& p);
// Multiplies the alpha of every colour the primitive draws (a colour tile's own opacity) by
// `opacity`, clamped to 0..1.
void fade(Primitive& p, float opacity);

struct StartLayer {
    Bounds<ScaledPixels> bounds;
};
struct EndLayer {};
// A pushed primitive as the paint operations record it: its kind and its place among that kind's
// primitives in push order. The scene keeps every pushed record, order and id included, until it
// is cleared (see `Scene::recorded`), so a frame holds each primitive once in its kind's list
// instead of once more inside its paint operation.
struct RecordedPrimitive {
    PrimitiveKind kind;
    std::uint32_t index = 0;
};
using PaintOperation = std::variant<RecordedPrimitive, StartLayer, EndLayer>;
// An operation of paint recorded to be pushed again into later frames: the primitive itself, as
// pushed, or a layer's start or end.
using RecordedOperation = std::variant<Primitive, StartLayer, EndLayer>;

// Maps a scene position p to offset + p * factor and a length l to l * factor.
struct SceneScale {
    Point<ScaledPixels> offset{};
    float factor = 1.0f;

    void apply(Primitive& primitive) const;
    ScaledPixels position_x(ScaledPixels x) const { return offset.x + x * factor; }
    ScaledPixels position_y(ScaledPixels y) const { return offset.y + y * factor; }
    Bounds<ScaledPixels> bounds(Bounds<ScaledPixels> const& b) const
    {
        return {{position_x(b.origin.x), position_y(b.origin.y)}, b.size * factor};
    }
    // The scale that takes what `was` placed to where `is` places it.
    static SceneScale between(SceneScale const& was, SceneScale const& is)
    {
        float const k = is.factor / was.factor;
        return {{ScaledPixels(is.offset.x.value - k * was.offset.x.value), ScaledPixels(is.offset.y.value - k * was.offset.y.value)}, k};
    }
    friend bool operator==(SceneScale const&, SceneScale const&) = default;
};

// One recording of a block, moved as a whole.
struct BlockPart {
    std::span<RecordedOperation const> operations;
    SceneScale move;
};

// A block's primitives kept as the orders say, unmoved, in the block's own draw order (see
// vorn/scene/block_image.h): what lets a block that only moved be pushed without copying each of
// its primitives while it is painted.
struct BlockImage;

// The draw orders a block's parts take among themselves: one for each entry the parts make in the
// bounds tree (each layer, and each primitive outside a layer), in push order, as pushing the parts
// one by one into an empty scene gives them, each entry's rectangle grown by `block_slack` on every
// side. They hold while the block moves and scales as a whole (a pan, a wheel step), from a half to
// twice the scale they were made at: scaling every rectangle alike about one point keeps their
// overlaps but for rounding and each part lying up to `block_tolerance` off, which the slack
// takes in.
inline constexpr float block_slack = 1.0f / 16.0f;
inline constexpr float block_tolerance = block_slack / 4.0f;
struct BlockOrders {
    std::vector<DrawOrder> entries;
    // The rectangle around every entry, and each part's move, as the parts were placed.
    Bounds<ScaledPixels> around;
    std::vector<SceneScale> placed;
    // The parts' primitives, made with the orders from the same recordings; none for one part.
    std::shared_ptr<BlockImage const> image;

    // The orders of `parts`, placed as given.
    static BlockOrders of(std::span<BlockPart const> parts);
    // The scale that takes the block from where the orders were made to where `parts` lie, when
    // they hold there: as many parts, each where that scale puts it; none otherwise.
    std::optional<SceneScale> onto(std::span<BlockPart const> parts) const;
};

// A run of one kind, in draw order, that one instanced draw renders: a half-open index range into
// the finished scene's list of that kind. Sprite batches also name their atlas texture.
struct PrimitiveBatch {
    PrimitiveKind kind;
    std::size_t start = 0;
    std::size_t end = 0;
    std::optional<AtlasTextureId> texture_id;

    std::size_t size() const { return end - start; }
    friend bool operator==(PrimitiveBatch const&, PrimitiveBatch const&) = default;
};

class Scene;

class BatchIterator {
public:
    explicit BatchIterator(Scene const& scene) : scene_(&scene) {}
    std::optional<PrimitiveBatch> next();

private:
    DrawOrder order_at(PrimitiveKind kind, std::size_t index) const;

    Scene const* scene_;
    std::size_t cursors_[primitive_kind_count] = {};
};

// A run of one kind's primitives that a pushed block holds in its image: their push positions
// [start, start + count), which follow the `owned_before` records the list held before the block.
struct BorrowedRun {
    std::uint32_t block = 0;
    std::uint32_t start = 0;
    std::uint32_t count = 0;
    std::uint32_t owned_before = 0;
};

// What the batch iterator reads of a finished record: its order and, for a sprite, its atlas
// texture.
struct BatchHead {
    DrawOrder order = 0;
    AtlasTextureId texture{};
};

// The records of one kind. While a frame is painted `records` holds them in push order, each with
// its sort key in `keys`, but for the runs `borrowed` from pushed blocks' images. Finishing sorts
// `records` into draw order, the borrowed runs merged in; when that moves any record, the push
// order is kept in `pushed` for the paint operations (empty otherwise, since `records` is then in
// push order as well), or, when runs were merged in, `drawn_at` gives each push position's place
// in `records`. Every vector keeps its storage from frame to frame.
template <typename T>
struct KindList {
    std::vector<T> records;
    std::vector<T> pushed;
    std::vector<SortKey> keys;
    std::vector<BorrowedRun> borrowed;
    std::uint32_t borrowed_count = 0;
    std::vector<std::uint32_t> drawn_at;
    // Once finished, the head of each record in draw order, made as the records are put in that
    // order: the batch iterator reads these instead of the records, a hundred bytes and more each.
    std::vector<BatchHead> heads;

    // The push position the next record takes.
    std::uint32_t next_index() const { return static_cast<std::uint32_t>(records.size()) + borrowed_count; }
    // The record at a push position, once finished or while nothing is borrowed.
    T const& recorded(std::size_t index) const
    {
        return !drawn_at.empty() ? records[drawn_at[index]] : pushed.empty() ? records[index] : pushed[index];
    }
};

// A block pushed as its image: where its parts were moved, the clip and the scale it was pushed
// under, and the height its orders stand on. Its records are made in draw order when the scene
// is finished.
struct PushedBlock {
    std::shared_ptr<BlockImage const> image;
    std::vector<SceneScale> moves;
    Bounds<ScaledPixels> clip;
    std::optional<SceneScale> outer;
    DrawOrder height = 0;
};

// The frame's primitives: each push is clipped, given a draw order from the bounds tree, stored in
// its kind's list and recorded so a cached view can replay it into the next frame.
class Scene {
public:
    void clear();
    void push_primitive(Primitive primitive);
    // The same for a quad, without the primitive's variant: views push some thousands a frame.
    void push_quad(Quad quad);
    void push_layer(Bounds<ScaledPixels> bounds);
    void pop_layer();
    void push_scale(Point<ScaledPixels> pivot, float factor);
    void pop_scale();
    // The scale in force, if any.
    SceneScale const* current_scale() const { return scale_stack_.empty() ? nullptr : &scale_stack_.back(); }
    // Pushes again the previous scene's paint operations in [start, end).
    void replay(std::size_t start, std::size_t end, Scene const& previous);
    // Pushes a recording: each operation moved by `move`, its masks cut to `clip`, then under the
    // scale in force, as pushing them so one by one would, copying each primitive once.
    void push_recorded(std::span<RecordedOperation const> operations, SceneScale const& move, Bounds<ScaledPixels> const& clip);
    // Pushes a block of recordings, each moved by its own move, cut to `clip` and put under the
    // scale in force as `push_recorded` would, but ordered as one: the bounds tree is asked once,
    // for the rectangle around all the block's entries, and every primitive lies that high plus
    // its order in `orders` (made by `BlockOrders::of` from the same recordings, and holding
    // where the parts lie: see `BlockOrders::onto`). It is filed in the tree once,
    // as the rectangle around all of it that shows at the highest order it took, so what is pushed
    // after it over any of that lies above all of it. Whatever the block overlaps is drawn in the
    // order pushing it part by part would draw it; only orders between primitives that do not
    // overlap can differ. Inside a layer every primitive takes the layer's order, and parts the
    // orders do not hold for are no block: those go part by part.
    void push_block(std::span<BlockPart const> parts, BlockOrders const& orders, Bounds<ScaledPixels> const& clip);
    // Sorts every list by draw order (sprites by order, then tile id); stable.
    void finish();
    BatchIterator batches() const { return BatchIterator(*this); }

    std::vector<PaintOperation> const& paint_operations() const { return paint_operations_; }
    std::size_t paint_position() const { return paint_operations_.size(); }
    // The primitive a paint operation records, as it was pushed (order and id included).
    Primitive recorded(RecordedPrimitive primitive) const;
    // Puts `record` in place of a recorded primitive of the finished scene, in draw order and in
    // push order alike, keeping its draw order: only its colours may differ, so the scene needs no
    // sorting again (scene_recolour.cpp). False, changing nothing, when the scene is not finished,
    // holds no such record or `record` lies elsewhere or draws another tile.
    bool recolour(RecordedPrimitive at, Primitive const& record);

    std::vector<Shadow> const& shadows() const { return list<Shadow>().records; }
    std::vector<Quad> const& quads() const { return list<Quad>().records; }
    std::vector<Path<ScaledPixels>> const& paths() const { return list<Path<ScaledPixels>>().records; }
    std::vector<Underline> const& underlines() const { return list<Underline>().records; }
    std::vector<MonochromeSprite> const& monochrome_sprites() const { return list<MonochromeSprite>().records; }
    std::vector<SubpixelSprite> const& subpixel_sprites() const { return list<SubpixelSprite>().records; }
    std::vector<PolychromeSprite> const& polychrome_sprites() const { return list<PolychromeSprite>().records; }
    std::vector<PaintSurface> const& surfaces() const { return list<PaintSurface>().records; }

    std::size_t primitive_count() const;

private:
    friend class BatchIterator;

    // One list per kind, in the kind order.
    using Lists = std::tuple<KindList<Shadow>, KindList<Quad>, KindList<Path<ScaledPixels>>, KindList<Underline>,
                             KindList<MonochromeSprite>, KindList<SubpixelSprite>, KindList<PolychromeSprite>,
                             KindList<PaintSurface>>;

    template <typename T>
    KindList<T>& list() { return std::get<KindList<T>>(lists_); }
    template <typename T>
    KindList<T> const& list() const { return std::get<KindList<T>>(lists_); }
    // Calls `f` with the list of that kind.
    template <typename F>
    decltype(auto) with_list(PrimitiveKind kind, F&& f) const;

    // Clips, orders and stores one record, copied from a replayed frame or moved from a push.
    template <typename P>
    void push_record(P&& record);
    template <typename P>
    void store(P&& record, DrawOrder order);
    // Copies a recorded primitive into its kind's list, moves and clips it there and files it with
    // `order` (or, without one, the order the layer or the bounds tree gives), or takes it out
    // again when nothing of it shows. Answers its visible bounds, none when it was taken out.
    template <typename T>
    std::optional<Bounds<ScaledPixels>> push_moved(T const& record, SceneScale const* move, Bounds<ScaledPixels> const& clip,
                                                  SceneScale const* outer, std::optional<DrawOrder> order = std::nullopt);
    // Pushes the block as one; false, pushing nothing, when `orders` do not hold for the parts.
    bool push_block_as_one(std::span<BlockPart const> parts, BlockOrders const& orders, Bounds<ScaledPixels> const& clip);
    // Pushes the block as its image, leaving its records to `finish`; false, pushing nothing,
    // when the image is not of these recordings or something of the block would not show.
    bool push_block_image(std::span<BlockPart const> parts, BlockOrders const& orders, Bounds<ScaledPixels> const& clip, DrawOrder height);
    // Sorts one kind's list into draw order with the runs its blocks hold merged in.
    template <typename T>
    void merge_borrowed(KindList<T>& kind);
    // A record as it was pushed, found while the scene is painted.
    template <typename T>
    T pushed_record(KindList<T> const& kind, std::size_t index) const;
    // Makes a pushed block's record at a place in its image's list of that kind.
    template <typename T>
    void place_borrowed(T& record, PushedBlock const& block, std::uint32_t part) const;
    // Appends a copy of `record` to `records`, a path's vertices in storage an earlier frame left.
    template <typename T>
    T& append_copy(std::vector<T>& records, T const& record);
    // Keeps the vertex storage of paths that are let go for the paths pushed after them.
    void spare(Path<ScaledPixels>& path);
    // Puts the lists back into push order when a finished scene is pushed to again.
    void reopen();
    bool replay_block(std::size_t start, std::size_t end, Scene const& previous);

    std::vector<PaintOperation> paint_operations_;
    BoundsTree<ScaledPixels> primitive_bounds_;
    std::vector<DrawOrder> layer_stack_;
    Lists lists_;
    bool finished_ = false;
    std::vector<SceneScale> scale_stack_;
    // The visible bounds of a block being replayed, and how far above its first one each lies.
    std::vector<Bounds<ScaledPixels>> block_bounds_;
    std::vector<DrawOrder> block_rises_;
    // The orders of the layers a block being pushed has open.
    std::vector<DrawOrder> block_layers_;
    // The blocks pushed as their images since the scene was cleared or last finished.
    std::vector<PushedBlock> blocks_;
    // The merge's scratch: each kept record's place in draw order.
    std::vector<std::uint32_t> merge_scratch_;
    // The sort's scratch, kept for the next frame's sort.
    std::vector<SortKey> sort_scratch_;
    // The vertex storage of the last frame's paths: a frame pushes thousands of paths again from
    // recordings, which would otherwise each allocate their vertices anew and free them again.
    std::vector<std::vector<PathVertex<ScaledPixels>>> spare_vertices_;
};

}  // namespace vorn
