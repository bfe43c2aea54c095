// Merging the writer's version into a live page's room as it opens, against the base both grew
// from: each paragraph stands for a top-level block.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "util/log_capture.h"
#include "workspace/writing_view/live_merge.h"

namespace workspace::writing_view::live {
namespace {

using document::Node;
using document::NodeKind;
using Paragraphs = std::vector<std::string>;

// Builds small pages from lists of strings, merges a writer's and a room's version against their
// base, and reads the result back as strings to compare. A table covers the ways two sides can
// change a few blocks; a second test uses a page of 2000 paragraphs and also looks for the warning
// that an overlap logs.
document::Document page(Paragraphs const& paragraphs)
{
    std::vector<Node> blocks;
    for (auto const& text : paragraphs) {
        blocks.push_back(Node::element_node(NodeKind::paragraph(), {Node::text_node(text)}));
    }
    return document::Document(Node::element_node(NodeKind::doc(), std::move(blocks)));
}

// The inverse of page(): it reads the first child of each block, which is enough because page()
// puts one text node in each paragraph. A block without children becomes an empty string, so it
// still counts.
Paragraphs paragraphs(document::Document const& document)
{
    Paragraphs texts;
    for (Node const& block : document.root()->children()) {
        texts.push_back(block->children().empty() ? std::string() : std::string(block->children().front()->text()));
    }
    return texts;
}

struct Case {
    char const* name;
    Paragraphs base, writer, room, merged;
    // Rows that leave this out expect a merge without overlap.
    bool overlapped = false;
};

TEST(LiveMerge, EachSidesChangesAreKeptAndOverlapsKeepBoth)
{
    // Where both sides changed the same place differently, the room's version comes first: base
    // "b", writer "w" and room "x" give "x", "w". A block the room deleted but the writer changed
    // stays and counts as an overlap, while an identical change appears once and does not.
    std::vector<Case> const cases{
        {"only the room changed", {"a", "b", "c"}, {"a", "b", "c"}, {"a", "x", "c"}, {"a", "x", "c"}},
        {"only the writer changed", {"a", "b", "c"}, {"a", "w", "c"}, {"a", "b", "c"}, {"a", "w", "c"}},
        // One span each from the first change to the last would touch here; the blocks do not.
        {"far-apart edits", {"a", "b", "c", "d", "e"}, {"a", "w", "c", "d", "e"}, {"a", "b", "c", "d", "x"}, {"a", "w", "c", "d", "x"}},
        {"neighbouring blocks", {"a", "b", "c"}, {"w", "b", "c"}, {"a", "x", "c"}, {"w", "x", "c"}},
        {"writer inserts, room deletes", {"a", "b", "c"}, {"a", "b", "n", "c"}, {"b", "c"}, {"b", "n", "c"}},
        {"writer deletes, room inserts", {"a", "b", "c"}, {"a", "c"}, {"a", "b", "c", "r"}, {"a", "c", "r"}},
        {"the same change on both sides", {"a", "b"}, {"a", "same"}, {"a", "same"}, {"a", "same"}},
        {"the same block changed apart", {"a", "b", "c"}, {"a", "w", "c"}, {"a", "x", "c"}, {"a", "x", "w", "c"}, true},
        {"both appended", {"a"}, {"a", "w"}, {"a", "r"}, {"a", "r", "w"}, true},
        {"the room emptied a block the writer changed", {"a", "b", "c"}, {"a", "w", "c"}, {"a", "c"}, {"a", "w", "c"}, true},
        {"nothing in common", {"a"}, {"w"}, {"x"}, {"x", "w"}, true},
    };
    for (auto const& c : cases) {
        // The order is base, writer, room; swapping the last two would reverse the pairs in the
        // overlapping rows.
        auto const merged = merge(page(c.base), page(c.writer), page(c.room));
        EXPECT_EQ(paragraphs(merged.document), c.merged) << c.name;
        EXPECT_EQ(merged.overlapped, c.overlapped) << c.name;
    }
}

TEST(LiveMerge, AnOverlapIsLoggedAndAFarApartEditOnALongPageIsNot)
{
    // Overlapping merges made earlier in the same process may have logged the same warning, which
    // would satisfy the search at the end.
    util::log::capture::clear();
    Paragraphs base;
    for (int i = 0; i < 2000; ++i) {
        base.push_back("paragraph " + std::to_string(i));
    }
    auto writer = base, room = base;
    writer[3] = "the writer's";
    room[1990] = "the room's";
    // The insertion moves the room's own change from index 1990 to 1991, but index 3 lies before
    // it, so the writer's change is still expected at 3.
    room.insert(room.begin() + 1000, "a new one");
    auto expected = room;
    expected[3] = "the writer's";
    auto const merged = merge(page(base), page(writer), page(room));
    EXPECT_EQ(paragraphs(merged.document), expected);
    EXPECT_FALSE(merged.overlapped);

    // Now both sides differ from the base at paragraph 3, and differently, so this merge has to
    // overlap.
    room[3] = "the room's too";
    EXPECT_TRUE(merge(page(base), page(writer), page(room)).overlapped);
    bool logged = false;
    for (auto const& record : util::log::capture::records()) {
        logged = logged || (record.target == std::string_view(target) && record.level == util::log::Level::warn &&
                            record.message == "the writer's edits and the live page's overlap; the page keeps both versions of those blocks");
    }
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace workspace::writing_view::live
