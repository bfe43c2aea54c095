// A parent element's children.

#include <gtest/gtest.h>

#include <array>
#include <ranges>

#include "vorn/element/tests/test_elements.h"

namespace vorn {
namespace {

using testing::TestBox;
using testing::test_box;

// Lists the children's names in list order. Each child must hold a TestBox, because the downcast
// pointer is dereferenced without a check.
std::vector<std::string> names(TestBox& box)
{
    std::vector<std::string> out;
    for (AnyElement& child : box.child_list) {
        out.push_back(child.downcast<TestBox>()->name);
    }
    return out;
}

TestBox named(std::string name)
{
    TestBox box;
    box.name = std::move(name);
    return box;
}

// Turns each name into a TestBox already wrapped as an AnyElement, so the tests can pass children
// whose concrete type is hidden.
std::vector<AnyElement> elements(std::initializer_list<char const*> list)
{
    std::vector<AnyElement> out;
    for (char const* name : list) {
        out.push_back(into_any_element(named(name)));
    }
    return out;
}

TEST(ParentElementTest, TwoChildrenStayInlineThenTheListGrowsByPowersOfTwo)
{
    TestBox box = test_box();
    EXPECT_TRUE(box.child_list.is_inline());
    EXPECT_EQ(box.child_list.capacity(), 2u);
    // The result of the chain is assigned back to box, so the later steps go on filling the same
    // list. Two children exactly use up the inline capacity of 2.
    box = std::move(box).child(named("a")).child(named("b"));
    EXPECT_TRUE(box.child_list.is_inline());
    // The third child no longer fits inline, so capacity goes from 2 to 4. The fifth, added below,
    // outgrows 4 and takes it to 8.
    box = std::move(box).child(named("c"));
    EXPECT_FALSE(box.child_list.is_inline());
    EXPECT_EQ(box.child_list.capacity(), 4u);
    box = std::move(box).child(named("d")).child(named("e"));
    EXPECT_EQ(box.child_list.capacity(), 8u);
    EXPECT_EQ(names(box), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST(ParentElementTest, ChildrenOfEveryKindKeepTheirOrder)
{
    // A vector of five on an empty list grows it once, to room for eight.
    TestBox box = std::move(test_box()).children(elements({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(box.child_list.capacity(), 8u);
    EXPECT_EQ(names(box), (std::vector<std::string>{"1", "2", "3", "4", "5"}));

    // The calls add 1, 2, 0, 1, 0, 2 and 1 children, seven in all. An empty optional adds nothing
    // and leaves no gap in the order.
    TestBox mixed = std::move(test_box())
                        .child(named("first"))
                        .children(std::array<TestBox, 2>{named("second"), named("third")})
                        .children(std::optional<AnyElement>())
                        .children(std::optional<TestBox>(named("fourth")))
                        .children(std::optional<std::vector<AnyElement>>())
                        .children(std::optional<std::vector<AnyElement>>(elements({"fifth", "sixth"})))
                        .child(named("last"));
    EXPECT_EQ(names(mixed), (std::vector<std::string>{"first", "second", "third", "fourth", "fifth", "sixth", "last"}));
}

TEST(ParentElementTest, ABoundedTakeLeavesTheRestWithTheCaller)
{
    std::vector<AnyElement> lent = elements({"a", "b", "c", "d", "e"});
    // The take view refers to lent rather than owning it, so only indexes 0 to 2 are handed over
    // and 3 and 4 must still hold their boxes.
    TestBox box = std::move(test_box()).children(lent | std::views::take(3));
    EXPECT_EQ(names(box), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(lent[3].downcast<TestBox>()->name, "d");
    EXPECT_EQ(lent[4].downcast<TestBox>()->name, "e");
}

TEST(ParentElementTest, AnAnyElementChildIsStoredAsItIs)
{
    AnyElement element = into_any_element(named("x"));
    // The address is taken before the element is handed over, so the comparison below shows that
    // the very same TestBox is stored, not another one wrapped around it.
    TestBox* inner = element.downcast<TestBox>();
    TestBox box = std::move(test_box()).child(element);
    EXPECT_EQ(box.child_list[0].downcast<TestBox>(), inner);  // no second arena entry
}

}  // namespace
}  // namespace vorn
