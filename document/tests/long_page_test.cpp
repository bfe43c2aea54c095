#include <gtest/gtest.h>

#include <random>

#include "document/step.h"
#include "document/tests/builders.h"
#include "document/tests/random_documents.h"
#include "document/transaction.h"

// Long child lists find positions by binary search and, when copied with one child replaced, borrow
// the other children from the list before. These tests hold old and new versions in every order,
// so that a child released too early or never shows (under the address sanitizer) as a fault.
namespace document {
namespace {

using namespace testing;

Document page_of(std::size_t paragraphs)
{
    std::vector<Node> blocks;
    for (std::size_t i = 0; i < paragraphs; ++i) {
        // Sizes vary, and every tenth paragraph is empty (size 2).
        blocks.push_back(i % 10 == 9 ? p() : p(std::string(1 + i % 7, 'a')));
    }
    return Document(Node::element(NodeKind::doc(), std::move(blocks)).value());
}

TEST(LongPage, FindingAChildAgreesWithWalkingTheList)
{
    for (std::size_t count : {3u, 63u, 64u, 150u}) {
        Document const page = page_of(count);
        Fragment const& children = page.root()->children();
        std::size_t index = 0;
        std::size_t start = 0;
        for (std::size_t offset = 0; offset <= children.total_size(); ++offset) {
            if (index < children.count() && offset > start && start + children[index]->size() <= offset) {
                start += children[index]->size();
                ++index;
            }
            auto const [found, found_start] = children.find(offset);
            ASSERT_EQ(found, index) << count << " children, offset " << offset;
            ASSERT_EQ(found_start, start) << count << " children, offset " << offset;
        }
    }
}

TEST(LongPage, TypingKeepsEveryVersionIntactAndUndoable)
{
    std::mt19937 random(11);
    Document const original = page_of(300);
    std::vector<Document> versions{original};
    Transaction tr(original);
    // Far more steps than a list may borrow in a row, at random places, some in one paragraph.
    for (int i = 0; i < 200; ++i) {
        Document const& now = tr.doc();
        Position at = random() % (now.content_size() + 1);
        while (!position::resolve(now, at)->parent()->is_textblock()) {
            at = (at + 1) % (now.content_size() + 1);
        }
        std::string const typed(1, static_cast<char>('a' + i % 26));
        ASSERT_TRUE(tr.step(Step::replace(at, at, Slice({t(typed)}, 0, 0))));
        if (i % 7 == 0) {
            versions.push_back(tr.doc());
        }
    }
    Document const last = tr.doc();
    std::string const last_json = last.to_json();

    // Drop the versions in a scrambled order, then check the newest and undo back to the first.
    std::shuffle(versions.begin() + 1, versions.end(), random);
    while (versions.size() > 1) {
        versions.pop_back();
    }
    EXPECT_EQ(last.to_json(), last_json);
    EXPECT_EQ(Document::from_page_content(last_json).value(), last);
    Document undone = last;
    for (std::size_t k = tr.inverted().size(); k-- > 0;) {
        undone = undone.apply(tr.inverted()[k]).value();
    }
    EXPECT_EQ(undone, original);
    EXPECT_EQ(undone.to_json(), original.to_json());
}

TEST(LongPage, RandomStepsAndTheirInversesOnALongPage)
{
    RandomDocuments random(12);
    for (int round = 0; round < 6; ++round) {
        Document const start = random.document(120);
        Transaction tr(start);
        for (int k = 0; k < 60; ++k) {
            if (auto step = random.step(tr.doc())) {
                (void)tr.step(*step);
            }
        }
        EXPECT_EQ(Document::from_page_content(tr.doc().to_json()).value(), tr.doc());
        Document undone = tr.doc();
        for (std::size_t k = tr.inverted().size(); k-- > 0;) {
            undone = undone.apply(tr.inverted()[k]).value();
        }
        ASSERT_EQ(show(undone), show(start));
        ASSERT_EQ(undone, start);
    }
}

TEST(LongPage, AStepThatOutlivesItsDocumentStillHoldsWhatItNeeds)
{
    std::optional<Document> page = page_of(100);
    std::optional<Document> typed = page->apply(Step::replace(5, 5, Slice({t("x")}, 0, 0))).value();
    std::optional<Document> twice = typed->apply(Step::replace(6, 6, Slice({t("y")}, 0, 0))).value();
    page.reset();
    typed.reset();
    EXPECT_EQ(show(twice->root()->child(1)), R"(paragraph("axya"))");
    EXPECT_EQ(twice->root()->child_count(), 100u);
}

TEST(LongPage, ReplacingTheTallestChildLowersTheHeight)
{
    std::vector<Node> blocks(80, p("a"));
    blocks[40] = quote(quote(p("deep")));
    Node const root = Node::element(NodeKind::doc(), blocks).value();
    EXPECT_EQ(root->height(), 5);
    Node const flat = Node::with_child(root, 40, p("flat")).value();
    EXPECT_EQ(flat->height(), 3);
    Node const deeper = Node::with_child(flat, 3, quote(quote(quote(p("x"))))).value();
    EXPECT_EQ(deeper->height(), 6);
    EXPECT_FALSE(Node::with_child(root, 80, p()));
    EXPECT_FALSE(Node::with_child(root, 0, t("text at the top")));
}

}  // namespace
}  // namespace document
