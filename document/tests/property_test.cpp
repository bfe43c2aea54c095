// Properties of steps, changes, slices and transactions over random documents.

#include <gtest/gtest.h>

#include "document/step.h"
#include "document/tests/builders.h"
#include "document/tests/random_documents.h"
#include "document/transaction.h"

namespace document {
namespace {

using namespace testing;

// Draws random documents and edits from fixed seeds and checks laws that must hold for all of
// them: inverses restore, computed changes reach their target, JSON reads back equal, and a slice
// fits the range it was cut from. Each test owns its generator, so tests do not disturb each
// other's draws. Draws that cannot be built or applied are skipped, and show() is often compared
// before or instead of the documents so that a failure prints readable trees.
constexpr int rounds = 400;

TEST(Properties, AStepFollowedByItsInverseGivesAnEqualDocument)
{
    // Many drawn steps do not apply, so the test makes 1600 attempts and requires more than 400 to
    // succeed. Without that count it would pass even if every step were refused.
    RandomDocuments random(1);
    int applied = 0;
    for (int i = 0; i < rounds * 4; ++i) {
        Document const d = random.document();
        auto const step = random.step(d);
        if (!step) {
            continue;
        }
        auto const after = d.apply(*step);
        if (!after) {
            continue;
        }
        ++applied;
        // The inverse is built from d, the document before the step, because the content that the
        // step removes exists only there.
        Step const inverse = step->invert(d).value();
        Document const restored = after->apply(inverse).value();
        ASSERT_EQ(show(restored), show(d)) << "step " << step->from << ".." << step->to;
        ASSERT_EQ(restored, d);
    }
    EXPECT_GT(applied, rounds);
}

TEST(Properties, ChangeToAppliedGivesTheOtherDocument)
{
    RandomDocuments random(2);
    for (int i = 0; i < rounds; ++i) {
        Document const a = random.document();
        Document b = a;
        // Either a few random edits of `a`, or an unrelated document.
        if (random.chance(0.8)) {
            // Each edit is drawn for the current b, not for a, since positions shift after every
            // step. Edits that fail are dropped, so b can still equal a, and then no change is
            // expected.
            for (int k = 0; k < 3; ++k) {
                if (auto step = random.step(b)) {
                    if (auto next = b.apply(*step)) {
                        b = *next;
                    }
                }
            }
        } else {
            b = random.document();
        }
        auto const change = a.change_to(b);
        if (a == b) {
            EXPECT_FALSE(change);
            continue;
        }
        ASSERT_TRUE(change) << show(a) << " -> " << show(b);
        auto const result = a.apply(*change);
        ASSERT_TRUE(result) << result.error().message();
        ASSERT_EQ(show(*result), show(b));
    }
}

TEST(Properties, ChangeToOfEmojiEdits)
{
    // Emoji that share their leading bytes, next to repeats of themselves.
    std::vector<std::string> const texts{"😀", "😃", "😀😀", "😀😃😀", "a😀", "😀a", "😃😃😃", "", "x😀😀y"};
    for (std::string const& x : texts) {
        for (std::string const& y : texts) {
            // An empty string becomes a paragraph with no children rather than one holding an
            // empty text node.
            Document const a = doc(x.empty() ? p() : p(x));
            Document const b = doc(y.empty() ? p() : p(y));
            auto const change = a.change_to(b);
            ASSERT_EQ(change.has_value(), x != y) << x << " -> " << y;
            if (change) {
                ASSERT_EQ(show(a.apply(*change).value()), show(b)) << x << " -> " << y;
            }
        }
    }
}

TEST(Properties, WritingThenReadingGivesTheDocumentBack)
{
    RandomDocuments random(3);
    for (int i = 0; i < rounds; ++i) {
        Document const d = random.document();
        auto const compact = Document::from_page_content(d.to_json());
        ASSERT_TRUE(compact) << compact.error().message() << "\n" << d.to_json();
        ASSERT_EQ(*compact, d) << d.to_json();
        ASSERT_EQ(Document::from_page_content(d.to_pretty_json()).value(), d);

        Position a = random.below(d.content_size() + 1);
        Position b = random.below(d.content_size() + 1);
        // The bounds run from 0 to the content size inclusive and are put in order first, so a
        // refusal here is not due to a reversed or outside range. A cut inside a character is one
        // that is refused.
        auto const cut = replace::slice(d, std::min(a, b), std::max(a, b));
        if (!cut) {
            continue;
        }
        Slice const& slice = *cut;
        auto const read = Slice::from_json(slice.to_json());
        ASSERT_TRUE(read) << read.error().message() << "\n" << slice.to_json();
        ASSERT_EQ(*read, slice) << slice.to_json();
    }
}

TEST(Properties, ASlicePutBackOverItsOwnRangeChangesNothing)
{
    RandomDocuments random(4);
    for (int i = 0; i < rounds; ++i) {
        Document const d = random.document();
        Position a = random.below(d.content_size() + 1);
        Position b = random.below(d.content_size() + 1);
        if (a > b) {
            std::swap(a, b);
        }
        auto const slice = replace::slice(d, a, b);
        if (!slice) {
            continue;
        }
        // The slice keeps its open depths, so nodes cut at either end must join up again with the
        // halves left in the document.
        auto const same = d.apply(Step::replace(a, b, *slice));
        ASSERT_TRUE(same) << same.error().message();
        ASSERT_EQ(show(*same), show(d)) << a << ".." << b;
    }
}

TEST(Properties, ATransactionsInversesUndoItInReverse)
{
    RandomDocuments random(5);
    for (int i = 0; i < rounds / 4; ++i) {
        Document const start = random.document();
        Transaction tr(start);
        for (int k = 0; k < 6; ++k) {
            if (auto step = random.step(tr.doc())) {
                (void)tr.step(*step);
            }
        }
        Document undone = tr.doc();
        // Inverse k fits the document as it stood right after step k, so the last must be undone
        // first. The test k-- > 0 compares before it decrements: with two inverses the body sees
        // 1, then 0, and the unsigned index is never used after wrapping.
        for (std::size_t k = tr.inverted().size(); k-- > 0;) {
            undone = undone.apply(tr.inverted()[k]).value();
        }
        ASSERT_EQ(show(undone), show(start));
        for (Range const& range : tr.changed_ranges()) {
            EXPECT_LE(range.from, range.to);
            // The ranges are checked against the final document, because they must be in its
            // coordinates even when a later step moved or shrank an earlier change.
            EXPECT_LE(range.to, tr.doc().content_size());
        }
    }
}

}  // namespace
}  // namespace document
