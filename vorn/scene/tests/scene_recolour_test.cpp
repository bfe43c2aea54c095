/*
 * Checks that a finished scene can have a record's colours replaced in place, with the same
 * outcome as painting it that way from the start. The main test paints each sample scene twice,
 * once in full colour and once with a chosen primitive already faded, finishes both, recolours the
 * first and compares the two. The order matters: a record is looked up from the paint operations,
 * and recolouring is refused until the scene is finished. Other tests cover replacements that must
 * be refused without touching the scene, and how fading acts on each kind of primitive.
 */
#include "vorn/scene/scene.h"
#include "vorn/geometry/tests/test_geometry.h"

#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

// A finished scene recoloured in place holds what pushing the recoloured primitive in the first
// place would have given it, in draw order and in push order alike.
namespace vorn::recolour_test {
namespace {

using testing::scaled_rect;

// The alpha is below 1, so multiplying by an opacity can be told from setting it: at 0.35 it
// becomes 0.28, not 0.35.
Hsla colour(float hue) { return Hsla{hue, 0.5f, 0.5f, 0.8f}; }

// The mask is far larger than the bounds the tests use, so it clips nothing. The border's hue
// differs from the background's, so a mix-up of the two would show.
Quad quad(Bounds<ScaledPixels> b, float hue)
{
    Quad q;
    q.bounds = b;
    q.content_mask = {scaled_rect(-1000, -1000, 20000, 20000)};
    q.background = solid_background(colour(hue));
    q.border_color = colour(hue + 0.1f);
    return q;
}

Shadow shadow(Bounds<ScaledPixels> b, float hue)
{
    Shadow s;
    s.bounds = b;
    s.content_mask = {scaled_rect(-1000, -1000, 20000, 20000)};
    s.color = colour(hue);
    s.blur_radius = ScaledPixels(4);
    return s;
}

MonochromeSprite sprite(Bounds<ScaledPixels> b, std::uint32_t tile, float hue)
{
    MonochromeSprite s;
    s.bounds = b;
    s.content_mask = {scaled_rect(-1000, -1000, 20000, 20000)};
    s.tile.tile_id = {tile};
    s.color = colour(hue);
    return s;
}

// Compares raw bytes, so a difference in any field counts, draw order included. The check for
// empty keeps memcmp from being handed the null pointer an empty vector may give.
template <typename T>
bool same_bytes(std::vector<T> const& a, std::vector<T> const& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool same_record(Primitive const& a, Primitive const& b)
{
    // Must come first: std::get below throws if b holds another kind than a.
    if (a.index() != b.index()) {
        return false;
    }
    return std::visit(
        [&](auto const& x) {
            using T = std::decay_t<decltype(x)>;
            T const& y = std::get<T>(b);
            // A path keeps its vertices in a container of its own, so equal paths in two scenes
            // would differ in the bytes that point to them. Order and bounds are compared instead.
            if constexpr (std::is_same_v<T, Path<ScaledPixels>> || std::is_same_v<T, PaintSurface>) {
                return x.order == y.order && x.bounds == y.bounds;
            } else {
                return std::memcmp(&x, &y, sizeof(T)) == 0;
            }
        },
        a);
}

// Compares the sorted lists of the three kinds these scenes paint, then the records as the paint
// operations reach them. A recolour that updated just one of the two views would fail here.
void expect_same(Scene const& a, Scene const& b)
{
    EXPECT_TRUE(same_bytes(a.quads(), b.quads()));
    EXPECT_TRUE(same_bytes(a.shadows(), b.shadows()));
    EXPECT_TRUE(same_bytes(a.monochrome_sprites(), b.monochrome_sprites()));
    // The loop below walks a's operations and looks up each one's record in both scenes, so the
    // counts have to agree first.
    ASSERT_EQ(a.paint_operations().size(), b.paint_operations().size());
    for (PaintOperation const& op : a.paint_operations()) {
        if (auto const* primitive = std::get_if<RecordedPrimitive>(&op)) {
            EXPECT_TRUE(same_record(a.recorded(*primitive), b.recorded(*primitive))) << primitive->index;
        }
    }
}

// Paints a scene, each of its own pushes through `push`, which may change the primitive.
using Painter = std::function<void(Scene&, std::function<Primitive(Primitive)> const& push)>;

// Pushes that come out in push order; pushes that sorting reorders (a quad clear of the rest
// takes a lower order than the one before it); a layer, whose records share one order and whose
// sprites sort by tile; and a block pushed as its image, whose records the scene makes when it is
// finished, with records of the scene's own around it.
TEST(SceneRecolour, ARecolouredRecordIsWhatPushingItSoGives)
{
    std::vector<RecordedOperation> const left{Primitive(quad(scaled_rect(0, 0, 100, 100), 0.1f)),
                                              Primitive(sprite(scaled_rect(10, 10, 8, 8), 3, 0.2f))};
    std::vector<RecordedOperation> const right{Primitive(quad(scaled_rect(0, 0, 60, 60), 0.3f)),
                                               Primitive(shadow(scaled_rect(5, 5, 20, 20), 0.4f))};
    // The offsets set the first part at x 300 to 400 and the second at 500 to 560, clear of each
    // other.
    std::vector<BlockPart> const parts{{left, {{ScaledPixels(300), ScaledPixels(0)}, 1.0f}},
                                       {right, {{ScaledPixels(500), ScaledPixels(0)}, 1.0f}}};
    BlockOrders const orders = BlockOrders::of(parts);
    ASSERT_TRUE(orders.image);

    // A painter is run many times over and must push the same primitives in the same order each
    // time, since a push is picked by its number.
    struct Case {
        char const* name;
        Painter paint;
    } const cases[] = {
        {"in push order",
         [](Scene& scene, auto const& push) {
             scene.push_primitive(push(quad(scaled_rect(0, 0, 200, 200), 0.1f)));
             scene.push_primitive(push(shadow(scaled_rect(10, 10, 40, 40), 0.2f)));
             scene.push_primitive(push(quad(scaled_rect(10, 10, 40, 40), 0.3f)));
         }},
        {"reordered by sorting",
         [](Scene& scene, auto const& push) {
             scene.push_primitive(push(quad(scaled_rect(0, 0, 50, 50), 0.1f)));
             scene.push_primitive(push(quad(scaled_rect(10, 10, 50, 50), 0.2f)));
             scene.push_primitive(push(quad(scaled_rect(500, 500, 10, 10), 0.3f)));
             scene.push_primitive(push(sprite(scaled_rect(20, 20, 8, 8), 7, 0.4f)));
             scene.push_primitive(push(sprite(scaled_rect(800, 20, 8, 8), 2, 0.5f)));
         }},
        {"in a layer",
         [](Scene& scene, auto const& push) {
             scene.push_layer(scaled_rect(0, 0, 300, 300));
             // Tile 9 is pushed before tile 4 but sorts after it, so a sprite's place among the
             // pushes is not its place in the finished list.
             scene.push_primitive(push(sprite(scaled_rect(0, 0, 8, 8), 9, 0.1f)));
             scene.push_primitive(push(quad(scaled_rect(0, 0, 20, 20), 0.2f)));
             scene.push_primitive(push(sprite(scaled_rect(10, 0, 8, 8), 4, 0.3f)));
             scene.push_primitive(push(quad(scaled_rect(30, 0, 20, 20), 0.4f)));
             scene.pop_layer();
         }},
        {"beside a block pushed as its image",
         [&](Scene& scene, auto const& push) {
             scene.push_primitive(push(quad(scaled_rect(0, 0, 900, 200), 0.1f)));
             // The block does not go through `push`, so its records are never the chosen one. They
             // still take places among the scene's own, and the right record has to be found
             // around them.
             scene.push_block(parts, orders, scaled_rect(-1000, -1000, 20000, 20000));
             scene.push_primitive(push(quad(scaled_rect(320, 20, 40, 40), 0.2f)));
             scene.push_primitive(push(sprite(scaled_rect(330, 30, 8, 8), 1, 0.3f)));
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Scene counted;
        int pushes = 0;
        // A first run that changes nothing, just to learn how many pushes there are to choose
        // from.
        c.paint(counted, [&](Primitive p) {
            ++pushes;
            return p;
        });
        for (int chosen = 0; chosen < pushes; ++chosen) {
            SCOPED_TRACE(chosen);
            // Fully faded, partly faded and unchanged.
            for (float const opacity : {0.0f, 0.35f, 1.0f}) {
                Scene recoloured;
                Scene faded;
                std::optional<Primitive> full;
                int at = 0;
                c.paint(recoloured, [&](Primitive p) {
                    // The counter moves on with every push, chosen or not, and is set back to 0
                    // before the second painting so that both pick the same primitive.
                    if (at++ == chosen) {
                        full = p;
                    }
                    return p;
                });
                at = 0;
                c.paint(faded, [&](Primitive p) {
                    if (at++ == chosen) {
                        fade(p, opacity);
                    }
                    return p;
                });
                // The chosen push's record: the paint operation of the chosen primitive push.
                std::optional<RecordedPrimitive> record;
                for (PaintOperation const& op : recoloured.paint_operations()) {
                    if (auto const* primitive = std::get_if<RecordedPrimitive>(&op)) {
                        Primitive const pushed = recoloured.recorded(*primitive);
                        // A match is by kind and bounds, and the first one wins. This finds the
                        // right record because no two pushes of one kind share their bounds within
                        // a case; a new case has to keep to that.
                        if (pushed.index() == full->index() && bounds_of(pushed) == bounds_of(*full) && !record) {
                            record = *primitive;
                        }
                    }
                }
                ASSERT_TRUE(record);
                Primitive shown = *full;
                fade(shown, opacity);
                // The refused call must also leave the scene as it was, or the comparison further
                // down would show it.
                EXPECT_FALSE(recoloured.recolour(*record, shown)) << "a scene still painted is not recoloured";
                recoloured.finish();
                faded.finish();
                // The handle was taken before finish sorted the records and still has to lead to
                // the same primitive afterwards.
                ASSERT_TRUE(recoloured.recolour(*record, shown));
                expect_same(recoloured, faded);
            }
        }
    }
}

TEST(SceneRecolour, ARecordThatWouldMoveOrChangeKindIsRefused)
{
    Scene scene;
    scene.push_primitive(quad(scaled_rect(0, 0, 50, 50), 0.1f));
    scene.push_primitive(sprite(scaled_rect(5, 5, 8, 8), 3, 0.2f));
    scene.finish();
    // Copies taken after finish, so they hold the records in sorted order for comparing bytes
    // later.
    std::vector<Quad> const quads = scene.quads();
    std::vector<MonochromeSprite> const sprites = scene.monochrome_sprites();
    RecordedPrimitive const q{PrimitiveKind::Quad, 0};
    RecordedPrimitive const s{PrimitiveKind::MonochromeSprite, 0};
    MonochromeSprite other_tile = sprite(scaled_rect(5, 5, 8, 8), 4, 0.2f);
    // Each record differs from the one it would replace in a single respect: x is 1 instead of 0,
    // the mask is smaller, the kind or the tile is another, or the index is 5 where the scene has
    // a single quad.
    struct Case {
        char const* name;
        RecordedPrimitive at;
        Primitive record;
    } const cases[] = {
        {"moved", q, quad(scaled_rect(1, 0, 50, 50), 0.1f)},
        {"masked otherwise", q, [] {
             Quad moved = quad(scaled_rect(0, 0, 50, 50), 0.1f);
             moved.content_mask = {scaled_rect(0, 0, 10, 10)};
             return moved;
         }()},
        {"another kind", q, sprite(scaled_rect(0, 0, 50, 50), 3, 0.1f)},
        {"another tile", s, other_tile},
        {"no such record", RecordedPrimitive{PrimitiveKind::Quad, 5}, quad(scaled_rect(0, 0, 50, 50), 0.1f)},
    };
    // All cases share one scene. Checking after each that nothing changed also makes sure the next
    // starts from the same records.
    for (Case const& c : cases) {
        EXPECT_FALSE(scene.recolour(c.at, c.record)) << c.name;
        EXPECT_TRUE(same_bytes(scene.quads(), quads)) << c.name;
        EXPECT_TRUE(same_bytes(scene.monochrome_sprites(), sprites)) << c.name;
    }
}

TEST(SceneRecolour, FadingScalesEveryColourTheRecordDraws)
{
    // A quad carries four alphas: the solid colour, two gradient stops and the border. With the
    // gradient in use all four must still scale, so at 0.25 the stops go from 0.6 and 1.0 to 0.15
    // and 0.25.
    Quad gradient = quad(scaled_rect(0, 0, 10, 10), 0.1f);
    gradient.background.tag = Background::Tag::LinearGradient;
    gradient.background.colors[0].color = Hsla{0.2f, 0.5f, 0.5f, 0.6f};
    gradient.background.colors[1].color = Hsla{0.3f, 0.5f, 0.5f, 1.0f};
    // A picture has no colour of its own to fade; its opacity is scaled instead, from 0.9 to 0.225
    // at 0.25.
    PolychromeSprite picture;
    picture.opacity = 0.9f;
    Path<ScaledPixels> path;
    path.color = solid_background(Hsla{0.4f, 0.5f, 0.5f, 0.5f});
    Underline line;
    line.color = Hsla{0.5f, 0.5f, 0.5f, 1.0f};

    // Lists the alphas of a record in a fixed order, so that those before and after fading can be
    // compared by index. A path's colour is a background with its alpha under `solid`, hence its
    // own branch; shadows, underlines and one-colour sprites are caught by the `requires` test.
    auto alphas = [](Primitive const& p) {
        return std::visit(
            [](auto const& r) -> std::vector<float> {
                using T = std::decay_t<decltype(r)>;
                if constexpr (std::is_same_v<T, Quad>) {
                    return {r.background.solid.a, r.background.colors[0].color.a, r.background.colors[1].color.a, r.border_color.a};
                } else if constexpr (std::is_same_v<T, Path<ScaledPixels>>) {
                    return {r.color.solid.a};
                } else if constexpr (std::is_same_v<T, PolychromeSprite>) {
                    return {r.opacity};
                } else if constexpr (requires { r.color.a; }) {
                    return {r.color.a};
                } else {
                    return {};
                }
            },
            p);
    };
    for (Primitive const& record : {Primitive(gradient), Primitive(shadow(scaled_rect(0, 0, 5, 5), 0.1f)), Primitive(line),
                                    Primitive(sprite(scaled_rect(0, 0, 5, 5), 1, 0.1f)), Primitive(picture), Primitive(path)}) {
        std::vector<float> const full = alphas(record);
        // Beyond 0..1 the opacity is clamped, as painting under it clamps it.
        for (auto const& [opacity, factor] : {std::pair{0.25f, 0.25f}, std::pair{1.5f, 1.0f}, std::pair{-1.0f, 0.0f}}) {
            // Fades a fresh copy each time, so the factors do not build up from one opacity to the
            // next. An opacity of 1.5 must leave the alphas as they are, and -1 must bring them to
            // 0.
            Primitive faded = record;
            fade(faded, opacity);
            std::vector<float> const got = alphas(faded);
            ASSERT_EQ(got.size(), full.size());
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_FLOAT_EQ(got[i], full[i] * factor) << record.index() << " at " << opacity;
            }
            EXPECT_EQ(bounds_of(faded), bounds_of(record));
        }
    }
}

}  // namespace
}  // namespace vorn::recolour_test
