// How nodes read in AT-SPI's terms: the role each framework role becomes and the states a node's
// properties give.

#include <gtest/gtest.h>

#include "vorn_linux/a11y/atspi_vocabulary.h"

namespace vorn_linux::atspi {
namespace {

using vorn::A11yNode;
using vorn::A11yRole;

// role_of takes either a bare role, as in the table, or a whole node, whose toggled and live
// properties can change the answer the role alone would give.
TEST(AtspiVocabulary, RolesBecomeAtspiRoles)
{
    // Number and name are checked together because AT-SPI clients can ask for either, and the two
    // must agree.
    struct Case {
        A11yRole role;
        std::uint32_t number;
        std::string_view name;
    };
    // The mapping isn't always by like name: a ListBoxOption reads as "list item", Navigation as
    // "landmark", and a MultilineTextInput as "text" where the single-line one is "entry".
    Case const cases[] = {
        {A11yRole::TextInput, 79, "entry"},
        {A11yRole::MultilineTextInput, 61, "text"},
        {A11yRole::PasswordInput, 40, "password text"},
        {A11yRole::Menu, 33, "menu"},
        {A11yRole::MenuItem, 35, "menu item"},
        {A11yRole::MenuItemRadio, 45, "radio menu item"},
        {A11yRole::ListBox, 98, "list box"},
        {A11yRole::ListBoxOption, 32, "list item"},
        {A11yRole::Navigation, 110, "landmark"},
        {A11yRole::AlertDialog, 2, "alert"},
        {A11yRole::Dialog, 16, "dialog"},
        {A11yRole::Heading, 83, "heading"},
        {A11yRole::Status, 54, "status bar"},
    };
    for (Case const& c : cases) {
        RoleName const found = role_of(c.role);
        EXPECT_EQ(found.number, c.number) << c.name;
        EXPECT_EQ(found.name, c.name);
    }
    // A button that is on or off (the side panel's Chat) is a toggle button.
    A11yNode toggle;
    toggle.role = A11yRole::Button;
    // False rather than True on purpose: having a toggled value at all makes the button a toggle
    // button, and only the reset below turns it back into a push button.
    toggle.toggled = vorn::A11yToggled::False;
    EXPECT_EQ(role_of(toggle).name, "toggle button");
    EXPECT_EQ(role_of(toggle).number, 62u);
    toggle.toggled.reset();
    EXPECT_EQ(role_of(toggle).name, "push button");
    // A live region is a notification, which readers speak as it shows.
    A11yNode live;
    live.role = A11yRole::Status;
    // The same Status role without live is 54, "status bar", in the table above.
    live.live = true;
    EXPECT_EQ(role_of(live).name, "notification");
    EXPECT_EQ(role_of(live).number, 101u);
}

TEST(AtspiVocabulary, StatesTellWhatTheNodeSays)
{
    // A state in neither list goes unchecked, so a row names only the states it is about.
    struct Case {
        char const* name;
        A11yNode node;
        std::vector<State> present;
        std::vector<State> absent;
    };
    // The role is set before the callback runs, so a callback changes only the properties its row
    // is about.
    auto with = [](A11yRole role, auto&& set) {
        A11yNode n;
        n.role = role;
        set(n);
        return n;
    };
    // Selected, toggled and expanded each have three readings. Unset, the node lacks even the
    // ability: a plain button is neither Selectable, Checkable nor Expandable. False gives the
    // ability alone, so another page is Selectable but not Selected, and a closed disclosure is
    // Expandable and also Collapsed. True adds the state itself, and a Button that is on is
    // Pressed as well as Checked. Modal, Editable and the line states come from the role alone.
    Case const cases[] = {
        {"a plain button", with(A11yRole::Button, [](A11yNode&) {}), {State::Enabled, State::Sensitive},
         {State::Selectable, State::Checkable, State::Expandable}},
        {"a disabled button", with(A11yRole::Button, [](A11yNode& n) { n.disabled = true; }), {State::Visible},
         {State::Enabled, State::Sensitive}},
        {"the current page", with(A11yRole::TreeItem, [](A11yNode& n) { n.selected = true; }),
         {State::Selectable, State::Selected}, {}},
        {"another page", with(A11yRole::TreeItem, [](A11yNode& n) { n.selected = false; }), {State::Selectable},
         {State::Selected}},
        {"a checked radio item",
         with(A11yRole::MenuItemRadio, [](A11yNode& n) { n.toggled = vorn::A11yToggled::True; }),
         {State::Checkable, State::Checked}, {}},
        {"a toggle button on", with(A11yRole::Button, [](A11yNode& n) { n.toggled = vorn::A11yToggled::True; }),
         {State::Checkable, State::Checked, State::Pressed}, {}},
        {"a toggle button off", with(A11yRole::Button, [](A11yNode& n) { n.toggled = vorn::A11yToggled::False; }),
         {State::Checkable}, {State::Checked, State::Pressed}},
        {"a dialog", with(A11yRole::Dialog, [](A11yNode&) {}), {State::Modal}, {}},
        {"a closed disclosure", with(A11yRole::Button, [](A11yNode& n) { n.expanded = false; }),
         {State::Expandable, State::Collapsed}, {State::Expanded}},
        {"the manuscript", with(A11yRole::MultilineTextInput, [](A11yNode&) {}),
         {State::Editable, State::MultiLine, State::SelectableText}, {State::SingleLine}},
        {"a field", with(A11yRole::TextInput, [](A11yNode&) {}), {State::Editable, State::SingleLine},
         {State::MultiLine}},
    };
    for (Case const& c : cases) {
        // The second argument is the same for every row, so differences between rows come from the
        // node.
        StateSet const states = states_of(c.node, {});
        for (State s : c.present) {
            EXPECT_TRUE(states.has(s)) << c.name << " lacks state " << static_cast<int>(s);
        }
        for (State s : c.absent) {
            EXPECT_FALSE(states.has(s)) << c.name << " has state " << static_cast<int>(s);
        }
    }
}

TEST(AtspiVocabulary, AHeadingAStatusAndALongTextAreWalkableText)
{
    A11yNode heading;
    heading.role = A11yRole::Heading;
    heading.label = "Continue writing";
    EXPECT_TRUE(has_text(heading));
    // A heading's text is its label. The end, 99, lies past its 16 characters, and slice stops at
    // the last one instead of failing.
    EXPECT_EQ(text_of(heading)->slice(0, 99), "Continue writing");
    A11yNode page;
    page.role = A11yRole::MultilineTextInput;
    page.text = std::make_shared<vorn::A11yText const>(vorn::A11yText::of("The harbour\nslept."));
    // The line feed counts as a character: 11 for "The harbour", 1 for the break and 6 for
    // "slept." make 18.
    EXPECT_EQ(text_of(page)->char_count(), 18u);
    A11yNode button;
    button.role = A11yRole::Button;
    // The button has a label just as the heading does, so it is the role that decides whether a
    // label can be walked as text.
    button.label = "Keep";
    EXPECT_FALSE(has_text(button));
}

}  // namespace
}  // namespace vorn_linux::atspi
