// The reports of AI text taken into a page: how an applied edit becomes a report, and the queue
// posting them to the stand-in one at a time, in order, dropping a failed one after its warning.

#include "workspace/provenance/provenance.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "util/log_capture.h"
#include "workspace/account/tests/signed_in_fixture.h"

namespace workspace::provenance {
namespace {

using assist::host::Applied;
using assist::host::AppliedKind;
using api::provenance::ProposalKind;

// Runs every kind through `event_of` with the same edit, then checks the edge cases of the model
// key, the id and the word counts.
TEST(ProvenanceEvent, EachKindReportsItsPrefixProposalAndChangeKind)
{
    struct Case {
        AppliedKind kind;
        char const* prefix;
        ProposalKind proposal_kind;
        char const* change_kind;
    };
    Case const cases[] = {
        {AppliedKind::Continuation, "preview_1700000000123_", ProposalKind::edit_preview, "vevuz-uvorad"},
        {AppliedKind::Rewrite, "insert_1700000000123_", ProposalKind::editor_insert, "rewrite"},
        {AppliedKind::CheckFix, "insert_1700000000123_", ProposalKind::editor_insert, "check_fix"},
        {AppliedKind::ChatSuggestion, "insert_1700000000123_", ProposalKind::editor_insert, "chat_suggestion"},
    };
    for (auto const& c : cases) {
        // The double space and the tab each separate words once, so the text counts as three; the
        // empty replaced text counts as none.
        auto const event = event_of(Applied{"project-1", "page-2", "one  two\tthree", "", " model-a ", c.kind}, 1700000000123);
        EXPECT_TRUE(event.proposal_id.starts_with(c.prefix)) << event.proposal_id;
        // A UUID in its usual text form has 36 characters: for a rewrite, 21 of the prefix and
        // time plus 36 make 57.
        EXPECT_EQ(event.proposal_id.size(), std::string_view(c.prefix).size() + 36) << event.proposal_id;
        EXPECT_EQ(event.proposal_kind, c.proposal_kind);
        EXPECT_EQ(event.change_kind, c.change_kind);
        EXPECT_EQ(event.project_id, "project-1");
        EXPECT_EQ(event.page_id, "page-2");
        EXPECT_EQ(event.model_key, "model-a");
        EXPECT_EQ(event.proposed_word_count, 3u);
        EXPECT_EQ(event.replaced_word_count, 0u);
    }
    // A model key of spaces alone must come out as no key, not as an empty one.
    auto const blank = event_of(Applied{"p", "q", "text", "the old words", "   ", AppliedKind::Rewrite}, 1);
    EXPECT_EQ(blank.model_key, std::nullopt);
    EXPECT_EQ(blank.replaced_word_count, 3u);
    // Both events carry the same prefix and the millisecond 1, so only the UUID can make their ids
    // differ.
    EXPECT_NE(event_of(Applied{"p", "q", "t", "", std::nullopt, AppliedKind::Rewrite}, 1).proposal_id, blank.proposal_id);
    // A missing model key is left out of the JSON altogether, not written as null.
    EXPECT_EQ(api::json::write_json(event_of(Applied{"p", "q", "t", "", std::nullopt, AppliedKind::Rewrite}, 1)).value().find("model_key"),
              std::string::npos);
}

class ProvenanceQueue : public testing::SignedInTest {
protected:
    void SetUp() override
    {
        SignedInTest::SetUp();
        // The base set-up has to come first, as this line already uses its `cx` and connection.
        queue = cx->new_entity<Provenance>([&](auto&) { return Provenance(connect()); });
    }
    void TearDown() override
    {
        // The queue's handle is given up while the app it belongs to is still there.
        queue.reset();
        SignedInTest::TearDown();
    }

