// The layout cases the conformance tests share.

#include "vorn/layout/tests/conformance_cases.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <fmt/format.h>

#include "vorn/layout/layout_tree.h"
#include "vorn/layout/to_layout_style.h"

namespace vorn::layout::conformance {

namespace {

// splitmix64: the same stream on every platform and standard library, so a seed names one tree.
class Rng {
public:
    // The seed is mixed before it becomes the state: splitmix64 steps its state by a constant, so
    // states spaced by that constant would make seed n + 1's stream seed n's, one draw later.
    explicit Rng(std::uint64_t seed) : state_(mix(seed)) {}

    // The state moves on before it is mixed, so the first draw comes from the mixed seed plus the
    // constant. The unsigned addition wraps at 64 bits, as the generator requires.
    std::uint64_t next() { return mix(state_ += 0x9e3779b97f4a7c15ull); }
    // Both ends can be drawn: range(1, 3) adds 1 to next() % 3, which is 0, 1 or 2. lo must not
    // exceed hi, since hi = lo - 1 would make the divisor zero. A range of one value still spends
    // a draw.
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    // A percent of 0 is never true and 100 always is, yet both spend one draw, so the draws that
    // follow keep their places in the stream.
    bool chance(int percent) { return range(0, 99) < percent; }
    // The length comes from the array's type, so adding or removing an entry in a table changes
    // the modulus and with it the value a seed picks.
    template <typename T, std::size_t N>
    T pick(T const (&values)[N])
    {
        return values[next() % N];
    }

private:
    // Each shift-xor and each multiplication by an odd constant can be undone modulo 2^64, so
    // distinct inputs give distinct outputs and two seeds cannot start from the same state.
    static std::uint64_t mix(std::uint64_t z)
    {
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    std::uint64_t state_;
};

// Spends two draws whichever unit comes out, even with a percent_chance of 0, which yields whole
// pixels from 0 to max_px. Auto is not among the results.
Length random_length(Rng& rng, int max_px, int percent_chance)
{
    if (rng.chance(percent_chance)) {
        static float const fractions[] = {0.25f, 0.5f, 1.0f};
        return relative(rng.pick(fractions));
    }
    return px(static_cast<float>(rng.range(0, max_px)));
}

// An absent length costs one draw and a present one three: this chance, then the unit and the
// value in random_length. Callers assign when a value comes back, so otherwise the style's default
// stays.
std::optional<Length> maybe_length(Rng& rng, int chance, int max_px, int percent_chance)
{
    if (!rng.chance(chance)) {
        return std::nullopt;
    }
    return random_length(rng, max_px, percent_chance);
}

AlignItems random_align_items(Rng& rng)
{
    // Baseline, which css() can name, is not in the table, so the random trees do not exercise it.
    static AlignItems const values[] = {AlignItems::Start,   AlignItems::End,    AlignItems::FlexStart,
                                        AlignItems::FlexEnd, AlignItems::Center, AlignItems::Stretch};
    return rng.pick(values);
}

AlignContent random_align_content(Rng& rng)
{
    static AlignContent const values[] = {AlignContent::Start,        AlignContent::End,         AlignContent::FlexStart,
                                          AlignContent::FlexEnd,      AlignContent::Center,      AlignContent::Stretch,
                                          AlignContent::SpaceBetween, AlignContent::SpaceEvenly, AlignContent::SpaceAround};
    return rng.pick(values);
}

// The wider draws: aspect ratios with no size set, percentage limits and margins, and more
// absolutely positioned boxes, aligned and with auto margins. They come after a node's own draws,
// so that without them a seed still names the tree it always named.
void widen(Rng& rng, Style& s, Display parent_display, bool is_root)
{
    // Unlike the ratio in random_node, this one does not ask for a set width or height, and it
    // replaces a ratio drawn there.
    if (rng.chance(15)) {
        static float const ratios[] = {0.5f, 1.0f, 2.0f, 1.5f};
        s.aspect_ratio = rng.pick(ratios);
    }
    static float const fractions[] = {0.1f, 0.25f, 0.33f, 0.5f, 0.75f};
    // Since C++17 the right side of an assignment is evaluated first, so the fraction is drawn
    // before the axis. Splitting this into two statements in reading order would change the trees
    // the seeds name.
    if (rng.chance(10)) {
        (rng.chance(50) ? s.min_size.width : s.min_size.height) = relative(rng.pick(fractions));
    }
    if (rng.chance(10)) {
        (rng.chance(50) ? s.max_size.width : s.max_size.height) = relative(rng.pick(fractions));
    }
    // One edge out of four becomes a percentage, and it may replace a pixel or auto margin that
    // random_node has already set.
    if (rng.chance(12)) {
        Length* edges[] = {&s.margin.top, &s.margin.right, &s.margin.bottom, &s.margin.left};
        *edges[rng.range(0, 3)] = relative(rng.chance(50) ? 0.1f : 0.05f);
    }
    // The root and hidden nodes are ruled out before chance is called, so they spend no draw here.
    // A node that is already absolute can come through again, and its insets are then drawn anew.
    if (!is_root && s.display != Display::None && rng.chance(8)) {
        s.position = Position::Absolute;
        // auto_length is listed twice, so an edge comes out auto in two of six picks. Writing all
        // four edges also clears insets set earlier, which lets an axis end up with no inset at
        // all.
        static Length const insets[] = {auto_length, auto_length, px(0), px(5), relative(0.25f), relative(0.5f)};
        for (Length* edge : {&s.inset.top, &s.inset.right, &s.inset.bottom, &s.inset.left}) {
            *edge = rng.pick(insets);
        }
        if (rng.chance(30)) {
            s.align_self = random_align_items(rng);
        }
        // In CSS, two auto margins centre an absolutely positioned box along an axis when its size
        // and both insets there are set.
        if (rng.chance(20)) {
            s.margin.top = auto_length;
            s.margin.bottom = auto_length;
        }
        // chance stands before the parent test, so a grid parent spends the draw too, and the
        // stream does not shift with the parent's display.
        if (rng.chance(15) && parent_display != Display::Grid) {
            s.margin.left = auto_length;
            s.margin.right = auto_length;
        }
    }
}

// Draws a node's whole style first and then its children, depth first, from one stream. The order
// and number of draws are therefore part of what a seed means: an added, removed or moved draw
// changes the rest of the tree, and browser boxes kept for that seed no longer belong to it.
CaseNode random_node(Rng& rng, int depth, Display parent_display, bool is_root, bool wide)
{
    CaseNode node;
    Style& s = node.style;
    // The root is a container without a draw. Below it the chance falls with depth, 45 percent at
    // depth 1 and 35 at depth 2, and nodes at depth 3 are leaves, which ends the recursion.
    bool container = depth < 3 && (is_root || rng.chance(55 - depth * 10));
    if (container) {
        int kind = rng.range(0, 99);
        // Out of 100 values, 0 to 49 give flex, 50 to 77 block and 78 to 99 grid: 50, 28 and 22
        // percent. A leaf keeps the style's default display.
        s.display = kind < 50 ? Display::Flex : kind < 78 ? Display::Block : Display::Grid;
    }

    // The arguments are the chance of a value, the largest pixel count and the chance of a
    // percentage: here 40 percent of nodes get a width, and a fifth of those widths are
    // percentages.
    if (auto w = maybe_length(rng, 40, 150, 20)) {
        s.size.width = *w;
    }
    if (auto h = maybe_length(rng, 35, 120, 15)) {
        s.size.height = *h;
    }
    // Limits are whole pixels here, as the last argument is 0; percentage limits come from widen.
    // Minimum and maximum are drawn apart, so a minimum of 80 can meet a maximum of 10, and the
    // layout must settle which one wins.
    if (auto w = maybe_length(rng, 10, 80, 0)) {
        s.min_size.width = *w;
    }
    if (auto h = maybe_length(rng, 10, 80, 0)) {
        s.min_size.height = *h;
    }
    if (auto w = maybe_length(rng, 10, 200, 0)) {
        s.max_size.width = *w;
    }
    if (auto h = maybe_length(rng, 10, 200, 0)) {
        s.max_size.height = *h;
    }
    // The chance is drawn before the sizes are looked at, so nodes with both sizes auto spend it
    // as well. The ratio itself costs a further draw when the test passes.
    if (rng.chance(5) && (!s.size.width.is_auto() || !s.size.height.is_auto())) {
        static float const ratios[] = {0.5f, 1.0f, 2.0f};
        s.aspect_ratio = rng.pick(ratios);
    }
    // Four draws, one for each edge in the order listed; reordering the list would swap the values
    // between edges.
    if (rng.chance(30)) {
        for (Length* edge : {&s.margin.top, &s.margin.right, &s.margin.bottom, &s.margin.left}) {
            *edge = px(static_cast<float>(rng.range(0, 20)));
        }
    }
    // Comes after the pixel margins because it overrides them. The root is passed Display::Block
    // as its parent, so it can get auto margins, while children of a hidden container skip this
    // step without a draw.
    if (parent_display != Display::None && rng.chance(8)) {
        // Auto margins: horizontal ones in any parent, vertical ones only where flexbox uses them.
        s.margin.left = auto_length;
        if (rng.chance(50)) {
            s.margin.right = auto_length;
        }
        if (parent_display == Display::Flex && rng.chance(50)) {
            s.margin.top = auto_length;
        }
    }
    if (rng.chance(30)) {
        // Both arms are wrapped in DefiniteLength because a conditional expression needs one
        // common type. The unit is drawn edge by edge, so one box can mix percentages and pixels.
        for (DefiniteLength* edge : {&s.padding.top, &s.padding.right, &s.padding.bottom, &s.padding.left}) {
            *edge = rng.chance(10) ? DefiniteLength(relative(0.1f)) : DefiniteLength(px(static_cast<float>(rng.range(0, 15))));
        }
    }
    if (rng.chance(20)) {
        for (AbsoluteLength* edge :
             {&s.border_widths.top, &s.border_widths.right, &s.border_widths.bottom, &s.border_widths.left}) {
            *edge = px(static_cast<float>(rng.range(0, 5)));
        }
    }
    if (rng.chance(8)) {
        static Overflow const values[] = {Overflow::Hidden, Overflow::Clip, Overflow::Scroll};
        // The values in a braced list are evaluated left to right, which fixes the order of the
        // two draws. The arguments of an ordinary call have no such fixed order, and a seed could
        // then name different trees under different compilers.
        s.overflow = {rng.pick(values), rng.pick(values)};
    }

    // Flex item properties are drawn just for children of a flex container; elsewhere these four
    // chances spend nothing, so the stream depends on the parent's display from here on.
    if (parent_display == Display::Flex) {
        if (rng.chance(30)) {
            s.flex_grow = static_cast<float>(rng.range(1, 2));
        }
        if (rng.chance(20)) {
            // A shrink factor of 0 is among the draws, so some items must keep their base size and
            // overflow a line that is too short.
            s.flex_shrink = static_cast<float>(rng.range(0, 2));
        }
        if (rng.chance(25)) {
            s.flex_basis = random_length(rng, 120, 20);
        }
        if (rng.chance(15)) {
            s.align_self = random_align_items(rng);
        }
    }
    if (parent_display == Display::Grid && rng.chance(50)) {
        static GridPlacement::Kind const kinds[] = {GridPlacement::Kind::Auto, GridPlacement::Kind::Line,
                                                    GridPlacement::Kind::Span};
        auto placement = [&](bool start) {
            GridPlacement::Kind kind = rng.pick(kinds);
            if (kind == GridPlacement::Kind::Line) {
                return GridPlacement::line(static_cast<std::int16_t>(rng.range(start ? 1 : 2, 3)));
            }
            if (kind == GridPlacement::Kind::Span) {
                return GridPlacement::span(static_cast<std::uint16_t>(rng.range(1, 2)));
            }
            return GridPlacement::auto_();
        };
        GridLocation location;
        // Each braced pair evaluates its start before its end, and rows are drawn before columns.
        location.row = {placement(true), placement(false)};
        location.column = {placement(true), placement(false)};
        s.grid_location = location;
    }
    if (!is_root && rng.chance(7)) {
        s.position = Position::Absolute;
        // Outside a flex parent the box gets an inset on both axes, so its place does not hang on
        // the static position there. In a flex parent an axis may stay without one.
        bool needs_insets = parent_display != Display::Flex;
        // chance is the left operand, so its draw is spent even when needs_insets already decides
        // the answer.
        if (rng.chance(50) || needs_insets) {
            (rng.chance(50) ? s.inset.left : s.inset.right) = random_length(rng, 40, 15);
        }
        if (rng.chance(50) || needs_insets) {
            (rng.chance(50) ? s.inset.top : s.inset.bottom) = random_length(rng, 40, 15);
        }
        // Sets both horizontal insets over whatever was drawn above, so that with an auto width
        // the box has to be sized from the space between them.
        if (rng.chance(20)) {
            s.inset.left = px(static_cast<float>(rng.range(0, 20)));
            s.inset.right = px(static_cast<float>(rng.range(0, 20)));
        }
    }
    // The root is left out, so a tree has at least one visible box. Changing the display here,
    // after the container choice, leaves that choice standing, and a hidden container still gets
    // children below.
    if (!is_root && rng.chance(3)) {
        s.display = Display::None;
    }

    // Tests the final display, so a flex container that has just been hidden skips these draws.
    if (s.display == Display::Flex) {
        static FlexDirection const directions[] = {FlexDirection::Row, FlexDirection::Column, FlexDirection::RowReverse,
                                                   FlexDirection::ColumnReverse};
        s.flex_direction = rng.pick(directions);
        // About 26 percent of flex containers wrap and 9 percent wrap in reverse: 35 percent split
        // three to one. The rest keep the default.
        if (rng.chance(35)) {
            s.flex_wrap = rng.chance(75) ? FlexWrap::Wrap : FlexWrap::WrapReverse;
        }
        if (rng.chance(50)) {
            s.justify_content = random_align_content(rng);
        }
        if (rng.chance(50)) {
            s.align_items = random_align_items(rng);
        }
        if (rng.chance(30)) {
            s.align_content = random_align_content(rng);
        }
        if (rng.chance(30)) {
            s.gap = {px(static_cast<float>(rng.range(0, 10))), px(static_cast<float>(rng.range(0, 10)))};
        }
    }

    if (s.display == Display::Grid) {
        static GridTrackMinSize const sizings[] = {GridTrackMinSize::Zero, GridTrackMinSize::MinContent,
                                                   GridTrackMinSize::MaxContent};
        // Columns are set on every visible grid, but rows on about half of them, so the others
        // rely on implicit rows.
        s.grid_cols = GridTemplate{static_cast<std::uint16_t>(rng.range(1, 4)), rng.pick(sizings)};
        if (rng.chance(50)) {
            s.grid_rows = GridTemplate{static_cast<std::uint16_t>(rng.range(1, 3)), rng.pick(sizings)};
        }
        if (rng.chance(40)) {
            s.gap = {px(static_cast<float>(rng.range(0, 10))), px(static_cast<float>(rng.range(0, 10)))};
        }
        if (rng.chance(30)) {
            s.align_items = random_align_items(rng);
        }
    }
    if (wide) {
        widen(rng, s, parent_display, is_root);
    }
    // Uses the early choice and not s.display, so that hidden containers have children too. Those
    // are drawn with Display::None as their parent's display and skip the flex, grid and auto
    // margin draws, yet they still take slots in the list of boxes.
    if (container) {
        // The root has at least one child, other containers may be empty. With 5 children below
        // the root and 4 at the next two levels, a tree holds at most 1 + 5 + 20 + 80 = 106 nodes.
        int count = is_root ? rng.range(1, 5) : rng.range(0, 4);
        for (int i = 0; i < count; ++i) {
            node.children.push_back(random_node(rng, depth + 1, s.display, false, wide));
        }
    }
    return node;
}

// ---- CSS ------------------------------------------------------------------------------------

std::string css_number(float v)
{
    // fmt writes the shortest decimal that reads back as the same float, so the browser is handed
    // the value without lost digits.
    return fmt::format("{}", v);
}

std::string css(Length const& l)
{
    // Auto has to be dealt with first, because definite() is dereferenced below without a check.
    if (l.is_auto()) {
        return "auto";
    }
    DefiniteLength const& d = *l.definite();
    // Fractions are stored as parts of one and CSS wants hundredths, so 0.25 becomes 25%.
    if (Fraction const* f = d.fraction()) {
        return css_number(f->value * 100.0f) + "%";
    }
    // The 16 px argument is the same one that add_node and restyle hand to to_layout_style, so the
    // page and the layout resolve a length from one base.
    return css_number(d.absolute()->to_pixels(px(16)).value) + "px";
}

std::string css(DefiniteLength const& l)
{
    return css(Length(l));
}

std::string css(AbsoluteLength const& l)
{
    return css_number(l.to_pixels(px(16)).value) + "px";
}

char const* css(AlignItems a)
{
    // The switch has no default, so a compiler that checks switches over enums can point at a new
    // enumerator. The return after it covers values outside the enum.
    switch (a) {
    case AlignItems::Start: return "start";
    case AlignItems::End: return "end";
    case AlignItems::FlexStart: return "flex-start";
    case AlignItems::FlexEnd: return "flex-end";
    case AlignItems::Center: return "center";
    case AlignItems::Baseline: return "baseline";
    case AlignItems::Stretch: return "stretch";
    }
    return "normal";
}

char const* css(AlignContent a)
{
    switch (a) {
    case AlignContent::Start: return "start";
    case AlignContent::End: return "end";
    case AlignContent::FlexStart: return "flex-start";
    case AlignContent::FlexEnd: return "flex-end";
    case AlignContent::Center: return "center";
    case AlignContent::Stretch: return "stretch";
    case AlignContent::SpaceBetween: return "space-between";
    case AlignContent::SpaceEvenly: return "space-evenly";
    case AlignContent::SpaceAround: return "space-around";
    }
    return "normal";
}

char const* css(Overflow o)
{
    switch (o) {
    case Overflow::Visible: return "visible";
    case Overflow::Clip: return "clip";
    case Overflow::Hidden: return "hidden";
    case Overflow::Scroll: return "scroll";
    }
    return "visible";
}

std::string css(GridTemplate const& t)
{
    // The zero minimum is written out because a bare 1fr means minmax(auto, 1fr) in CSS and would
    // let content widen the track. Three columns with a minimum of Zero become repeat(3, minmax(0,
    // 1fr)).
    char const* track = "minmax(0, 1fr)";
    if (t.min_size == GridTrackMinSize::MinContent) {
        track = "minmax(min-content, 1fr)";
    } else if (t.min_size == GridTrackMinSize::MaxContent) {
        track = "minmax(0, max-content)";
    }
    return fmt::format("repeat({}, {})", t.repeat, track);
}

std::string css(GridPlacement const& p)
{
    switch (p.kind) {
    case GridPlacement::Kind::Line: return fmt::format("{}", p.value);
    case GridPlacement::Kind::Span: return fmt::format("span {}", p.value);
    case GridPlacement::Kind::Auto: break;
    }
    return "auto";
}

// Writes a style as one inline CSS string. Plain fields are written even at their defaults, so the
// browser's own initial values do not matter for them; optional fields are left out when unset,
// and there the browser's initial value applies.
std::string node_css(Style const& s)
{
    std::string out;
    auto add = [&](std::string_view property, std::string const& value) {
        out += fmt::format("{}:{};", property, value);
    };
    switch (s.display) {
    // Every block container here starts its own formatting context.
    case Display::Block: add("display", "flow-root"); break;
    case Display::Flex: add("display", "flex"); break;
    case Display::Grid: add("display", "grid"); break;
    case Display::None: add("display", "none"); break;
    }
    // Boxes in flow are relative and not static, which makes each one the containing block for its
    // absolutely positioned children. With static, those children would be placed against a more
    // distant ancestor.
    add("position", s.position == Position::Absolute ? "absolute" : "relative");
    add("top", css(s.inset.top));
    add("right", css(s.inset.right));
    add("bottom", css(s.inset.bottom));
    add("left", css(s.inset.left));
    add("width", css(s.size.width));
    add("height", css(s.size.height));
    add("min-width", css(s.min_size.width));
    add("min-height", css(s.min_size.height));
    // In CSS an unlimited maximum is spelled none; auto is not valid for max-width or max-height,
    // and the browser would drop the declaration.
    add("max-width", s.max_size.width.is_auto() ? "none" : css(s.max_size.width));
    add("max-height", s.max_size.height.is_auto() ? "none" : css(s.max_size.height));
    if (s.aspect_ratio) {
        add("aspect-ratio", css_number(*s.aspect_ratio));
    }
    // The four-value shorthands take top, right, bottom, left, so the arguments must stay in that
    // order.
    add("margin", fmt::format("{} {} {} {}", css(s.margin.top), css(s.margin.right), css(s.margin.bottom),
                              css(s.margin.left)));
    add("padding", fmt::format("{} {} {} {}", css(s.padding.top), css(s.padding.right), css(s.padding.bottom),
                               css(s.padding.left)));
    // A width shows up just because the page's global rule in cases_html sets a solid border
    // style; with no style, CSS treats the border as zero wide.
    add("border-width", fmt::format("{} {} {} {}", css(s.border_widths.top), css(s.border_widths.right),
                                    css(s.border_widths.bottom), css(s.border_widths.left)));
    add("overflow", fmt::format("{} {}", css(s.overflow.x), css(s.overflow.y)));
    if (s.align_items) {
        add("align-items", css(*s.align_items));
    }
    if (s.align_self) {
        add("align-self", css(*s.align_self));
    }
    if (s.align_content) {
        add("align-content", css(*s.align_content));
    }
    if (s.justify_content) {
        add("justify-content", css(*s.justify_content));
    }
    // The longhand names avoid a trap: the gap shorthand takes the row gap first, while gap.width
    // is the space between columns.
    add("column-gap", css(s.gap.width));
    add("row-gap", css(s.gap.height));
    // Indexed by the enumerator's numeric value, so this table and the one for wrapping must
    // follow the order in which the enums are declared. A mismatch would send the browser a
    // different layout without any error.
    static char const* const directions[] = {"row", "column", "row-reverse", "column-reverse"};
    add("flex-direction", directions[static_cast<int>(s.flex_direction)]);
    static char const* const wraps[] = {"nowrap", "wrap", "wrap-reverse"};
    add("flex-wrap", wraps[static_cast<int>(s.flex_wrap)]);
    add("flex-basis", css(s.flex_basis));
    add("flex-grow", css_number(s.flex_grow));
    add("flex-shrink", css_number(s.flex_shrink));
    if (s.grid_cols) {
        add("grid-template-columns", css(*s.grid_cols));
    }
    if (s.grid_rows) {
        add("grid-template-rows", css(*s.grid_rows));
    }
    if (s.grid_location) {
        add("grid-row", fmt::format("{} / {}", css(s.grid_location->row.start), css(s.grid_location->row.end)));
        add("grid-column", fmt::format("{} / {}", css(s.grid_location->column.start), css(s.grid_location->column.end)));
    }
    return out;
}

void write_node_html(CaseNode const& node, std::string& out, int depth)
{
    // The inner braces take the width from depth, so the empty string is padded to that many
    // spaces. The style sits in double quotes, which the text from node_css does not contain.
    out += fmt::format("{:{}}<div style=\"{}\">", "", depth, node_css(node.style));
    if (!node.children.empty()) {
        // The line breaks and indentation between divs make no boxes of their own in block, flex
        // or grid containers, so the markup can be readable without changing the layout.
        out += "\n";
        for (CaseNode const& child : node.children) {
            write_node_html(child, out, depth + 1);
        }
        out += fmt::format("{:{}}", "", depth);
    }
    out += "</div>\n";
}

// ---- our layout -----------------------------------------------------------------------------

NodeIndex add_node(LayoutTree& tree, CaseNode const& node, std::vector<NodeIndex>& preorder_slots, std::size_t slot)
{
    // Children are added before their parent because tree.add takes their indices. The tree's own
    // order is therefore children first, and preorder_slots records which index belongs to each
    // preorder position. For a root with children A and B, where A has one child, the slots are
    // root 0, A 1, its child 2 and B 3, though the root is added last.
    std::vector<NodeIndex> children;
    std::size_t next = slot + 1;
    for (CaseNode const& child : node.children) {
        children.push_back(add_node(tree, child, preorder_slots, next));
        // A sibling's slot lies past the whole subtree of the child before it, so that subtree is
        // counted here. The function count_nodes is declared further down, hence the local lambda,
        // which takes itself as a parameter in order to recurse.
        std::size_t count = 0;
        auto count_nodes = [&](auto& self, CaseNode const& n) -> void {
            ++count;
            for (CaseNode const& c : n.children) {
                self(self, c);
            }
        };
        count_nodes(count_nodes, child);
        next += count;
    }
    // The arguments after the style must match those in restyle; otherwise a restyled node would
    // resolve its lengths differently from a freshly built one.
    NodeIndex index = tree.add(to_layout_style(node.style, px(16), 1.0f), children, false);
    preorder_slots[slot] = index;
    return index;
}

// Counts the node itself as well, so a leaf gives 1. Callers size the slot vector with it, and
// add_node then writes by index without growing the vector.
std::size_t count_nodes(CaseNode const& node)
{
    std::size_t n = 1;
    for (CaseNode const& child : node.children) {
        n += count_nodes(child);
    }
    return n;
}

// Walks the case in the same preorder in which add_node filled the slots. at is shared by the
// whole recursion and moves on once per node, hidden ones included; skipping one would pair the
// later nodes with the wrong slots.
void collect_boxes(LayoutTree const& tree, CaseNode const& node, std::vector<NodeIndex> const& slots, std::size_t& at,
                   Point<float> parent_origin, bool hidden, Boxes& out)
{
    NodeIndex index = slots[at++];
    // Hiding passes down to all descendants, just as elements inside display: none have no client
    // rects in the browser.
    hidden = hidden || node.style.display == Display::None;
    NodeLayout const& layout = tree.layout(index);
    // A location is relative to the parent, so origins are summed on the way down: a child at (3,
    // 2) in a parent at (10, 5) lands at (13, 7).
    Point<float> origin = parent_origin + layout.location;
    // A size of -1 marks a hidden node, which keeps it apart from a visible box of zero width.
    out.push_back(hidden ? Bounds<float>{{}, {-1.0f, -1.0f}} : Bounds<float>{origin, layout.size});
    for (CaseNode const& child : node.children) {
        collect_boxes(tree, child, slots, at, origin, hidden, out);
    }
}

bool is_hidden(Bounds<float> const& b)
{
    return b.size.width < 0.0f;
}

}  // namespace

namespace {

LayoutCase random_case(std::string name, std::uint64_t seed, bool wide)
{
    Rng rng(seed);
    LayoutCase c;
    c.name = std::move(name);
    // The viewport is drawn before the tree and from the same stream, width first, so changing its
    // ranges changes the viewports but not the number of draws ahead of the root.
    c.viewport = {static_cast<float>(rng.range(200, 600)), static_cast<float>(rng.range(150, 500))};
    c.root = random_node(rng, 0, Display::Block, true, wide);
    return c;
}

}  // namespace

LayoutCase generated_case(std::uint64_t seed)
{
    return random_case(fmt::format("generated-{}", seed), seed, false);
}

// The name keeps the plain seed, so seed 7 is called widened-7, while the xored value feeds the
// generator. Xor with a constant is one-to-one, so distinct seeds stay distinct.
LayoutCase widened_case(std::uint64_t seed)
{
    // Mixed apart from the first generator's seeds, so that widened-n is not generated-n widened.
    return random_case(fmt::format("widened-{}", seed), seed ^ 0x5749444544ull, true);
}

// Used from two sides: kept_cases adds these trees in list order, and unkept_peer_cases leaves
// them out. Adding a seed moves its tree to the kept set, which then needs browser boxes for it.
std::vector<std::uint64_t> const& kept_later_seeds()
{
    // The peer run's seeds past the first ones whose trees the layout once placed differently
    // from the browser.
    static std::vector<std::uint64_t> const seeds{644,  669,  730,  882,  892,  1096, 1131, 1209,
                                                  1267, 1297, 1361, 1500, 1593, 1609, 1651, 1948,
                                                  1959, 1981, 2174, 2397, 2483, 2571, 2984, 2996};
    return seeds;
}

// The list is built on first use and shared by reference. Seeds listed here are skipped by
// unkept_peer_cases, so a widened tree within the peer range belongs to one of the two sets and
// not to both.
std::vector<std::uint64_t> const& kept_widened_seeds()
{
    // The wider generator's first hundred seeds, and those whose trees the layout placed
    // differently from the browser when the generator was new: kept with the browser's boxes, the
    // ones that still differ marked in the data as open divergences.
    static std::vector<std::uint64_t> const seeds{
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
    17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32,
    33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48,
    49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64,
    65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80,
    81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96,
    97, 98, 99, 100, 102, 113, 128, 135, 137, 154, 171, 180, 183, 218, 222, 227,
    248, 251, 272, 280, 286, 293, 397, 419, 439, 444, 446, 492, 531, 553, 559, 566,
    583, 585, 631, 669, 715, 738, 755, 759, 763, 769, 776, 796, 813, 816, 821, 824,
    849, 855, 868, 883, 885, 899, 908, 922, 931, 954, 967, 989, 1003, 1011, 1021, 1023,
    1073, 1092, 1108, 1185, 1207, 1213, 1218, 1230, 1248, 1256, 1269, 1284, 1294, 1328, 1340, 1347,
    1373, 1412, 1415, 1449, 1453, 1482, 1485, 1490, 1497, 1505, 1516, 1535, 1561, 1596, 1642, 1643,
    1677, 1686, 1699, 1709, 1721, 1730, 1743, 1763, 1777, 1778, 1794, 1817, 1820, 1831, 1834, 1910,
    1916, 1934, 1944, 1946, 1959, 1979, 1989, 2001, 2020, 2032, 2041, 2071, 2075, 2114, 2115, 2158,
    2289, 2298, 2375, 2380, 2383, 2401, 2404, 2414, 2431, 2433, 2446, 2450, 2456, 2489, 2499, 2510,
    2511, 2538, 2575, 2582, 2607, 2645, 2671, 2680, 2689, 2697, 2704, 2732, 2745, 2746, 2823, 2881,
    2905, 2913, 2918, 2945, 2959, 2987,
    };
    return seeds;
}

namespace {

// Trees of surveys past the peer run's seeds (ORLITH_LAYOUT_FRESH_SEEDS) that the layout placed
// differently from the browser when they were found: kept with the browser's boxes, the ones that
// still differ marked in the data as open divergences.
std::vector<LayoutCase> surveyed_cases()
{
    // The two lists go to different generators, so the same number in both would still name two
    // trees, told apart by the prefix of the case name.
    static std::uint64_t const generated_seeds[] = {500263, 601086, 700456, 701500, 701614, 702142, 1200784, 1302819, 1303254};
    static std::uint64_t const widened_seeds[] = {600052, 600076, 600481, 600495, 600637, 600694, 600769, 600890,
                                                  600933, 601189, 601284, 601371, 601842, 601844, 601963, 601994,
                                                  602076, 602366, 602927, 602962, 701153, 701185, 701914, 702200,
                                                  702444, 702518, 702597, 702942, 1100017, 1100100, 1100283, 1100336,
                                                  1201115, 1201200, 1201369, 1201709, 1202053, 1202338, 1202395, 1202676,
                                                  1202734, 1300087, 1300602, 1301846, 1301975, 1302039, 1302909,
                                                  1302971, 1303206, 1303336, 1303920, 1304100, 1304548, 1304700,
                                                  1306163, 1306233, 1400416, 1401119, 1401518, 1402167, 1402505,
                                                  1402668, 1402931};
    std::vector<LayoutCase> cases;
    for (std::uint64_t seed : generated_seeds) {
        cases.push_back(generated_case(seed));
    }
    for (std::uint64_t seed : widened_seeds) {
        cases.push_back(widened_case(seed));
    }
    return cases;
}

}  // namespace

// The order of the groups matters, since write_expected and parse_browser_output pair cases with
// boxes by position. Inserting or reordering cases calls for the page and the boxes to be produced
// in the new order as well.
std::vector<LayoutCase> kept_cases()
{
    std::vector<LayoutCase> cases;
    for (std::size_t seed = 1; seed <= generated_case_count; ++seed) {
        cases.push_back(generated_case(seed));
    }
    // Cases are moved out of the returned vector, so the function has to hand over a fresh one on
    // each call.
    for (LayoutCase& c : hand_written_cases()) {
        cases.push_back(std::move(c));
    }
    for (std::uint64_t seed : kept_later_seeds()) {
        cases.push_back(generated_case(seed));
    }
    for (LayoutCase& c : ratio_and_absolute_cases()) {
        cases.push_back(std::move(c));
    }
    for (std::uint64_t seed : kept_widened_seeds()) {
        cases.push_back(widened_case(seed));
    }
    // These functions share the signature of surveyed_cases, so the braced list deduces to one
    // function pointer type. A function with parameters or another return type would not compile
    // here.
    for (auto hand_written : {static_position_and_column_wrap_cases, surveyed_cases, measured_column_wrap_cases,
                              relative_shift_cases, clipped_ratio_cases, bounded_grid_cases, column_from_rows_cases,
                              ratio_minimum_cases, clipped_beside_scrolling_cases, percentage_of_fitted_width_cases,
                              ratio_rows_past_max_height_cases, ratio_in_wrapping_row_cases,
                              spanning_past_a_set_limit_cases, fitted_ratio_minimum_cases,
                              scrolling_ratio_item_cases, stretched_ratio_content_floor_cases,
                              ratio_item_across_flexible_columns_cases, stretched_ratio_column_wrap_cases,
                              stretched_ratio_item_beside_its_margin_cases, ratio_column_stretched_in_a_row_cases,
                              aligned_in_a_scroller_cases, ratio_row_under_max_height_cases, aligned_block_content_cases,
                              set_height_in_a_wrapping_column_cases, grid_in_a_wrapping_column_cases}) {
        // The returned vector is a temporary that lives until the loop ends, so its cases can be
        // moved out.
        for (LayoutCase& c : hand_written()) {
            cases.push_back(std::move(c));
        }
    }
    return cases;
}

// The complement of the kept seeds up to and including peer_seed_count. Plain seeds start after
// generated_case_count, because kept_cases takes all of the earlier ones; widened seeds start at
// 1, since the kept ones among them are listed one by one.
std::vector<LayoutCase> unkept_peer_cases()
{
    std::vector<LayoutCase> cases;
    auto const& kept = kept_later_seeds();
    for (std::uint64_t seed = generated_case_count + 1; seed <= peer_seed_count; ++seed) {
        if (std::find(kept.begin(), kept.end(), seed) == kept.end()) {
            cases.push_back(generated_case(seed));
        }
    }
    auto const& kept_widened = kept_widened_seeds();
    for (std::uint64_t seed = 1; seed <= peer_seed_count; ++seed) {
        if (std::find(kept_widened.begin(), kept_widened.end(), seed) == kept_widened.end()) {
            cases.push_back(widened_case(seed));
        }
    }
    return cases;
}

namespace {

void lay_out_case(LayoutTree& tree, NodeIndex root, LayoutCase const& layout_case)
{
    // Leaves report a content size of zero, matching the empty divs of the page, so boxes get
    // their sizes from styles and children alone.
    auto no_content = [](NodeIndex, KnownSize, Size<Space>) { return Size<float>{}; };
    // Both axes are definite and equal the width and height that cases_html gives the case's
    // section.
    compute_root_layout(tree, root, {Space::definite(layout_case.viewport.width), Space::definite(layout_case.viewport.height)},
                        no_content);
}

Boxes boxes_of(LayoutTree const& tree, LayoutCase const& layout_case, std::vector<NodeIndex> const& slots)
{
    Boxes boxes;
    // The walk starts at slot 0 with a zero origin, so the boxes are relative to the viewport's
    // corner, as are those the page script reports.
    std::size_t at = 0;
    collect_boxes(tree, layout_case.root, slots, at, {}, false, boxes);
    return boxes;
}

// Gives every node of `tree` whose style differs between the two trees (of one shape) its style in `then`.
void restyle(LayoutTree& tree, CaseNode const& first, CaseNode const& then, std::vector<NodeIndex> const& slots,
             std::size_t& at)
{
    // The slot is consumed even when the style is unchanged, which keeps at in step with the
    // preorder.
    NodeIndex index = slots[at++];
    // Nodes with equal styles are not touched, so the next layout runs on a tree of which just the
    // changed parts were set again.
    if (!(first.style == then.style)) {
        tree.set_style(index, to_layout_style(then.style, px(16), 1.0f));
    }
    // Children are paired by index and counted on the first tree, so the second must have the same
    // shape.
    for (std::size_t i = 0; i < first.children.size(); ++i) {
        restyle(tree, first.children[i], then.children[i], slots, at);
    }
}

}  // namespace

// The slots are sized before add_node runs, as it writes into them by index. A new tree is built
// on each call, so no earlier layout can affect the result.
Boxes layout_boxes(LayoutCase const& layout_case)
{
    LayoutTree tree;
    std::vector<NodeIndex> slots(count_nodes(layout_case.root));
    NodeIndex root = add_node(tree, layout_case.root, slots, 0);
    lay_out_case(tree, root, layout_case);
    return boxes_of(tree, layout_case, slots);
}

// Lays out the first case, changes the styles in place and lays out again, so the second pass
// starts from a tree that already holds results. Comparing it with layout_boxes(then) shows
// whether anything from the first pass lingers.
Boxes relaid_boxes(LayoutCase const& first, LayoutCase const& then)
{
    LayoutTree tree;
    std::vector<NodeIndex> slots(count_nodes(first.root));
    NodeIndex root = add_node(tree, first.root, slots, 0);
    lay_out_case(tree, root, first);
    std::size_t at = 0;
    restyle(tree, first.root, then.root, slots, at);
    lay_out_case(tree, root, then);
    // Read with the second case, because whether a node is hidden is taken from its style there.
    return boxes_of(tree, then, slots);
}

std::string cases_html(std::vector<LayoutCase> const& cases)
{
    // Border-box makes a set width include padding and border, and hiding the scrollbars keeps
    // overflow: scroll from taking room away from the content. The position on .case makes the
    // section the containing block for its root.
    std::string out =
        "<!doctype html>\n<html><head><meta charset=\"utf-8\"><style>\n"
        "* { box-sizing: border-box; margin: 0; padding: 0; border: 0 solid black; scrollbar-width: none; }\n"
        "body { margin: 0; }\n"
        ".case { position: relative; display: flow-root; margin-bottom: 50px; }\n"
        "</style></head><body>\n";
    for (LayoutCase const& c : cases) {
        // A case sits in a section and not a div, so the script's search for divs finds the case's
        // own nodes and nothing else. Names go in unescaped and are later read up to the next
        // space, so they must hold neither quotes nor spaces.
        out += fmt::format("<section class=\"case\" data-name=\"{}\" style=\"width:{}px;height:{}px\">\n", c.name,
                           c.viewport.width, c.viewport.height);
        write_node_html(c.root, out, 1);
        out += "</section>\n";
    }
    // The script lists the divs in document order, which is the preorder of collect_boxes, and
    // subtracts the section's corner so that earlier cases on the page do not shift the numbers.
    // An element without client rects is written as hidden, in the format read_expected takes.
    out +=
        "<script>\n"
        "const lines = [];\n"
        "for (const c of document.querySelectorAll('section.case')) {\n"
        "  const base = c.getBoundingClientRect();\n"
        "  const nodes = c.querySelectorAll('div');\n"
        "  lines.push('case ' + c.dataset.name + ' ' + nodes.length);\n"
        "  for (const n of nodes) {\n"
        "    if (n.getClientRects().length === 0) { lines.push('hidden'); continue; }\n"
        "    const r = n.getBoundingClientRect();\n"
        "    lines.push([r.x - base.x, r.y - base.y, r.width, r.height].join(' '));\n"
        "  }\n"
        "}\n"
        "const pre = document.createElement('pre');\n"
        "pre.textContent = 'BEGIN-BOXES\\n' + lines.join('\\n') + '\\nEND-BOXES';\n"
        "document.body.appendChild(pre);\n"
        "</script>\n</body></html>\n";
    return out;
}

// Gives an empty result when the markers are absent or a name differs from the case at its
// position. Output that holds fewer cases gives a shorter vector, so callers must compare its size
// with that of cases.
std::vector<Boxes> parse_browser_output(std::string const& dumped_dom, std::vector<LayoutCase> const& cases)
{
    // The markers as the page's text holds them, not as its script spells them.
    std::string_view const open = "<pre>BEGIN-BOXES";
    auto begin = dumped_dom.find(open);
    auto end = dumped_dom.find("END-BOXES</pre>");
    if (begin == std::string::npos || end == std::string::npos || end < begin) {
        return {};
    }
    begin += open.size();
    auto parsed = read_expected(dumped_dom.substr(begin, end - begin));
    std::vector<Boxes> out;
    for (std::size_t i = 0; i < cases.size() && i < parsed.size(); ++i) {
        // A differing name means the page was made from another list or order, and pairing on by
        // position would attach boxes to the wrong trees.
        if (parsed[i].name != cases[i].name) {
            return {};
        }
        out.push_back(std::move(parsed[i].boxes));
    }
    return out;
}

// boxes must hold an entry for each case, as it is indexed alongside. Every case is laid out again
// here to work out its mark, so the text records how the layout stands at the time of writing.
std::string write_expected(std::vector<LayoutCase> const& cases, std::vector<Boxes> const& boxes)
{
    std::string out;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        bool agrees = compare_boxes(layout_boxes(cases[i]), boxes[i], 0.5f).empty();
        // The head of a case reads like: case widened-7 12 agrees, where 12 is the number of box
        // lines that follow.
        out += fmt::format("case {} {} {}\n", cases[i].name, boxes[i].size(), agrees ? "agrees" : "differs");
        for (Bounds<float> const& b : boxes[i]) {
            if (is_hidden(b)) {
                out += "hidden\n";
            } else {
                // The same order of x, y, width and height as in the page script, which lets
                // read_expected read both texts.
                out += fmt::format("{} {} {} {}\n", b.origin.x, b.origin.y, b.size.width, b.size.height);
            }
        }
    }
    return out;
}

// Reads word by word, so line breaks count as plain space except right after a case's count. Boxes
// belong to the last case line seen.
std::vector<KeptCase> read_expected(std::string const& text)
{
    std::vector<KeptCase> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        if (word == "case") {
            KeptCase kept;
            std::size_t count = 0;
            in >> kept.name >> count;
            // The browser's own output has no mark.
            if (in.peek() == ' ') {
                std::string mark;
                in >> mark;
                // Any mark other than differs counts as agreement.
                kept.agrees = mark != "differs";
            }
            out.push_back(std::move(kept));
            continue;
        }
        // A box line ahead of the first case line has nowhere to go, so reading stops and the
        // result is empty.
        if (out.empty()) {
            break;
        }
        if (word == "hidden") {
            // The same marker size as in collect_boxes, so is_hidden recognises the box after a
            // round trip through text.
            out.back().boxes.push_back({{}, {-1.0f, -1.0f}});
            continue;
        }
        Bounds<float> b;
        // The first number has already been taken from the stream as word, so it is converted here
        // and the other three are read directly. std::stof throws if the word is not a number.
        b.origin.x = std::stof(word);
        in >> b.origin.y >> b.size.width >> b.size.height;
        out.back().boxes.push_back(b);
    }
    return out;
}

