#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "util/shared_string.h"
#include "vorn/a11y/a11y_text.h"

namespace vorn {

// The roles an element can take in the accessibility tree.
// `Window` is the role of the root node a window opens for itself.
enum class A11yRole : std::uint8_t {
    GenericContainer,
    // A named set of controls that belong together (a screen's body, a toolbar's buttons).
    Group,
    Label,
    Button,
    TextInput,
    // A text input that takes line breaks (the manuscript, a note) rather than one line.
    MultilineTextInput,
    // A text input whose characters are not shown.
    PasswordInput,
    Image,
    List,
    ListItem,
    // A list the writer picks from with the arrows, and one of its entries.
    ListBox,
    ListBoxOption,
    Dialog,
    // A dialog that asks before something is lost (a delete, a reset).
    AlertDialog,
    Window,
    CheckBox,
    Slider,
    Tab,
    TabList,
    TreeItem,
    Row,
    Cell,
    Menu,
    MenuItem,
    // A menu item that is one of a set of choices, with its checked state.
    MenuItemRadio,
    // A region of links and buttons that moves the writer elsewhere (a breadcrumb, a sidebar).
    Navigation,
    // A message announced as soon as it appears (a refusal, a problem with an answer).
    Alert,
    // A live region whose text tells what the window is busy with.
    Status,
    Heading,
    // A link inside a text, pressed to follow it.
    Link,
};

// What assistive technology asks the framework to do with a node.
enum class A11yAction : std::uint8_t { Focus, Click, SetValue, ScrollIntoView, Blur, Increment, Decrement };

enum class A11yToggled : std::uint8_t { False, True, Mixed };
enum class A11yOrientation : std::uint8_t { Horizontal, Vertical };

// The selection in a node's text, in characters (code points) from its start; a caret is an empty
// selection. `focus` is the end that moves, where the caret is drawn.
struct A11yTextSelection {
    std::size_t anchor = 0;
    std::size_t focus = 0;
    friend bool operator==(A11yTextSelection const&, A11yTextSelection const&) = default;
};

// A rectangle in device pixels, 64-bit: the accessibility tree's own unit.
struct A11yRect {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    friend bool operator==(A11yRect const&, A11yRect const&) = default;
};

// A range of a node's text in characters, end exclusive.
struct A11yTextRange {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(A11yTextRange const&, A11yTextRange const&) = default;
};

// A run of a node's text drawn alike, and how: its attributes as assistive technology names them
// ("weight" "700", "style" "italic").
struct A11yTextRun {
    A11yTextRange range;
    std::vector<std::pair<std::string, std::string>> attributes;
    friend bool operator==(A11yTextRun const&, A11yTextRun const&) = default;
};

// How a node's text is laid out, from an element that lays its text out itself (the manuscript):
// where its characters and lines are drawn, so that assistive technology can read a drawn line and
// find a word on the screen, and the attributes each run is drawn with. It answers from the frame
// the element last drew, and is asked only about the characters a client asks about.
class A11yTextLayout {
public:
    virtual ~A11yTextLayout() = default;
    // The box around the characters from `start` to `end` (offsets of the node's text), in the
    // window's device pixels; none where none of them is laid out (scrolled out of view).
    virtual std::optional<A11yRect> bounds(std::size_t start, std::size_t end) const = 0;
    // The drawn line holding offset `offset`: its first character and the one past its last drawn
    // one, so the line feed that ends a paragraph is not in it; none where it is not laid out.
    virtual std::optional<A11yTextRange> line_at(std::size_t offset) const = 0;
    // The character drawn at a point of the window (device pixels); none off the text.
    virtual std::optional<std::size_t> offset_at(double x, double y) const = 0;
    // The run of equally drawn text holding offset `offset`.
    virtual A11yTextRun run_at(std::size_t offset) const = 0;
};

// What an element says about itself, kept as the node keeps it, so that an element's fields and
// its node's properties are one list. A property an element does not set stays absent, which
// assistive technology reads differently from an empty or false one; texts are shared strings,
// so handing them from an element to its node every frame copies none.
struct A11yProperties {
    util::SharedString label;
    util::SharedString value;
    std::optional<util::SharedString> author_id;
    std::optional<util::SharedString> description;
    std::optional<util::SharedString> keyboard_shortcut;
    std::optional<util::SharedString> placeholder;
    std::optional<bool> selected;
    std::optional<bool> expanded;
    std::optional<A11yToggled> toggled;
    std::optional<double> numeric_value;
    std::optional<double> min_numeric_value;
    std::optional<double> max_numeric_value;
    std::optional<double> numeric_value_step;
    std::optional<A11yOrientation> orientation;
    std::optional<std::size_t> level;
    std::optional<std::size_t> position_in_set;
    std::optional<std::size_t> size_of_set;
    std::optional<std::size_t> row_index;
    std::optional<std::size_t> column_index;
    std::optional<std::size_t> row_count;
    std::optional<std::size_t> column_count;
    std::optional<A11yTextSelection> text_selection;
    // A long text held by paragraphs (the manuscript) instead of `value`; the same pointer from
    // one frame to the next means the same text.
    std::shared_ptr<A11yText const> text;
    // How that text is laid out; without it a range of the text is placed at the node, a line is a
    // paragraph and the text has no attributes.
    std::shared_ptr<A11yTextLayout const> text_layout;
    // Shown but not usable now (a search with nothing typed, Forward with nothing to go to).
    bool disabled = false;
    // A live region: a change of its text is announced without the writer moving to it.
    bool live = false;

