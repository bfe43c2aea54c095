// The stand-in's companion area.

#include "testing/service/companion_area.h"

#include <fmt/format.h>

#include "testing/service/demo.h"
#include "testing/service/json_replies.h"
#include "testing/service/library.h"

namespace standin {

namespace vael = api::vael;
namespace run = api::vael::run;

namespace {

// Serves the companion's HTTP routes from maps held in memory, so a test can fill the maps and
// watch what a client does with them. A run and its actions are put in first; a client's action is
// then claimed for a token, and a receipt carrying that token closes it. An application's action
// is closed by the execute route itself, without a token. Both ways answer with numbered events in
// one order: the receipt, its scripted follow-ups, then the events that end the run. The event log
// and counters behind those numbers are shared with the code that starts and resumes runs.
template <typename T>
Reply record(T const& value, std::uint16_t status = 200)
{
    auto body = api::json::write_json(value);
    if (!body) {
        return Reply::refusal(500, "internal", "the stand-in could not write its record");
    }
    return Reply::json(status, std::move(*body));
}

run::ActionState state_after(run::Outcome outcome)
{
    switch (outcome) {
    case run::Outcome::succeeded: return run::ActionState::succeeded;
    case run::Outcome::failed: return run::ActionState::failed;
    case run::Outcome::cancelled: return run::ActionState::cancelled;
    case run::Outcome::unknown: return run::ActionState::unknown;
    }
    // Reached only by a value outside the four enumerators, which C++ allows an enum to hold.
    return run::ActionState::unknown;
}

}  // namespace

util::DateTime CompanionArea::when()
{
    return util::parse_rfc3339("2024-05-01T10:00:00Z").value();
}

run::Run& CompanionArea::add_run(std::string id, std::string conversation, run::RunState state)
{
    run::Run made;
    // The id is copied here, not moved, because it is needed again below as the map's key.
    made.id = vael::RunId{id};
    made.conversation_id = vael::ConversationId{{std::move(conversation)}};
    made.state = state;
    made.revision = 1;
    made.created_at = when();
    made.updated_at = when();
    // A run already kept under this id is replaced. The reference returned stays good while other
    // runs are added, since a std::map does not move its elements.
    return runs[id] = std::move(made);
}

run::Action& CompanionArea::add_action(std::string id, std::string run_id, std::uint32_t step,
                                       api::vael::command::Command command, run::Executor executor)
{
    run::Action made;
    made.id = vael::ActionId{id};
    made.run_id = vael::RunId{std::move(run_id)};
    made.step = step;
    made.command = std::move(command);
    made.executor = executor;
    made.state = run::ActionState::authorized;
    made.created_at = when();
    // An id added again gets a new record but keeps its first place in the making order. Without
    // this check it would stand in `made_` twice, and undoable_edit would count the same edit
    // twice.
    if (!actions.contains(id)) {
        made_.push_back(id);
    }
    return actions[id] = std::move(made);
}

run::Event CompanionArea::next_event(std::string const& run_id, run::EventBody body)
{
    // The counter starts at 0 and is raised before use, so a run's first event is number 1. A
    // resume after 0 therefore gets the whole run.
    run::Event made{++sequences_[run_id], vael::RunId{run_id}, std::move(body)};
    // A copy stays in the log, from which answer_run serves resumes and repeated starts.
    events_[run_id].push_back(made);
    return made;
}

std::optional<vael::Claim> CompanionArea::claim(std::string const& action_id)
{
    auto found = actions.find(action_id);
    // A claim needs a known action that is the client's, not claimed before and not finished.
    // Nothing is changed when one of these fails.
    if (found == actions.end() || found->second.executor != run::Executor::client || claims.contains(action_id) ||
        run::is_finished(found->second.state)) {
        return std::nullopt;
    }
    // The state changes before the claim is built, so the action handed out already reads as
    // executing.
    found->second.state = run::ActionState::executing;
    // The counter runs across all actions: if "a" is claimed first and "b" second, the tokens are
    // "claim-a-1" and "claim-b-2".
    std::string token = fmt::format("claim-{}-{}", action_id, ++tokens_);
    claims[action_id] = token;
    return vael::Claim{found->second, std::move(token)};
}

std::optional<api::vael::RunChat> CompanionArea::chat_of_run(std::string const& run, std::string const& project, Library& library)
{
    if (project.empty() || !library.project(project)) {
        return std::nullopt;
    }
    std::string const id = library.new_id("chat");
    std::string const at = library.now();
    ChatSession chat{Json{{"id", id}, {"project_id", project}, {"title", ""}, {"archived", false}, {"created_at", at}, {"updated_at", at}},
                     {},
                     {},
                     true};
    // The turn's own exchange goes on in the chat: its message and the companion's answer.
    for (auto const& message : messages) {
        // `messages` holds those of every run together, so other runs are passed over here, as are
        // tool messages.
        if (message.run_id.text != run || message.role == api::vael::run::Role::tool) {
            continue;
        }
        // The title is taken only while it is still empty, so the first user message with text
        // names the chat and later ones leave it alone.
        if (message.role == api::vael::run::Role::user && chat.session["title"].get<std::string>().empty()) {
            chat.session["title"] = message.content.substr(0, 60);
        }
        library.add_chat_message(chat, message.role == api::vael::run::Role::user ? "user" : "assistant", message.content, nullptr);
    }
    // The chat joins the library only once its messages are in it; a refusal above leaves the
    // library as it was.
    library.chats.push_back(std::move(chat));
    return api::vael::RunChat{id, project, std::nullopt};
}

void CompanionArea::install(Service& service)
{
    // Kept for the chat route below, which finds the library through it at request time.
    service_ = &service;
    install_speech_turn(service);
    service.route("GET", api_path("vael/conversations/{}"), signed_in(service, [this](Exchange const& exchange) {
        auto found = conversations.find(exchange.params[0]);
        if (found == conversations.end()) {
            return not_found("There is no such conversation.");
        }
        vael::History history{found->second, {}, {}};
        for (auto const& message : messages) {
            // A message is tied to its conversation through its run, so a message whose run is not
            // kept is left out. Messages come in the order they were stored, runs in the order of
            // their ids.
            for (auto const& [id, kept] : runs) {
                if (kept.id == message.run_id && kept.conversation_id == found->second.id) {
                    history.messages.push_back(message);
                }
            }
        }
        for (auto const& [id, kept] : runs) {
            if (kept.conversation_id == found->second.id) {
                history.runs.push_back(kept);
            }
        }
        return record(history);
    }));

    service.route("POST", api_path("vael/conversations"), signed_in(service, [this](Exchange const& exchange) {
        auto asked = api::json::read_text<vael::NewConversation>(exchange.request.body);
        if (!asked) {
            return bad_request(asked.error().message);
        }
        if (conversations.contains(asked->id.text)) {
            return Reply::refusal(409, "conflict", "That conversation exists already.");
        }
        run::Conversation made{asked->id, asked->title, false, 0, when(), when()};
        conversations[made.id.text] = made;
        return record(made, 201);
    }));

    service.route("POST", api_path("vael/runs/{}/chat"), signed_in(service, [this](Exchange const& exchange) {
        auto const body = json_body(exchange);
        if (!body || !text_member(*body, "project_id")) {
            return bad_request("project_id must be a string.");
        }
        std::string const& run = exchange.params[0];
        // A run gets one chat. A second request returns the first chat even if it names another
        // project, and no second session is made.
        auto found = chats.find(run);
        if (found == chats.end()) {
            if (!runs.contains(run)) {
                return not_found("There is no such run.");
            }
            auto made = chat_of_run(run, *text_member(*body, "project_id"), demo::library_of(*service_));
            if (!made) {
                return not_found("There is no such project.");
            }
            // Stored only on success, so a request with an unknown project can be followed by one
            // that works.
            found = chats.emplace(run, std::move(*made)).first;
        }
        return record(found->second);
    }));

    service.route("DELETE", api_path("vael/utterances/{}"), signed_in(service, [this](Exchange const& exchange) {
        auto found = std::ranges::find(utterances, exchange.params[0]);
        if (found == utterances.end()) {
            return not_found("There is no such utterance.");
        }
        utterances.erase(found);
        return Reply::empty(204);
    }));

    service.route("POST", api_path("vael/actions/{}/execute"), signed_in(service, [this](Exchange const& exchange) {
        if (!json_body(exchange)) {
            return bad_request("The body must be a JSON object.");
        }
        std::string const& id = exchange.params[0];
        auto found = actions.find(id);
        if (found == actions.end()) {
            return not_found("There is no such action.");
        }
        run::Action& action = found->second;
        // The client carries out its own actions: it gets a claim here and reports later through
        // the receipt route. Everything below this branch is for actions the service does itself.
        if (action.executor == run::Executor::client) {
            auto made = claim(id);
            if (!made) {
                return Reply::refusal(409, "action_claimed", "This action is already claimed.");
            }
            return record(*made);
        }
        // Stops a second execute from adding the receipt's events to the run's log again.
        if (run::is_finished(action.state)) {
            return Reply::refusal(409, "action_finished", "This action has finished.");
        }
        // A result set beforehand for this action wins, such as the one answer_run leaves for
        // cards; otherwise a plain "Done." is reported.
        auto result = service_results.contains(id) ? service_results[id] : run::ActionResult{run::Stage::saved, "Done."};
        run::Receipt receipt{action.id, run::Outcome::succeeded, std::move(result)};
        action.state = run::ActionState::succeeded;
        receipts[id] = receipt;
        // The receipt's event takes its number first. With three events in the run so far it is 4,
        // one follow-up is 5, and the closing message and state are 6 and 7.
        vael::SavedReceipt saved{receipt, std::nullopt, {next_event(action.run_id.text, receipt)}};
        for (auto const& follow_up : follow_ups[id]) {
            saved.events.push_back(next_event(action.run_id.text, follow_up));
        }
        // A run the rules made ends with the service's own action, as with a receipt.
        for (auto& ended : ending(action.run_id.text, receipt)) {
            saved.events.push_back(next_event(action.run_id.text, std::move(ended)));
        }
        // Looked up after ending(), which may have changed the run's state and revision, so the
        // answer shows the run as it now stands.
        if (auto kept = runs.find(action.run_id.text); kept != runs.end()) {
            saved.run = kept->second;
        }
        return record(saved);
    }));

    service.route("GET", api_path("vael/actions/{}"), signed_in(service, [this](Exchange const& exchange) {
        auto found = actions.find(exchange.params[0]);
        if (found == actions.end()) {
            return not_found("There is no such action.");
        }
        vael::ActionRecord kept{found->second, std::nullopt};
        if (auto receipt = receipts.find(exchange.params[0]); receipt != receipts.end()) {
            kept.receipt = receipt->second;
        }
        return record(kept);
    }));

    service.route("POST", api_path("vael/actions/{}/receipt"), signed_in(service, [this](Exchange const& exchange) {
        std::string const& id = exchange.params[0];
        auto found = actions.find(id);
        if (found == actions.end()) {
            return not_found("There is no such action.");
        }
        auto body = api::json::read_text<vael::ReceiptBody>(exchange.request.body);
        if (!body) {
            return bad_request(body.error().message);
        }
        auto claimed = claims.find(id);
        // An action that was never claimed is refused here too, as is one of the application's
        // that has only been executed.
        if (claimed == claims.end() || claimed->second != body->token) {
            return Reply::refusal(409, "claim_mismatch", "This receipt does not carry the action's claim.");
        }
        if (body->receipt.action_id != found->second.id) {
            return bad_request("The receipt names another action.");
        }
        // The claim stays after a receipt, so a receipt sent twice passes the token check and is
        // stopped here. Up to this point nothing has been changed.
        if (receipts.contains(id)) {
            return Reply::refusal(409, "receipt_saved", "This action has a receipt already.");
        }
        run::Action& action = found->second;
        action.state = state_after(body->receipt.outcome);
        receipts[id] = body->receipt;
        if (auto const& file = body->receipt.result.file) {
            // The next offset is where this text began plus its length by character_count. For a
            // length of 1200, offset 0 with 500 read gives 500 to go on from; offset 1000 with 200
            // read gives 1200, which is the end, so `read_on` is cleared.
            auto const next = file->offset + run::character_count(file->text);
            read_on = next < file->length ? std::optional(std::pair(file->path, next)) : std::nullopt;
        }
        vael::SavedReceipt saved{body->receipt, std::nullopt, {next_event(action.run_id.text, body->receipt)}};
        for (auto const& follow_up : follow_ups[id]) {
            saved.events.push_back(next_event(action.run_id.text, follow_up));
        }
        for (auto& ended : ending(action.run_id.text, body->receipt)) {
            saved.events.push_back(next_event(action.run_id.text, std::move(ended)));
        }
        if (auto kept = runs.find(action.run_id.text); kept != runs.end()) {
            saved.run = kept->second;
        }
        return record(saved);
    }));
}

}  // namespace standin
