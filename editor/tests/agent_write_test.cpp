/*
 * Checks how text from the companion gets its place on the page, both when written at once and
 * when shown first as a live draft. Each test builds a page from notation in which "|" is the
 * caret, acts through the editor's update and reads the state back. A draft is kept apart from the
 * document as numbered parts under one id: chunks with that id add to it, another id replaces it,
 * and writing text drops it. How much of a part shows is worked out from arrival times and a given
 * instant, so typing can be checked without waiting.
 */
#include <gtest/gtest.h>

#include "editor/tests/editing_fixture.h"

// GCC 12 loses track of a place request's empty anchor once its building is inlined into these
// updates, and warns of a read of the unset string; an empty optional is never read.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace {

using editor::Editor;
using editor::agent::AgentError;
using editor::agent::draft::PlaceRequest;
using editor::agent::write::Placement;
using editor::notation::print;
using editor::testing::EditingFixture;
using Kind = AgentError::Kind;
using Ctx = vorn::Context<Editor>;
using namespace std::chrono_literals;

// The text around the place decides how new text joins it. After "Hello," the sentence is
// unfinished, so "world" runs on with a space; after "Done." it starts a paragraph of its own,
// ahead of the empty one at the end.
TEST(WriteText, GoesWhereThePlacementSays)
{
    struct Case {
        char const* page;
        Placement placement;
        std::optional<std::string_view> anchor;
        char const* text;
        std::string expected;
    };
    // A page with nothing but blank paragraphs is replaced as a whole. At the cursor a space is
    // added only if none is there yet, and a cursor at the start of a text puts the new text in
    // its own paragraph before it. Despite its name, ParagraphEnd with an anchor writes right
    // after the anchor, not at the paragraph's end. An anchor found twice counts as a changed
    // place, and empty text as unplaced.
    std::vector<Case> const cases{
        {"<p>|Hello,</p>", Placement::End, {}, "world", "<p>Hello, world</p>"},
        {"<p>|Done.</p><p></p>", Placement::End, {}, "Next", "<p>Done.</p><p>Next</p><p></p>"},
        {"<p>|</p><p> </p>", Placement::After, {}, "New\n\nTwo", "<p>New</p><p>Two</p>"},
        {"<p>|text</p>", Placement::Cursor, {}, "New", "<p>New</p><p>text</p>"},
        {"<p>ab|</p>", Placement::Cursor, {}, "cd", "<p>ab cd</p>"},
        {"<p>ab |</p>", Placement::Cursor, {}, "cd", "<p>ab cd</p>"},
        {"<p>|one</p><p>two</p>", Placement::Before, "two", "mid", "<p>one</p><p>mid</p><p>two</p>"},
        {"<p>|one</p><p>two</p>", Placement::After, "one", "mid", "<p>one</p><p>mid</p><p>two</p>"},
        {"<p>|one two</p><p>end</p>", Placement::ParagraphEnd, "one", "1", "<p>one 1 two</p><p>end</p>"},
        {"<p>|x</p><p>x</p>", Placement::Before, "x", "y", "error " + std::to_string(int(Kind::DraftPlaceChanged))},
        {"<p>|x</p>", Placement::End, {}, "", "error " + std::to_string(int(Kind::Unplaced))},
    };
    for (Case const& c : cases) {
        EditingFixture f(c.page);
        auto const result =
            f.update([&](Editor& e, Ctx& cx) { return e.write_text("k", c.placement, c.anchor, c.text, cx); });
        std::string const got =
            result ? print(f.read().document()) : "error " + std::to_string(int(result.error().kind));
        EXPECT_EQ(got, c.expected) << c.page << " + " << c.text;
        // Fresh ink marks what was written, so a refusal leaves no batch.
        EXPECT_EQ(f.read().fresh_ink().batches.size(), result ? 1u : 0u) << c.page;
    }
}

TEST(WriteText, DropsTheDraftAndIsUndoneAsOneChange)
{
    EditingFixture f("<p>|Hello,</p>");
    f.update([](Editor& e, Ctx& cx) { e.show_draft("d", 0, "draft", PlaceRequest::at(Placement::End), cx); });
    ASSERT_TRUE(f.read().draft());
    // The write's key "w" is not the draft's id "d"; the draft goes all the same.
    ASSERT_TRUE(f.update([](Editor& e, Ctx& cx) { return e.write_text("w", Placement::End, {}, "world", cx); }));
    EXPECT_FALSE(f.read().draft());
    ASSERT_TRUE(f.update([](Editor& e, Ctx& cx) { return e.undo_agent_change("w", cx); }));
    // The draft's words were never part of the page, so undoing the write leaves just the original
    // text.
    EXPECT_EQ(print(f.read().document()), "<p>Hello,</p>");
}

