// A window whose root renders 2,000 styled elements in nested flex containers, held by 100 cached
// views of 20 elements each. Full draws every view afresh (the window refreshes); one changed
// notifies one view per frame, so the other 99 reuse their last output.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "vorn/application/test_app_context.h"
#include "vorn/element/parent_element.h"
#include "vorn/element/view.h"
#include "vorn/style/styled.h"
#include "vorn/window/frame.h"
#include "vorn/window/window.h"
#include "vorn/window_input/test_platform_window_input.h"
#include "vorn/window_input/window_input.h"

namespace {

using namespace vorn;

// A styled container: lays out its children with its style, takes a hitbox and paints its
// background as a quad.
struct StyledBox : Styled<StyledBox>, ParentElement<StyledBox> {
    // The children's layout ids, gathered by request_layout. The later passes receive this state
    // but don't read it, since each child is asked to prepaint and paint itself.
    struct LayoutState {
        std::vector<LayoutId> children;
    };
    struct PaintState {};

    StyleRefinement base;
    ElementChildren child_list;

    StyleRefinement& style() { return base; }
    ElementChildren& children_list() { return child_list; }
    std::optional<ElementId> id() const { return std::nullopt; }

    std::pair<LayoutId, LayoutState> request_layout(GlobalElementId const*, Window& window, App& app)
    {
        LayoutState state;
        for (AnyElement& child : child_list) {
            state.children.push_back(child.request_layout(window, app));
        }
        Style style;
        style.refine(base);
        // Children are laid out before this call because the parent's layout takes their ids. The
        // move is harmless here: the pair takes over the state only after window.request_layout
        // has returned.
        return {window.request_layout(style, state.children, app), std::move(state)};
    }
    PaintState prepaint(GlobalElementId const*, Bounds<Pixels> bounds, LayoutState&, Window& window, App& app)
    {
        // Inserted before the children's hitboxes, the same parent-first order in which paint
        // pushes the quads.
        window.input()->insert_hitbox(bounds, bounds, HitboxBehaviour::Normal);
        for (AnyElement& child : child_list) {
            child.prepaint(window, app);
        }
        return {};
    }
    void paint(GlobalElementId const*, Bounds<Pixels> bounds, LayoutState&, PaintState&, Window& window, App& app)
    {
        // Bounds arrive in unscaled pixels while the scene takes scaled ones: at a factor of 2, a
        // 12 by 8 leaf becomes a 24 by 16 quad.
        float const s = window.scale_factor();
        Quad quad;
        quad.bounds = {{ScaledPixels(bounds.origin.x.value * s), ScaledPixels(bounds.origin.y.value * s)},
                       {ScaledPixels(bounds.size.width.value * s), ScaledPixels(bounds.size.height.value * s)}};
        // A mask reaching a million scaled pixels from the origin, so it cuts nothing off within
        // the window.
        quad.content_mask.bounds = {{}, {ScaledPixels(1e6f), ScaledPixels(1e6f)}};
        quad.background = solid_background(Hsla{0.6f, 0.5f, 0.5f, 1.0f});
        // Pushed before the children paint, so that they lie over their parent's background. With
        // every box painted that makes 2,001 pushes: 100 cards of 20, and the board's own.
        window.next_frame().scene.push_primitive(quad);
        for (AnyElement& child : child_list) {
            child.paint(window, app);
        }
    }
};

StyledBox styled_box()
{
    return StyledBox{};
}

// 20 elements: the card, an inner column, three rows of five leaves.
struct Card {
    StyledBox render(Window&, Context<Card>&)
    {
        StyledBox inner = styled_box().flex().flex_col().gap(px(2)).p(px(2));
        for (int row = 0; row < 3; ++row) {
            StyledBox line = styled_box().flex().flex_row().gap(px(1));
            for (int leaf = 0; leaf < 5; ++leaf) {
                // child is called on an rvalue, so the row is moved in and assigned back, carrying
                // the leaves added so far into the next turn.
                line = std::move(line).child(styled_box().w(px(12)).h(px(8)));
            }
            inner = std::move(inner).child(std::move(line));
        }
        return styled_box().size_full().p(px(1)).child(std::move(inner));
    }
};

// The box serves only to write a StyleRefinement with the fluent calls. The size must hold a
// card's content: a row is 5 * 12 + 4 * 1 = 64 wide, and with both paddings the content needs 70
// by 34.
StyleRefinement card_size()
{
    return styled_box().w(px(80)).h(px(40)).base;
}

struct Board {
    std::vector<Entity<Card>> cards;
    StyledBox render(Window&, Context<Board>&)
    {
        // Wrapping keeps all the cards within the 1200 by 1000 window: 14 fit on a line (14 * 80 +
        // 13 * 4 = 1172), so 100 cards take 8 lines, needing 8 * 40 + 7 * 4 = 348 in height.
        StyledBox board = styled_box().size_full().flex().flex_row().flex_wrap().gap(px(4));
        for (Entity<Card> const& card : cards) {
            board = std::move(board).child(AnyView(card).cached(card_size()));
        }
        return board;
    }
};

struct BoardWindow {
    // Declaration order matters: handle's initializer uses both cx and platform, and the card
    // handles are released before cx is destroyed.
    TestAppContext cx;
    std::shared_ptr<TestPlatformWindowInput> platform = std::make_shared<TestPlatformWindowInput>();
    AnyWindowHandle handle = cx.update([&](App& app) {
        platform->size = {px(1200), px(1000)};
        return app.add_window(TypeId::of<Window>(), [&](AnyWindowHandle h, App& app) {
            return std::make_unique<Window>(h, app, platform);
        });
    });
    std::vector<Entity<Card>> cards;

