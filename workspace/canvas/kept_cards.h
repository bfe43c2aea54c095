#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "api/canvas.h"
#include "vorn/window/paint_recording.h"
#include "workspace/canvas/painted.h"

namespace vorn {
class PaintPrimitives;
}

// What the stage keeps of the cards it paints, from frame to frame. A pan moves every card by one
// offset, a drag moves a few, a wheel step scales them all: none changes what a card shows, so each
// card's recording is pushed again, moved, and a card is painted afresh only when what it shows
// changed. Text scaled with its card is a little soft, so a card scaled from its recording is
// painted afresh once the zoom comes to rest. What it keeps of a card is found by the card's
// place among the canvas's cards, so a frame of a thousand cards hashes and compares no ids.
namespace workspace::canvas::painted {

class KeptCards {
public:
    // Paints a card on `target` with the window-relative `origin` its parts are placed from.
    using Paint = std::function<void(CardPaint const& each, vorn::Point<vorn::Pixels> origin, vorn::PaintPrimitives& target)>;

    // Before the frame's cards: recordings made with another look are let go.
    void begin_frame(Look const& look, vorn::Window& window);
    // Paints `each` with its parts placed from `origin`: from the recording kept at its slot where
    // that is of the same card and serves, else afresh through `fresh`, kept for the frames after.
    void paint(CardPaint const& each, vorn::Point<vorn::Pixels> origin, Paint const& fresh, vorn::Window& window);
    // After the frame's cards: pushes them, and when some were scaled, asks for a frame to paint
    // them afresh.
    void end_frame(vorn::Window& window);

    // The texts a card's stored fields give, as the stage paints them.
    struct Texts {
        util::SharedString title;
        // The card's name in the accessibility tree.
        util::SharedString label;
        // The card text of the body, or the kind's placeholder when the body is blank.
        util::SharedString body;
        bool placeholder = false;
        // Plot cards only.
        std::optional<util::SharedString> act_label;
    };
    // The texts of `card`, at `slot` among the canvas's cards: made again only once its title,
    // body, kind or act changed, so building a frame of a thousand painted cards parses, formats
    // and allocates nothing for an unchanged card. Each frame gets the very same strings, which
    // the kept recordings then compare by address. `revision` is the canvas's count of changes
    // to its cards: while it stays, the card at a slot is the one its texts were last taken for,
    // and its fields are not compared again.
    Texts const& texts(std::size_t slot, api::canvas::Card const& card, std::uint64_t revision);
    // The width of the act label of the plot card at `slot`, as `label_width` measures it: shaped
    // again only once its texts, or the zoom, rem or font of `look`, changed. Call `texts` for the
    // card first.
    double act_label_width(std::size_t slot, Look const& look, vorn::Window& window);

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
        // Which recording this is, of all the recordings made: a card painted afresh is another.
        std::uint64_t made = 0;
        std::uint64_t frame = 0;
        // The orders of the recording pushed as a block of its own, made once it was pushed by
        // itself two frames running (a card dragged alone, or one that moved otherwise than those
        // beside it), and the last frame it was: a block of one part keeps its orders however it
        // is moved, and is filed in the scene as one rectangle instead of one for each primitive.
        std::optional<vorn::BlockOrders> alone;
        std::uint64_t alone_frame = 0;
    };

    Card& record(CardPaint const& each, vorn::Point<vorn::Pixels> at, Paint const& fresh, vorn::Window& window);
    // Puts the card's recording at `slot`, moved by `move`, next in the frame's block.
    void place(std::size_t slot, vorn::SceneScale const& move);
    // Pushes the frame's part at `at` by itself.
    void push_alone(std::size_t at, vorn::Window& window);

    // A card's recording and move as a frame pushed it, and its slot.
    struct Placed {
        std::uint64_t made = 0;
        vorn::SceneScale move;
        std::size_t slot = 0;
    };
    // Cards next to each other in the frame's order that each moved as the others did since the
    // frame before (by one offset in a pan, none at rest, scaled about one point in a wheel step):
    // pushed as one block, with the orders among themselves made once the run was one the frame
    // before too, and made again once they no longer hold.
    struct Run {
        std::size_t start = 0;
        std::size_t length = 0;
        std::optional<vorn::BlockOrders> orders;
    };
    // The runs of this frame's cards, by where each moved since the frame before.
    void find_runs();

    // The act label's width and what it was measured with.
    struct Measured {
        double zoom = 0;
        float rem = 0;
        vorn::Font font;
        double width = 0;
    };
    // The stored fields `texts` were made from.
    struct Stored {
        std::string title;
        std::string body;
        api::canvas::CardKind kind = api::canvas::CardKind::Character;
        std::optional<std::uint32_t> act;
        Texts texts;
        std::optional<Measured> act_label;
        // The canvas's revision when these were made or last found to match the card.
        std::uint64_t revision = 0;
    };

    vorn::PaintRecorder recorder_;
    // By slot, each as long as the largest canvas painted.
    std::vector<std::optional<Stored>> texts_;
    std::vector<std::optional<Card>> cards_;
    // How many of `cards_` hold a recording.
    std::size_t held_ = 0;
    std::optional<Look> look_;
    float scale_factor_ = 0;
    // The zoom of the last frame painted: a card is scaled from its recording only while the zoom
    // moves, so that a frame at rest shows every card painted at its own size.
    std::optional<double> last_zoom_;
    bool zooming_ = false;
    std::uint64_t frame_ = 0;
    std::uint64_t made_ = 0;
    std::size_t painted_ = 0;
    // The frame's cards as recordings to push at its end, and where they and the frame before's
    // were placed. A pan moves every card alike, a wheel step scales them all alike about one
    // point and a drag moves a few: each run of cards that moved alike keeps its orders from
    // frame to frame.
    std::vector<vorn::BlockPart> parts_;
    std::vector<Placed> placed_;
    std::vector<Placed> last_placed_;
    std::vector<Run> runs_;
    std::vector<Run> last_runs_;
    Counts counts_;
};

}  // namespace workspace::canvas::painted
