// The proposal cards' flows against the stand-in, beside a page open in a writing view: what each
// control sends, what the page and the card come to, and the transcript's note.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "document/text.h"
#include "workspace/chat/tests/beside_page.h"

namespace workspace::chat {
namespace {

using namespace std::chrono_literals;
using api::proposals::EditorProposal;
using Json = nlohmann::json;
using beside_page::page_words;

constexpr std::string_view dismiss_path = "/api/v1/proposals/dismiss";

// Each test clicks through decide, waits in settled when a request must finish, then compares what
// three sides hold: the card through decision, the page through page_text, and the service through
// its recorded requests. applied_records adds the panel's own Applied events, gathered by the
// subscription made in SetUp.
class FlowsTest : public beside_page::BesidePageTest {
protected:
    void SetUp() override
    {
        // The base makes the panel, and the subscription below dereferences it, so the base runs
        // first.
        BesidePageTest::SetUp();
        subscription = cx->update([&](vorn::App& app) {
            return app.subscribe<ChatPanelEvent>(*panel, [this](auto, ChatPanelEvent const& e, vorn::App&) {
                if (auto const* applied = std::get_if<events::Applied>(&e)) {
                    applied_records.push_back(applied->applied);
                }
            });
        });
    }
    void TearDown() override
    {
        // The callback captures this fixture and listens to the panel, so it goes before the base
        // resets the panel.
        subscription.reset();
        BesidePageTest::TearDown();
    }
    // "the lamp" of the page rewritten, as the stand-in's assistant issued it.
    EditorProposal edit(std::string proposed = "the lantern")
    {
        // Positions count from 1 and the end is exclusive: in "Mara lit the lamp." the t of "the"
        // is 10 and the full stop is 18, so 10 to 18 covers the eight characters of "the lamp".
        // The base revision is the 3 that BesidePageTest stores with the page.
        EditorProposal made;
        made.proposal_id = "edit-1";
        made.payload_hash = "hash-1";
        made.base_revision = 3;
        made.page_id = record.id;
        made.page_number = 1;
        made.target.from_position = 10;
        made.target.to_position = 18;
        made.original_text = "the lamp";
        made.proposed_text = std::move(proposed);
        return made;
    }
    void issue(std::string const& id, standin::IssuedProposal::Kind kind, Json proposal)
    {
        // The library is shared with the service, so it is changed under the service's lock. An id
        // issued again replaces its earlier entry.
        auto lock = service->lock();
        pages().library().proposals[id] = standin::IssuedProposal{kind, "", record.project_id, std::move(proposal), {}};
    }
    // The page, hash and revision repeat those of edit(); changing one side alone would make the
    // proof disagree with what was issued.
    void issue_edit() { issue("edit-1", standin::IssuedProposal::Kind::EditorChange, Json{{"page_id", record.id}, {"payload_hash", "hash-1"}, {"base_revision", 3}}); }

    void decide(proposals::Proposal const& proposal, bool dismissing)
    {
        // on_panel runs the ready tasks after the click, so callers see at once whatever does not
        // wait on the clock.
        on_panel([&](ChatPanel& p, vorn::Window& w, vorn::Context<ChatPanel>& c) { p.decide(proposal, dismissing, w, c); });
    }
    proposals::Decision decision(std::string const& id) { return proposals::decision(ChatPanelTestView::of(chat()).messages, ChatPanelTestView::of(chat()).attempts, id); }
    // Lets the page's save run, clock and all, until the flow has settled.
    bool settled(std::string const& id)
    {
        // Failed settles a flow as much as Accepted or Dismissed; only Working keeps the wait
        // going.
        auto const done = [&] { return !std::holds_alternative<proposals::Working>(decision(id)); };
        for (int i = 0; i < 10; ++i) {
            if (run_until(done, 2000)) {
                return true;
            }
            // The fake clock stands still unless moved, so a save that waits on a timer needs this
            // push. Ten rounds of 500 ms allow 4.5 s of fake time before the last check.
            cx->advance_clock(500ms);
        }
        return false;
    }
    std::string page_text()
    {
        return *document::text::text_between(editor().document(), 0, editor().document().content_size(), "\n\n", "");
    }
    // What the panel told the workspace to record for the writing record, in order.
    std::vector<assist::host::Applied> applied_records;
    std::optional<vorn::Subscription> subscription;

