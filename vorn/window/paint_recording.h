#pragma once

// Paint recorded once and pushed again into later frames, moved and scaled as a whole. A piece
// that only a camera moves (a card on a zoomed-out stage of a thousand) is painted when what it
// shows changes, not every frame: shaping its text and looking up its glyphs' tiles cost far more
// than copying its primitives.

#include <memory>
#include <span>
#include <vector>

#include "vorn/scene/scene.h"

namespace vorn {

class PaintPrimitives;
class Window;

// The primitives and layers one painting pushed, in push order, in device pixels, unclipped but
// by the masks the painting pushed itself.
struct PaintRecording {
    std::vector<RecordedOperation> operations;

    bool empty() const { return operations.empty(); }
};

// Paints on a painter of its own over the window's sprite atlas and text system, so what it
// records is unclipped by the window's masks. Keep one for as long as its recordings are replayed:
// its painter keeps the glyph tiles it looked up.
class PaintRecorder {
public:
    PaintRecorder();
    ~PaintRecorder();
    PaintRecorder(PaintRecorder&&) noexcept;
    PaintRecorder& operator=(PaintRecorder&&) noexcept;

    // What `paint(painter)` pushes. The painter's plane runs from (0, 0) over `extent` logical
    // pixels: paint inside it, since whatever falls outside is clipped away.
    template <typename F>
    PaintRecording record(Window& window, Size<Pixels> extent, F&& paint)
    {
        paint(begin(window, extent));
        return end();
    }

private:
    PaintPrimitives& begin(Window& window, Size<Pixels> extent);
    PaintRecording end();

    struct Painter;
    std::unique_ptr<Painter> painter_;
};

// Pushes `recording` into the frame the window paints: every position p to `move.offset + p *
// move.factor` and every length times the factor, then each mask cut to the window's content
// mask, all under the window's scene scale if one is in force. The window's element opacity and
// sprite fade are not applied: replay where both are at rest.
void replay(PaintRecording const& recording, SceneScale const& move, Window& window);
// Pushes recordings as one block (see `Scene::push_block`): each part moved by its own move, cut
// to the window's content mask, under the window's scene scale, the whole ordered at once.
void replay(std::span<BlockPart const> parts, BlockOrders const& orders, Window& window);
// Pushes recordings one after another, each as `replay` of one would.
void replay(std::span<BlockPart const> parts, Window& window);

}  // namespace vorn
