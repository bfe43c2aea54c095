// The chat turn's pure rules: the prompts an empty chat offers, the page snapshot and its limits,
// the history window, the copied text of an answer, the failed message's words and the answer
// in progress.

#include <gtest/gtest.h>

#include "document/tests/builders.h"
#include "workspace/chat/answer_actions.h"
#include "workspace/chat/editor_snapshot.h"
#include "workspace/chat/outcome.h"
#include "workspace/chat/suggestions.h"
#include "workspace/chat/turn/answering.h"
#include "workspace/chat/turn/turn.h"

namespace workspace::chat {
namespace {

using api::lens::Persona;
using namespace document::testing;
using editor_snapshot::cut_short;

// The hash folds in one UTF-16 unit at a time as hash * 31 + unit in 32 unsigned bits, and its
// remainder by the pool's size is the index of the first prompt. Changing the hash would change
// which prompts a given key shows.
TEST(Suggestions, RotationStartsWhereTheKeysHashLeavesThePool)
{
    std::vector<std::string_view> const twelve{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
    EXPECT_EQ(suggestions::prompt_hash("abc:chat"), 1220828016u);
    // 1220828016 is a multiple of 12, so the remainder is 0 and the rotation starts at "a".
    EXPECT_EQ(suggestions::rotated(twelve, "abc:chat", 3), (std::vector<std::string_view>{"a", "b", "c"}));
    // "k" hashes to 107, which leaves 11: the last prompt, then the first two.
    EXPECT_EQ(suggestions::prompt_hash("k") % 12, 11u);
    EXPECT_EQ(suggestions::rotated(twelve, "k", 3), (std::vector<std::string_view>{"l", "a", "b"}));

    std::vector<std::string_view> const one{"only"};
    EXPECT_EQ(suggestions::rotated(one, "any", 1), one);
    // A count that reaches the pool's size gives the pool back in its own order, unrotated: "any"
    // hashes to 96748, which leaves 4 by 12, yet the list still starts at "a" and not at "e".
    EXPECT_EQ(suggestions::rotated(twelve, "any", 12), twelve);
    EXPECT_EQ(suggestions::rotated(twelve, "any", 20), twelve);
    // An empty pool has to be answered before the remainder is taken, since a remainder by zero is
    // undefined.
    EXPECT_TRUE(suggestions::rotated({}, "any", 2).empty());

    // U+1F600 is the surrogate pair D83D DE00: both units are hashed.
    EXPECT_EQ(suggestions::prompt_hash("\xF0\x9F\x98\x80"), 0xD83Du * 31u + 0xDE00u);
}

// Three prompts come back whether no persona, one or several are chosen; what changes is the pool
// they are drawn from and whether they are marked as lens prompts.
TEST(Suggestions, ThePersonasChosenPickThePools)
{
    auto const none = suggestions::suggestions("abc", {});
    ASSERT_EQ(none.size(), 3u);
    EXPECT_EQ(none[0], (suggestions::Suggestion{"Find weak spots on this page", false}));

    std::vector<Persona> const critic{Persona::critic};
    auto const single = suggestions::suggestions("abc", critic);
    ASSERT_EQ(single.size(), 3u);
    EXPECT_EQ(single[0], (suggestions::Suggestion{"Critique this page", true}));
    EXPECT_TRUE(single[1].lens && single[2].lens);

    // The shared pool follows the fixed persona order; the key the chosen order.
    std::vector<Persona> const critic_poet{Persona::critic, Persona::poet};
    std::vector<Persona> const poet_critic{Persona::poet, Persona::critic};
    // The expected pool is five prompts followed by one for the critic and one for the poet. It is
    // written once for both choosing orders, because only the key may differ between them.
    std::vector<std::string_view> const shared{"What do you think of this page?",
                                               "What is working and not working on this page?",
                                               "What should I revise first on this page?",
                                               "Where does this page feel unclear?",
                                               "What is the strongest part of this page?",
                                               "Critique this page",
                                               "Where could this page be more vivid?"};
    for (auto const& chosen : {critic_poet, poet_critic}) {
        std::string keys = chosen[0] == Persona::critic ? "critic,poet" : "poet,critic";
        auto const several = suggestions::suggestions("abc", chosen);
        // The indexing below needs three entries, so a wrong count has to end the test here
        // instead of reading past the end.
        ASSERT_EQ(several.size(), 3u) << keys;
        // The two shared prompts fill the second and third places. The chosen order is part of the
        // key, so "critic,poet" and "poet,critic" may start at different places in the same pool.
        auto const expected = suggestions::rotated(shared, "abc:lens:shared:" + keys, 2);
        EXPECT_EQ(several[1].text, expected[0]) << keys;
        EXPECT_EQ(several[2].text, expected[1]) << keys;
    }
}

// The mark that replaces the cut text counts as one unit of the limit. "abcd" at 3 therefore keeps
// two letters and the mark, while "abc" at 3 fits and is left alone.
TEST(Snapshot, CutShortCountsUtf16UnitsAndNeverSplitsACharacter)
{
    struct Case {
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    std::string const face = "\xF0\x9F\x98\x80";
    // In the last two cases a limit of 3 leaves two units beside the mark. After "a" only one is
    // free, too few for the face's two, so the face goes whole; a leading face fills both and
    // stays.
    Case const cases[] = {
        {"abc", 3, "abc"},
        {"abcd", 3, "ab…"},
        {std::string(16000, 'x'), 16000, std::string(16000, 'x')},
        {std::string(16001, 'x'), 16000, std::string(15999, 'x') + "…"},
        // "a" and the face are three units: a limit of 3 keeps them, of 2 leaves "a" and the mark.
        {"a" + face, 3, "a" + face},
        {"a" + face + "b", 3, "a…"},
        {face + face, 3, face + "…"},
    };
    for (auto const& c : cases) {
        // Only the first 20 bytes are printed, which keeps the 16000-character cases from flooding
        // a failure message.
        EXPECT_EQ(cut_short(c.text, c.limit), c.expected) << c.text.substr(0, 20) << " / " << c.limit;
    }
}

// A part is a run of text within one text block, and it carries the kind of that block, not of the
// quote or list around it. A rule holds no text and gives no part.
TEST(Snapshot, ThePagesPartsFollowItsBlocksAndLineBreaks)
{
    struct Case {
        char const* what;
        document::Document page;
        std::vector<std::pair<std::string, std::string_view>> parts;
    };
    // One hard break becomes a line feed inside the part, two in a row end the part and start
    // another, and a part of white space alone is dropped.
    Case const cases[] = {
        {"one hard break joins", doc(p("a", br(), "b")), {{"a\nb", "paragraph"}}},
        {"two hard breaks split", doc(p("a", br(), br(), "b")), {{"a", "paragraph"}, {"b", "paragraph"}}},
        {"white space only", doc(p("   ")), {}},
        {"inside quotes and lists, not rules", doc(quote(p("q")), hr(), ul(li(p("item")))), {{"q", "paragraph"}, {"item", "paragraph"}}},
        {"headings and code", doc(h(1, "Title"), code("let x")), {{"Title", "heading"}, {"let x", "codeBlock"}}},
    };
    for (auto const& c : cases) {
        std::vector<editor_snapshot::Part> parts;
        editor_snapshot::collect_parts(c.page, c.page.root(), 0, parts);
        // Both lists are indexed together below, so their lengths must match first.
        ASSERT_EQ(parts.size(), c.parts.size()) << c.what;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].text, c.parts[i].first) << c.what;
            EXPECT_EQ(parts[i].kind, c.parts[i].second) << c.what;
        }
    }
    // Positions: the first paragraph's text starts at 1, after its opening boundary.
    auto const page = doc(p("ab"), p("cd"));
    // Each block boundary takes one position. "ab" fills 1 to 3, its paragraph closes at 4, the
    // next opens there, and "cd" fills 5 to 7.
    std::vector<editor_snapshot::Part> parts;
    editor_snapshot::collect_parts(page, page.root(), 0, parts);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].from, 1u);
    EXPECT_EQ(parts[0].to, 3u);
    EXPECT_EQ(parts[1].from, 5u);
    EXPECT_EQ(parts[1].to, 7u);
}