TEST(LiveDraft, TypesEachChunkOverTicks)
{
    EditingFixture f("<p>|Start.</p>");
    f.update([](Editor& e, Ctx& cx) {
        e.show_draft("d", 0, "abcdefghijklmnopqrstuvwx", PlaceRequest::at(Placement::End), cx);
    });
    auto const& part = f.read().draft()->parts.at(0);
    // "Start." is a finished sentence, so the draft stands as a block of its own and gets no
    // leading space.
    EXPECT_EQ(part.kind, editor::agent::draft::DraftPart::Kind::BetweenBlocks);
    vorn::Instant const start = part.arrivals.times.front().at;
    EXPECT_EQ(part.typed(start, false), 0u);
    // Two characters show after one tick, so the 24 letters need 12 ticks.
    EXPECT_EQ(part.typed(start + editor::agent::draft::typing::tick, false), 2u);
    EXPECT_EQ(part.typed(start + 12 * editor::agent::draft::typing::tick, false), 24u);
    vorn::Duration const settles = f.update([](Editor& e, Ctx& cx) { return e.draft_settles_in(cx.app()); });
    double const settles_ms = std::chrono::duration<double, std::milli>(settles).count();
    EXPECT_NEAR(settles_ms, 200.0, 1.0);

    // Line feeds at the end of what arrived wait for the next chunk.
    f.update([](Editor& e, Ctx& cx) { e.show_draft("d", 1, "line\n\n", PlaceRequest::at(Placement::End), cx); });
    auto const& second = f.read().draft()->parts.at(1);
    // A second is ample for six characters, so the count of 4 comes from holding back the two line
    // feeds. Turning motion off doesn't release them either.
    EXPECT_EQ(second.typed(second.arrivals.times.back().at + 1s, false), 4u);
    EXPECT_EQ(second.typed(second.arrivals.times.back().at + 1s, true), 4u);

    // A chunk for a paragraph with no part and no place is dropped.
    f.update([](Editor& e, Ctx& cx) { e.show_draft("d", 7, "lost", PlaceRequest::none(), cx); });
    EXPECT_EQ(f.read().draft()->parts.size(), 2u);
    // Another id starts over.
    f.update([](Editor& e, Ctx& cx) { e.show_draft("e", 0, "new", PlaceRequest::over("Start."), cx); });
    // Both parts of draft "d" are gone, leaving only the part of "e".
    ASSERT_EQ(f.read().draft()->parts.size(), 1u);
    // The part covers the passage it is to replace: "Start." has six characters, from 1 to 7.
    EXPECT_EQ(f.read().draft()->parts[0].from, 1u);
    EXPECT_EQ(f.read().draft()->parts[0].to, 7u);
    f.update([](Editor& e, Ctx& cx) { e.clear_draft(cx); });
    EXPECT_FALSE(f.read().draft());
}

TEST(LiveDraft, WithMotionOffShowsAtOnceAndIsSettled)
{
    EditingFixture f("<p>|Start,</p>");
    // Set before the draft is shown, so the first chunk already arrives with motion off.
    f.cx.update([](vorn::App& app) { app.reduced_motion = true; });
    f.update([](Editor& e, Ctx& cx) { e.show_draft("d", 0, "all of it", PlaceRequest::at(Placement::End), cx); });
    auto const& part = f.read().draft()->parts.at(0);
    EXPECT_EQ(part.arrivals.text, " all of it") << "a space after the unfinished sentence";
    // The whole text shows at the very instant of arrival, so there is nothing left to wait for
    // and the settling time is zero.
    EXPECT_EQ(part.typed(part.arrivals.times.front().at, true), part.arrivals.text.size());
    EXPECT_EQ(f.update([](Editor& e, Ctx& cx) { return e.draft_settles_in(cx.app()); }), vorn::Duration::zero());
}

TEST(LiveDraft, FollowsUntilTheWriterScrolls)
{
    EditingFixture f("<p>|Start.</p>");
    f.update([](Editor& e, Ctx& cx) { e.show_draft("d", 0, "a", PlaceRequest::at(Placement::End), cx); });
    EXPECT_TRUE(f.read().draft()->reveal);
    f.draw();
    // Stands for the writer's scrolling. The next chunk belongs to the same draft and must not
    // turn following back on, or the view would be pulled away from where the writer is reading.
    f.update([](Editor& e, Ctx&) { e.stop_following_draft(); });
    f.update([](Editor& e, Ctx& cx) { e.show_draft("d", 1, "b", PlaceRequest::at(Placement::End), cx); });
    EXPECT_FALSE(f.read().reveal_request());
}

}  // namespace
