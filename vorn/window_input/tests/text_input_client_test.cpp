// The input method's text client.

#include <gtest/gtest.h>

#include <limits>

#include "vorn/window_input/tests/scripted_input.h"

namespace vorn::input_test {
namespace {

constexpr std::uint64_t not_found = TextInputRange::not_found;

// The client side describes a range by location and length, the element side by start and end, so
// {2, 3} becomes 2..5 and a zero length becomes an empty range at its location.
TEST(TextInputClientTest, RangesCrossTheBridgeBothWays)
{
    EXPECT_EQ(to_utf16_range({2, 3}), (Utf16Range{2, 5}));
    EXPECT_EQ(to_utf16_range({7, 0}), (Utf16Range{7, 7}));
    EXPECT_EQ(to_utf16_range(TextInputRange::none()), std::nullopt);
    // A location of not_found means no range whatever the length says.
    EXPECT_EQ(to_utf16_range({not_found, 4}), std::nullopt);
    // Outside values no text can hold: past the no-range value, or an end that would wrap around.
    EXPECT_EQ(to_utf16_range({std::numeric_limits<std::uint64_t>::max(), 1}), std::nullopt);
    auto const max = std::numeric_limits<std::size_t>::max();
    // The largest accepted location plus the largest length would overflow, so the end is held at
    // the maximum instead of wrapping to a value before the start.
    EXPECT_EQ(to_utf16_range({not_found - 1, std::numeric_limits<std::uint64_t>::max()}),
              (Utf16Range{not_found - 1, max}));

    EXPECT_EQ(to_text_input_range(Utf16Range{2, 5}), (TextInputRange{2, 3}));
    // Subtracting 5 from 2 in unsigned arithmetic would give a huge length. The start is kept and
    // the length becomes 0.
    EXPECT_EQ(to_text_input_range(Utf16Range{5, 2}), (TextInputRange{5, 0})) << "an end before the start";
    EXPECT_EQ(to_text_input_range(std::nullopt), (TextInputRange{not_found, 0}));
}

TEST(TextInputClientTest, EditsReachTheElementWithTheirRanges)
{
    TextInputFixture f;
    f.client.insert_text("é", TextInputRange::none());
    f.client.insert_text("x", {2, 3});
    f.client.set_marked_text("ka", TextInputRange::none(), TextInputRange::none());
    // The client takes the selection before the range to replace, while the element takes them the
    // other way round. Here {1, 0} is the selection 1..1 and {4, 2} the replaced range 4..6.
    f.client.set_marked_text("かな", {1, 0}, {4, 2});
    f.client.unmark_text();
    EXPECT_EQ(f.script->calls, (std::vector<std::string>{"insert é at none", "insert x at 2..5",
                                                         "mark ka at none selecting none",
                                                         "mark かな at 4..6 selecting 1..1", "unmark"}));
    ASSERT_TRUE(f.platform->input_handler) << "the handler is given back after each call";
}

TEST(TextInputClientTest, QuestionsGetTheElementsAnswers)
{
    TextInputFixture f;
    EXPECT_FALSE(f.client.has_marked_text());
    EXPECT_EQ(f.client.marked_range(), TextInputRange::none());
    // The range 3..1 still counts as marked text, as only an empty optional means none, but it is
    // reported with length 0.
    f.script->marked = Utf16Range{3, 1};
    EXPECT_TRUE(f.client.has_marked_text());
    EXPECT_EQ(f.client.marked_range(), (TextInputRange{3, 0})) << "a marked range that ends before it starts";

    // The range 4..9 is reported as location 4 and length 5. The selection's flag has no place in
    // the client's range and is dropped.
    f.script->selected = Utf16Selection{{4, 9}, true};
    EXPECT_EQ(f.client.selected_range(), (TextInputRange{4, 5}));

    EXPECT_EQ(f.client.character_index_for_point({}), not_found);
    f.script->index = 12;
    EXPECT_EQ(f.client.character_index_for_point({px(3), px(4)}), 12u);

    EXPECT_EQ(f.client.first_rect_for_character_range({2, 1}), box(10, 20, 5, 16));
    EXPECT_EQ(f.client.first_rect_for_character_range(TextInputRange::none()), Bounds<Pixels>{})
        << "no range: a zero rectangle without asking";
    // The single entry proves that the absent range was answered without reaching the element.
    EXPECT_EQ(f.script->calls, (std::vector<std::string>{"bounds 2..3"}));
}

TEST(TextInputClientTest, SubstringsAskOnlyForTextThatCanExist)
{
    TextInputFixture f;
    EXPECT_EQ(f.client.substring_for_range({3, 0}, nullptr), std::nullopt);
    EXPECT_EQ(f.client.substring_for_range(TextInputRange::none(), nullptr), std::nullopt);
    EXPECT_TRUE(f.script->calls.empty()) << "empty and absent ranges are not asked for";

    f.script->adjusted = Utf16Range{1, 4};
    EXPECT_EQ(f.client.substring_for_range({0, 9}, nullptr), "text") << "nowhere to write the adjusted range";
    // The value 77 is a marker that no answer here produces, so a write to the out-parameter can
    // be told from none. The adjusted range 1..4 arrives as location 1 and length 3.
    TextInputRange actual{77, 77};
    EXPECT_EQ(f.client.substring_for_range({0, 9}, &actual), "text");
    EXPECT_EQ(actual, (TextInputRange{1, 3}));

    // The adjusted range now equals the one asked for, 0..9, so the marker must survive.
    f.script->adjusted = Utf16Range{0, 9};
    actual = {77, 77};
    f.client.substring_for_range({0, 9}, &actual);
    EXPECT_EQ(actual, (TextInputRange{77, 77})) << "the range asked for is not reported back";
}

TEST(TextInputClientTest, WithoutAFocusedElementEverythingIsEmpty)
{
    // Nothing is painted or focused here, so there is no element to answer and each question falls
    // back to its empty value.
    InputFixture f;
    TextInputClient client(*f.platform);
    EXPECT_FALSE(client.has_marked_text());
    EXPECT_EQ(client.selected_range(), TextInputRange::none());
    EXPECT_EQ(client.marked_range(), TextInputRange::none());
    EXPECT_EQ(client.first_rect_for_character_range({0, 1}), Bounds<Pixels>{});
    EXPECT_EQ(client.character_index_for_point({}), not_found);
    EXPECT_EQ(client.substring_for_range({0, 1}, nullptr), std::nullopt);
    // No result is checked. The test passes if the insertion simply returns.
    client.insert_text("a", TextInputRange::none());
}

}  // namespace
}  // namespace vorn::input_test