    BoardWindow()
    {
        for (int i = 0; i < 100; ++i) {
            cards.push_back(cx.new_entity<Card>([](Context<Card>&) { return Card{}; }));
        }
        // The board gets a copy of the handles, not of the cards, so notifying an entry of this
        // struct's list reaches the card on screen.
        Entity<Board> board = cx.new_entity<Board>([&](Context<Board>&) { return Board{cards}; });
        cx.update([&](App& app) {
            (void)app.update_window_id<Window>(handle.window_id(), [&](Window& window, App& app) {
                window.set_root(AnyView(board));
                // Draws once before any timing, so the first measured frame already has earlier
                // output to reuse.
                window.draw_and_present(app);
            });
        });
    }
    // One frame, after `change` ran in the same update.
    template <typename F>
    std::size_t draw(F&& change)
    {
        // The change runs before the window's own update begins, so it may open the same window
        // itself, as BM_FullDraw does.
        return cx.update([&](App& app) {
            change(app);
            return app
                .update_window_id<Window>(handle.window_id(),
                                          [](Window& window, App& app) {
                                              window.draw_and_present(app);
                                              // Read after drawing, since paint fills next_frame
                                              // and the count is wanted from the frame just
                                              // finished.
                                              return window.rendered_frame().scene.quads().size();
                                          })
                .value();
        });
    }
};

void BM_FullDraw(benchmark::State& state)
{
    BoardWindow window;
    std::size_t quads = 0;
    for (auto _ : state) {
        quads = window.draw([&](App& app) {
            (void)app.update_window_id<Window>(window.handle.window_id(), [](Window& w, App&) { w.refresh(); });
        });
    }
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_FullDraw)->Unit(benchmark::kMicrosecond);

void BM_OneViewOf100Changed(benchmark::State& state)
{
    BoardWindow window;
    std::size_t quads = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        // Takes the cards in turn, wrapping from 99 back to 0, so successive frames change
        // different views.
        Entity<Card> const& card = window.cards[next++ % window.cards.size()];
        quads = window.draw([&](App& app) { app.update_entity(card, [](Card&, Context<Card>& cx) { cx.notify(); }); });
    }
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_OneViewOf100Changed)->Unit(benchmark::kMicrosecond);

}  // namespace