TEST(Snapshot, BlocksAreNumberedPerKindAndBoundedAt120)
{
    auto const page = doc(h(1, "One"), p("a"), h(2, "Two"), p("b"), p("c"));
    // Equal ends make a collapsed selection, which still gives a full snapshot of the page but an
    // empty selected text.
    auto const snap = editor_snapshot::snapshot(page, 2, 2, {"project-1", "page-1", 3});
    std::vector<std::pair<std::string, std::string>> ids;
    for (auto const& block : snap.current_document.blocks) {
        ids.emplace_back(block.id, block.label);
    }
    // Each kind has its own counter, so the paragraph between the two headings does not push the
    // second heading to 3. The blocks themselves stay in page order.
    EXPECT_EQ(ids, (std::vector<std::pair<std::string, std::string>>{{"document_heading_1", "Heading 1"},
                                                                     {"document_paragraph_1", "Paragraph 1"},
                                                                     {"document_heading_2", "Heading 2"},
                                                                     {"document_paragraph_2", "Paragraph 2"},
                                                                     {"document_paragraph_3", "Paragraph 3"}}));
    EXPECT_TRUE(snap.selection.is_collapsed);
    EXPECT_EQ(snap.selection.text, "");
    EXPECT_EQ(snap.current_document.label, "Current page or chapter");
    EXPECT_EQ(snap.current_document.text, "One\n\na\n\nTwo\n\nb\n\nc");
    EXPECT_EQ(snap.current_document.to_position, page.content_size());
    EXPECT_EQ(snap.page_number, 3u);

    std::vector<document::Node> many;
    for (int i = 0; i < 130; ++i) {
        many.push_back(p("x"));
    }
    // The nodes are moved into the page, so the vector must not be read after this.
    document::Document const long_page(document::Node::element_node(document::NodeKind::doc(), std::move(many)));
    // Each paragraph of one letter takes three positions, so 1 to 6 runs from the first "x" to the
    // end of the second paragraph. The selected text joins the two with a blank line, as the
    // page's text does.
    auto const bounded = editor_snapshot::snapshot(long_page, 1, 6, {"project-1", "page-1", 1});
    EXPECT_EQ(bounded.current_document.blocks.size(), 120u);
    // Blocks beyond the limit are counted, not silently lost: 130 less 120 leaves 10.
    EXPECT_EQ(bounded.current_document.omitted_blocks_count, 10u);
    EXPECT_FALSE(bounded.selection.is_collapsed);
    EXPECT_EQ(bounded.selection.text, "x\n\nx");
}

