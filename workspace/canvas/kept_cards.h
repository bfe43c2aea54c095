#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "vorn/window/paint_recording.h"
#include "workspace/canvas/painted.h"

namespace vorn {
class PaintPrimitives;
}

// What the stage keeps of the cards it paints, from frame to frame. A pan moves every card by one
// offset, a drag moves a few, a wheel step scales them all: none changes what a card shows, so each
// card's recording is pushed again, moved, and a card is painted afresh only when what it shows
// changed. Text scaled with its card is a little soft, so a card scaled from its recording is
// painted afresh once the zoom comes to rest.
namespace workspace::canvas::painted {

class KeptCards {
public:
    // Paints a card on `target` with the window-relative `origin` its parts are placed from.
    using Paint = std::function<void(CardPaint const& each, vorn::Point<vorn::Pixels> origin, vorn::PaintPrimitives& target)>;

    // Before the frame's cards: recordings made with another look are let go.
    void begin_frame(Look const& look, vorn::Window& window);
    // Paints `each` with its parts placed from `origin`: from its recording where that serves,
    // else afresh through `fresh`, kept for the frames after.
    void paint(CardPaint const& each, vorn::Point<vorn::Pixels> origin, Paint const& fresh, vorn::Window& window);
    // After the frame's cards: when some were scaled, asks for a frame to paint them afresh.
    void end_frame(vorn::Window& window);

    // The card text of `body`, the stored body of card `id`: read again only once it changed, so
    // building a frame of a thousand painted cards parses no unchanged body.
    util::SharedString const& body_text(std::string const& id, std::string const& body);

    // How the last frame's cards were painted (for tests and benchmarks).
    struct Counts {
        std::size_t recorded = 0;
        std::size_t replayed = 0;
        std::size_t scaled = 0;
    };
    Counts const& counts() const { return counts_; }

private:
    struct Card {
        CardPaint shown;
        double zoom = 1;
        // Where the card's corner lay on the recording's plane, in logical pixels.
        vorn::Point<vorn::Pixels> corner;
        vorn::PaintRecording recording;
        std::uint64_t frame = 0;
    };

    Card& record(CardPaint const& each, vorn::Point<vorn::Pixels> at, Paint const& fresh, vorn::Window& window);

    struct Body {
        std::string stored;
        util::SharedString text;
    };

    vorn::PaintRecorder recorder_;
    std::unordered_map<std::string, Body> bodies_;
    std::unordered_map<std::string, Card> cards_;
    std::optional<Look> look_;
    float scale_factor_ = 0;
    // The zoom of the last frame painted: a card is scaled from its recording only while the zoom
    // moves, so that a frame at rest shows every card painted at its own size.
    std::optional<double> last_zoom_;
    bool zooming_ = false;
    std::uint64_t frame_ = 0;
    std::size_t painted_ = 0;
    Counts counts_;
};

}  // namespace workspace::canvas::painted
