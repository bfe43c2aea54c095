// A node's text by paragraphs: offsets, slices, the paragraphs a new text takes over, and the one
// change a text-changed event reports.

#include <gtest/gtest.h>

#include "vorn/a11y/a11y_text.h"

namespace vorn {
namespace {

using util::SharedString;

A11yText paragraphs(std::vector<SharedString> texts) { return A11yText::of_paragraphs(std::move(texts)); }

TEST(A11yText, OffsetsCountCharactersAndOneLineFeedBetweenParagraphs)
{
    A11yText const text = paragraphs({SharedString("Café"), SharedString(""), SharedString("The — end")});
    EXPECT_EQ(text.char_count(), 4u + 1 + 0 + 1 + 9);
    EXPECT_EQ(text.slice(0, text.char_count()), "Café\n\nThe — end");
    EXPECT_EQ(text.slice(3, 7), "é\n\nT");
    EXPECT_EQ(text.slice(10, 99), "— end");
    EXPECT_EQ(text.slice(99, 100), "");
    EXPECT_EQ(text.paragraph_start(2), 6u);
    EXPECT_EQ(text.paragraph_end(0), 4u);
    // A line feed belongs to the paragraph it ends; the end of the text to the last paragraph.
    EXPECT_EQ(text.paragraph_at(4), 0u);
    EXPECT_EQ(text.paragraph_at(5), 1u);
    EXPECT_EQ(text.paragraph_at(6), 2u);
    EXPECT_EQ(text.paragraph_at(text.char_count()), 2u);
    EXPECT_EQ(A11yText::of("one\ntwo").paragraph_count(), 2u);
    EXPECT_EQ(A11yText().char_count(), 0u);
}

TEST(A11yText, MalformedBytesAreRepairedBeforeTheyAreCounted)
{
    A11yText const text = A11yText::of(std::string("ab\x80" "c", 4));
    EXPECT_EQ(text.char_count(), 4u);
    EXPECT_EQ(text.slice(2, 3), "\xEF\xBF\xBD");
}

TEST(A11yText, ANewTextTakesOverTheSharedParagraphsOfTheOldOne)
{
    // The shared blocks are the editor's own strings: long enough to live on the heap.
    SharedString const first(std::string(40, 'a'));
    SharedString const last(std::string(30, 'z'));
    A11yText const before = paragraphs({first, SharedString("typed"), last});
    A11yText const after = A11yText::of_paragraphs({first, SharedString("typed!"), SharedString("new"), last}, &before);
    EXPECT_EQ(after.char_count(), 40u + 1 + 6 + 1 + 3 + 1 + 30);
    EXPECT_EQ(after.slice(0, after.char_count()),
              std::string(40, 'a') + "\ntyped!\nnew\n" + std::string(30, 'z'));
    EXPECT_TRUE(before.same_as({first, SharedString("typed"), last}));
    EXPECT_FALSE(before.same_as({first, last}));
}

TEST(A11yTextChange, OnlyTheChangedRunIsReported)
{
    struct Case {
        char const* name;
        std::vector<SharedString> before;
        std::vector<SharedString> after;
        A11yTextChange change;
    };
    SharedString const a("Rain on the roof");
    SharedString const b("It rained.");
    Case const cases[] = {
        {"typed at the end", {SharedString("Rain")}, {SharedString("Rain on")}, {4, "", " on"}},
        {"deleted at the end", {SharedString("Rain on")}, {SharedString("Rain")}, {4, " on", ""}},
        {"replaced a word", {SharedString("the cat sat")}, {SharedString("the dog sat")}, {4, "cat", "dog"}},
        {"into an empty text", {SharedString("")}, {SharedString("é")}, {0, "", "é"}},
        // The common run ends on a character boundary: "é" and "è" share their first byte.
        {"on a character boundary", {SharedString("café")}, {SharedString("cafè")}, {3, "é", "è"}},
        {"a repeated letter", {SharedString("aaaa")}, {SharedString("aaaaa")}, {4, "", "a"}},
        {"in the middle paragraph", {a, SharedString("We"), b}, {a, SharedString("We stayed"), b}, {19, "", " stayed"}},
        {"a paragraph split by Return", {a, b}, {a, SharedString(""), b}, {17, "", "\n"}},
        {"a paragraph added at the end", {a}, {a, b}, {16, "", "\nIt rained."}},
        {"the first paragraph removed", {a, b}, {b}, {0, "Rain on the roof\n", ""}},
        {"two paragraphs joined", {a, b}, {SharedString("Rain on the roofIt rained.")}, {16, "\n", ""}},
    };
    for (Case const& c : cases) {
        auto const change = text_change(paragraphs(c.before), paragraphs(c.after));
        ASSERT_TRUE(change) << c.name;
        EXPECT_EQ(*change, c.change) << c.name << ": " << change->start << " -" << change->deleted << " +"
                                     << change->inserted;
    }
    EXPECT_FALSE(text_change(paragraphs({a, b}), paragraphs({a, SharedString("It rained.")})));
}

TEST(A11yTextChange, ALongPageSendsOnlyTheTypedCharacter)
{
    std::vector<SharedString> page;
    for (int i = 0; i < 2000; ++i) {
        page.emplace_back(std::string(100, 'x'));
    }
    A11yText const before = paragraphs(page);
    page[1000] = SharedString(std::string(50, 'x') + "y" + std::string(50, 'x'));
    auto const change = text_change(before, A11yText::of_paragraphs(page, &before));
    ASSERT_TRUE(change);
    EXPECT_EQ(change->start, 1000u * 101 + 50);
    EXPECT_EQ(change->inserted, "y");
    EXPECT_TRUE(change->deleted.empty());
}

}  // namespace
}  // namespace vorn
