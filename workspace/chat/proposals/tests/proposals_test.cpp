// The proposal cards' model: the order of an answer's proposals, each card's words and notice,
// revised drafts, the refusal texts, and how a decision is read and settled with its note.

#include <gtest/gtest.h>

#include "workspace/chat/proposals/decision.h"

namespace workspace::chat::proposals {
namespace {

using api::proposals::CardFact;
using api::proposals::CardProposal;
using api::proposals::ChangeKind;
using api::proposals::EditorProposal;
using api::proposals::Occurrence;
using api::proposals::ReplaceProposal;
using api::proposals::Resolution;
using api::proposals::ResolvedKind;
using api::proposals::TargetKind;

// Exercises the proposal model without drawing anything. The helpers build one valid proposal of
// each kind, and a test changes just the field it is about, so a differing result points at that
// field. Decisions are tested through two pieces of state passed along together: `settle` writes
// to the transcript and the attempts, and `decision` reads both back.
EditorProposal edit(std::string id, std::uint32_t page = 3)
{
    EditorProposal e;
    e.proposal_id = std::move(id);
    e.page_id = "page-3";
    e.page_number = page;
    e.base_revision = 7;
    e.payload_hash = "hash";
    e.target.kind = TargetKind::range;
    e.target.from_position = 120;
    e.target.to_position = 480;
    e.proposed_text = "The lamp swung.";
    return e;
}

// Lists one occurrence per page, on pages 1, 2, 3 and so on, while the stated page total stays at
// 2. The subtitle check on six occurrences relies on this: it expects "2 pages" from the stated
// total, not six from the list.
ReplaceProposal replace(std::size_t occurrences)
{
    ReplaceProposal r{"r1", "lantern", "lamp", static_cast<std::uint32_t>(occurrences), 2, {}, true};
    for (std::size_t i = 0; i < occurrences; ++i) {
        r.occurrences.push_back(Occurrence{static_cast<std::uint32_t>(i + 1), "the lantern"});
    }
    return r;
}

// A new card with one quoted fact and no body text; tests that need a body or an update set those
// fields on a copy.
CardProposal card()
{
    return CardProposal{"c1", api::proposals::CardAction::create, std::nullopt, api::canvas::CardKind::Character, "Mara",
                        {CardFact{"Keeps the lamp", "she lit the lamp", 4}}, std::nullopt, true};
}

// The status is 409 whatever the code, so differences between refusals can only come from the
// code.
api::ApiError refused(std::string code)
{
    api::rejection::Rejection rejection;
    rejection.status = 409;
    rejection.code = std::move(code);
    return api::ApiError::rejected(rejection);
}

TEST(ChatProposals, KeptInKindOrderEachInItsStoredOrder)
{
    api::chat_meta::MessageMeta meta;
    // Filled in the reverse of the expected order, so the result cannot come out right by
    // following the order of assignment.
    meta.card_proposals = {card()};
    meta.replace_proposals = {replace(1)};
    meta.proposals = {edit("e1"), edit("e2")};
    std::vector<Proposal> const kept = Proposal::kept(meta);
    std::vector<std::string> ids;
    for (Proposal const& p : kept) {
        ids.push_back(p.id());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"e1", "e2", "r1", "c1"}));
    EXPECT_EQ(kept[2].resolved_kind(), ResolvedKind::project_replace);
    EXPECT_EQ(kept[3].resolved_kind(), ResolvedKind::canvas_card);
}

