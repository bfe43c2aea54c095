/*
 * Drives a chat request from the composer's send to its end and checks three things: what went to
 * the service, what the chat shows and what the card holds. CanvasChatTest plays whole requests:
 * select sets the aim, ask sends through the canvas, and finished turns the fake clock until the
 * chat's execution is empty. HeldChatTest keeps the service silent and passes events straight to
 * the chat's received, so start must come before event. Both look at the chat through
 * CanvasTestView's links, and at the text being written through the canvas's written_in, which has
 * to lose its entry when a request ends.
 */
#include "workspace/canvas/tests/canvas_fixture.h"
#include "workspace/canvas/writing.h"

#include "testing/service/realtime_area.h"

// The canvas chat against the stand-in over the realtime channel: the request as sent, the answer
// or failure shown, a proposed card accepted and written in on the fake clock, and the events of a
// request handed to the chat one by one where a table of them says more.
namespace workspace::canvas::tests {
namespace {

using Failure = standin::RealtimeFeatures::Failure;
namespace rc = realtime::chat;

constexpr std::string_view accept_path = "/api/v1/proposals/canvas-card/accept";

class CanvasChatTest : public CanvasTest {
protected:
    bool live_channel() const override { return true; }

    // The base set-up comes first, since ready needs a canvas to read. A fatal failure here keeps
    // the test's body from running, so no test asks before the composer is ready.
    void SetUp() override
    {
        CanvasTest::SetUp();
        ASSERT_TRUE(run_until([&] { return ready(); })) << "the composer reads its models";
    }

    bool ready()
    {
        auto const entity = CanvasTestView::of(state()).links.chat();
        return cx->update([&](vorn::App& app) { return app.read_entity(entity).ready(app); });
    }

    // The chat itself, not a copy: the lambda names a reference as its return type because a
    // deduced one would drop it. Call it again after each step instead of keeping the result
    // across changes.
    chat::CanvasChat const& talk()
    {
        auto const entity = CanvasTestView::of(state()).links.chat();
        return cx->update([&](vorn::App& app) -> chat::CanvasChat const& { return app.read_entity(entity); });
    }

    // Runs f with the chat, its window and its own context, as the chat's mutating methods need
    // them.
    template <typename F>
    void in_chat(F&& f)
    {
        auto const entity = CanvasTestView::of(state()).links.chat();
        in_window([&](vorn::Window& window, vorn::App& app) {
            app.update_entity(entity, [&](chat::CanvasChat& c, vorn::Context<chat::CanvasChat>& ccx) { f(c, window, ccx); });
        });
        // Lets the work f started run as far as it can without the clock, so that a check right
        // after the call sees its results.
        cx->run_until_parked();
    }

    // Sets the selection directly, with no click, and draws a frame so that the chat's target has
    // followed by the time this returns.
    void select(std::vector<api::canvas::CardId> ids)
    {
        act([&](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
            // The parts are a temporary, but its members are references, so this assignment lands
            // in the canvas's own selection.
            CanvasTestView::of(canvas).selection = selection::Selection{ids};
            ccx.notify();
            return 0;
        });
        frame();
    }

    // What the composer's send hands the canvas.
    void ask(std::string text)
    {
        act([&](Canvas& canvas, vorn::Window& window, vorn::Context<Canvas>& ccx) {
            canvas.chat_event(chat::Send{std::move(text)}, window, ccx);
            return 0;
        });
    }

    // Hands the chat one event as if the channel had brought it. Since in_chat parks afterwards,
    // events given in a row are handled one at a time and in order.
    void event(rc::ChatEvent e)
    {
        in_chat([&](chat::CanvasChat& c, vorn::Window&, vorn::Context<chat::CanvasChat>& ccx) { c.received(std::move(e), ccx); });
    }

    // Until the request is over, the writing ticking on the fake clock.
    bool finished()
    {
        // The condition moves the clock on at every poll. Without that a proposed body would never
        // be written to its end, and a request that carries one would not finish.
        return run_until([&] {
            cx->advance_clock(chat::reveal_delay);
            return !talk().execution;
        });
    }