// An empty string means the layouts match; otherwise the text describes the first difference
// alone. Node numbers are preorder positions, with the root as 0 and hidden nodes counted.
std::string compare_boxes(Boxes const& ours, Boxes const& expected, float tolerance)
{
    if (ours.size() != expected.size()) {
        return fmt::format("{} boxes, expected {}", ours.size(), expected.size());
    }
    for (std::size_t i = 0; i < ours.size(); ++i) {
        Bounds<float> const& a = ours[i];
        Bounds<float> const& b = expected[i];
        // Hidden boxes hold a marker and no real geometry, so two of them match without comparing
        // numbers.
        if (is_hidden(a) || is_hidden(b)) {
            if (is_hidden(a) != is_hidden(b)) {
                return fmt::format("node {}: hidden in one layout only", i);
            }
            continue;
        }
        float worst = std::max({std::fabs(a.origin.x - b.origin.x), std::fabs(a.origin.y - b.origin.y),
                                std::fabs(a.size.width - b.size.width), std::fabs(a.size.height - b.size.height)});
        // A difference equal to the tolerance still passes: with 0.5, a width of 10.5 matches 10.
        // The limit applies to each of the four numbers by itself and not to their sum.
        if (!(worst <= tolerance)) {
            return fmt::format("node {}: ({} {} {} {}), expected ({} {} {} {})", i, a.origin.x, a.origin.y, a.size.width,
                               a.size.height, b.origin.x, b.origin.y, b.size.width, b.size.height);
        }
    }
    return {};
}

// Uses the markup the browser is given, starting at depth 0, so a failing case can be read in the
// form in which it was tested.
std::string describe_case(LayoutCase const& layout_case)
{
    std::string out = fmt::format("{} in {}x{}:\n", layout_case.name, layout_case.viewport.width, layout_case.viewport.height);
    write_node_html(layout_case.root, out, 0);
    return out;
}

}  // namespace vorn::layout::conformance
