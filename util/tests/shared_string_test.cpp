// The UI string's forms, equality and copies.

#include "util/shared_string.h"

#include <unordered_set>

#include <gtest/gtest.h>

namespace {

using util::SharedString;

std::string const long_text = "a label long enough to need the shared form of the string";

TEST(SharedString, TakesTheFormItsTextCallsFor)
{
    SharedString const literal = "static label";
    SharedString const short_text = std::string("short");
    SharedString const exactly_inline = std::string(SharedString::inline_capacity, 'x');
    SharedString const one_past_inline = std::string(SharedString::inline_capacity + 1, 'x');
    SharedString const shared = long_text;

    EXPECT_TRUE(literal.is_static());
    EXPECT_TRUE(short_text.is_inline());
    EXPECT_TRUE(exactly_inline.is_inline());
    EXPECT_TRUE(one_past_inline.is_shared());
    EXPECT_TRUE(shared.is_shared());
    EXPECT_TRUE(SharedString().empty());
    // An empty view with no pointer behind it, as a parser hands one for an empty link.
    EXPECT_TRUE(SharedString(std::string_view(nullptr, 0)).empty());
}

TEST(SharedString, EqualityAndHashDependOnTheTextAlone)
{
    struct Case {
        SharedString a;
        SharedString b;
    };
    Case const cases[] = {
        {"hello", SharedString(std::string("hello"))},                                   // static vs inline
        {SharedString::from_static(long_text), SharedString(long_text)},                 // static vs shared
        {SharedString(std::string("")), SharedString()},                                 // empty inline vs static
        {SharedString(std::string_view("text-field: Title")), "text-field: Title"},      // inline vs static
    };
    std::hash<SharedString> hash;
    for (Case const& c : cases) {
        EXPECT_EQ(c.a, c.b) << c.a.view();
        EXPECT_EQ(hash(c.a), hash(c.b)) << c.a.view();
        EXPECT_EQ(c.a <=> c.b, std::strong_ordering::equal);
    }
    EXPECT_NE(SharedString("a"), SharedString("b"));
    EXPECT_LT(SharedString("a"), SharedString(std::string("b")));

    std::unordered_set<SharedString> set{SharedString(long_text), "hello"};
    EXPECT_TRUE(set.contains(SharedString::from_static(long_text)));
    EXPECT_TRUE(set.contains(SharedString(std::string("hello"))));
}

TEST(SharedString, CopiesShareAndOutliveTheOriginal)
{
    auto original = std::make_unique<SharedString>(long_text);
    SharedString copy = *original;
    SharedString assigned;
    assigned = copy;
    EXPECT_EQ(copy.data(), original->data()) << "a shared copy must not duplicate the text";
    original.reset();
    EXPECT_EQ(copy, long_text);
    EXPECT_EQ(assigned, long_text);

    SharedString moved = std::move(copy);
    EXPECT_EQ(moved, long_text);
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): moved-from is documented empty

    // Through a reference, as self-assignment happens in real code (a swap, a sort), and so that
    // the compiler does not refuse the plain `moved = moved` it can see.
    SharedString const& same = moved;
    moved = same;  // self-assignment keeps the text
    EXPECT_EQ(moved, long_text);
}

TEST(SharedString, FormatsAsItsText)
{
    EXPECT_EQ(fmt::format("[{}]", SharedString(long_text)), "[" + long_text + "]");
    EXPECT_EQ(fmt::format("{:>6}", SharedString("ab")), "    ab");
}

}  // namespace
