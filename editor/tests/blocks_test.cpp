// Flattening pages into blocks, and keeping them through edits.

#include "editor/blocks.h"

#include <limits>

#include <gtest/gtest.h>

#include "editor/tests/page_blocks.h"

namespace {

using editor::TextIndex;
using editor::TextRange;
using editor::blocks::Blocks;
using editor::blocks::BlockKind;
using editor::blocks::ListMarker;
using editor::spellcheck::Misspellings;
using editor::notation::blocks_of;
using editor::notation::doc;

TEST(Blocks, SpaceBeforeEachBlockAndTheSpaceOwedAfterTheLast)
{
    struct Case {
        std::string_view page;
        std::vector<float> space_before;
        float trailing;
    } const cases[] = {
        {"<p>a</p><p>b</p>", {0.0f, 1.0f}, 0.0f},
        // The rule's own gap wins over the paragraphs' on both sides.
        {"<p>a</p><hr><p>b</p>", {0.0f, 1.75f, 1.75f}, 0.0f},
        // The list opens with its gap; items are 0.3 apart; the list's closing gap is still owed.
        {"<p>a</p><ul><li><p>b</p></li><li><p>c</p></li></ul>", {0.0f, 1.0f, 0.3f}, 1.0f},
        {"<h1>T</h1><p>a</p>", {2.7f, 1.3f}, 0.0f},
        {"<h6>T</h6>", {1.35f}, 0.65f},
        {"<blockquote><p>a</p></blockquote><p>b</p>", {1.35f, 1.35f}, 0.0f},
        {"<pre>x</pre><pre>y</pre>", {0.0f, 1.0f}, 0.0f},
        // Inside one item paragraphs sit flush.
        {"<ul><li><p>a</p><p>b</p></li></ul>", {1.0f, 0.0f}, 1.0f},
    };
    for (auto const& c : cases) {
        Blocks const blocks = blocks_of(c.page);
        ASSERT_EQ(blocks.size(), c.space_before.size()) << c.page;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_FLOAT_EQ(blocks[i].space_before, c.space_before[i]) << c.page << " block " << i;
        }
        EXPECT_FLOAT_EQ(blocks.trailing_space, c.trailing) << c.page;
    }
}

TEST(Blocks, KindsStartsContainersAndText)
{
    Blocks const blocks = blocks_of("<h2 center>T</h2><blockquote><ul><li><p>a<br>b</p></li></ul></blockquote><hr><pre>x</pre>");
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0].kind, BlockKind::heading(document::TextAlign::Center, 2));
    EXPECT_EQ(blocks[0].start, 1u);
    // doc > blockquote(3) > ul(4) > li(5) > p(6): the text starts at 7.
    EXPECT_EQ(blocks[1].start, 7u);
    EXPECT_EQ(blocks[1].text.view(), "a\nb");
    ASSERT_EQ(blocks[1].containers.size(), 2u);
    EXPECT_EQ(blocks[1].containers[0].kind, editor::blocks::Container::Kind::Quote);
    EXPECT_EQ(blocks[1].containers[0].position, 3u);
    EXPECT_TRUE(blocks[1].in_quote());
    EXPECT_EQ(blocks[1].text_end(), 10u);
    // A rule has no text positions: its start is its own position, after the quote's 11.
    EXPECT_TRUE(blocks[2].is_scene_break());
    EXPECT_EQ(blocks[2].start, 14u);
    EXPECT_EQ(blocks[2].text_end(), 14u);
    EXPECT_EQ(blocks[3].kind, BlockKind::code_block());
}

TEST(Blocks, ListMarkers)
{
    Blocks const numbered = blocks_of("<ol start=-2><li><p>a</p></li><li><p>b</p><p>c</p></li><li><p>d</p></li></ol>");
    ASSERT_EQ(numbered.size(), 4u);
    EXPECT_EQ(numbered[0].marker, ListMarker::numbered(-2));
    EXPECT_EQ(numbered[1].marker, ListMarker::numbered(-1));
    EXPECT_EQ(numbered[2].marker, std::nullopt);  // only the item's first block carries it
    EXPECT_EQ(numbered[3].marker, ListMarker::numbered(0));

    // An item opening with a nested list shows the nested item's marker, not its own. The schema
    // refuses such an item, so it is built without the check, as a page from elsewhere might be.
    using document::Node;
    using document::NodeKind;
    Node const inner = Node::element_node(
        NodeKind::ordered_list(5),
        {Node::element_node(NodeKind::list_item(), {doc("<p>a</p>").root()->child(0)})});
    Node const item = Node::element_node(NodeKind::list_item(), {inner, doc("<p>b</p>").root()->child(0)});
    Node const root = Node::element_node(NodeKind::doc(), {Node::element_node(NodeKind::bullet_list(), {item})});
    Blocks nested;
    nested.update(root);
    ASSERT_EQ(nested.size(), 2u);
    EXPECT_EQ(nested[0].marker, ListMarker::numbered(5));
    EXPECT_EQ(nested[1].marker, std::nullopt);
}

