// Text layout's wrapping, truncation and measure reuse.

#include <gtest/gtest.h>

#include "vorn/elements/text_layout.h"
#include "vorn/text/line.h"
#include "vorn/text/tests/fake_text_platform.h"

namespace vorn::testing {
namespace {

using layout::AvailableSpace;

// Every character is one em wide: at 10 pixels, ten pixels a character; lines are 20 high.
class TextLayoutTest : public ::testing::Test {
protected:
    // Makes a wrapping input without clamp or overflow, with one run over the whole text. The
    // run's length is in bytes, so it stays right for text with multi-byte characters.
    TextMeasureInput input(std::string_view text)
    {
        TextMeasureInput in;
        in.font = sans();
        in.font_size = px(10);
        in.line_height = px(20);
        in.text = SharedString(text);
        in.runs = {run(text.size())};
        return in;
    }
    // Only the width matters to the measure; the height is there to complete the pair.
    static Size<AvailableSpace> room(float width)
    {
        return {AvailableSpace::definite(px(width)), AvailableSpace::definite(px(1000))};
    }
    static Size<AvailableSpace> no_definite_room() { return {AvailableSpace::max_content(), AvailableSpace::min_content()}; }
    // Passes no known size, so wrap and truncate widths can come only from the available room.
    Size<Pixels> measure(TextLayout& layout, TextMeasureInput const& in, Size<AvailableSpace> available)
    {
        return layout.measure(in, {}, available, window_text);
    }