    // Texts and layouts compare by pointer, as they are shared from frame to frame.
    friend bool operator==(A11yProperties const&, A11yProperties const&) = default;
};

// A node of the tree.
struct A11yNode : A11yProperties {
    A11yRole role = A11yRole::GenericContainer;
    A11yRect bounds{};
    std::vector<std::uint64_t> children;
    // The actions the node supports, in the order they were added.
    std::vector<A11yAction> actions;

    void add_action(A11yAction action)
    {
        if (std::find(actions.begin(), actions.end(), action) == actions.end()) {
            actions.push_back(action);
        }
    }
    friend bool operator==(A11yNode const&, A11yNode const&) = default;
};

// The node ids a frame has used. Cleared at every frame and filled with every node again, so it
// keeps its slots: a clear moves to the next frame's mark instead of freeing what each id took.
class A11yIdSet {
public:
    // False when `id` is already in the set.
    bool insert(std::uint64_t id);
    bool contains(std::uint64_t id) const;
    void clear();

private:
    struct Slot {
        std::uint64_t id = 0;
        // The frame whose id the slot holds; a slot of an earlier one is free.
        std::uint32_t frame = 0;
    };
    std::size_t start_of(std::uint64_t id) const;
    void grow();

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    std::uint32_t frame_ = 1;
};

// A finished node as frames hand it on: a view drawn again from its record puts the same node into
// the next tree, so it is shared rather than copied, and never changed once finished.
using SharedA11yNode = std::shared_ptr<A11yNode const>;
using SharedA11yNodes = std::vector<std::pair<std::uint64_t, SharedA11yNode>>;

// Builds one frame's accessibility tree while elements prepaint: a pushed node is a child of the
// node open at that moment and stays open until popped. Finished nodes are kept in the order they
// were closed, so a parent follows its children.
class A11yNodeBuilder {
public:
    // Opens the node; false (and the node dropped) when its id was already used in this frame.
    bool push(std::uint64_t id, A11yNode node);
    void pop();
    // Opens the window's root (id 0), which is not among the ids elements use.
    void open_root(A11yNode node);
    void clear();

    // Whether an element pushed a node of this id this frame.
    bool contains(std::uint64_t id) const { return used_.contains(id); }
    // The ids of the open nodes, innermost last.
    std::vector<std::uint64_t> open_ids() const;
    // The finished nodes in the order they were closed; the builder keeps none of them.
    SharedA11yNodes take_finished() { return std::exchange(finished_, {}); }
    // A finished node, or null.
    A11yNode const* node(std::uint64_t id) const;
    // The nodes pushed while no node was open.
    std::vector<std::uint64_t> const& roots() const { return roots_; }

    // Where the builder stands: how many nodes are finished, and how many children the open node
    // (or, with none open, the roots) has.
    struct Mark {
        std::size_t finished = 0;
        std::size_t children = 0;
    };
    Mark mark() const;
    // The nodes finished since `mark`, and those of them that went under the node open at the mark,
    // appended. Between the mark and now every node pushed must have been popped.
    void copy_since(Mark mark, SharedA11yNodes& nodes, std::vector<std::uint64_t>& tops) const;
    // Puts back nodes another frame built, as `copy_since` gave them: `tops` go under the open node.
    // A node whose id this frame already used is left out, as `push` leaves it out.
    void adopt(SharedA11yNodes const& nodes, std::vector<std::uint64_t> const& tops);

private:
    A11yIdSet used_;
    std::vector<std::pair<std::uint64_t, A11yNode>> open_;
    SharedA11yNodes finished_;
    std::vector<std::uint64_t> roots_;
};

}  // namespace vorn