TEST(Blocks, NumbersSaturateAtTheLargestValue)
{
    // Stored pages clamp a list's start far below this; the walk still must not overflow.
    document::Node const list = doc("<ol><li><p>a</p></li><li><p>b</p></li></ol>").root()->child(0);
    editor::blocks::Walk walk;
    walk.list(list, 0, true, std::numeric_limits<std::int64_t>::max());
    auto const blocks = walk.take_blocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].marker, ListMarker::numbered(std::numeric_limits<std::int64_t>::max()));
    EXPECT_EQ(blocks[1].marker, ListMarker::numbered(std::numeric_limits<std::int64_t>::max()));
}

TEST(Blocks, AnEmptyDocumentHasNoBlocks)
{
    Blocks blocks;
    auto const change = blocks.update(document::Node::element_node(document::NodeKind::doc(), {}));
    EXPECT_TRUE(blocks.empty());
    EXPECT_EQ(blocks.trailing_space, 0.0f);
    EXPECT_EQ(change, (editor::blocks::Change{0, 0, 0}));
    EXPECT_EQ(blocks.nearest_text_position(7), 7u);
}

TEST(Blocks, EditingOneParagraphKeepsEveryOtherBlock)
{
    std::string page;
    for (int i = 0; i < 40; ++i) {
        page += "<p>paragraph number " + std::to_string(i) + " of a long page</p>";
    }
    document::Document const before = doc(page);
    for (std::size_t const edited : {std::size_t{0}, std::size_t{17}, std::size_t{39}}) {
        Blocks blocks;
        EXPECT_EQ(blocks.update(before.root()), (editor::blocks::Change{0, 0, 40}));
        std::size_t const witness = edited == 17 ? 18 : 17;
        blocks.blocks[witness].spelling = {Misspellings::State::Checked, {{TextIndex(0), TextIndex(4)}}};
        char const* witness_text = blocks[witness].text.view().data();

        document::Node const replacement = document::Node::element_node(
            blocks[edited].node->kind(), {document::Node::text_node("changed paragraph")});
        auto const root = document::Node::with_child(before.root(), edited, replacement);
        ASSERT_TRUE(root);
        EXPECT_EQ(blocks.update(*root), (editor::blocks::Change{edited, edited + 1, 1})) << edited;
        EXPECT_EQ(blocks[edited].text.view(), "changed paragraph");
        // Kept, not read again: the very same text, and its spelling with it.
        EXPECT_EQ(blocks[witness].text.view().data(), witness_text);
        EXPECT_EQ(blocks[witness].spelling.state, Misspellings::State::Checked);
    }
}

