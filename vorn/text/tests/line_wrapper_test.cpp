// The line wrapper's truncation.

#include <gtest/gtest.h>

#include "vorn/text/line_wrapper.h"
#include "vorn/text/tests/fake_text_platform.h"
#include "vorn/text/text_system.h"

namespace vorn::testing {
namespace {

// Every character, the ellipsis included, is 10 pixels wide.
struct LineWrapperTest : ::testing::Test {
    std::shared_ptr<FakeTextPlatform> platform = std::make_shared<FakeTextPlatform>();
    std::shared_ptr<TextSystem> text_system = TextSystem::create(platform);
    LineWrapperHandle wrapper = text_system->line_wrapper(sans(), px(10), 0.0f);

    std::string cut(std::string_view text, float width, TruncationMode mode)
    {
        TextRun r = run(text.size());
        return std::string(wrapper->truncate_line(SharedString(text), px(width), ellipsis, std::span(&r, 1), mode).text.view());
    }
    std::string cut_wrapped(std::string_view text, float width, std::size_t max_lines, TruncationMode mode)
    {
        TextRun r = run(text.size());
        return std::string(
            wrapper->truncate_wrapped_line(SharedString(text), px(width), max_lines, ellipsis, std::span(&r, 1), mode).text.view());
    }
};

TEST_F(LineWrapperTest, WordCharacters)
{
    for (char32_t c : {U'a', U'Z', U'7', U'é', U'ŝ', U'Ж', U',', U'.', U')', U'»', U'\u2026', U'\u00A0', U'ঌ', U'ḁ', U'\u0301'}) {
        EXPECT_TRUE(LineWrapper::is_word_char(c)) << std::uint32_t(c);
    }
    for (char32_t c : {U' ', U'\t', U'\n', U'(', U'[', U'«', U'/', U'中', U'&', U'?', U'`', U'\u0370'}) {
        EXPECT_FALSE(LineWrapper::is_word_char(c)) << std::uint32_t(c);
    }
}

TEST_F(LineWrapperTest, ALineThatFitsIsHandedBackAsIs)
{
    SharedString line(std::string_view("a line that is long enough to be shared"));
    TextRun r = run(line.view().size());
    for (auto mode : {TruncationMode::Start, TruncationMode::End, TruncationMode::Middle}) {
        auto result = wrapper->truncate_line(line, px(1000), ellipsis, std::span(&r, 1), mode);
        EXPECT_EQ(result.text.view().data(), line.view().data());
        EXPECT_TRUE(result.runs_borrowed());
    }
}

TEST_F(LineWrapperTest, TruncatesAtTheEndTheStartAndTheMiddle)
{
    struct Case {
        char const* text;
        float width;
        TruncationMode mode;
        char const* expected;
    } cases[] = {
        // The comma and the space before the cut are trimmed.
        {"Hello, world", 85, TruncationMode::End, "Hello…"},
        {",,, ,,,,,,,,", 45, TruncationMode::End, "…"},
        {"abcdefghij", 45, TruncationMode::End, "abc…"},
        // The longest tail that fits after the suffix; the character at the cut is dropped.
        {"abcdefghij", 45, TruncationMode::Start, "…hij"},
        {"Hello, world", 55, TruncationMode::Start, "…orld"},
        // About two thirds of the room for the head and one third for the tail.
        {"abcdefghij", 70, TruncationMode::Middle, "abcd…ij"},
        {"abcdefghijklmnop", 100, TruncationMode::Middle, "abcdef…nop"},
        {"abcdefghij", 10, TruncationMode::Middle, "…"},
        {"abcdefghij", 5, TruncationMode::Middle, "…"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(cut(c.text, c.width, c.mode), c.expected) << c.text << " " << c.width << " " << int(c.mode);
    }
}

TEST_F(LineWrapperTest, RunsFollowTheShortenedText)
{
    TextRun runs[2] = {run(5, black()), run(7, red())};
    auto end = wrapper->truncate_line(SharedString("Hello, world"), px(85), ellipsis, runs, TruncationMode::End);
    ASSERT_EQ(end.run_span().size(), 2u);
    EXPECT_EQ(end.run_span()[0].len, 5u);
    EXPECT_EQ(end.run_span()[1].len, 3u);  // the suffix takes the style of the run the cut fell in

    auto start = wrapper->truncate_line(SharedString("Hello, world"), px(55), ellipsis, runs, TruncationMode::Start);
    ASSERT_EQ(start.run_span().size(), 1u);
    EXPECT_EQ(start.run_span()[0].len, start.text.view().size());
    EXPECT_EQ(start.run_span()[0].color, red());

    TextRun three[3] = {run(4, black()), run(8, red()), run(4, blue())};
    auto middle = wrapper->truncate_line(SharedString("abcdefghijklmnop"), px(100), ellipsis, three, TruncationMode::Middle);
    ASSERT_EQ(middle.text.view(), "abcdef…nop");
    std::vector<std::size_t> lens;
    for (auto const& r : middle.run_span()) {
        lens.push_back(r.len);
    }
    // The head's runs with the suffix in the red run where the head ends, then the tail of the blue.
    EXPECT_EQ(lens, (std::vector<std::size_t>{4, 5, 3}));
    std::size_t total = 0;
    for (auto len : lens) {
        total += len;
    }
    EXPECT_EQ(total, middle.text.view().size());
}

TEST_F(LineWrapperTest, WrappedTruncation)
{
    // One line or none: the one-line cut at that many widths.
    EXPECT_EQ(cut_wrapped("abcdefghij", 45, 1, TruncationMode::End), "abc…");
    EXPECT_EQ(cut_wrapped("abcdefghij", 45, 0, TruncationMode::End), "…");
    EXPECT_EQ(cut_wrapped("abcdefghij", 45, 2, TruncationMode::Start), "…defghij");
    EXPECT_EQ(cut_wrapped("abcdefghijklmnop", 100, 3, TruncationMode::Middle), "abcdef…nop");
    // The end of the last allowed line.
    EXPECT_EQ(cut_wrapped("A\nB\nC", 100, 2, TruncationMode::End), "A\nB…");
    EXPECT_EQ(cut_wrapped("A\nB\n   ", 100, 2, TruncationMode::End), "A\nB\n   ");
    EXPECT_EQ(cut_wrapped("aaa bbb ccc ddd", 75, 2, TruncationMode::End), "aaa bbb cc…");
    EXPECT_EQ(cut_wrapped("aaa bbb", 75, 2, TruncationMode::End), "aaa bbb");
    // Continuation lines are measured as indented as the paragraph's first line: four spaces leave
    // room for only three letters and the suffix.
    EXPECT_EQ(cut_wrapped("    aaa bbbbbbbbbb", 80, 2, TruncationMode::End), "    aaa bbb…");
    EXPECT_EQ(cut_wrapped("aaa bbbbbbbbbb", 80, 2, TruncationMode::End), "aaa bbbbbbb…");
    // The indent is at most 256 spaces: after 300 leading spaces the second line has room for
    // 3100 − 2560 − 10 pixels of letters and the suffix.
    std::string deep = std::string(300, ' ') + "aaaaaaaaa " + std::string(100, 'b');
    auto cut = cut_wrapped(deep, 3100, 2, TruncationMode::End);
    EXPECT_EQ(std::count(cut.begin(), cut.end(), 'b'), 53);
    EXPECT_TRUE(cut.ends_with("b…"));
}

}  // namespace
}  // namespace vorn::testing