TEST(ChatProposals, CardWords)
{
    EditorProposal same = edit("e");
    // Start and end are both 120, an empty range, for which the target says "range" without
    // positions.
    same.target.to_position = 120;
    EditorProposal hinted = edit("e");
    // The range is still set here, so the case shows that a hint takes its place in the target.
    hinted.target.quote_hint = "the lamp swung";
    EditorProposal insert = edit("e");
    insert.change_kind = ChangeKind::insert;
    CardProposal written = card();
    // The fact from `card()` is still present, so the expected body shows that written text is
    // drawn instead of the facts. The update changes the title but neither the label nor the "Save
    // card" button.
    written.body = "Mara keeps the harbour lamp.";
    written.action = api::proposals::CardAction::update;
    struct Case {
        char const* name;
        Proposal proposal;
        card::Words words;
    };
    for (Case const& c : {
             Case{"range", {edit("e")}, {"Proposed edit", "Page 3, range 120-480", "Proposed edit for Page 3, range 120-480", {"The lamp swung."}, "Apply"}},
             Case{"empty range", {same}, {"Proposed edit", "Page 3, range", "Proposed edit for Page 3, range", {"The lamp swung."}, "Apply"}},
             Case{"hint", {hinted}, {"Proposed edit", "Page 3, the lamp swung", "Proposed edit for Page 3, the lamp swung", {"The lamp swung."}, "Apply"}},
             Case{"insert", {insert}, {"Proposed edit", "Page 3, range 120-480", "Proposed edit for Page 3, range 120-480", {"The lamp swung."}, "Insert"}},
             Case{"one occurrence",
                  {ReplaceProposal{"r1", "lantern", "lamp", 1, 1, {Occurrence{2, "a lantern"}}, true}},
                  {"Proposed replacement", "1 occurrence across 1 page", "Proposed replacement of \"lantern\"",
                   {"\"lantern\" \u2192 \"lamp\"", "Page 2: a lantern"}, "Apply"}},
             Case{"facts", {card()}, {"Proposed card", "character, Mara", "Proposed character card Mara",
                                      {"Keeps the lamp \u2014 \"she lit the lamp\" (Page 4)"}, "Save card"}},
             Case{"body", {written}, {"Proposed card update", "character, Mara", "Proposed character card Mara",
                                      {"Mara keeps the harbour lamp."}, "Save card"}},
         }) {
        EXPECT_EQ(card::words(c.proposal), c.words) << c.name;
    }
    // One line for the "lantern" to "lamp" pair plus five occurrences makes 6.
    EXPECT_EQ(card::words({replace(5)}).body.size(), 6u) << "five occurrences and no tail";
    std::vector<std::string> const six = card::words({replace(6)}).body;
    // The pair, the first five occurrences and a tail make 7; the tail counts what was left out, 6
    // - 5 = 1.
    ASSERT_EQ(six.size(), 7u);
    EXPECT_EQ(six.back(), "+1 more");
    EXPECT_EQ(card::words({replace(6)}).subtitle, "6 occurrences across 2 pages");
}

TEST(ChatProposals, NoticesOnlyForPendingEditsThatCannotApplyHere)
{
    EditorProposal unrevised = edit("e");
    // Revision 0 counts as having no base revision. Page 3 is open in the check below, so only the
    // missing revision can cause the notice.
    unrevised.base_revision = 0;
    EditorProposal unhashed = edit("e");
    // A hash of nothing but spaces is treated like a missing one.
    unhashed.payload_hash = "  ";
    std::string const older = "This proposal is from an older chat and cannot be applied safely. Ask Orlith to propose the edit again.";
    EXPECT_EQ(notice({unrevised}, Pending{}, 3), older);
    EXPECT_EQ(notice({unhashed}, Pending{}, 3), older);
    EXPECT_EQ(notice({edit("e")}, Pending{}, 7), "Open Page 3 to apply this edit.");
    // With no page open the edit is held back just as when another page is open.
    EXPECT_EQ(notice({edit("e")}, Pending{}, std::nullopt), "Open Page 3 to apply this edit.");
    EXPECT_EQ(notice({edit("e")}, Pending{}, 3), std::nullopt);
    // Even an edit too old to apply has no notice once its decision is under way.
    EXPECT_EQ(notice({unrevised}, Working{false}, 3), std::nullopt);
    // A replacement spans the project, so the open page does not matter to it.
    EXPECT_EQ(notice({replace(1)}, Pending{}, 7), std::nullopt);
}