void updates_match_a_whole_walk(std::size_t copies)
{
    using document::Node;
    using document::NodeKind;
    document::Document const one = doc("<p>a</p><h2>b</h2><blockquote><p>c</p><p>d</p></blockquote>"
                                       "<ul><li><p>e</p></li></ul><hr><p>f</p><p>g</p>");
    std::vector<Node> kept;
    for (std::size_t i = 0; i < copies; ++i) {
        kept.insert(kept.end(), one.root()->children().begin(), one.root()->children().end());
    }
    Node const before_root = Node::element_node(NodeKind::doc(), kept);
    document::Document const before(before_root);
    // The cases edit the copy in the middle of the page.
    std::size_t const base = copies / 2 * one.root()->child_count();
    auto const paragraph = [](std::string_view text) { return Node::element_node(NodeKind::paragraph(), {Node::text_node(text)}); };
    auto const with = [&](std::size_t copy_at, std::size_t removed, std::vector<Node> added) {
        std::size_t const at = base + copy_at;
        std::vector<Node> children = kept;
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(at),
                       children.begin() + static_cast<std::ptrdiff_t>(at + removed));
        children.insert(children.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
        return Node::element_node(NodeKind::doc(), std::move(children));
    };
    Node const longer_quote =
        Node::element_node(NodeKind::blockquote(), {kept[base + 2]->child(0), kept[base + 2]->child(1), paragraph("d2")});
    struct Case {
        char const* name;
        Node after;
    };
    std::vector<Case> const cases{
        {"a paragraph typed into", with(5, 1, {paragraph("f typed")})},
        {"the last paragraph deleted", with(6, 1, {})},
        {"a paragraph added at the end", with(7, 0, {paragraph("h")})},
        {"the first paragraph deleted", with(0, 1, {})},
        {"a paragraph put after the quote", with(3, 0, {paragraph("new")})},
        {"a paragraph added inside the quote", with(2, 1, {longer_quote})},
        {"the scene break deleted", with(4, 1, {})},
        {"nothing changed", with(0, 0, {})},
    };
    for (Case const& c : cases) {
        Blocks edited;
        edited.update(before.root());
        edited.update(c.after);
        Blocks whole;
        whole.update(c.after);
        ASSERT_EQ(edited.size(), whole.size()) << c.name;
        EXPECT_EQ(edited.trailing_space, whole.trailing_space) << c.name;
        std::size_t words = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            words += whole[i].words;
        }
        EXPECT_EQ(whole.words(), words) << c.name;
        EXPECT_EQ(edited.words(), words) << c.name;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            EXPECT_EQ(edited[i].node, whole[i].node) << c.name << ", block " << i;
            EXPECT_EQ(edited[i].start, whole[i].start) << c.name << ", block " << i;
            EXPECT_EQ(edited[i].containers, whole[i].containers) << c.name << ", block " << i;
            EXPECT_EQ(edited[i].space_before, whole[i].space_before) << c.name << ", block " << i;
            EXPECT_EQ(edited[i].kind, whole[i].kind) << c.name << ", block " << i;
            EXPECT_EQ(edited[i].marker, whole[i].marker) << c.name << ", block " << i;
            EXPECT_EQ(edited[i].text.view(), whole[i].text.view()) << c.name << ", block " << i;
        }
        // And the next edit, on top of this one, still lines up with the page.
        Node const again = Node::with_child(c.after, 0, paragraph("first again")).value();
        edited.update(again);
        Blocks whole_again;
        whole_again.update(again);
        ASSERT_EQ(edited.size(), whole_again.size()) << c.name;
        EXPECT_EQ(edited.words(), whole_again.words()) << c.name;
        for (std::size_t i = 0; i < whole_again.size(); ++i) {
            EXPECT_EQ(edited[i].start, whole_again[i].start) << c.name << ", then block " << i;
            EXPECT_EQ(edited[i].space_before, whole_again[i].space_before) << c.name << ", then block " << i;
        }
    }
}

// After an edit only the children of the root that changed are walked again; the list must be
// the one a walk of the whole new page makes: starts and container positions after the edit moved,
// the space before the block after it and after the block before it (which may now be the last).
// The page is given short and as a long one of ten copies edited in its middle, whose children the
// list's index finds (a quote, a list and a rule right before an edit).
TEST(Blocks, AnUpdateAfterAnEditMatchesAWholeWalkOfTheNewPage)
{
    for (std::size_t const copies : {std::size_t{1}, std::size_t{10}}) {
        SCOPED_TRACE(copies);
        updates_match_a_whole_walk(copies);
    }
}

