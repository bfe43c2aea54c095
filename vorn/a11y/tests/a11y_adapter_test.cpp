// The accessibility adapter's activation, updates and actions.

#include <gtest/gtest.h>

#include "vorn/a11y/a11y_adapter.h"

namespace vorn {
namespace {

A11yNode node(A11yRole role, std::vector<std::uint64_t> children = {}, std::string value = {})
{
    A11yNode n;
    n.role = role;
    n.children = std::move(children);
    n.value = std::move(value);
    return n;
}

// A window with a text input and a button, the focus on the input.
A11yTreeUpdate whole_tree()
{
    return {{{1, node(A11yRole::Dialog, {2, 3})},
             {2, node(A11yRole::TextInput, {}, "draft")},
             {3, node(A11yRole::Button)}},
            1,
            2};
}

TEST(A11yAdapter, UpdatesAreDroppedUntilActivationTakesTheWholeTree)
{
    int activations = 0;
    A11yAdapter adapter([&] { ++activations; return std::optional(whole_tree()); }, nullptr);
    EXPECT_TRUE(adapter.update(whole_tree()).empty());
    EXPECT_EQ(adapter.tree(), nullptr);
    EXPECT_EQ(activations, 0);

    adapter.activate();
    adapter.activate();
    EXPECT_EQ(activations, 1);
    ASSERT_NE(adapter.tree(), nullptr);
    EXPECT_EQ(adapter.tree()->size(), 3u);
    EXPECT_EQ(adapter.tree()->focus(), 2u);

    // Without an initial tree the first whole update becomes the tree.
    A11yAdapter late([] { return std::optional<A11yTreeUpdate>(); }, nullptr);
    late.activate();
    EXPECT_EQ(late.tree(), nullptr);
    EXPECT_TRUE(late.update(A11yTreeUpdate{{{3, node(A11yRole::Button)}}, std::nullopt, 3}).empty());
    EXPECT_EQ(late.tree(), nullptr);  // not a whole tree: no root
    late.update(whole_tree());
    ASSERT_NE(late.tree(), nullptr);
    EXPECT_EQ(late.tree()->root(), 1u);
}

TEST(A11yAdapter, UpdatesAnnounceFocusValueAndStructureChangesAndDropRemovedNodes)
{
    A11yAdapter adapter([] { return std::optional(whole_tree()); }, nullptr);
    adapter.activate();

    struct Case {
        char const* name;
        A11yTreeUpdate update;
        std::vector<A11yNotification> expected;
    };
    std::vector<Case> cases;
    cases.push_back({"nothing changed", {{}, std::nullopt, 2}, {}});
    cases.push_back({"focus moved to the button", {{}, std::nullopt, 3}, {A11yNotification::FocusChanged}});
    cases.push_back({"typed into the input", {{{2, node(A11yRole::TextInput, {}, "drafts")}}, std::nullopt, 3},
                     {A11yNotification::ValueChanged}});
    cases.push_back({"the button went away and focus came back",
                     {{{1, node(A11yRole::Dialog, {2})}}, std::nullopt, 2},
                     {A11yNotification::ChildrenChanged, A11yNotification::FocusChanged}});
    for (auto& c : cases) {
        EXPECT_EQ(adapter.update(std::move(c.update)), c.expected) << c.name;
    }
    EXPECT_EQ(adapter.tree()->size(), 2u);
    EXPECT_EQ(adapter.tree()->node(3), nullptr);
    EXPECT_EQ(adapter.tree()->node(2)->value, "drafts");

    // A node that lists itself or an ancestor does not loop the tree.
    adapter.update({{{2, node(A11yRole::TextInput, {1, 2})}}, std::nullopt, 2});
    EXPECT_EQ(adapter.tree()->size(), 2u);
    // A node no parent lists is not kept, even in an update that changes nothing else's shape.
    adapter.update({{{9, node(A11yRole::Button)}}, std::nullopt, 2});
    EXPECT_EQ(adapter.tree()->node(9), nullptr);
}

TEST(A11yAdapter, ActionsArriveUnchangedAndOneDuringAnotherWaitsItsTurn)
{
    std::vector<A11yActionRequest> handled;
    int depth = 0;
    int deepest = 0;
    A11yAdapter* self = nullptr;
    A11yAdapter adapter(nullptr, [&](A11yActionRequest request) {
        ++depth;
        deepest = std::max(deepest, depth);
        handled.push_back(request);
        if (request.action == A11yAction::Click) {
            // Clicking opens something that assistive technology focuses at once.
            self->perform({A11yAction::Focus, 7, std::nullopt});
            self->perform({A11yAction::SetValue, 7, "typed"});
        }
        --depth;
    });
    self = &adapter;

    adapter.perform({A11yAction::Click, 3, std::nullopt});
    EXPECT_EQ(handled, (std::vector<A11yActionRequest>{{A11yAction::Click, 3, std::nullopt},
                                                        {A11yAction::Focus, 7, std::nullopt},
                                                        {A11yAction::SetValue, 7, "typed"}}));
    EXPECT_EQ(deepest, 1);  // queued, never handled inside another

    adapter.perform({A11yAction::ScrollIntoView, 2, std::nullopt});
    EXPECT_EQ(handled.back(), (A11yActionRequest{A11yAction::ScrollIntoView, 2, std::nullopt}));
}

}  // namespace
}  // namespace vorn
