#pragma once

// One text selection across the read-only texts drawn inside a region: the texts register their
// layouts each frame in reading order, and the region hit-tests them, selects by character, word
// or line, and copies what is selected with separators that follow how the texts are placed.

#include <compare>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/wrapped_text.h"
#include "vorn/element/element.h"
#include "vorn/elements/text_layout.h"
#include "vorn/base/focus.h"
#include "vorn/input/hitbox.h"

namespace ui::selectable {

// A place in the region's text: which registered text, and a byte offset into it.
struct Spot {
    std::size_t text = 0;
    std::size_t offset = 0;
    friend auto operator<=>(Spot, Spot) = default;
};

enum class Unit { Character, Word, Line };

struct Selection {
    // In press order, not sorted.
    Spot anchor;
    Spot head;
};

struct Press {
    // What the press selected first: a word or line press keeps all of it while dragging.
    Spot start;
    Spot end;
    Unit unit = Unit::Character;
};

struct Region {
    std::optional<Selection> selection;
    // The layouts of the texts registered this frame, in reading order.
    std::vector<vorn::TextLayout> texts;
    std::optional<Press> press;

    // The range a press of `unit` at offset `o` of text `i` selects first.
    static std::pair<Spot, Spot> around(std::vector<vorn::TextLayout> const& texts, std::size_t i, std::size_t o, Unit unit);
    // The byte offset of text `i` nearest to `point`; 0 when `i` is not registered.
    static std::size_t offset_in(std::vector<vorn::TextLayout> const& texts, std::size_t i, vorn::Point<vorn::Pixels> point);
};

// The region record shared by the region's element, its listeners and its texts. Borrows are
// exclusive: a second one while the first is held is a misuse that stops the program.
class SharedRegion {
    struct Cell {
        Region region;
        bool borrowed = false;
    };

public:
    class Borrow {
    public:
        explicit Borrow(SharedRegion const& owner);
        Borrow(Borrow const&) = delete;
        Borrow& operator=(Borrow const&) = delete;
        ~Borrow() { cell_->borrowed = false; }
        Region* operator->() const { return &cell_->region; }
        Region& operator*() const { return cell_->region; }

    private:
        Cell* cell_;
    };

    SharedRegion() : cell_(std::make_shared<Cell>()) {}
    Borrow borrow() const { return Borrow(*this); }
    friend bool operator==(SharedRegion const& a, SharedRegion const& b) { return a.cell_ == b.cell_; }

private:
    std::shared_ptr<Cell> cell_;
};

// A registered text's wrapped form, for hit testing and highlighting.
wrapped_text::Layout geometry(vorn::TextLayout const& layout);
// The byte length of the text a geometry was made from.
std::size_t text_length(wrapped_text::Layout const& geometry);

// What copying the selection puts on the clipboard: each text's slice, joined by a tab, a line
// break or two line breaks by the gap between the texts. Empty without a selection.
std::string copied_text(Region const& region);

}  // namespace ui::selectable

namespace ui::selectable::region {

// Kept under the region's element id from frame to frame.
struct Kept {
    vorn::FocusHandle focus_handle;
    SharedRegion region;
};

// The regions whose subtrees are prepainting right now, innermost last: a selectable text
// registers with the innermost one.
struct Drawing {
    std::vector<SharedRegion> stack;
};

struct Prepainted {
    vorn::Hitbox hitbox;
    SharedRegion region;
    vorn::FocusHandle focus_handle;
};

// The region's state under `id`, made on first use; a region without an id starts afresh each
// frame, so nothing stays selected.
Kept kept(vorn::GlobalElementId const* id, vorn::Window& window, vorn::App& app);
// The window-wide press, move and release listeners that select.
void follow_pointer(Prepainted const& state, vorn::Window& window);
// Copy and select all, while the region has the focus.
void follow_keys(Prepainted const& state, vorn::Window& window);

class Selectable {
public:
    using LayoutState = std::monostate;
    using PaintState = Prepainted;

    Selectable(std::optional<vorn::ElementId> id, vorn::AnyElement child) : id_(std::move(id)), child_(std::move(child)) {}

    std::optional<vorn::ElementId> id() const { return id_; }
    std::pair<vorn::LayoutId, LayoutState> request_layout(vorn::GlobalElementId const*, vorn::Window& window, vorn::App& app);
    PaintState prepaint(vorn::GlobalElementId const* id, vorn::Bounds<vorn::Pixels> bounds, LayoutState&,
                        vorn::Window& window, vorn::App& app);
    void paint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels>, LayoutState&, PaintState& state,
               vorn::Window& window, vorn::App& app);

private:
    std::optional<vorn::ElementId> id_;
    vorn::AnyElement child_;
};

}  // namespace ui::selectable::region