TEST(Blocks, MisspellingsSurviveOnlyWhileTheirWordIsUnchanged)
{
    struct Case {
        std::string_view old_text;
        std::string_view new_text;
        TextRange range;
        bool survives;
    } const cases[] = {
        {"teh cat", "teh cats", {TextIndex(0), TextIndex(3)}, true},    // typed further on
        {"teh cat", "tehx cat", {TextIndex(0), TextIndex(3)}, false},   // typed right after the word
        {"a teh", "a teh", {TextIndex(2), TextIndex(5)}, true},         // both end after it
        {"a teh", "a teh!", {TextIndex(2), TextIndex(5)}, false},
        {"x teh", "y teh", {TextIndex(2), TextIndex(5)}, true},         // typed before it
        {"teh cat", "the cat", {TextIndex(0), TextIndex(3)}, false},    // the word itself changed
        {"aéb", "aéb", {TextIndex(2), TextIndex(3)}, false},            // inside a character
        {"teh", "te", {TextIndex(0), TextIndex(3)}, false},             // past the new text
    };
    for (auto const& c : cases) {
        auto const kept = Misspellings::outdated(c.old_text, c.new_text, {c.range});
        EXPECT_EQ(kept.state, c.survives ? Misspellings::State::Outdated : Misspellings::State::Unchecked)
            << c.old_text << " -> " << c.new_text;
        EXPECT_EQ(kept.ranges.size(), c.survives ? 1u : 0u);
    }

    // Through an update: the changed block pairs with its old self and carries what survives.
    Blocks blocks = blocks_of("<p>one</p><p>teh cat</p>");
    blocks.blocks[1].spelling = {Misspellings::State::Checked, {{TextIndex(0), TextIndex(3)}}};
    blocks.update(doc("<p>one</p><p>teh cats</p>").root());
    EXPECT_EQ(blocks[1].spelling, (Misspellings{Misspellings::State::Outdated, {{TextIndex(0), TextIndex(3)}}}));
    // A change of the block count pairs nothing.
    blocks.update(doc("<p>one</p><p>teh catz</p><p>new</p>").root());
    EXPECT_EQ(blocks[1].spelling.state, Misspellings::State::Unchecked);
}

TEST(Blocks, WordsAreSeparatedBySpacesAndOutsideCodeByLineFeeds)
{
    EXPECT_EQ(blocks_of("<pre>a b\nc</pre>")[0].words, 2u);
    EXPECT_EQ(blocks_of("<p>a b<br>c</p>")[0].words, 3u);
    EXPECT_EQ(blocks_of("<p>  two   words </p>")[0].words, 2u);
    EXPECT_EQ(blocks_of("<p></p>")[0].words, 0u);
}

TEST(Blocks, PositionsAndBytesOfABlocksText)
{
    Blocks const blocks = blocks_of("<p>aé😀b</p>");
    auto const& b = blocks[0];
    struct Case {
        std::size_t byte;
        std::optional<document::Position> position;
    } const cases[] = {
        {0, 1}, {1, 2}, {2, std::nullopt}, {3, 3}, {5, std::nullopt}, {7, 5}, {8, 6}, {9, std::nullopt},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(b.position_at(TextIndex(c.byte)), c.position) << c.byte;
        if (c.position) {
            EXPECT_EQ(b.index_of(*c.position), TextIndex(c.byte));
        }
    }
    EXPECT_EQ(b.index_of(4), std::nullopt);  // between the halves of 😀
    EXPECT_EQ(b.index_of(0), std::nullopt);  // before the text
}

TEST(Blocks, TheBlockHoldingAPositionAndTheNearestTextPosition)
{
    // p(0): text 1..3; hr at 4; p(5): text 6..8.
    Blocks const blocks = blocks_of("<p>ab</p><hr><p>cd</p>");
    EXPECT_EQ(blocks.holding(3), 0u);
    EXPECT_EQ(blocks.holding(4), std::nullopt);
    EXPECT_EQ(blocks.holding(6), 2u);
    EXPECT_EQ(blocks.holding(0), std::nullopt);
    struct Case {
        document::Position position;
        document::Position nearest;
    } const cases[] = {{0, 1}, {2, 2}, {4, 3}, {5, 6}, {9, 8}};
    for (auto const& c : cases) {
        EXPECT_EQ(blocks.nearest_text_position(c.position), c.nearest) << c.position;
    }
    // Halfway between two blocks the following one wins.
    EXPECT_EQ(blocks_of("<p>ab</p><p>cd</p>").nearest_text_position(4), 5u);
}

TEST(Blocks, ARangeAsBytesOfOneBlock)
{
    Blocks const blocks = blocks_of("<p>ab</p><hr><p>cdé</p>");
    EXPECT_EQ(blocks[0].text_range(0, 100), (TextRange{TextIndex(0), TextIndex(2)}));
    EXPECT_EQ(blocks[2].text_range(0, 100), (TextRange{TextIndex(0), TextIndex(4)}));
    EXPECT_EQ(blocks[2].text_range(7, 9), (TextRange{TextIndex(1), TextIndex(4)}));
    EXPECT_EQ(blocks[1].text_range(0, 100), std::nullopt);  // a rule takes no tint
    EXPECT_EQ(blocks[0].text_range(3, 6), std::nullopt);    // ends where the text ends
    EXPECT_EQ(blocks[0].text_range(2, 2), std::nullopt);    // empty
}

}  // namespace