// Blank messages are passed over before the window is counted, so they take no place in it. The
// texts are sent trimmed: " m7 " goes out as "m7".
TEST(History, TheNewest24NonBlankMessagesGoBackOldestFirst)
{
    std::vector<Message> messages;
    for (int i = 0; i < 30; ++i) {
        messages.push_back(Message{.text = fmt::format(" m{} ", i), .from_writer = i % 2 == 0});
    }
    // The blank message stands between m27 and m28, inside the newest 24, where it would cost m7
    // its place if it were counted.
    messages.insert(messages.begin() + 28, Message{.text = "   "});
    messages.push_back(Message{.text = "undo note", .client_event = api::proposals::ResolutionEvent{}});
    auto const history = turn::history(messages);
    ASSERT_EQ(history.size(), 24u);
    // The undo note and m29 back to m7 make 1 + 23 = 24 messages. Since 7 is odd, m7 is not the
    // writer's and its role is Assistant.
    EXPECT_EQ(history.front().content, "m7");
    EXPECT_EQ(history[history.size() - 2].content, "m29");
    EXPECT_EQ(history.back().content, "undo note");
    EXPECT_EQ(history.back().role, realtime::chat::Role::Event);
    EXPECT_EQ(history.front().role, realtime::chat::Role::Assistant);

    auto const request = turn::chat_request("  Hi ", messages, std::nullopt, std::nullopt, {"project-1", 4, "model-a", std::nullopt});
    // Unlike the history, the new message is sent as typed, with its blanks. Options given as
    // nullopt leave their fields of the request unset.
    EXPECT_EQ(request.message, "  Hi ");
    EXPECT_FALSE(request.chat_session_id);
    EXPECT_FALSE(request.turn_mode);
    EXPECT_FALSE(request.chat_settings);
}