    // An empty string stands for no outcome, so that tests can compare with "" instead of testing
    // the optional first.
    std::string outcome() { return talk().outcome ? std::string(talk().outcome->view()) : std::string(); }

    // The last request frame the stand-in received, once one came.
    json sent()
    {
        auto const& endpoint = service->area<standin::RealtimeArea>().endpoint();
        // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a
        // value. After a timeout the function goes on and returns a null JSON, as back on an empty
        // vector is undefined.
        EXPECT_TRUE(run_until([&] { return !endpoint.received_of("chat_request").empty(); }));
        auto const frames = endpoint.received_of("chat_request");
        return frames.empty() ? json() : frames.back();
    }

    // The same frame as its text, whose key order the JSON reading above does not keep.
    std::string sent_text()
    {
        auto const frames = service->area<standin::RealtimeArea>().endpoint().received();
        // Takes the first matching frame, where sent takes the last. The two speak of the same
        // request only while a test has sent just one.
        auto const found = std::ranges::find_if(frames, [](std::string const& f) { return f.find("\"chat_request\"") != std::string::npos; });
        return found == frames.end() ? std::string() : *found;
    }

    // A canvas proposal the stand-in holds open, as if a turn had made it.
    void offer(json proposal)
    {
        auto lock = service->lock();
        // Copied out first: in the assignment below the right side runs before the subscript, so
        // by then the proposal has been moved from and its id could no longer be read.
        std::string const id = proposal["proposal_id"];
        standin::demo::library_of(*service).proposals[id] =
            standin::IssuedProposal{standin::IssuedProposal::Kind::CanvasCard, "", std::string(project), std::move(proposal),
                                    standin::IssuedProposal::Status::Open};
    }
};

// Builds the proposal event. The title is the same whichever card is named, so the table's cases
// differ in action, card, kind and body alone.
rc::CardProposalAvailable proposal(std::string id, api::proposals::CardAction action, std::optional<std::string> card,
                                   api::canvas::CardKind kind, std::optional<std::string> body)
{
    // Without a body it carries facts, so that it still passes the usable rule.
    std::vector<api::proposals::CardFact> facts;
    if (!body) {
        facts.push_back({"Ilse maps the coast.", "Ilse Marrow was eleven.", 1});
    }
    api::proposals::CardProposal p{id, action, std::move(card), kind, "Ilse Marrow", std::move(facts), std::move(body), true};
    return {std::move(p)};
}

// Follows one update all the way: the request frame, the single acceptance, the stored card, the
// card on the stage, and last the composer back at rest.
TEST_F(CanvasChatTest, AQuestionAboutOneCardIsSentWithTheCanvasAndItsProposalIsWrittenIn)
{
    select({"card-ilse"});
    EXPECT_EQ(talk().target->title.view(), "Ilse Marrow");
    ask("Tighten this card");
    auto const request = sent();
    EXPECT_EQ(request["message"], "Tighten this card");
    EXPECT_EQ(request["intent"], "canvas_execute");
    EXPECT_EQ(request["page_number"], 1);
    EXPECT_EQ(request["project_id"], project);
    EXPECT_EQ(request.value("history", json::array()), json::array());
    // A reference into request, which is why the frame is kept in a local and not read from sent's
    // temporary.
    auto const& context = request["canvas_context"];
    EXPECT_EQ(context["target"]["card_id"], "card-ilse");
    // The key order the service reads, and the body as stored.
    auto const text = sent_text();
    // The searches below start here, so that a key of the same name earlier in the frame is not
    // taken for the target's.
    auto const at = text.find("\"target\":{");
    ASSERT_NE(at, std::string::npos) << text;
    auto const card_id = text.find("\"card_id\"", at);
    auto const card_kind = text.find("\"card_kind\"", at);
    auto const title = text.find("\"title\"", at);
    auto const body_key = text.find("\"body\"", at);
    EXPECT_TRUE(card_id < card_kind && card_kind < title && title < body_key) << text;
    EXPECT_EQ(context["target"]["body"], "<p>Apprentice cartographer, eleven &amp; stubborn.</p>");
    // Guards the index below: reading past the end of a const JSON array is undefined.
    ASSERT_FALSE(context["references"].empty());
    EXPECT_NE(context["references"][0]["card_id"], "card-ilse") << "the focus card never repeats";

    ASSERT_TRUE(finished());
    auto const accepts = bodies("POST", std::string(accept_path));
    ASSERT_EQ(accepts.size(), 1u);
    std::string const id = accepts[0]["proposal_id"];
    // The key is made from the proposal's id alone, so a proposal "p1" gives "proposal:p1:accept"
    // however often its acceptance is sent.
    EXPECT_EQ(accepts[0]["idempotency_key"], "proposal:" + id + ":accept");
    EXPECT_EQ(accepts[0]["project_id"], project);
    std::string const body = stored("card-ilse")["body"];
    // The body sent above was markup with an escaped ampersand. The one written in is plain text,
    // so the same words now begin without the tag and with a bare "&".
    EXPECT_TRUE(body.starts_with("Apprentice cartographer, eleven & stubborn.")) << body;
    EXPECT_EQ(shown("card-ilse").body, body) << "the stage shows the card as the service now holds it";
    EXPECT_TRUE(CanvasTestView::of(state()).written_in.empty());
    EXPECT_FALSE(talk().answer) << "a card taken is no answer";
    auto const composer = talk().composer;
    EXPECT_EQ(cx->update([&](vorn::App& app) { return app.read_entity(composer).turn_phase; }),
              workspace::chat::composer::TurnPhase::Idle);
}

TEST_F(CanvasChatTest, ARailPromptBesideTheSelectionMakesACardThereSelectedAlone)
{
    select({"card-ilse"});
    // Copied before the request, because the selection moves to the new card and its area would
    // then be another one.
    auto const area = *state().selection_area();
    act([](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
        canvas.execute_on_selection("Create exactly one new location card derived from the selected canvas context.", true, ccx);
        return 0;
    });
    EXPECT_FALSE(sent()["canvas_context"].contains("target")) << "a card beside has no focus";
    EXPECT_EQ(sent()["canvas_context"]["references"][0]["card_id"], "card-ilse");
    ASSERT_TRUE(finished());
    // Fatal, since front below needs an element.
    ASSERT_EQ(CanvasTestView::of(state()).selection.ids().size(), 1u);
    auto const& made = shown(CanvasTestView::of(state()).selection.ids().front());
    EXPECT_EQ(made.title, "New Location: Ilse Marrow");
    // The card stands 48 to the right of the selection, rounded to a whole number with halves
    // going up: x 100.5 and width 200 give 348.5, so 349. For negative halves this differs from
    // std::round: -2.5 becomes -2, not -3.
    EXPECT_EQ(made.position_x, std::floor(area.x + area.width + 48 + 0.5));
    EXPECT_EQ(made.position_y, std::floor(area.y + 0.5));
    // The stage has the new place before the service does, so the saves must settle before the
    // stored position is read.
    ASSERT_TRUE(run_until([&] { return settled(); }));
    EXPECT_EQ(stored(made.id)["position_x"], made.position_x) << "the move is saved";
    // Making the card and moving it beside the selection must not count as two steps, or one undo
    // would leave the card half done.
    EXPECT_EQ(CanvasTestView::of(state()).history.undo().size(), 1u) << "as one undoable step";
}

// No select here, so the request has no target card; the canvas context is still sent as an
// object.
TEST_F(CanvasChatTest, WithNothingSelectedAQuestionGetsItsAnswerUntilDismissed)
{
    ask("What is on this canvas?");
    ASSERT_TRUE(finished());
    EXPECT_TRUE(sent()["canvas_context"].is_object());
    ASSERT_TRUE(talk().answer);
    // The answer keeps its markup as received. The checks below make sure that the spoken label
    // has lost it.
    EXPECT_TRUE(talk().answer->view().starts_with("**")) << talk().answer->view();
    // Shown whole while the focus stays in the composer, it is spoken as it shows, as plain words.
    platform->simulate_a11y_activation();
    frame();
    auto const& shown = platform->a11y_updates.back().nodes;
    // Being live is not enough to tell the answer's node from another live one, so its words are
    // looked for too.
    auto const spoken = std::ranges::find_if(
        shown, [](auto const& entry) { return entry.second.live && entry.second.label.view().find(" in view") != std::string_view::npos; });
    ASSERT_NE(spoken, shown.end()) << "the answer is a live region";
    std::string_view const said = spoken->second.label.view();
    EXPECT_EQ(said.find("**"), std::string_view::npos) << said;
    EXPECT_EQ(said.find("- "), std::string_view::npos) << said;
    in_chat([](chat::CanvasChat& c, vorn::Window& window, vorn::Context<chat::CanvasChat>& ccx) { c.dismiss_answer(window, ccx); });
    EXPECT_FALSE(talk().answer);
}

TEST_F(CanvasChatTest, EachFailureShowsItsSentenceAndLeavesTheCardAsStored)
{
    select({"card-vell"});
    // Kept as a copy to compare with after every failure, and at the end to show that the last
    // acceptance did change the card.
    std::string const before = stored("card-vell")["body"];

    // The acceptance refused: the card's writing stops, the card shows its stored text and the
    // sentence shows.
    service->script("POST", std::string(accept_path), standin::Script::respond(standin::Reply::refusal(503, "busy", "Busy.")));
    ask("Tighten this card");
    ASSERT_TRUE(finished());
    EXPECT_EQ(outcome(), chat::not_saved);
    EXPECT_TRUE(CanvasTestView::of(state()).written_in.empty());
    // One attempt, with no retry after the refusal. This one is counted again in the total at the
    // end.
    EXPECT_EQ(bodies("POST", std::string(accept_path)).size(), 1u);
    EXPECT_EQ(std::string(stored("card-vell")["body"]), before);
    EXPECT_EQ(shown("card-vell").body, before);

    struct Case {
        Failure failure;
        std::string shown;
    };
    // The order matters: Unsuccessful comes last because its acceptance changes the stored card
    // and may still be under way when the loop ends. CannotApply is the one case whose sentence
    // comes from the service and not from the chat's own constants.
    Case const cases[] = {
        {Failure::MessageError, std::string(chat::request_failed)},
        {Failure::RunFailed, std::string(chat::request_failed)},
        {Failure::Unreadable, std::string(chat::request_failed)},
        {Failure::Refused, std::string(chat::refused)},
        {Failure::CannotApply, "This change cannot be applied to the canvas."},
        // Its proposal still comes, and the card's acceptance goes out before the run's end.
        {Failure::Unsuccessful, std::string(chat::unfinished)},
    };
    for (auto const& c : cases) {
        features->script("chat_request", c.failure);
        ask("Tighten this card");
        ASSERT_TRUE(finished()) << c.shown;
        EXPECT_EQ(outcome(), c.shown);
        EXPECT_FALSE(talk().answer) << c.shown;
        EXPECT_TRUE(CanvasTestView::of(state()).written_in.empty()) << c.shown;
    }

    // The unsuccessful run's acceptance, sent before the run ended, may have been taken by the
    // service: it is let finish, and the card then shows what the service stores.
    ASSERT_TRUE(run_until([&] { return talk().settling.empty(); }));
    // The refused acceptance at the start and the one of the unsuccessful run make 2, so the other
    // five failures sent none.
    EXPECT_EQ(bodies("POST", std::string(accept_path)).size(), 2u);
    std::string const now = stored("card-vell")["body"];
    EXPECT_NE(now, before) << "the service took the card";
    EXPECT_EQ(shown("card-vell").body, now);
    // The acceptance that settles late updates the card but must leave the sentence of its ended
    // request as it was.
    EXPECT_EQ(outcome(), chat::unfinished);
}

TEST_F(CanvasChatTest, AnEndedSessionAtTheAcceptanceEndsTheSession)
{
    auto session = auth::testing_support::wait(firebase->sign_in_with_password("writer@example.com", "correct horse 1")).value();
    {
        // The block lets the lock go before the connection below is made and used.
        auto lock = service->lock();
        area().refresh_tokens.clear();
    }
    connection::Connection ended(connect().client(), auth::SignedIn::kept(*firebase, {session.user_id, std::nullopt, session.refresh_token}),
                                 std::nullopt);
    // Set on the chat's own member, after the canvas is up, so that the acceptance is what meets
    // the ended session.
    in_chat([&](chat::CanvasChat& c, vorn::Window&, vorn::Context<chat::CanvasChat>&) { c.connection = ended; });
    select({"card-vell"});
    ask("Tighten this card");
    ASSERT_TRUE(finished());
    EXPECT_EQ(outcome(), chat::not_saved);
    // The chat shows the same sentence as for a refused save; that the session is over has to
    // reach the workspace, which is read here.
    EXPECT_EQ(read([](Workspace const& w, vorn::App&) { return w.session_ending(); }), true);
}

// From here the stand-in sends nothing back: the test hands the chat each event itself.
class HeldChatTest : public CanvasChatTest {
protected:
    // Leaves a request under way that the service will not end. The selection comes first because
    // it sets the aim, and the script must be in place before the request goes out.
    void start(std::vector<api::canvas::CardId> selected)
    {
        select(std::move(selected));
        features->script("chat_request", Failure::NoAnswer);
        ask("Tighten this card");
        ASSERT_TRUE(talk().execution);
    }