    // The order of these three members matters: each is built from the one declared before it.
    std::shared_ptr<FakeTextPlatform> platform = std::make_shared<FakeTextPlatform>();
    std::shared_ptr<TextSystem> text_system = TextSystem::create(platform);
    WindowTextSystem window_text{text_system};
};

TEST_F(TextLayoutTest, WrapsToTheRoomItHasAndCountsEveryVisualLine)
{
    TextLayout layout;
    Size<Pixels> size = measure(layout, input("one two three four\nfive"), room(90));
    // "one two " / "three " / "four" and "five": four visual lines over two hard lines.
    EXPECT_EQ(size.height, px(80));
    // Ninety pixels hold nine characters, yet the longest row, "one two ", has eight. The width is
    // still 90, because a wrapped line counts as the smaller of its unwrapped width, 180, and the
    // wrap width.
    EXPECT_EQ(size.width, px(90));
    ASSERT_EQ(layout.line_layouts().size(), 2u);
    // Boundaries sit between rows, so two of them make three rows of the first hard line; "five"
    // is the fourth.
    EXPECT_EQ(layout.line_layouts()[0]->wrap_boundaries.size(), 2u);
    EXPECT_EQ(layout.text(), "one two three four\nfive");
}

TEST_F(TextLayoutTest, WithoutDefiniteRoomTheTextNeitherWrapsNorTruncates)
{
    TextMeasureInput in = input("one two three four");
    in.text_overflow = TextOverflow::truncate(SharedString(ellipsis));
    TextLayout layout;
    // Eighteen characters at ten pixels give 180 on one line. The overflow setting has no effect,
    // because there is no width to truncate to.
    EXPECT_EQ(measure(layout, in, no_definite_room()), (Size<Pixels>{px(180), px(20)}));
    EXPECT_EQ(layout.text(), "one two three four");

    // Wrapping off: the whole room is one line.
    in.text_overflow.reset();
    in.white_space = WhiteSpace::NoWrap;
    // The room of 50 is ignored: with wrapping off it gives no wrap width, and without an overflow
    // setting no truncate width.
    EXPECT_EQ(measure(layout, in, room(50)), (Size<Pixels>{px(180), px(20)}));
}

TEST_F(TextLayoutTest, TruncatesAtTheEndTheStartAndTheMiddle)
{
    struct Case {
        TextOverflow overflow;
        char const* expected;
    } const cases[] = {
        {TextOverflow::truncate(SharedString(ellipsis)), "abcdefgh…"},
        {TextOverflow::truncate_start(SharedString(ellipsis)), "…lmnopqrs"},
        {TextOverflow::truncate_middle(SharedString(ellipsis)), "abcde…rs"},
        {TextOverflow::truncate(SharedString(std::string_view("..."))), "abcdef..."},
    };
    for (Case const& c : cases) {
        TextMeasureInput in = input("abcdefghijklmnopqrs");
        in.white_space = WhiteSpace::NoWrap;
        in.text_overflow = c.overflow;
        TextLayout layout;
        // The room of 95 holds nine whole characters and the affix counts among them: eight
        // letters and the ellipsis, or six letters and three dots. The cut in the middle comes out
        // at eight.
        Size<Pixels> size = measure(layout, in, room(95));
        EXPECT_EQ(layout.text(), c.expected) << c.expected;
        EXPECT_LE(size.width, px(100)) << c.expected;
    }
}

TEST_F(TextLayoutTest, TextThatFitsIsNotAltered)
{
    TextMeasureInput in = input("fits");
    in.white_space = WhiteSpace::NoWrap;
    in.text_overflow = TextOverflow::truncate(SharedString(ellipsis));
    TextLayout layout;
    // Four characters fill the 40 pixels exactly, which pins the edge: a line as wide as the room
    // still fits.
    measure(layout, in, room(40));
    EXPECT_EQ(layout.text(), "fits");
}

TEST_F(TextLayoutTest, LineClampLimitsTheLinesAndTruncatesTheLast)
{
    std::string const text = "aaaa bbbb cccc dddd eeee ffff gggg hhhh";
    // Wrapping on: at most three lines of the room each, the last one cut.
    TextMeasureInput wrapped = input(text);
    wrapped.text_overflow = TextOverflow::truncate(SharedString(ellipsis));
    wrapped.line_clamp = 3;
    TextLayout layout;
    Size<Pixels> size = measure(layout, wrapped, room(100));
    // Ten characters fit a row, so the 39 of the text would wrap to four rows of two words. The
    // clamp leaves three rows of 20.
    EXPECT_EQ(size.height, px(60));
    EXPECT_TRUE(layout.text().ends_with("…")) << layout.text();

    // Wrapping off: one line, truncated to the room of three lines.
    TextMeasureInput one_line = wrapped;
    // The truncate width is now the room times the clamp, 100 * 3 = 300, against 390 for the full
    // text. The lower bound of 250 below shows that the cut was not made at a single row's 100.
    one_line.white_space = WhiteSpace::NoWrap;
    size = measure(layout, one_line, room(100));
    EXPECT_EQ(size.height, px(20));
    EXPECT_LE(size.width, px(300));
    EXPECT_GT(size.width, px(250));
    EXPECT_TRUE(layout.text().ends_with("…")) << layout.text();

    // A clamp without truncation still stops at the clamp.
    TextMeasureInput clamp_only = input(text);
    // With no overflow setting nothing is cut beforehand; the clamp reaches the shaping itself,
    // which stops after two rows.
    clamp_only.line_clamp = 2;
    EXPECT_EQ(measure(layout, clamp_only, room(100)).height, px(40));
}

TEST_F(TextLayoutTest, RepeatedMeasuresReuseTheSizeUnlessTruncating)
{
    TextLayout layout;
    Size<Pixels> first = measure(layout, input("one two"), room(100));
    // The same wrap width answers from the record: the new text is not even looked at.
    EXPECT_EQ(measure(layout, input("one two three four"), room(100)), first);
    EXPECT_EQ(layout.text(), "one two");
    // Another wrap width measures again.
    EXPECT_EQ(measure(layout, input("one two three four"), room(60)).height, px(80));

    TextMeasureInput truncating = input("one two");
    truncating.text_overflow = TextOverflow::truncate(SharedString(ellipsis));
    measure(layout, truncating, room(100));
    truncating = input("one two three four");
    truncating.text_overflow = TextOverflow::truncate(SharedString(ellipsis));
    // The width is the same as before, but a truncating measure is not answered from the record.
    // If it were, the text would still read "one two".
    measure(layout, truncating, room(100));
    EXPECT_EQ(layout.text(), "one two…");
}

TEST_F(TextLayoutTest, LineHeightSnapsToDevicePixelsWithHalvesTowardZero)
{
    struct Case {
        float line_height;
        float scale_factor;
        // The height is rounded in device pixels and scaled back: 1.25 at scale 2 is 2.5, the half
        // goes down to 2, and 2 / 2 is 1.0. A 1.3 gives 2.6, then 3, then 1.5.
        float expected;
    } const cases[] = {{1.25f, 2.0f, 1.0f}, {1.3f, 2.0f, 1.5f}, {20.0f, 1.0f, 20.0f}, {20.5f, 1.0f, 20.0f}, {20.6f, 1.0f, 21.0f}};
    for (Case const& c : cases) {
        EXPECT_EQ(snap_line_height(px(c.line_height), c.scale_factor), px(c.expected)) << c.line_height;
    }
}

TEST_F(TextLayoutTest, IndexForPositionCountsEarlierLinesAndTheirNewlines)
{
    TextLayout layout;
    measure(layout, input("ab\ncd"), room(100));
    // Hit testing needs these bounds. They put the first line at 100 to 120 and the second at 120
    // to 140, with the text starting at x = 10.
    layout.prepaint({{px(10), px(100)}, {px(100), px(40)}}, "ab\ncd");
    struct Case {
        Point<Pixels> point;
        // The index is a byte offset into the whole text, and the flag tells whether the point is
        // on a character. For (25, 130) the local x is 15, the second character of "cd": 1 plus
        // the 3 bytes of "ab" and its newline is 4.
        IndexForPosition expected;
    } const cases[] = {
        {{px(15), px(90)}, {0, false}},    // above the text
        {{px(15), px(105)}, {0, true}},    // on "a"
        {{px(25), px(130)}, {4, true}},    // on "d": "ab", the newline, "c"
        {{px(95), px(130)}, {5, false}},   // right of the second line
        {{px(15), px(150)}, {5, false}},   // below the last line
    };
    for (Case const& c : cases) {
        EXPECT_EQ(layout.index_for_position(c.point), c.expected) << c.point.x.value << "," << c.point.y.value;
    }
}

TEST_F(TextLayoutTest, PaintingBeforeMeasuringOrPrepaintingIsAnError)
{
    TextLayout layout;
    Scene scene;
    // Takes whatever is painted; only the answers of paint_lines matter here.
    class Accepting final : public LinePaintTarget {
    public:
        // Keeps references only, so the text system and the scene must outlive the target.
        explicit Accepting(TextSystem& ts, Scene& s) : ts_(ts), scene_(s) {}
        ContentMask<Pixels> content_mask() const override { return {}; }
        TextSystem& text_system() override { return ts_; }
        Scene& scene() override { return scene_; }
        bool push_layer(Bounds<Pixels>) override { return false; }
        void pop_layer() override {}
        util::Result<void> paint_glyph(Point<Pixels>, FontId, GlyphId, Pixels, Hsla) override { return {}; }
        util::Result<void> paint_emoji(Point<Pixels>, FontId, GlyphId, Pixels) override { return {}; }
        void paint_strikethrough(Point<Pixels>, Pixels, StrikethroughStyle const&) override {}
        void paint_fill(Bounds<Pixels>, Hsla) override {}
        Underline underline(Point<Pixels>, Pixels, UnderlineStyle const&) override { return {}; }

    private:
        TextSystem& ts_;
        Scene& scene_;
    } target(*text_system, scene);

    auto unmeasured = layout.paint_lines(TextPaintPass::Everything, TextAlign::Left, target);
    // An assertion that ends the test, because the next line reads the error, which exists only on
    // failure.
    ASSERT_FALSE(unmeasured);
    EXPECT_EQ(unmeasured.error().message(), "measurement has not been performed");
    measure(layout, input("text"), room(100));
    // Measuring leaves the bounds unset, so painting now fails one phase later, with the other
    // message.
    auto unprepainted = layout.paint_lines(TextPaintPass::Everything, TextAlign::Left, target);
    ASSERT_FALSE(unprepainted);
    EXPECT_EQ(unprepainted.error().message(), "prepaint has not been performed");
    layout.prepaint({{px(0), px(0)}, {px(100), px(20)}}, "text");
    EXPECT_TRUE(layout.paint_lines(TextPaintPass::Everything, TextAlign::Left, target));
}

TEST_F(TextLayoutTest, MisusedPhasesStopTheProgram)
{
    // Prepaint is given the text, so its message can name the element; the getters have none to
    // name.
    EXPECT_DEATH(TextLayout().prepaint({}, "label"), "measurement has not been performed on label");
    EXPECT_DEATH(TextLayout().line_layouts(), "measurement has not been performed");
    TextLayout measured;
    measure(measured, input("x"), room(10));
    // Hit testing needs the bounds as well, so a measured layout is not enough here, while
    // line_layouts above asks only for the measurement.
    EXPECT_DEATH(measured.index_for_position({}), "prepaint has not been performed");
}

}  // namespace
}  // namespace vorn::testing