// Only fences of passage text and passage markers are removed, and the prose between them is kept.
// Line ends come out as line feeds and the whole answer is trimmed, which is why the indented
// fence loses its first blank but keeps the one before its end.
TEST(CopyText, PassageFencesAndMarkersAreTakenOut)
{
    struct Case {
        char const* what;
        std::string answer;
        std::string copied;
    };
    // A passage fence needs at least three backticks at the start of its line and a closing line
    // to match. A marker takes the blanks around it and the line break after it along, so "a" and
    // "b" meet as "ab".
    Case const cases[] = {
        {"a passage fence and its end marker", "First line\r\n```passage\r\nThe prose.\r\n```\r\n<!-- passage:end -->\r\nLast line",
         "First line\nThe prose.\nLast line"},
        {"two backticks stay", "``passage\nx\n``", "``passage\nx\n``"},
        {"an indented fence stays", " ```passage\nx\n ```", "```passage\nx\n ```"},
        {"a code fence stays", "```cpp\nint x;\n```", "```cpp\nint x;\n```"},
        {"four backticks close only on four", "````story\na\n```\nb\n````  \nc", "a\n```\nb\nc"},
        {"an unclosed passage keeps its lines", "```passage\nopen", "```passage\nopen"},
        {"other comments stay", "a <!-- note --> b", "a <!-- note --> b"},
        {"a marker with its blanks", "a  <!-- passage:start -->  \nb", "ab"},
        {"an unclosed comment stays", "a <!-- passage:start", "a <!-- passage:start"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(answer_actions::copy_text(c.answer), c.copied) << c.what;
    }
}

TEST(Answering, FailedMessagesRoundsAndProposals)
{
    using realtime::chat::MessageFailure;
    struct Case {
        MessageFailure failure;
        std::string text;
    };
    // Each failure is its code, its message and whether it is meant for the user. The timeout case
    // shows that a message not meant for the user is hidden behind the general sentence, with
    // conflict as the exception.
    Case const cases[] = {
        {{"quota", " Over the limit. ", true}, "Over the limit.\n\nError code: quota"},
        {{"", "Over the limit.", true}, "Over the limit."},
        {{"conflict", "Page moved.", false}, "Page moved.\n\nError code: conflict"},
        {{"timeout", "Took too long.", false}, "Sorry, something went wrong."},
        {{"quota", "   ", true}, "Sorry, something went wrong."},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(turn::answering::failed_text(c.failure), c.text) << c.failure.code;
    }

    turn::answering::Answering turn;
    // With the start at the clock's zero, the offsets passed to write are themselves the elapsed
    // times.
    turn.started = vorn::Instant{};
    turn.write("one ", 1, vorn::Instant{} + std::chrono::seconds(2));
    turn.write("two", 2, vorn::Instant{} + std::chrono::seconds(3));
    EXPECT_EQ(turn.text, "one two");
    EXPECT_EQ(turn.reasoning.elapsed, std::chrono::seconds(2)) << "fixed at the first text";
    // Dropping the later round keeps the time taken at the first text; only dropping the last one
    // left clears it.
    turn.discard_round(2);
    EXPECT_EQ(turn.text, "one ");
    EXPECT_TRUE(turn.reasoning.elapsed);
    turn.discard_round(1);
    EXPECT_FALSE(turn.reasoning.elapsed) << "no round left";

    api::proposals::EditorProposal first;
    first.proposal_id = "p1";
    first.proposed_text = "first";
    // The copy keeps the id p1 and differs only in its text, so the check below shows which of the
    // two was held.
    api::proposals::EditorProposal second = first;
    second.proposed_text = "second";
    turn.propose(proposals::Proposal{first});
    turn.propose(proposals::Proposal{second});
    ASSERT_EQ(turn.proposals.size(), 1u);
    EXPECT_EQ(std::get<api::proposals::EditorProposal>(turn.proposals[0].kind).proposed_text, "first");
}

// The meta is filled step by step and not reset: at the last check both the reason and the
// feedback are set, so the result shows which one wins.
TEST(Outcome, FeedbackComesBeforeACannotApplyReason)
{
    api::chat_meta::MessageMeta meta;
    EXPECT_FALSE(Outcome::of(meta));
    meta.cannot_apply = api::chat_meta::CannotApply{"Nothing to tighten."};
    EXPECT_EQ(Outcome::of(meta), (Outcome{Outcome::CannotApply{"Nothing to tighten."}}));
    meta.feedback = api::chat_meta::PassageFeedback{api::chat_meta::PassageFeedback::Issues{}};
    EXPECT_EQ(Outcome::of(meta), (Outcome{Outcome::Issues{}}));
}

}  // namespace
}  // namespace workspace::chat