    // A second request while one is under way.
    bool execute_again()
    {
        // Starts as true so that a callback that never ran would fail the tests that expect a
        // refusal.
        bool started = true;
        in_chat([&](chat::CanvasChat& c, vorn::Window&, vorn::Context<chat::CanvasChat>& ccx) {
            started = c.execute("Again", std::nullopt, false, std::nullopt, ccx);
        });
        return started;
    }
};

// The cases share one canvas and run one after another, so each also shows that the sentence or
// answer of the case before is gone.
TEST_F(HeldChatTest, TheStreamedEventsDecideWhatShows)
{
    using api::proposals::CardAction;
    using api::canvas::CardKind;
    struct Case {
        char const* name;
        std::vector<rc::ChatEvent> events;
        std::string outcome;
        std::optional<std::string> answer;
    };
    rc::MessageMeta cannot;
    // Set together with refusal, so that one message carries both and the case shows which of the
    // two gives the sentence.
    cannot.cannot_apply = api::chat_meta::CannotApply{"The canvas is read-only."};
    cannot.refusal = true;
    // Deltas are joined as they come: "Three " and "cards." make "Three cards.". White space alone
    // counts as no answer, and a part of a reply is dropped when its run fails. The two refusals
    // have no run event after them, as the completed message ends the request by itself.
    std::vector<Case> const cases{
        {"an answer", {rc::AssistantDelta{"Three "}, rc::AssistantDelta{"cards."}, rc::RunCompleted{true}}, "", "Three cards."},
        {"blank", {rc::AssistantDelta{" \n "}, rc::RunCompleted{true}}, std::string(chat::unfinished), std::nullopt},
        {"refused without metadata", {rc::AssistantMessageCompleted{{}, {}, "No.", true, std::nullopt}}, std::string(chat::refused),
         std::nullopt},
        {"cannot apply wins", {rc::AssistantMessageCompleted{{}, {}, "No.", true, cannot}}, "The canvas is read-only.", std::nullopt},
        {"unsuccessful", {rc::AssistantDelta{"Half"}, rc::RunCompleted{false}}, std::string(chat::unfinished), std::nullopt},
        {"run failed", {rc::AssistantDelta{"Half"}, rc::RunFailed{"x", "y", true}}, std::string(chat::request_failed), std::nullopt},
        // A proposal aimed elsewhere is dropped and the reply stays the answer.
        {"create while aimed",
         {rc::AssistantDelta{"Kept."}, proposal("p1", CardAction::create, std::nullopt, CardKind::Location, "Body."), rc::RunCompleted{true}},
         "", "Kept."},
        {"another card", {rc::AssistantDelta{"Kept."}, proposal("p2", CardAction::update, "card-vell", CardKind::Character, "Body."),
                          rc::RunCompleted{true}}, "", "Kept."},
        {"another kind", {rc::AssistantDelta{"Kept."}, proposal("p3", CardAction::update, "card-ilse", CardKind::Faction, "Body."),
                          rc::RunCompleted{true}}, "", "Kept."},
        {"facts only", {rc::AssistantDelta{"Kept."}, proposal("p4", CardAction::update, "card-ilse", CardKind::Character, std::nullopt),
                        rc::RunCompleted{true}}, "", "Kept."},
    };
    for (auto const& c : cases) {
        // The aim is a character card, which is what the last four cases miss by action, card,
        // kind or lack of a body.
        start({"card-ilse"});
        for (auto const& e : c.events) {
            event(e);
        }
        EXPECT_FALSE(talk().execution) << c.name;
        EXPECT_EQ(outcome(), c.outcome) << c.name;
        EXPECT_EQ(talk().answer ? std::optional(std::string(talk().answer->view())) : std::nullopt, c.answer) << c.name;
        // The count covers all requests of the test so far, so no earlier case may have sent an
        // acceptance either.
        EXPECT_TRUE(bodies("POST", std::string(accept_path)).empty()) << c.name;
    }
}

TEST_F(HeldChatTest, AProposedBodyIsWrittenIn32CharactersATickAndTheRequestEndsOnceAllIsDone)
{
    // 70 characters; the 32nd is two bytes, so a cut by bytes would split it.
    std::string const body = std::string(31, 'a') + "\u00e9" + std::string(38, 'b');
    offer(json{{"proposal_id", "p-70"}, {"action", "update"}, {"card_id", "card-ilse"}, {"card_kind", "character"},
               {"title", "Ilse Marrow"}, {"facts", json::array()}, {"body", body}, {"requires_confirmation", true}});
    start({"card-ilse"});
    EXPECT_FALSE(execute_again()) << "one request at a time";
    event(rc::AssistantDelta{"Revising."});
    event(proposal("p-70", api::proposals::CardAction::update, "card-ilse", api::canvas::CardKind::Character, body));
    event(proposal("p-second", api::proposals::CardAction::update, "card-ilse", api::canvas::CardKind::Character, "Other."));
    event(rc::AssistantDelta{" late"});
    // The words before the proposal are gone as well: "Revising." was added to the reply, and
    // taking up the proposal emptied it.
    EXPECT_EQ(talk().execution->reply, "") << "a delta after the proposal is not the answer";
    // The entry is there, still empty, before the first tick, so the card's old text gives way at
    // once.
    EXPECT_EQ(CanvasTestView::of(state()).written_in.at("card-ilse"), "");

    std::vector<std::size_t> sizes;
    for (int tick = 0; tick < 3; ++tick) {
        // One delay and one park for each sample, so that exactly one step of writing lies between
        // two sizes. finished would run past them.
        cx->advance_clock(chat::reveal_delay);
        cx->run_until_parked();
        sizes.push_back(writing::characters(CanvasTestView::of(state()).written_in.at("card-ilse")));
    }
    // 32, then 64, then the 6 that are left. In bytes the body is 71 long and the first step ends
    // at 33, so a count by bytes would give other sizes.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{32, 64, 70}));
    EXPECT_EQ(CanvasTestView::of(state()).written_in.at("card-ilse"), body);

    // Written and accepted, the request still waits for the end of its run, and ends once.
    ASSERT_TRUE(run_until([&] { return !talk().execution->accepting; }));
    // One more tick gives the chat the chance to end too early; the request must still be there
    // after it.
    cx->advance_clock(chat::reveal_delay);
    cx->run_until_parked();
    ASSERT_TRUE(talk().execution);
    event(rc::RunCompleted{true});
    EXPECT_FALSE(talk().execution);
    EXPECT_FALSE(CanvasTestView::of(state()).written_in.contains("card-ilse"));
    EXPECT_EQ(shown("card-ilse").body, body);
    // Ending with no request under way must change nothing, since the stream closes after the run
    // has already completed.
    in_chat([](chat::CanvasChat& c, vorn::Window&, vorn::Context<chat::CanvasChat>& ccx) { c.end(true, ccx); });
    EXPECT_EQ(outcome(), "") << "the stream's later close ends nothing twice";
    EXPECT_EQ(bodies("POST", std::string(accept_path)).size(), 1u) << "the second proposal is ignored";
}

TEST_F(HeldChatTest, AnAcceptanceThatOutlivesItsStoppedRequestShowsTheStoredCardAndLeavesTheNextRequestAlone)
{
    offer(json{{"proposal_id", "p-late"}, {"action", "update"}, {"card_id", "card-ilse"}, {"card_kind", "character"},
               {"title", "Ilse Marrow"}, {"facts", json::array()}, {"body", "Late text."}, {"requires_confirmation", true}});
    start({"card-ilse"});
    event(proposal("p-late", api::proposals::CardAction::update, "card-ilse", api::canvas::CardKind::Character, "Late text."));
    // The acceptance is already on its way and is not called back: the chat keeps it in settling
    // while the request itself ends.
    in_chat([](chat::CanvasChat& c, vorn::Window&, vorn::Context<chat::CanvasChat>& ccx) { c.cancel(ccx); });
    start({"card-ilse"});
    // An empty settling would also be true if no acceptance had ever gone out, so one must have
    // been received too.
    ASSERT_TRUE(run_until([&] { return talk().settling.empty() && !bodies("POST", std::string(accept_path)).empty(); }));
    cx->run_until_parked();
    ASSERT_TRUE(talk().execution) << "the next request goes on";
    // The new request is aimed at the same card, so the late result must be matched to its own
    // request and not to the card.
    EXPECT_FALSE(talk().execution->accepted);
    EXPECT_FALSE(talk().execution->proposal);
    EXPECT_EQ(outcome(), "");
    EXPECT_EQ(shown("card-ilse").body, std::string(stored("card-ilse")["body"]));
    // The line above would hold even if neither side had changed; this one shows that the accepted
    // text is what both hold.
    EXPECT_EQ(shown("card-ilse").body, "Late text.");
}

TEST_F(HeldChatTest, StopWhileWritingPutsTheStoredCardBackAndAChangedAimClearsTheSentence)
{
    start({"card-ilse"});
    event(rc::RunFailed{"x", "y", true});
    ASSERT_EQ(outcome(), chat::request_failed);
    // A new selection object with the same card in it: what counts is whether the target changed,
    // not that the selection was set.
    select({"card-ilse"});
    EXPECT_EQ(outcome(), chat::request_failed) << "the same aim keeps the sentence";

    offer(json{{"proposal_id", "p-stop"}, {"action", "update"}, {"card_id", "card-ilse"}, {"card_kind", "character"},
               {"title", "Ilse Marrow"}, {"facts", json::array()}, {"body", "New text."}, {"requires_confirmation", true}});
    features->script("chat_request", Failure::NoAnswer);
    ask("Tighten this card");
    event(proposal("p-stop", api::proposals::CardAction::update, "card-ilse", api::canvas::CardKind::Character, "New text."));
    // One tick is enough, as the 9 characters are fewer than the 32 a tick writes.
    cx->advance_clock(chat::reveal_delay);
    cx->run_until_parked();
    EXPECT_EQ(CanvasTestView::of(state()).written_in.at("card-ilse"), "New text.");
    in_chat([](chat::CanvasChat& c, vorn::Window&, vorn::Context<chat::CanvasChat>& ccx) { c.cancel(ccx); });
    EXPECT_FALSE(CanvasTestView::of(state()).written_in.contains("card-ilse")) << "the card shows its stored text again";
    EXPECT_FALSE(talk().execution);
    EXPECT_EQ(outcome(), "") << "a new request cleared the sentence, and stop shows none";

    start({"card-ilse"});
    event(rc::RunFailed{"x", "y", true});
    select({"card-vell"});
    EXPECT_EQ(outcome(), "") << "a new aim clears the sentence";
    EXPECT_EQ(talk().target->card_id, "card-vell");
    // With nothing selected there is no target at all, rather than the last one kept.
    select({});
    EXPECT_FALSE(talk().target);
}

}  // namespace
}  // namespace workspace::canvas::tests