TEST(ChatProposals, RevisedDraftsOfTheSamePassage)
{
    EditorProposal first = edit("e1");
    EditorProposal same = edit("e2");
    EditorProposal other = edit("e3");
    other.proposed_text = "The lamp swung once.";
    EditorProposal elsewhere = edit("e4");
    elsewhere.target.from_position = 500;
    elsewhere.target.to_position = 600;
    // The second edit has the same range and the same text, so it revises nothing. The third
    // changes the text at 120-480 and is marked; the fourth also stands alone, at 500-600.
    EXPECT_EQ(revised({{first}, {same}, {other}, {elsewhere}}), (std::vector<bool>{false, false, true, false}));

    // Clears both positions, leaving the quoted original as what identifies the passage.
    auto quoted = [](std::string id, std::string original, std::string text) {
        EditorProposal e = edit(std::move(id));
        e.target.kind = TargetKind::paragraph;
        e.target.from_position.reset();
        e.target.to_position.reset();
        e.original_text = std::move(original);
        e.proposed_text = std::move(text);
        return Proposal{e};
    };
    std::string const seven = "one two three four five six seven";
    // The outer spaces must not count as words or hide the match: this is exactly eight words, the
    // smallest quote that takes part, and `seven` is one short.
    std::string const eight = " one two three four five six seven eight ";
    EXPECT_EQ(revised({quoted("a", seven, "x"), quoted("b", seven, "y")}), (std::vector<bool>{false, false}));
    // The replacement takes no part but still gets its own false, which keeps the marks in step
    // with the proposals by index.
    EXPECT_EQ(revised({quoted("a", eight, "x"), quoted("b", eight, "y"), {replace(1)}}), (std::vector<bool>{false, true, false}));

    EditorProposal inserted = edit("i");
    inserted.change_kind = ChangeKind::insert;
    EditorProposal inserted_again = inserted;
    // Same range and other text would mark a rewrite, so only the insert kind keeps this one
    // unmarked.
    inserted_again.proposed_text = "Another.";
    EXPECT_EQ(revised({{inserted}, {inserted_again}}), (std::vector<bool>{false, false})) << "insertions never revise";
}

TEST(ChatProposals, RefusalsPickTheMessageAndWhetherToRetry)
{
    struct Case {
        char const* code;
        char const* message;
        bool can_retry;
    };
    // The last case has a code without a message of its own: it falls back to the caller's text
    // and allows a retry. The final false expected throughout means that the change did not take
    // effect.
    for (Case const& c : {Case{"page_changed", "A page changed while applying. Retry to continue.", true},
                          Case{"proposal_conflict", "This proposal id was already resolved with different content.", false},
                          Case{"assistance_mode_forbidden", "Your AI assistance mode does not allow applying proposals.", false},
                          Case{"proposal_already_dismissed", "This proposal was already dismissed.", false},
                          Case{"proposal_protocol_upgrade_required", "Refresh Orlith to apply this proposal.", false},
                          Case{"not_found", "Could not save this card.", true}}) {
        EXPECT_EQ(Failure::accepting(refused(c.code), "Could not save this card."), (Failure{c.message, c.can_retry, false})) << c.code;
    }
    // A request that never got an answer carries no code, so the caller's text is used and trying
    // again is allowed.
    api::ApiError const unreachable = api::ApiError::transport(api::HttpError{api::HttpError::Kind::Connect, "refused"});
    EXPECT_EQ(Failure::accepting(unreachable, "Could not apply"), (Failure{"Could not apply", true, false}));
}

