// The AT-SPI events an update of a window's tree causes.

#include <gtest/gtest.h>

#include "vorn_linux/a11y/atspi_events.h"

namespace vorn_linux::atspi {
namespace {

using vorn::A11yNode;
using vorn::A11yRole;
using Kind = Event::Kind;

A11yNode node(A11yRole role, std::string label = {}, std::vector<std::uint64_t> children = {})
{
    A11yNode n;
    n.role = role;
    n.label = std::move(label);
    n.children = std::move(children);
    return n;
}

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
    auto const events = tree_events(window(), {{{1, field("Rain on", 7)}}, std::nullopt, 1});
    EXPECT_EQ(events, (std::vector<Event>{{1, Kind::TextChanged, "insert", 4, 3, std::string(" on")},
                                          {1, Kind::TextCaretMoved, "", 7, 0, {}}}));
}

TEST(TreeEvents, ReplacingTextDeletesThenInserts)
{
    auto const events = tree_events(window(), {{{1, field("Rein", 2)}}, std::nullopt, 1});
    EXPECT_EQ(events, (std::vector<Event>{{1, Kind::TextChanged, "delete", 1, 1, std::string("a")},
                                          {1, Kind::TextChanged, "insert", 1, 1, std::string("e")},
                                          {1, Kind::TextCaretMoved, "", 2, 0, {}}}));
}

TEST(TreeEvents, MovingTheFocusUnfocusesTheOldNodeAndFocusesTheNew)
{
    auto const events = tree_events(window(), {{}, std::nullopt, 2});
    EXPECT_EQ(events, (std::vector<Event>{{1, Kind::StateChanged, "focused", 0, 0, {}},
                                          {2, Kind::StateChanged, "focused", 1, 0, {}},
                                          {2, Kind::Focus, "", 0, 0, {}}}));
}

TEST(TreeEvents, NamesStatesAndChildrenAreAnnouncedOncePerChange)
{
    A11yNode checked = node(A11yRole::CheckBox, "Wrap");
    checked.toggled = vorn::A11yToggled::True;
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

TEST(TreeEvents, AMalformedNameIsSentRepaired)
{
    auto const events = tree_events(window(), {{{2, node(A11yRole::Button, "Ke\xFFp")}}, std::nullopt, 1});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::get<std::string>(events[0].data), "Ke\xEF\xBF\xBDp");
}

// The manuscript: a long text held by paragraphs, shared from frame to frame.
A11yNode manuscript(std::shared_ptr<vorn::A11yText const> text, std::size_t anchor, std::size_t caret)
{
    A11yNode n = node(A11yRole::MultilineTextInput, "Manuscript");
    n.text = std::move(text);
    n.text_selection = vorn::A11yTextSelection{anchor, caret};
    return n;
}

TEST(TreeEvents, TheManuscriptAnnouncesTheTypedRangeNotThePage)
{
    std::vector<util::SharedString> page;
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
    split.insert(split.begin() + 2, util::SharedString(""));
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
    for (Case const& c : cases) {
        auto const events = tree_events(before, {{{1, manuscript(c.text, c.selection.anchor, c.selection.focus)}}, std::nullopt, 1});
        EXPECT_EQ(events, c.events) << c.name;
    }
}

TEST(TreeEvents, AControlThatBecomesUsableSaysSo)
{
    A11yNode search = node(A11yRole::Button, "Search");
    search.disabled = true;
    vorn::A11yTree const before =
        *vorn::A11yTree::from({{{0, node(A11yRole::Window, "Orlith", {1})}, {1, search}}, 0, 0});
    auto const events = tree_events(before, {{{1, node(A11yRole::Button, "Search")}}, std::nullopt, 0});
    EXPECT_EQ(events, (std::vector<Event>{{1, Kind::StateChanged, "enabled", 1, 0, {}},
                                          {1, Kind::StateChanged, "sensitive", 1, 0, {}}}));
}

// An update found to repeat the tree is not sent on: one that misses a change would hide it from
// the writer's screen reader, so every kind of change must count.
TEST(TreeEvents, OnlyAnUpdateThatChangesNothingRepeatsTheTree)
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
    EXPECT_TRUE(repeats(before, whole));
    EXPECT_TRUE(repeats(before, {{{2, node(A11yRole::Button, "Keep")}}, std::nullopt, 1})) << "a part of the tree as it is";

    auto changed = [&](auto change) {
        vorn::A11yTreeUpdate update = whole;
        change(update);
        return update;
    };
    struct Case {
        char const* name;
        vorn::A11yTreeUpdate update;
    };
    Case const cases[] = {
        {"a label", changed([](auto& u) { u.nodes[2].second.label = "Kept"; })},
        {"a caret moved", changed([](auto& u) { u.nodes[1].second.text_selection = vorn::A11yTextSelection{2, 2}; })},
        {"a node moved on the screen", changed([](auto& u) { u.nodes[2].second.bounds.x0 = 10.0; })},
        {"a box checked", changed([](auto& u) { u.nodes[3].second.toggled = vorn::A11yToggled::True; })},
        {"a button disabled", changed([](auto& u) { u.nodes[2].second.disabled = true; })},
        {"an action added", changed([](auto& u) { u.nodes[2].second.add_action(vorn::A11yAction::Click); })},
        {"a child removed", changed([](auto& u) { u.nodes[0].second.children = {1, 2}; })},
        {"a new node", changed([](auto& u) { u.nodes.emplace_back(4, node(A11yRole::Button, "New")); })},
        {"the text given as paragraphs",
         changed([](auto& u) { u.nodes[1].second.text = std::make_shared<vorn::A11yText const>(vorn::A11yText::of("Rain")); })},
        {"the focus moved", changed([](auto& u) { u.focus = 2; })},
        {"another root", changed([](auto& u) { u.root = 1; })},
    };
    for (Case const& c : cases) {
        EXPECT_FALSE(repeats(before, c.update)) << c.name;
    }
}

}  // namespace
}  // namespace vorn_linux::atspi
