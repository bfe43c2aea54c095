// The AT-SPI events an update of a window's tree causes.

#include <map>

#include <gtest/gtest.h>

#include "vorn_linux/a11y/atspi_events.h"

namespace vorn_linux::atspi {
namespace {

using vorn::A11yNode;
using vorn::A11yRole;
using Kind = Event::Kind;

// Children are given as ids, not nodes; each node gets its own id from the pair that holds it in
// an update. Whatever is not passed stays at its default, so two calls with the same arguments
// give equal nodes.
A11yNode node(A11yRole role, std::string label = {}, std::vector<std::uint64_t> children = {})
{
    A11yNode n;
    n.role = role;
    n.label = std::move(label);
    n.children = std::move(children);
    return n;
}

// The text goes in `value`, and the caret is a selection whose two ends are equal. The label is
// the same for every field, so two fields differ in nothing but text and caret.
A11yNode field(std::string text, std::size_t caret)
{
    A11yNode n = node(A11yRole::TextInput, "First line");
    n.value = std::move(text);
    n.text_selection = vorn::A11yTextSelection{caret, caret};
    return n;
}

// A window with a field (focused), a button and a check box.
vorn::A11yTree window()
{
    A11yNode check = node(A11yRole::CheckBox, "Wrap");
    check.toggled = vorn::A11yToggled::False;
    // The ids follow the order of the list: window 0, field 1, button 2, check box 3. The last two
    // values are the root (0) and the focus (1); the tests below count on these ids and on "Rain"
    // with the caret at 4.
    return *vorn::A11yTree::from(
        {{{0, node(A11yRole::Window, "Orlith", {1, 2, 3})}, {1, field("Rain", 4)}, {2, node(A11yRole::Button, "Keep")},
          {3, check}},
         0,
         1});
}

TEST(TreeEvents, AnUnchangedTreeSaysNothing)
{
    vorn::A11yTree const before = window();
    A11yNode check = node(A11yRole::CheckBox, "Wrap");
    check.toggled = vorn::A11yToggled::False;
    EXPECT_TRUE(tree_events(before, {{{0, node(A11yRole::Window, "Orlith", {1, 2, 3})},
                                      {1, field("Rain", 4)},
                                      {2, node(A11yRole::Button, "Keep")},
                                      {3, check}},
                                     0,
                                     1})
                    .empty());
}

TEST(TreeEvents, TypingInsertsTheTypedTextAndMovesTheCaret)
{
    // "Rain" is a prefix of "Rain on", so the change starts at offset 4 and is 3 characters long.
    // The update names no root and keeps the focus on 1, which leaves just the text and the caret
    // to announce.
    auto const events = tree_events(window(), {{{1, field("Rain on", 7)}}, std::nullopt, 1});
    EXPECT_EQ(events, (std::vector<Event>{{1, Kind::TextChanged, "insert", 4, 3, std::string(" on")},
                                          {1, Kind::TextCaretMoved, "", 7, 0, {}}}));
}

TEST(TreeEvents, ReplacingTextDeletesThenInserts)
{
    // "Rain" and "Rein" share "R" in front and "in" behind, so just the one letter at offset 1
    // differs. The delete has to come first: the insert's offset counts in the text that the
    // delete leaves.
    auto const events = tree_events(window(), {{{1, field("Rein", 2)}}, std::nullopt, 1});
    EXPECT_EQ(events, (std::vector<Event>{{1, Kind::TextChanged, "delete", 1, 1, std::string("a")},
                                          {1, Kind::TextChanged, "insert", 1, 1, std::string("e")},
                                          {1, Kind::TextCaretMoved, "", 2, 0, {}}}));
}

TEST(TreeEvents, MovingTheFocusUnfocusesTheOldNodeAndFocusesTheNew)
{
    // The update carries no nodes at all; a different focus id is enough to cause events. The old
    // node loses the state (0) before the new one gains it (1), and the focus event follows for
    // the new node alone.
    auto const events = tree_events(window(), {{}, std::nullopt, 2});
    EXPECT_EQ(events, (std::vector<Event>{{1, Kind::StateChanged, "focused", 0, 0, {}},
                                          {2, Kind::StateChanged, "focused", 1, 0, {}},
                                          {2, Kind::Focus, "", 0, 0, {}}}));
}

TEST(TreeEvents, NamesStatesAndChildrenAreAnnouncedOncePerChange)
{
    A11yNode checked = node(A11yRole::CheckBox, "Wrap");
    checked.toggled = vorn::A11yToggled::True;
    // The children go from {1, 2, 3} to {1, 3, 4}. The removal gives index 1, where 2 stood in the
    // old list, and the addition index 2, where 4 stands in the new one. Node 4 is new, so its
    // label brings no name event of its own.
    auto const events = tree_events(window(), {{{0, node(A11yRole::Window, "Orlith", {1, 3, 4})},
                                                {2, node(A11yRole::Button, "Kept")},
                                                {3, checked},
                                                {4, node(A11yRole::Label, "Saved")}},
                                               std::nullopt,
                                               1});
    EXPECT_EQ(events, (std::vector<Event>{{0, Kind::ChildrenChanged, "remove", 1, 0, std::uint64_t(2)},
                                          {0, Kind::ChildrenChanged, "add", 2, 0, std::uint64_t(4)},
                                          {2, Kind::PropertyChange, "accessible-name", 0, 0, std::string("Kept")},
                                          {3, Kind::StateChanged, "checked", 1, 0, {}}}));
}

// A live region (the save status, the companion's caption) is spoken as a notification each time
// it shows with a text: when it comes with one, and when its text changes to another.
TEST(TreeEvents, ALiveRegionShowsAnewWithEachNewText)
{
    // The role alone does not make a region live: the last case below has the same role without
    // this flag and expects nothing.
    auto const live = [](std::string label) {
        A11yNode n = node(A11yRole::Status, std::move(label));
        n.live = true;
        return n;
    };
    using Nodes = std::vector<std::pair<std::uint64_t, A11yNode>>;
    // `before` lists what the tree holds besides the field, which the loop adds. An empty list
    // stands for a window without the status node.
    struct Case {
        char const* name;
        Nodes before;
        Nodes update;
        std::vector<Event> shown;
    };
    // One event serves all the cases because the status is node 4 in each of them.
    Event const showing{4, Kind::StateChanged, "showing", 1, 0, {}};
    Nodes const saving{{0, node(A11yRole::Window, "Orlith", {1, 4})}, {4, live("Saving")}};
    A11yNode plain = node(A11yRole::Status, "Saving");
    Case const cases[] = {
        {"comes with a text", {}, {{0, node(A11yRole::Window, "Orlith", {1, 4})}, {4, live("Saving")}}, {showing}},
        {"comes empty", {}, {{0, node(A11yRole::Window, "Orlith", {1, 4})}, {4, live("")}}, {}},
        {"its text changes", saving, {{4, live("Saved")}}, {showing}},
        {"its text is emptied", saving, {{4, live("")}}, {}},
        {"its text stays", saving, {{4, live("Saving")}}, {}},
        {"a status that is not live", {{0, node(A11yRole::Window, "Orlith", {1, 4})}, {4, plain}}, {{4, node(A11yRole::Status, "Saved")}}, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Nodes before{{1, field("Rain", 4)}};
        // A case that brings nodes of its own already has a window under id 0, so this one is
        // added just for the empty list; otherwise the id would be there twice.
        if (c.before.empty()) {
            before.emplace_back(0, node(A11yRole::Window, "Orlith", {1}));
        }
        before.insert(before.end(), c.before.begin(), c.before.end());
        vorn::A11yTree const tree = *vorn::A11yTree::from({before, 0, 1});
        std::vector<Event> shown;
        // The updates can cause other events as well, such as a changed child list or a new name.
        // They are left out here so that each case speaks of the showing state alone.
        for (Event const& event : tree_events(tree, {c.update, std::nullopt, 1})) {
            if (event.detail == "showing") {
                shown.push_back(event);
            }
        }
        EXPECT_EQ(shown, c.shown);
    }
    // It comes after the children-changed that brings it in.
    vorn::A11yTree const tree = *vorn::A11yTree::from({{{0, node(A11yRole::Window, "Orlith", {1})}, {1, field("Rain", 4)}}, 0, 1});
    // The update lists node 4 ahead of its parent, so following the order of the nodes would put
    // the showing event first. The parent's child list must still be announced before it.
    auto const events = tree_events(tree, {{{4, live("Saved")}, {0, node(A11yRole::Window, "Orlith", {1, 4})}}, std::nullopt, 1});
    // front() and back() are undefined on an empty vector, so the test has to stop here if there
    // are no events.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), showing);
    EXPECT_EQ(events.front().kind, Kind::ChildrenChanged);
}

// Opening and closing say both states, so that a client that keeps what it was told never holds
// an open menu's button as collapsed.
TEST(TreeEvents, ExpandingSaysExpandedAndNotCollapsed)
{
    A11yNode closed = node(A11yRole::Button, "Page options");
    closed.expanded = false;
    // A copy, so that the two buttons differ in nothing but the flag and the event lists below are
    // complete.
    A11yNode open = closed;
    open.expanded = true;
    vorn::A11yTree const tree = *vorn::A11yTree::from({{{0, node(A11yRole::Window, "Orlith", {2})}, {2, closed}}, 0, 2});
    EXPECT_EQ(tree_events(tree, {{{2, open}}, std::nullopt, 2}),
              (std::vector<Event>{{2, Kind::StateChanged, "expanded", 1, 0, {}}, {2, Kind::StateChanged, "collapsed", 0, 0, {}}}));
    // tree_events compares and applies nothing to the const tree, so the way back needs a tree
    // that starts out open.
    vorn::A11yTree const opened = *vorn::A11yTree::from({{{0, node(A11yRole::Window, "Orlith", {2})}, {2, open}}, 0, 2});
    EXPECT_EQ(tree_events(opened, {{{2, closed}}, std::nullopt, 2}),
              (std::vector<Event>{{2, Kind::StateChanged, "expanded", 0, 0, {}}, {2, Kind::StateChanged, "collapsed", 1, 0, {}}}));
}

TEST(TreeEvents, AMalformedNameIsSentRepaired)
{
    // The byte FF cannot occur in UTF-8. It becomes U+FFFD, the bytes EF BF BD, and the letters
    // around it stay. A hex escape runs on over any hex digits that follow; "p" is not one, so it
    // ends there.
    auto const events = tree_events(window(), {{{2, node(A11yRole::Button, "Ke\xFFp")}}, std::nullopt, 1});
    ASSERT_EQ(events.size(), 1u);
    // std::get throws if the event holds another kind of data, so this also checks that the name
    // is sent as a string.
    EXPECT_EQ(std::get<std::string>(events[0].data), "Ke\xEF\xBF\xBDp");
}

// The manuscript: a long text held by paragraphs, shared from frame to frame.
A11yNode manuscript(std::shared_ptr<vorn::A11yText const> text, std::size_t anchor, std::size_t caret)
{
    A11yNode n = node(A11yRole::MultilineTextInput, "Manuscript");
    n.text = std::move(text);
    // The caret is the end that moves. An anchor after it means a selection made backwards, and
    // equal ends mean a bare caret.
    n.text_selection = vorn::A11yTextSelection{anchor, caret};
    return n;
}

TEST(TreeEvents, TheManuscriptAnnouncesTheTypedRangeNotThePage)
{
    std::vector<util::SharedString> page;
    // With the newline between paragraphs each one takes 61 positions, so the second runs from 61
    // to its end at 61 + 60 = 121, where the caret starts.
    for (int i = 0; i < 500; ++i) {
        page.emplace_back(std::string(60, 'w'));
    }
    auto const before_text = std::make_shared<vorn::A11yText const>(vorn::A11yText::of_paragraphs(page));
    vorn::A11yTree const before = *vorn::A11yTree::from(
        {{{0, node(A11yRole::Window, "Orlith", {1})}, {1, manuscript(before_text, 61 + 60, 61 + 60)}}, 0, 1});

    struct Case {
        char const* name;
        std::shared_ptr<vorn::A11yText const> text;
        vorn::A11yTextSelection selection;
        std::vector<Event> events;
    };
    std::vector<util::SharedString> typed = page;
    typed[1] = util::SharedString(std::string(60, 'w') + ".");
    std::vector<util::SharedString> split = page;
    // An empty paragraph after the second is what Return at its end gives. The old newline at 121
    // still matches, so the added one is found at 122, which is also where the caret lands.
    split.insert(split.begin() + 2, util::SharedString(""));
    // Moving a bare caret announces the caret alone. Selecting from 121 back to 116 announces the
    // caret at its new place and then that the selection changed, without offsets.
    Case const cases[] = {
        {"the same text, the caret still", before_text, {121, 121}, {}},
        {"a character typed at the end of the second paragraph",
         std::make_shared<vorn::A11yText const>(vorn::A11yText::of_paragraphs(typed, before_text.get())),
         {122, 122},
         {{1, Kind::TextChanged, "insert", 121, 1, std::string(".")}, {1, Kind::TextCaretMoved, "", 122, 0, {}}}},
        {"Return there",
         std::make_shared<vorn::A11yText const>(vorn::A11yText::of_paragraphs(split, before_text.get())),
         {122, 122},
         {{1, Kind::TextChanged, "insert", 122, 1, std::string("\n")}, {1, Kind::TextCaretMoved, "", 122, 0, {}}}},
        {"a word selected backwards", before_text, {121, 116},
         {{1, Kind::TextCaretMoved, "", 116, 0, {}}, {1, Kind::TextSelectionChanged, "", 0, 0, {}}}},
    };
    // Every case is compared with the same `before`, so none depends on the one ahead of it.
    for (Case const& c : cases) {
        auto const events = tree_events(before, {{{1, manuscript(c.text, c.selection.anchor, c.selection.focus)}}, std::nullopt, 1});
        EXPECT_EQ(events, c.events) << c.name;
    }
}

TEST(TreeEvents, AControlThatBecomesUsableSaysSo)
{
    A11yNode search = node(A11yRole::Button, "Search");
    // This one flag stands behind two AT-SPI states, "enabled" and "sensitive", and clearing it
    // must announce both. The focus stays on the window, so no focus events mix in.
    search.disabled = true;
    vorn::A11yTree const before =
        *vorn::A11yTree::from({{{0, node(A11yRole::Window, "Orlith", {1})}, {1, search}}, 0, 0});
    auto const events = tree_events(before, {{{1, node(A11yRole::Button, "Search")}}, std::nullopt, 0});
    EXPECT_EQ(events, (std::vector<Event>{{1, Kind::StateChanged, "enabled", 1, 0, {}},
                                          {1, Kind::StateChanged, "sensitive", 1, 0, {}}}));
}

// Only the nodes a frame changed are kept of its update; one that misses a change would hide it
// from the writer's screen reader, so every kind of change must count.
TEST(TreeEvents, OnlyTheNodesAnUpdateChangesAreKept)
{
    vorn::A11yTree const before = window();
    A11yNode check = node(A11yRole::CheckBox, "Wrap");
    check.toggled = vorn::A11yToggled::False;
    vorn::A11yTreeUpdate const whole{{{0, node(A11yRole::Window, "Orlith", {1, 2, 3})},
                                      {1, field("Rain", 4)},
                                      {2, node(A11yRole::Button, "Keep")},
                                      {3, check}},
                                     0,
                                     1};
    // keep_changes edits the update it is given, so it works on a copy and `whole` stays intact
    // for the cases below.
    vorn::A11yTreeUpdate same = whole;
    EXPECT_FALSE(keep_changes(before, same));
    EXPECT_TRUE(same.nodes.empty());
    // Nodes that an update leaves out, and a root it does not name, do not count as changes.
    vorn::A11yTreeUpdate part{{{2, node(A11yRole::Button, "Keep")}}, std::nullopt, 1};
    EXPECT_FALSE(keep_changes(before, part)) << "a part of the tree as it is";

    // Each case is the whole frame with one edit. Here a node's position in the list equals its
    // id, so nodes[2] is the button 2.
    auto changed = [&](auto change) {
        vorn::A11yTreeUpdate update = whole;
        change(update);
        return update;
    };
    struct Case {
        char const* name;
        vorn::A11yTreeUpdate update;
        std::vector<std::uint64_t> kept;
    };
    // A new focus or root leaves no node to keep and still counts as a change, so the result of
    // keep_changes matters and not whether the list is empty. Text moved into paragraphs counts
    // too, although it reads "Rain" as before.
    Case const cases[] = {
        {"a label", changed([](auto& u) { u.nodes[2].second.label = "Kept"; }), {2}},
        {"a caret moved", changed([](auto& u) { u.nodes[1].second.text_selection = vorn::A11yTextSelection{2, 2}; }), {1}},
        {"a node moved on the screen", changed([](auto& u) { u.nodes[2].second.bounds.x0 = 10.0; }), {2}},
        {"a box checked", changed([](auto& u) { u.nodes[3].second.toggled = vorn::A11yToggled::True; }), {3}},
        {"a button disabled", changed([](auto& u) { u.nodes[2].second.disabled = true; }), {2}},
        {"an action added", changed([](auto& u) { u.nodes[2].second.add_action(vorn::A11yAction::Click); }), {2}},
        {"a child removed", changed([](auto& u) { u.nodes[0].second.children = {1, 2}; }), {0}},
        {"a new node", changed([](auto& u) { u.nodes.emplace_back(4, node(A11yRole::Button, "New")); }), {4}},
        {"the text given as paragraphs",
         changed([](auto& u) { u.nodes[1].second.text = std::make_shared<vorn::A11yText const>(vorn::A11yText::of("Rain")); }),
         {1}},
        {"the focus moved", changed([](auto& u) { u.focus = 2; }), {}},
        {"another root", changed([](auto& u) { u.root = 1; }), {}},
    };
    for (Case const& c : cases) {
        vorn::A11yTreeUpdate update = c.update;
        EXPECT_TRUE(keep_changes(before, update)) << c.name;
        std::vector<std::uint64_t> kept;
        // The ids are gathered in the order of the update, and the comparison below includes that
        // order.
        for (auto const& [id, n] : update.nodes) {
            kept.push_back(id);
        }
        EXPECT_EQ(kept, c.kept) << c.name;
    }
}

// Every node reachable from the root, with the root and the focus: what clients can read.
struct Readable {
    std::uint64_t root = 0;
    std::uint64_t focus = 0;
    std::map<std::uint64_t, A11yNode> nodes;
    // Taken from the tree and not from the walk, so two trees that read alike but report different
    // sizes are unequal.
    std::size_t size = 0;
    bool operator==(Readable const&) const = default;
};

Readable readable(vorn::A11yTree const& tree)
{
    Readable r{tree.root(), tree.focus(), {}, tree.size()};
    // The nodes still to visit are kept on a stack. The order of the walk does not show in the
    // result, since the map sorts by id.
    std::vector<std::uint64_t> pending{tree.root()};
    while (!pending.empty()) {
        std::uint64_t const id = pending.back();
        pending.pop_back();
        A11yNode const* n = tree.node(id);
        // An id without a node is skipped. emplace reports false for an id already seen, so its
        // children are not queued again and the walk ends even if nodes refer to each other in a
        // circle.
        if (n && r.nodes.emplace(id, *n).second) {
            pending.insert(pending.end(), n->children.begin(), n->children.end());
        }
    }
    return r;
}

// A frame sends every node; applying only those it changed leaves the tree, and the events, as
// applying the whole of it does, whatever the frame changed.
TEST(TreeEvents, ApplyingWhatChangedEqualsApplyingTheWholeFrame)
{
    std::vector<util::SharedString> page{"The harbour slept.", "Gulls turned.", "Rain came."};
    auto const text = std::make_shared<vorn::A11yText const>(vorn::A11yText::of_paragraphs(page));
    // The window (0) with the manuscript (1, focused), a list (2) of scenes (3, 4) and a button (5).
    auto frame = [&](std::shared_ptr<vorn::A11yText const> page_text, std::size_t caret) {
        // The cases below edit by position, which here differs from the id: 0 is the manuscript, 1
        // and 2 the scenes 3 and 4, 3 the list, 4 the button and 5 the window. Reordering these
        // lines would make them edit other nodes.
        return vorn::A11yTreeUpdate{{{1, manuscript(page_text, caret, caret)},
                                     {3, node(A11yRole::ListItem, "Arrival")},
                                     {4, node(A11yRole::ListItem, "Storm")},
                                     {2, node(A11yRole::List, "Scenes", {3, 4})},
                                     {5, node(A11yRole::Button, "Keep")},
                                     {0, node(A11yRole::Window, "Orlith", {1, 2, 5})}},
                                    0,
                                    1};
    };
    vorn::A11yTree const before = *vorn::A11yTree::from(frame(text, 18));

    std::vector<util::SharedString> typed = page;
    // The full stop gives way to an exclamation mark, so the length and the caret at 18, the end
    // of the paragraph, stay the same while the text differs.
    typed[0] = util::SharedString("The harbour slept!");
    std::vector<util::SharedString> split = page;
    split[0] = util::SharedString("The harbour");
    // "The harbour" has 11 characters and the newline takes position 11, so the second half starts
    // at 12, the caret given for this case.
    split.insert(split.begin() + 1, util::SharedString(" slept."));
    auto const typed_text = std::make_shared<vorn::A11yText const>(vorn::A11yText::of_paragraphs(typed, text.get()));
    auto const split_text = std::make_shared<vorn::A11yText const>(vorn::A11yText::of_paragraphs(split, text.get()));
    auto changed = [&](vorn::A11yTreeUpdate update, auto change) {
        change(update);
        return update;
    };
    struct Case {
        char const* name;
        vorn::A11yTreeUpdate update;
        // What reshapes must answer: true where a list of children changes, false for changes of
        // text, label or focus.
        bool reshaped;
    };
    Case const cases[] = {
        {"a character typed", frame(typed_text, 18), false},
        {"a paragraph split", frame(split_text, 12), false},
        {"a scene added", changed(frame(text, 18), [](auto& u) {
             // The list must be edited first: the new scene goes in at the front and moves every
             // later node up by one.
             u.nodes[3].second.children.push_back(6);
             u.nodes.emplace(u.nodes.begin(), 6, node(A11yRole::ListItem, "Calm"));
         }),
         true},
        {"a scene removed", changed(frame(text, 18), [](auto& u) {
             // Again the children before the erase, which would move the list from position 3 to
             // 2.
             u.nodes[3].second.children = {4};
             u.nodes.erase(u.nodes.begin() + 1);
         }),
         true},
        {"the list and its scenes removed", changed(frame(text, 18), [](auto& u) {
             // This takes out positions 1 to 3, both scenes and their list. The window stays last,
             // so back() still finds it.
             u.nodes.erase(u.nodes.begin() + 1, u.nodes.begin() + 4);
             u.nodes.back().second.children = {1, 5};
         }),
         true},
        {"the focus moved to the button", changed(frame(text, 18), [](auto& u) { u.focus = 5; }), false},
        {"the focus moved with a scene renamed", changed(frame(text, 18), [](auto& u) {
             // The scene that gains the focus is renamed in the same update, so the focus events
             // and the name event must both come out as they do for the whole frame.
             u.focus = 4;
             u.nodes[2].second.label = "Storm at sea";
         }),
         false},
    };
    for (Case const& c : cases) {
        vorn::A11yTree whole = before;
        // The events are taken against `before`; the update is applied to a copy, so the tree all
        // cases start from does not change.
        std::vector<Event> const whole_events = tree_events(before, c.update);
        whole.apply(c.update);

        vorn::A11yTree kept = before;
        vorn::A11yTreeUpdate changes = c.update;
        ASSERT_TRUE(keep_changes(before, changes)) << c.name;
        // If nothing were dropped, both ways would apply the same update and the comparisons below
        // would prove nothing.
        EXPECT_LT(changes.nodes.size(), c.update.nodes.size()) << c.name;
        EXPECT_EQ(reshapes(before, changes), c.reshaped) << c.name;
        EXPECT_EQ(tree_events(before, changes), whole_events) << c.name;
        // The update is moved from here, so the checks that read it have to come before.
        kept.apply(std::move(changes));
        EXPECT_EQ(readable(kept), readable(whole)) << c.name;
    }
}

}  // namespace
}  // namespace vorn_linux::atspi