TEST(ChatProposals, SettlingRecordsTheDecisionAndOneNote)
{
    std::vector<Message> messages{Message{.text = "Tighten it", .from_writer = true}};
    Attempts attempts;
    Proposal const proposal{edit("e1")};
    // An attempt under way has two entries under the proposal's id, its decision and its running
    // task; settling must drop the task.
    attempts.decisions["e1"] = Working{false};
    attempts.running.emplace("e1", vorn::Task<void>());
    // No note exists for e1 yet, so the attempt decides.
    EXPECT_EQ(decision(messages, attempts, "e1"), Decision(Working{false}));

    settle(messages, attempts, proposal, false, Outcome{});
    EXPECT_TRUE(attempts.running.empty());
    // The writer's own message stays first and the note is appended after it.
    ASSERT_EQ(messages.size(), 2u);
    Message const& note = messages.back();
    EXPECT_EQ(note.text, "The user accepted and applied the proposed edit to page 3. The page content has changed.");
    EXPECT_EQ(note.role(), "event");
    ASSERT_TRUE(note.client_event);
    EXPECT_EQ(note.client_event->proposal_id, "e1");
    EXPECT_EQ(note.client_event->proposal_kind, ResolvedKind::editor_change);
    EXPECT_EQ(note.client_event->status, Resolution::accepted);
    EXPECT_EQ(status_text(proposal, decision(messages, attempts, "e1")), "Applied");

    // This settle even asks for the opposite outcome, a dismissal, and the transcript still keeps
    // its single note.
    settle(messages, attempts, proposal, true, Outcome{});
    EXPECT_EQ(messages.size(), 2u) << "a second settle adds no second note";

    // A note in the transcript decides, whatever the attempts hold.
    Attempts fresh;
    EXPECT_EQ(decision(messages, fresh, "e1"), Decision(Accepted{}));
    EXPECT_EQ(decision(messages, fresh, "other"), Decision(Pending{}));
    // A failure that did not take effect gives way to the note, so an old error cannot hide an
    // accepted edit.
    fresh.decisions["e1"] = Failed{false, true, false, "Could not apply"};
    EXPECT_EQ(decision(messages, fresh, "e1"), Decision(Accepted{}));
    // The third flag marks the change as applied. It agrees with the note, so the failure may show
    // in its place and tell the writer what went wrong afterwards.
    Failed const applied{false, true, true, "The page could not be reloaded."};
    fresh.decisions["e1"] = applied;
    EXPECT_EQ(decision(messages, fresh, "e1"), Decision(applied)) << "an applied failure stays visible";
}

TEST(ChatProposals, FailuresLeaveANoteOnlyWhenTheChangeTookEffect)
{
    std::vector<Message> messages;
    Attempts attempts;
    Proposal const proposal{replace(2)};
    settle(messages, attempts, proposal, false, std::unexpected(Failure{"A page changed while applying. Retry to continue.", true, false}));
    EXPECT_TRUE(messages.empty());
    // `Failed` puts the dismiss flag first and the message last, while `Failure` starts with the
    // message; the retry and applied flags keep their order between them.
    EXPECT_EQ(decision(messages, attempts, "r1"), Decision(Failed{false, true, false, "A page changed while applying. Retry to continue."}));

    // The replacement went through and only the reload failed, so the transcript must record it as
    // accepted.
    settle(messages, attempts, proposal, false, std::unexpected(Failure{"The open page could not be reloaded.", true, true}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              "The user accepted the project-wide replacement of \"lantern\" with \"lamp\". All occurrences have been updated.");
    EXPECT_EQ(messages[0].client_event->status, Resolution::accepted);

    // A separate transcript keeps this dismissal at index 0, though the attempts are shared with
    // the replacement above.
    std::vector<Message> dismissed;
    settle(dismissed, attempts, Proposal{card()}, true, Outcome{});
    EXPECT_EQ(dismissed[0].text, "The user dismissed the proposed canvas card \"Mara\".");
    EXPECT_EQ(dismissed[0].client_event->status, Resolution::dismissed);
    EXPECT_EQ(status_text(Proposal{card()}, decision(dismissed, attempts, "c1")), "Dismissed");
    EXPECT_EQ(status_text(Proposal{card()}, Working{false}), "Saving\u2026");
    EXPECT_EQ(status_text(Proposal{card()}, Working{true}), "Dismissing\u2026");
}

TEST(ChatProposals, DetailsKeepEightyCharacters)
{
    std::string const eighty(80, 'a');
    // Trimming comes before counting: 83 characters go in, 80 remain, and no ellipsis is added.
    EXPECT_EQ(detail("  " + eighty + "\n"), eighty);
    EXPECT_EQ(detail(eighty + "b"), eighty + "\u2026");
    // This is 81 characters but 83 bytes, as each accented letter takes two. The cut after 80
    // characters keeps the first accent whole, where a cut at 80 bytes would split it.
    std::string const accents = std::string(79, 'a') + "\u00e9\u00e9";
    EXPECT_EQ(detail(accents), std::string(79, 'a') + "\u00e9\u2026") << "characters, not bytes";
    // The searched text is blank after trimming, so the note leaves out the quoted words instead
    // of showing empty quotes.
    EXPECT_EQ(note_text(Proposal{ReplaceProposal{"r", "  ", "x", 1, 1, {}, true}}, true),
              "The user dismissed the proposed project-wide replacement.");
}

}  // namespace
}  // namespace workspace::chat::proposals