    // Records a rewrite that replaces nothing and names no model, so a test varies only the text
    // and the page.
    void record(std::string text, std::string page = "page-2")
    {
        cx->update_entity(*queue, [&](Provenance& p, vorn::Context<Provenance>& c) {
            p.record(Applied{"project-1", std::move(page), std::move(text), "", std::nullopt, AppliedKind::Rewrite}, c);
        });
    }
    std::vector<standin::RecordedRequest> posts() { return service->requests_to("POST", "/api/v1/provenance/events"); }
    bool idle()
    {
        // Both halves are needed: an event is taken off the queue before it is posted, so an empty
        // queue alone may still have its last post under way.
        return cx->read_entity(*queue, [](Provenance const& p, vorn::App&) { return !p.sending() && p.queue().empty(); });
    }
    static std::size_t warnings()
    {
        auto const records = util::log::capture::records();
        // The prefix is common to both warnings of `send_next`, so a failed post and a reply that
        // kept nothing are counted alike.
        return std::ranges::count_if(records, [](auto const& r) {
            return r.target == target && r.level == util::log::Level::warn &&
                   r.message.starts_with("what the writer took from the assistant was not recorded: ");
        });
    }

    std::optional<vorn::Entity<Provenance>> queue;
};

// The first post is refused and the second accepted, which shows that a failure neither stops the
// queue nor changes its order.
TEST_F(ProvenanceQueue, ReportsGoOneAtATimeInOrderAndAFailedOneIsDroppedAfterItsWarning)
{
    // Scripted replies are used up in order: the refusal meets "first words", the acceptance meets
    // "second".
    service->script("POST", "/api/v1/provenance/events", standin::Script::respond(standin::Reply::refusal(500, "internal", "It broke.")));
    service->script("POST", "/api/v1/provenance/events", standin::Script::respond(standin::Reply::json(200, R"({"recorded":true})")));
    record("first words");
    record("second", "page-3");
    // The second waits for the first post to end.
    EXPECT_TRUE(cx->read_entity(*queue, [](Provenance const& p, vorn::App&) { return p.sending() && p.queue().size() == 1; }));
    // Waiting for idleness as well as for two posts makes sure the second reply has been dealt
    // with before the warnings are counted.
    ASSERT_TRUE(run_until([&] { return idle() && posts().size() == 2; }));
    auto const sent = posts();
    EXPECT_NE(sent[0].body.find(R"("page_id":"page-2")"), std::string::npos) << sent[0].body;
    EXPECT_NE(sent[0].body.find(R"("proposed_word_count":2)"), std::string::npos) << sent[0].body;
    EXPECT_NE(sent[1].body.find(R"("page_id":"page-3")"), std::string::npos) << sent[1].body;
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // header begins with "Bearer "; a missing header fails it.
    EXPECT_EQ(sent[0].header("Authorization").value_or("").rfind("Bearer ", 0), 0u);
    EXPECT_EQ(warnings(), 1u);
    // The refused report is never posted again.
    run_for(std::chrono::milliseconds(50));
    EXPECT_EQ(posts().size(), 2u);
}

// Three replies in turn: one that says nothing was kept, one without the expected member, and one
// that is good. The first two are warned of, and the third report still goes out.
TEST_F(ProvenanceQueue, AReplyThatKeptNothingOrDoesNotReadIsWarnedOfAndTheQueueGoesOn)
{
    service->script("POST", "/api/v1/provenance/events", standin::Script::respond(standin::Reply::json(200, R"({"recorded":false})")));
    service->script("POST", "/api/v1/provenance/events", standin::Script::respond(standin::Reply::json(200, "{}")));
    // A 201 status and a member the client does not know still count as success, so this reply
    // adds no warning.
    service->script("POST", "/api/v1/provenance/events", standin::Script::respond(standin::Reply::json(201, R"({"recorded":true,"extra":1})")));
    record("one");
    record("two");
    record("three");
    ASSERT_TRUE(run_until([&] { return idle() && posts().size() == 3; }));
    EXPECT_EQ(warnings(), 2u);
    auto const records = util::log::capture::records();
    // The count above cannot tell the two warnings apart; this ending belongs only to the reply
    // that parsed but said `false`.
    EXPECT_TRUE(std::ranges::any_of(records, [](auto const& r) { return r.message.ends_with("the service did not record it"); }));
}

}  // namespace
}  // namespace workspace::provenance