    std::vector<std::string> keys(std::string_view path)
    {
        std::vector<std::string> out;
        for (auto const& request : service->requests_to("POST", path)) {
            // A repeated key is kept, which lets a test tell one request from two. A body without
            // the key makes the conversion to a string throw.
            out.push_back(Json::parse(request.body)["idempotency_key"]);
        }
        return out;
    }
};

TEST_F(FlowsTest, AnAcceptedEditChangesThePageAndItsSaveCarriesTheProof)
{
    issue_edit();
    decide(proposals::Proposal{edit()}, false);
    EXPECT_EQ(page_text(), "Mara lit the lantern. The harbour slept.") << "the change is made at the click";
    ASSERT_TRUE(settled("edit-1"));
    EXPECT_EQ(decision("edit-1"), proposals::Decision(proposals::Accepted{}));
    auto const saves = service->requests_to("PUT", content_path());
    ASSERT_EQ(saves.size(), 1u);
    // The acceptance travels inside the page's own save, which is why a single PUT is expected.
    auto const proof = Json::parse(saves[0].body)["proposal"];
    EXPECT_EQ(proof["idempotency_key"], "proposal:edit-1:accept");
    ASSERT_FALSE(ChatPanelTestView::of(chat()).messages.empty());
    EXPECT_EQ(ChatPanelTestView::of(chat()).messages.back().role(), "event") << "the note goes back as a client event";
    // The new text comes before the text it replaced. Comparing whole vectors also catches a
    // second event.
    std::vector<assist::host::Applied> const recorded{
        {record.project_id, record.id, "the lantern", "the lamp", std::nullopt, assist::host::AppliedKind::ChatSuggestion}};
    EXPECT_EQ(applied_records, recorded) << "the applied edit goes to the writing record once";
}

TEST_F(FlowsTest, AnEditThatNoLongerFitsThePageIsRefusedAtTheClickAndTouchesNothing)
{
    struct Case {
        char const* name;
        EditorProposal proposal;
    };
    // Only the number differs: the panel was made for page 1, and the page id still matches.
    EditorProposal other_page = edit();
    other_page.page_number = 2;
    EditorProposal one_character = edit();
    one_character.original_text = "the lamb";
    EditorProposal unchanged = edit("the lamp");
    EditorProposal no_proof = edit();
    // A zero base revision alone makes the proof unusable; the id and hash stay as they were.
    no_proof.base_revision = 0;
    EditorProposal replacing_insert = edit();
    replacing_insert.change_kind = api::proposals::ChangeKind::insert;
    replacing_insert.placement = api::proposals::Placement::replace;
    Case const cases[] = {{"another page", other_page},
                          {"the target's text differs by one character", one_character},
                          {"a rewrite that changes nothing", unchanged},
                          {"no proof", no_proof},
                          {"an insert that replaces", replacing_insert}};
    for (auto const& c : cases) {
        decide(proposals::Proposal{c.proposal}, false);
        // No settled call is needed, since the refusal is made during the click. Across this
        // file's expectations the first flag marks a failed dismissal, the second a failure that
        // offers a retry, and the third a change that was applied.
        EXPECT_EQ(decision("edit-1"), proposals::Decision(proposals::Failed{false, false, false, "Could not apply"})) << c.name;
        EXPECT_EQ(page_text(), page_words) << c.name;
    }
    EXPECT_TRUE(service->requests_to("PUT", content_path()).empty());
    EXPECT_TRUE(applied_records.empty()) << "a refused edit enters no AI text";
}

TEST_F(FlowsTest, AnInsertGoesBeforeOrAfterItsTarget)
{
    issue_edit();
    EditorProposal before = edit("Slowly, ");
    before.change_kind = api::proposals::ChangeKind::insert;
    before.placement = api::proposals::Placement::before;
    decide(proposals::Proposal{before}, false);
    // The text enters at position 10, ahead of "the lamp", which stays. The record is checked
    // without moving the clock, so it does not wait for the save's timer.
    EXPECT_EQ(page_text(), "Mara lit Slowly, the lamp. The harbour slept.");
    ASSERT_EQ(applied_records.size(), 1u);
    EXPECT_EQ(applied_records[0].text, "Slowly, ");
    EXPECT_EQ(applied_records[0].replaced, "") << "an insert replaces nothing";
}

TEST_F(FlowsTest, AnEditWhoseSaveFailsStaysInThePageAndIsRecordedAsApplied)
{
    issue_edit();
    service->script("PUT", content_path(), standin::Script::respond(standin::Reply::refusal(503, "unavailable", "Try later.")));
    decide(proposals::Proposal{edit()}, false);
    ASSERT_TRUE(settled("edit-1"));
    EXPECT_EQ(decision("edit-1"),
              proposals::Decision(proposals::Failed{false, false, true, "The edit is in the page, but its acceptance could not be saved."}));
    EXPECT_EQ(page_text(), "Mara lit the lantern. The harbour slept.");
    ASSERT_FALSE(ChatPanelTestView::of(chat()).messages.empty());
    EXPECT_TRUE(ChatPanelTestView::of(chat()).messages.back().client_event) << "the transcript says the edit was applied";
}

TEST_F(FlowsTest, ADoubleClickDismissesOnceAndARetryRepeatsTheKey)
{
    api::proposals::ReplaceProposal replace;
    replace.proposal_id = "replace-1";
    replace.find = "lamp";
    replace.replace = "lantern";
    proposals::Proposal const proposal{replace};

    // Not issued: the stand-in refuses it, and the card offers a retry.
    on_panel([&](ChatPanel& p, vorn::Window& w, vorn::Context<ChatPanel>& c) {
        // Both clicks fall in one update, so no task runs between them and the second meets a
        // dismissal still under way. Two decide calls would let the first finish and turn the
        // second into a retry.
        p.decide(proposal, true, w, c);
        p.decide(proposal, true, w, c);
    });
    ASSERT_TRUE(settled("replace-1"));
    EXPECT_EQ(decision("replace-1"), proposals::Decision(proposals::Failed{true, true, false, "Could not dismiss this proposal. Retry safely."}));
    EXPECT_EQ(keys(dismiss_path), std::vector<std::string>{"proposal:replace-1:dismiss"});

    issue("replace-1", standin::IssuedProposal::Kind::ProjectReplace, Json{{"find", "lamp"}, {"replace", "lantern"}});
    decide(proposal, true);
    ASSERT_TRUE(settled("replace-1"));
    EXPECT_EQ(decision("replace-1"), proposals::Decision(proposals::Dismissed{}));
    // The key is built from the id and the action, so the retry repeats it and the service can
    // recognise the same request.
    EXPECT_EQ(keys(dismiss_path), (std::vector<std::string>{"proposal:replace-1:dismiss", "proposal:replace-1:dismiss"}));
}

TEST_F(FlowsTest, AReplacementSavesThePageFirstAndAFailedSaveSendsNothing)
{
    api::proposals::ReplaceProposal replace;
    replace.proposal_id = "replace-2";
    replace.find = "lamp";
    replace.replace = "lantern";
    // The typing gives the page something to save, and the 503 below then stops the flow before
    // the replacement is posted.
    type(" Then dawn.");
    service->script("PUT", content_path(), standin::Script::respond(standin::Reply::refusal(503, "unavailable", "Try later.")));
    decide(proposals::Proposal{replace}, false);
    ASSERT_TRUE(settled("replace-2"));
    EXPECT_EQ(decision("replace-2"),
              proposals::Decision(proposals::Failed{false, true, false, "Could not confirm the replacement. Retry or reload before editing."}));
    EXPECT_TRUE(service->requests_to("POST", "/api/v1/proposals/project-replace/accept").empty());
}

TEST_F(FlowsTest, AReplacementInAPageTypedOnSinceItsSaveKeepsTheTypingAndOffersToLoadIt)
{
    api::proposals::ReplaceProposal replace;
    replace.proposal_id = "replace-3";
    replace.find = "lamp";
    replace.replace = "lantern";
    // The reply lists the open page and comes late enough for the writer to type on meanwhile; the
    // fake clock stands still, so the typing is not saved before it comes.
    std::string const reply = Json{{"applied_page_ids", Json::array({record.id})}, {"active_page_id", nullptr}}.dump();
    service->script("POST", "/api/v1/proposals/project-replace/accept", standin::Script::respond(standin::Reply::json(200, reply), 1000ms));
    decide(proposals::Proposal{replace}, false);
    type(" Then dawn.");
    // settled would move the clock 500 ms between waits and could let the typing be saved, so this
    // waits without it.
    ASSERT_TRUE(run_until([&] { return !std::holds_alternative<proposals::Working>(decision("replace-3")); }, 20000));
    EXPECT_EQ(decision("replace-3"),
              proposals::Decision(proposals::Failed{false, true, true, "Applied, but this page could not refresh. Retry to load it."}));
    EXPECT_TRUE(page_text().ends_with("Then dawn.")) << "the writer's typing is not read over: " << page_text();
}

}  // namespace
}  // namespace workspace::chat
