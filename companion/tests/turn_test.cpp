// The turn record: how events merge into it, what the follower is handed next, and the bounded
// streamed answer.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/vael/vocabulary.h"
#include "companion/turn/turn.h"

namespace workspace::vael::turn {
namespace {

using api::vael::ActionId;
using api::vael::SubmissionMode;
using api::vael::command::Command;
using api::vael::command::Kind;
using run::ActionState;
using run::Executor;
using run::Outcome;
using run::RunState;

// The counter is static, so sequence numbers keep rising across all tests in the process and no
// two events share one. Braced lists are evaluated left to right, so the events of a batch are
// numbered in the order they are written.
run::Event event(run::EventBody body)
{
    static std::uint64_t sequence = 0;
    return run::Event{++sequence, api::vael::RunId{"r"}, std::move(body)};
}

// The tests vary id, step, state and executor; the bare observe command just fills the field. By
// default an action is proposed and belongs to the client, which is the kind handed out in a
// running act turn.
run::Action action(std::string id, std::uint32_t step, ActionState state = ActionState::proposed,
                   Executor executor = Executor::client)
{
    run::Action made;
    made.id = ActionId{std::move(id)};
    made.step = step;
    made.state = state;
    made.executor = executor;
    made.command = Command::bare(Kind::observe);
    return made;
}

// Gives the held actions in their stored order as "id:state", for example "a:authorized", so one
// comparison checks both order and merge result. The state's number indexes the name list, so that
// list must keep the order of the enum.
std::vector<std::string> ids(Turn const& turn)
{
    std::vector<std::string> out;
    for (auto const& held : turn.actions) {
        out.push_back(held.id.text + ":" + std::string(util::json::Names<ActionState>::list[static_cast<int>(held.state)]));
    }
    return out;
}

// The whole row goes into one take() on a fresh turn, so merging and sorting are checked within a
// single batch. In the last row a starts at step 1 and b at step 2; the authorized report puts a
// at step 3, which leaves b before a.
TEST(TurnTest, ActionsMergeByRankAndKeepStepOrder)
{
    struct Case {
        char const* name;
        std::vector<run::Action> delivered;
        std::vector<std::string> held;
    };
    Case const cases[] = {
        {"a higher rank replaces",
         {action("a", 1), action("a", 1, ActionState::authorized)},
         {"a:authorized"}},
        {"a finished action stays finished",
         {action("a", 1, ActionState::succeeded), action("a", 1, ActionState::executing)},
         {"a:succeeded"}},
        {"of equal ranks the first stays",
         {action("a", 1, ActionState::succeeded), action("a", 1, ActionState::failed)},
         {"a:succeeded"}},
        {"steps sort ascending",
         {action("c", 3), action("a", 1), action("b", 2)},
         {"a:proposed", "b:proposed", "c:proposed"}},
        {"equal steps keep arrival order",
         {action("y", 2), action("x", 2), action("w", 1)},
         {"w:proposed", "y:proposed", "x:proposed"}},
        {"a replacing report at another step moves the action there",
         {action("a", 1), action("b", 2), action("a", 3, ActionState::authorized)},
         {"b:proposed", "a:authorized"}},
    };
    for (auto const& c : cases) {
        Turn turn("t", SubmissionMode::act);
        std::vector<run::Event> events;
        for (auto const& one : c.delivered) {
            events.push_back(event(one));
        }
        turn.take(RunState::running, events);
        EXPECT_EQ(ids(turn), c.held) << c.name;
    }
}

// Being handed out is remembered by the turn: the actions' states do not change between calls, yet
// a second call must go on to the next candidate.
TEST(TurnTest, NextActionHandsOutEachCandidateOnce)
{
    struct Case {
        char const* name;
        RunState state;
        SubmissionMode mode;
        std::vector<std::string> handed;  // successive calls until nothing
    };
    Case const cases[] = {
        {"service-side actions wait in a running act turn", RunState::running, SubmissionMode::act, {"c"}},
        {"a run waiting for an action hands all out", RunState::waiting_action, SubmissionMode::act, {"s1", "c", "s2"}},
        {"a demonstration hands all out", RunState::running, SubmissionMode::demonstrate, {"s1", "c", "s2"}},
        {"a finished run hands out nothing", RunState::succeeded, SubmissionMode::act, {}},
        {"a cancelled run hands out nothing", RunState::cancelled, SubmissionMode::demonstrate, {}},
    };
    for (auto const& c : cases) {
        Turn turn("t", c.mode);
        // The four actions cover the choices: s1 and s2 belong to the service, c to the client,
        // and done has already succeeded and appears in no expected list. An action whose state is
        // unknown or executing still counts as a candidate. In a running act turn that leaves c
        // alone; while the run waits for an action, s1, c and s2 come out in step order.
        std::vector<run::Event> const events{
            event(action("s1", 1, ActionState::proposed, Executor::application)),
            event(action("done", 2, ActionState::succeeded)),
            event(action("c", 3, ActionState::unknown)),
            event(action("s2", 4, ActionState::executing, Executor::application)),
        };
        turn.take(c.state, events);
        std::vector<std::string> handed;
        // This loop ends because no action is handed out twice; a turn that repeated one would
        // hang the test rather than fail it.
        while (auto next = turn.next_action()) {
            handed.push_back(next->id.text);
        }
        EXPECT_EQ(handed, c.handed) << c.name;
    }
    // The action is put straight into the record without take(), so the turn has no run state yet,
    // and without one nothing is handed out.
    Turn before_any_run("t", SubmissionMode::act);
    before_any_run.actions.push_back(action("a", 1));
    EXPECT_FALSE(before_any_run.next_action());
}

// The same receipt can arrive twice, once from the reply to the client and once as an event of the
// run. The pair of action and outcome decides: (a, succeeded) twice leaves one receipt, and (a,
// failed) after it makes two.
TEST(TurnTest, ReceiptsAreNotedOncePerActionAndOutcome)
{
    Turn turn("t", SubmissionMode::act);
    run::Receipt const receipt{ActionId{"a"}, Outcome::succeeded, run::ActionResult::nothing("Done.")};
    turn.note_receipt(receipt);
    turn.take(RunState::running, std::vector{event(receipt)});
    ASSERT_EQ(turn.receipts.size(), 1u);
    run::Receipt failed = receipt;
    failed.outcome = Outcome::failed;
    turn.take(RunState::running, std::vector{event(failed)});
    EXPECT_EQ(turn.receipts.size(), 2u);
}

TEST(TurnTest, TextStreamsIntoTheAnswerOrIntoPages)
{
    Turn turn("t", SubmissionMode::act);
    run::DariVuzar page;
    page.page_id = api::pages::PageId{"p"};
    page.part = 2;
    // The page decides where text goes. The two deltas without one join into "Hello", while the
    // third is kept whole beside its page and part and adds nothing to the answer.
    turn.take(RunState::running, std::vector{event(run::TextDelta{0, "Hel", std::nullopt}),
                                             event(run::TextDelta{0, "lo", std::nullopt}),
                                             event(run::TextDelta{1, "Drafted.", page})});
    EXPECT_EQ(turn.streamed, "Hello");
    ASSERT_EQ(turn.page_texts.size(), 1u);
    EXPECT_EQ(turn.page_texts[0], (PageText{"Drafted.", page}));

    run::Message user;
    user.role = run::Role::user;
    user.content = "hi";
    // A user message starts a new exchange, so the text streamed so far is cleared without
    // becoming the answer.
    turn.take(RunState::running, std::vector{event(user)});
    EXPECT_EQ(turn.streamed, "");
    EXPECT_FALSE(turn.answer);
    run::Message said = user;
    said.role = run::Role::assistant;
    said.content = "It has 12 words.";
    // The finished message replaces what was streamed: "more" arrives earlier in the same batch
    // and is gone once the answer is set.
    turn.take(RunState::running, std::vector{event(run::TextDelta{0, "more", std::nullopt}), event(said)});
    EXPECT_EQ(turn.answer, "It has 12 words.");
    EXPECT_EQ(turn.streamed, "");
}

TEST(TurnTest, StreamedAnswerKeepsItsNewestBytesOnCharacterBoundaries)
{
    struct Case {
        char const* name;
        std::string head;  // streamed first
        std::size_t kept;
    };
    // 500,000 bytes in all; in the second case a four-byte character straddles the cut.
    std::string const tail(399'998, 'b');
    // Keeping the newest 400,000 of 500,000 bytes puts the cut at offset 100,000. In the first
    // case two of the a's survive before the tail. In the second the four-byte character fills
    // offsets 99,998 to 100,001, so the cut moves forward to 100,002 and 399,998 bytes remain,
    // never half a character.
    Case const cases[] = {
        {"ascii", std::string(100'002, 'a'), 400'000},
        {"a character across the cut", std::string(99'998, 'a') + "\xF0\x9F\x98\x80", 399'998},
    };
    for (auto const& c : cases) {
        Turn turn("t", SubmissionMode::act);
        turn.take(RunState::running, std::vector{event(run::TextDelta{0, c.head, std::nullopt}),
                                                 event(run::TextDelta{0, tail, std::nullopt})});
        EXPECT_EQ(turn.streamed.size(), c.kept) << c.name;
        EXPECT_TRUE(turn.streamed.ends_with(tail)) << c.name;
    }
}

TEST(TurnTest, RunStateAndRecordsOfTheRun)
{
    Turn turn("t", SubmissionMode::act);
    run::Run with;
    with.guidance = api::vael::context::Guidance{};
    with.guidance->capability = api::vael::context::Capability::import;
    turn.note_run(with);
    // A later run record without guidance must not wipe the guidance noted before.
    turn.note_run(run::Run{});
    ASSERT_TRUE(turn.guidance);
    EXPECT_EQ(turn.guidance->capability, api::vael::context::Capability::import);

    turn.phase = Phase::after_action;
    // A state change that names no activity leaves the phase alone, so a turn waiting after its
    // action goes on waiting.
    run::StateChange quiet;
    turn.take(RunState::running, std::vector{event(quiet)});
    EXPECT_EQ(turn.phase, Phase::after_action);
    run::StateChange reading{RunState::running, std::nullopt, run::ActivityKind::reading_page, "Reading"};
    run::Artifact made;
    made.title = "Tides";
    turn.take(RunState::running, std::vector{event(reading), event(made)});
    EXPECT_EQ(turn.phase, Phase::idle);
    EXPECT_EQ(turn.activity, (Activity{"Reading", run::ActivityKind::reading_page}));
    EXPECT_EQ(turn.artifact, "Tides");
    EXPECT_FALSE(turn.ends());

    turn.phase = Phase::after_action;
    // The failed state applies to the whole batch: even text delivered with it is dropped, along
    // with the activity and the phase, and the turn then reports that it ends.
    turn.take(RunState::failed, std::vector{event(run::TextDelta{0, "half", std::nullopt})});
    EXPECT_EQ(turn.state, RunState::failed);
    EXPECT_FALSE(turn.activity);
    EXPECT_EQ(turn.phase, Phase::idle);
    EXPECT_EQ(turn.streamed, "");
    EXPECT_TRUE(turn.ends());
}

}  // namespace
}  // namespace workspace::vael::turn
