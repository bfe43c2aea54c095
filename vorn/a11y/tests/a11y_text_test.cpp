// A node's text by paragraphs: offsets, slices, the paragraphs a new text takes over, the runs of
// paragraphs a long page shares from one text to the next, and the one change a text-changed event
// reports.

#include <gtest/gtest.h>

#include <functional>

#include "vorn/a11y/a11y_text.h"

namespace vorn {
namespace {

using util::SharedString;

// Made with no earlier text to take paragraphs from, so the result can stand as the reference that
// texts built on a predecessor are compared with.
A11yText paragraphs(std::vector<SharedString> texts) { return A11yText::of_paragraphs(std::move(texts)); }

TEST(A11yText, OffsetsCountCharactersAndOneLineFeedBetweenParagraphs)
{
    // Offsets count characters, not bytes: "Café" is 5 bytes but takes offsets 0 to 3. Its line
    // feed is 4, the empty paragraph starts and ends at 5, where its own line feed sits, and "The
    // — end" runs from 6 to 14, which makes 15 in all.
    A11yText const text = paragraphs({SharedString("Café"), SharedString(""), SharedString("The — end")});
    EXPECT_EQ(text.char_count(), 4u + 1 + 0 + 1 + 9);
    EXPECT_EQ(text.slice(0, text.char_count()), "Café\n\nThe — end");
    EXPECT_EQ(text.slice(3, 7), "é\n\nT");
    // An end past the text is cut to the text's end, and a start past it, as in the next check,
    // gives an empty slice.
    EXPECT_EQ(text.slice(10, 99), "— end");
    EXPECT_EQ(text.slice(99, 100), "");
    EXPECT_EQ(text.paragraph_start(2), 6u);
    // A paragraph's end leaves out its line feed: "Café" ends at 4, the offset of the line feed
    // itself.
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
    // The literal is in two pieces because a hex escape would otherwise take the "c" as another
    // digit. The length is passed as 4: two letters, one stray byte, one letter.
    A11yText const text = A11yText::of(std::string("ab\x80" "c", 4));
    EXPECT_EQ(text.char_count(), 4u);
    // The stray byte becomes one replacement character, three bytes long in UTF-8 but one
    // character in the count, so "c" stays at offset 3.
    EXPECT_EQ(text.slice(2, 3), "\xEF\xBF\xBD");
}

TEST(A11yText, ANewTextTakesOverTheSharedParagraphsOfTheOldOne)
{
    // The shared blocks are the editor's own strings: long enough to live on the heap.
    SharedString const first(std::string(40, 'a'));
    SharedString const last(std::string(30, 'z'));
    A11yText const before = paragraphs({first, SharedString("typed"), last});
    // The old text is passed as a const pointer and only lends its paragraphs: the check of
    // `before` below shows that it still holds its own three afterwards.
    A11yText const after = A11yText::of_paragraphs({first, SharedString("typed!"), SharedString("new"), last}, &before);
    EXPECT_EQ(after.char_count(), 40u + 1 + 6 + 1 + 3 + 1 + 30);
    EXPECT_EQ(after.slice(0, after.char_count()),
              std::string(40, 'a') + "\ntyped!\nnew\n" + std::string(30, 'z'));
    EXPECT_TRUE(before.same_as({first, SharedString("typed"), last}));
    EXPECT_FALSE(before.same_as({first, last}));
}

// Everything a reader can ask of a text, compared with what a text made whole gives.
void expect_reads_alike(A11yText const& text, A11yText const& whole)
{
    // The counts come first and with ASSERT, since the loops below index both texts by the counts
    // of `whole`. A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(text.paragraph_count(), whole.paragraph_count());
    ASSERT_EQ(text.char_count(), whole.char_count());
    EXPECT_EQ(text.slice(0, text.char_count()), whole.slice(0, whole.char_count()));
    for (std::size_t p = 0; p < whole.paragraph_count(); ++p) {
        ASSERT_EQ(text.paragraph(p).view(), whole.paragraph(p).view()) << p;
        ASSERT_EQ(text.paragraph_start(p), whole.paragraph_start(p)) << p;
        ASSERT_EQ(text.paragraph_end(p), whole.paragraph_end(p)) << p;
    }
    // Steps of 7 with slices of 40 characters start at varied places within paragraphs and often
    // cross line feeds. The bound lies one past the end, so an offset just outside the text can be
    // probed too.
    for (std::size_t offset = 0; offset <= whole.char_count() + 1; offset += 7) {
        ASSERT_EQ(text.paragraph_at(offset), whole.paragraph_at(offset)) << offset;
        EXPECT_EQ(text.slice(offset, offset + 40), whole.slice(offset, offset + 40)) << offset;
    }
}

TEST(A11yText, ALongPageMadeFromTheLastTextReadsAsOneMadeWhole)
{
    // Paragraphs of different lengths, some empty and some not ASCII, over several runs.
    std::vector<SharedString> page;
    for (int i = 0; i < 300; ++i) {
        // The empty string wins where both conditions hold: paragraph 85 divides by 17 and by 5
        // and is empty.
        page.emplace_back(i % 17 == 0 ? std::string() : "Paragraph " + std::to_string(i) + (i % 5 == 0 ? " — café" : " of rain"));
    }
    struct Case {
        char const* name;
        std::function<void(std::vector<SharedString>&)> edit;
    };
    // The edits build on each other, as each works on the page the one before left. Their order
    // therefore matters: the join undoes the split made just before it, and the last case starts
    // from a page with no paragraphs.
    Case const cases[] = {
        {"a character typed in the middle", [](auto& p) { p[150] = SharedString(std::string(p[150].view()) + "s"); }},
        {"a paragraph split by Return", [](auto& p) { p.insert(p.begin() + 70, SharedString("")); }},
        {"two paragraphs joined", [](auto& p) {
             p[69] = SharedString(std::string(p[69].view()) + std::string(p[70].view()));
             p.erase(p.begin() + 70);
         }},
        {"the first paragraph typed in", [](auto& p) { p[0] = SharedString("Once"); }},
        {"a paragraph added at the end", [](auto& p) { p.push_back(SharedString("The end.")); }},
        {"the last paragraph removed", [](auto& p) { p.pop_back(); }},
        {"a run's worth removed", [](auto& p) { p.erase(p.begin() + 10, p.begin() + 140); }},
        {"malformed bytes pasted", [](auto& p) { p[20] = SharedString(std::string("ab\x80" "c", 4)); }},
        {"every paragraph made anew", [](auto& p) {
             // The bytes stay the same but each string is built anew, so a text can't rely on
             // identity to find what is unchanged.
             for (auto& text : p) {
                 text = SharedString(std::string(text.view()));
             }
         }},
        {"nothing left", [](auto& p) { p.clear(); }},
        {"one paragraph again", [](auto& p) { p.push_back(SharedString("Again.")); }},
    };
    // Three lines of texts go through the same edits: `text` is built on its predecessor, `told`
    // is also given the kept ends, and `whole` is made from nothing each time. An error in a
    // reused run is thus carried into later cases, where it can still show.
    A11yText text = paragraphs(page);
    A11yText told = text;
    A11yText whole = text;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SharedString> const before = page;
        c.edit(page);
        A11yText const next = A11yText::of_paragraphs(page, &text);
        A11yText const next_whole = paragraphs(page);
        expect_reads_alike(next, next_whole);
        // The reported change must depend on the characters alone, not on how many paragraphs the
        // two texts share.
        EXPECT_EQ(text_change(text, next), text_change(whole, next_whole));

        // Told what the edit left alone at either end (the very strings), a text reads none of
        // those paragraphs, and reads as one made whole.
        auto kept = [](SharedString const& a, SharedString const& b) { return a.data() == b.data() && a.size() == b.size(); };
        // Counts the leading paragraphs whose strings have the same address and length. Equal
        // bytes in a new string count as changed.
        std::size_t head = 0;
        while (head < before.size() && head < page.size() && kept(before[head], page[head])) {
            ++head;
        }
        std::size_t tail = 0;
        // Taking `head` off the shorter page keeps a paragraph from being counted at both ends and
        // the indices from running below zero. With 300 paragraphs before, 301 after and a head of
        // 70, the tail can reach 230 at most.
        while (tail < std::min(before.size(), page.size()) - head &&
               kept(before[before.size() - 1 - tail], page[page.size() - 1 - tail])) {
            ++tail;
        }
        A11yText const next_told = A11yText::of_paragraphs(
            page.size(),
            [&](std::size_t i) -> SharedString const& {
                // Only the paragraphs between the kept ends may be asked for. With 301 paragraphs,
                // a head of 70 and a tail of 230, that is paragraph 70 alone.
                EXPECT_TRUE(i >= head && i < page.size() - tail) << "paragraph " << i << " was kept";
                return page[i];
            },
            told, head, tail);
        expect_reads_alike(next_told, next_whole);
        EXPECT_EQ(text_change(told, next_told), text_change(whole, next_whole));
        text = next;
        told = next_told;
        whole = next_whole;
    }
}

TEST(A11yText, AKeystrokeMakesOnlyTheRunOfItsParagraphAgain)
{
    std::vector<SharedString> page;
    for (int i = 0; i < 1000; ++i) {
        page.emplace_back("Paragraph " + std::to_string(i) + " of the long winter");
    }
    A11yText const before = paragraphs(page);
    page[500] = SharedString("Paragraph 500 of the long winters");
    // The page has one new string, at 500. Comparing addresses rather than text below tells reuse
    // from an equal copy.
    A11yText const after = A11yText::of_paragraphs(page, &before);
    // The far paragraphs are the very strings the text before held, not copies of them.
    EXPECT_EQ(&after.paragraph(0), &before.paragraph(0));
    EXPECT_EQ(&after.paragraph(999), &before.paragraph(999));
    EXPECT_NE(&after.paragraph(500), &before.paragraph(500));
    EXPECT_FALSE(after.shares_all(before));
    // Nothing in the page has changed since `after` was made, so no run needs making again, the
    // one with paragraph 500 included.
    A11yText const again = A11yText::of_paragraphs(page, &after);
    EXPECT_TRUE(again.shares_all(after)) << "a text made of the paragraphs it holds shares them all";
}

TEST(A11yTextChange, OnlyTheChangedRunIsReported)
{
    struct Case {
        char const* name;
        std::vector<SharedString> before;
        std::vector<SharedString> after;
        A11yTextChange change;
    };
    // `a` has 16 characters and `b` has 10. After `a`, the line feed is at 16 and the next
    // paragraph starts at 17, so text typed after "We" is reported at 19.
    SharedString const a("Rain on the roof");
    SharedString const b("It rained.");
    // The common start is matched before the common end, which settles ambiguous edits: "aaaa" to
    // "aaaaa" is an insertion at 4, not at 0. In the same way a split between `a` and `b` keeps
    // the first line feed and inserts the second at 17.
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
        // Has to stop the test here, as the next check dereferences the change.
        ASSERT_TRUE(change) << c.name;
        EXPECT_EQ(*change, c.change) << c.name << ": " << change->start << " -" << change->deleted << " +"
                                     << change->inserted;
    }
    // Equal text gives no change at all, even though the second paragraph is a separately made
    // string.
    EXPECT_FALSE(text_change(paragraphs({a, b}), paragraphs({a, SharedString("It rained.")})));
}

TEST(A11yTextChange, ALongPageSendsOnlyTheTypedCharacter)
{
    std::vector<SharedString> page;
    for (int i = 0; i < 2000; ++i) {
        page.emplace_back(std::string(100, 'x'));
    }
    A11yText const before = paragraphs(page);
    // The "y" stands between two runs of 50, so the common start and end together cover the whole
    // old paragraph and nothing is deleted.
    page[1000] = SharedString(std::string(50, 'x') + "y" + std::string(50, 'x'));
    auto const change = text_change(before, A11yText::of_paragraphs(page, &before));
    ASSERT_TRUE(change);
    // Each paragraph before it takes 100 characters and a line feed, so the change starts at
    // 101,000 + 50 = 101,050.
    EXPECT_EQ(change->start, 1000u * 101 + 50);
    EXPECT_EQ(change->inserted, "y");
    EXPECT_TRUE(change->deleted.empty());
}

}  // namespace
}  // namespace vorn
