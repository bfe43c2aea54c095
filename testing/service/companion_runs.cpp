// The runs a "vael2_start" makes: the writer's message goes through the assistant's companion
// rules, and the run either asks the client for one command or streams an answer from the page.

#include <concepts>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "testing/service/assistant/chat_turn.h"
#include "testing/service/assistant/companion_rules.h"
#include "testing/service/assistant/computer_rules.h"
#include "testing/service/companion_area.h"
#include "testing/service/library.h"

namespace standin {

namespace vael = api::vael;
namespace run = api::vael::run;

namespace {

// Answers the frames a client sends to start or resume a run, and keeps the run's state between
// them. A start is checked, recorded as a run with the user's message, and passed to the companion
// rules along with lookups into the library and earlier runs. The reply then takes one of three
// ways: cards the service makes itself, a command left for the client, or a streamed answer. The
// first two leave the run waiting for an action, and ending() closes it when the receipt comes.
// Each frame carries the run as it stands at that moment, so the run's state is set before the
// frame is written.
constexpr std::uint32_t run_protocol = 2;

Json json_of(auto const& value)
{
    // The value goes through the typed writer and is parsed back, so frames hold the same form the
    // HTTP routes send. A value that cannot be written becomes JSON null.
    auto text = api::json::write_json(value);
    return text ? Json::parse(*text, nullptr, false) : Json();
}

std::string run_frame(std::string_view type, std::string const& id, run::Run const& made, std::vector<run::Event> const& events)
{
    // The run is written out at the time of the call; a later change to it does not reach a frame
    // already made.
    Json frame{{"type", type}, {"vael_protocol_version", run_protocol}, {"operation_id", id}, {"run", json_of(made)},
               {"events", Json::array()}};
    for (auto const& event : events) {
        frame["events"].push_back(json_of(event));
    }
    return frame.dump();
}

std::string run_error(std::string const& id, std::string_view code, std::string_view message)
{
    return Json{{"type", "vael2_error"}, {"vael_protocol_version", run_protocol}, {"operation_id", id}, {"code", code}, {"message", message}}
        .dump();
}

std::string lower_title(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        // Only A to Z are changed. Other bytes pass through, so accented capitals do not match
        // their small forms.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

bool is_edit(run::Action const& action)
{
    using K = vael::command::Kind;
    auto const kind = action.command.kind;
    // These are the kinds undoable_edit can offer for undoing; a new kind of page edit has to be
    // added here to be found.
    return kind == K::write_text || kind == K::edit_text || kind == K::replace_text || kind == K::format_text ||
           kind == K::clear_page;
}

std::optional<std::string> page_of(run::Action const& action)
{
    return std::visit(
        [](auto const& argument) -> std::optional<std::string> {
            // Decided at compile time for each kind of argument, so a command with no page_id
            // compiles too and simply has no page.
            if constexpr (requires { { argument.page_id } -> std::convertible_to<std::string const&>; }) {
                return argument.page_id;
            } else {
                return std::nullopt;
            }
        },
        action.command.argument);
}

// The character cards a create_cards command makes, in a row below the canvas's lowest card; their
// ids in making order.
std::vector<std::string> make_cards(Library& library, std::string const& project, std::vector<std::string> const& names)
{
    ProjectCanvas& canvas = library.canvases[project];
    double below = 40;
    std::int64_t z = 0;
    for (auto const& card : canvas.cards) {
        // The row starts 60 below the lowest bottom edge, and never above 40. A card at 100 with
        // height 160 puts the new row at 320; an empty canvas puts it at 40.
        below = std::max(below, card.value("position_y", 0.0) + card.value("height", 0.0) + 60);
        z = std::max(z, card.value("z_index", std::int64_t(0)));
    }
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string id = library.new_id("card");
        // Cards are 240 wide and 280 apart, at 120, 400, 680 and so on, which leaves 40 between
        // them. Each gets its own z_index above the highest one found.
        canvas.cards.push_back(Json{{"id", id}, {"project_id", project}, {"card_type", "character"}, {"title", names[i]},
                                    {"body", fmt::format("<p>{} came to the story through Vael.</p>", names[i])},
                                    {"position_x", 120.0 + 280.0 * double(i)}, {"position_y", below}, {"width", 240},
                                    {"height", 160}, {"z_index", z + 1 + std::int64_t(i)}, {"act_number", nullptr},
                                    {"attributes", Json::object()}, {"tags", Json::array()}, {"aliases", Json::array()},
                                    {"color", nullptr}, {"is_archived", false}, {"updated_at", library.now()}});
        ids.push_back(std::move(id));
    }
    return ids;
}

std::string listed(std::vector<std::string> const& names)
{
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The last name is joined by "and", earlier ones by commas: "Ann", "Ann and Ben", "Ann,
        // Ben and Cy".
        out += i == 0 ? "" : (i + 1 == names.size() ? " and " : ", ");
        out += names[i];
    }
    return out;
}

}  // namespace

std::optional<std::string> CompanionArea::undoable_edit(std::string_view page) const
{
    std::vector<std::string> kept;
    // Walks the actions in making order, because the map sorts by id and the last entry there need
    // not be the newest.
    for (auto const& id : made_) {
        auto const found = actions.find(id);
        // A command without a page never equals the page asked for, so it is skipped. Actions that
        // are still open, failed or cancelled do not count, and neither does an undo that has not
        // succeeded.
        if (found == actions.end() || found->second.state != run::ActionState::succeeded || page_of(found->second) != page) {
            continue;
        }
        if (is_edit(found->second)) {
            kept.push_back(id);
        } else if (auto const* undo = std::get_if<vael::command::UndoEdit>(&found->second.command.argument)) {
            // An undo takes out the edit it names, wherever that stands. After edits a and b and
            // an undo of b, a is the newest left; undoing a as well leaves none.
            std::erase(kept, undo->undoes);
        }
    }
    return kept.empty() ? std::nullopt : std::optional(kept.back());
}

std::vector<std::string> CompanionArea::answer_run(std::string const& frame, Library& library, std::size_t words_per_frame)
{
    // Parsing without exceptions gives a value that is no object for broken text. The id then
    // stays empty and the frame is refused below.
    auto const request = Json::parse(frame, nullptr, false);
    std::string const id = request.is_object() ? request.value("operation_id", "") : "";
    // Handled before the checks on "request", which a resume does not need to carry.
    if (request.is_object() && request.value("type", "") == "vael2_resume") {
        auto const kept = runs.find(id);
        if (kept == runs.end()) {
            return {run_error(id, "run_not_found", "There is no such run.")};
        }
        std::uint64_t const after = request.value("after", std::uint64_t{0});
        std::vector<run::Event> later;
        for (auto const& event : events_[id]) {
            // The number sent is the last one the client has: with events 1 to 5 and "after" 3 it
            // gets 4 and 5. Without "after" it gets them all.
            if (event.sequence > after) {
                later.push_back(event);
            }
        }
        return {run_frame("vael2_events", id, kept->second, later)};
    }
    // The empty id is tested first; it also stands for a frame that is no object, so the member
    // lookups after it only run on an object.
    if (id.empty() || !request.contains("request") || !request["request"].is_object()) {
        return {run_error(id, "invalid_vael_request", "The run request could not be read.")};
    }
    Json const& asked = request["request"];
    auto context = api::json::read_text<vael::context::Context>(asked.value("context", Json::object()).dump());
    if (!asked.contains("text") || !asked["text"].is_string() || !asked.contains("conversation_id") ||
        !asked["conversation_id"].is_string() || !asked.contains("client_protocol") ||
        !asked["client_protocol"].is_number_unsigned() || !context) {
        return {run_error(id, "invalid_vael_request", "The run request could not be read.")};
    }
    // Compared in 64 bits, so a very large number is not cut down to one that would pass. With no
    // highest set, any unsigned number is accepted.
    if (highest_protocol && asked["client_protocol"].get<std::uint64_t>() > *highest_protocol) {
        return {run_error(id, "invalid_vael_request", "This client contract is not supported.")};
    }
    // Must come before add_run, which would replace the kept run and set it back to running.
    if (runs.contains(id)) {
        // A start sent again (the client lost the answer) is the same run: its events so far.
        return {run_frame("vael2_events", id, runs[id], events_[id])};
    }
    std::string const message = asked["text"];
    // Marks the run as one ending() may close. Runs put in through add_run alone are not marked,
    // and their receipts bring only the scripted events.
    started_.insert(id);
    // This reference is used to the end of the function; it stays valid because a std::map does
    // not move its elements.
    run::Run& made = add_run(id, asked["conversation_id"], run::RunState::running);

    run::Message said{0, fmt::format("message-{}-1", id), made.id, run::Role::user, message, when()};
    std::vector<run::Event> accepted{next_event(id, said)};
    // The message takes the number of its event, which is known only once next_event has counted
    // it.
    said.sequence = accepted.back().sequence;
    messages.push_back(said);

    assistant::CompanionLookups lookups;
    lookups.project_titled = [&library](std::string_view title) -> std::optional<std::string> {
        for (auto const& project : library.projects) {
            if (lower_title(project.value("title", "")) == lower_title(title)) {
                return project.value("id", "");
            }
        }
        return std::nullopt;
    };
    lookups.page_titled = [&library, open = context->project_id](
                              std::string_view title) -> std::optional<std::pair<std::string, std::string>> {
        std::optional<std::pair<std::string, std::string>> found;
        for (auto const& page : library.pages) {
            if (lower_title(page.value("title", "")) != lower_title(title)) {
                continue;
            }
            std::pair<std::string, std::string> named{page.value("project_id", ""), page.value("id", "")};
            // A page in the open project wins at once. Otherwise the first match from any project
            // is remembered and returned only if the search ends without a better one.
            if (open && named.first == *open) {
                return named;
            }
            if (!found) {
                found = std::move(named);
            }
        }
        return found;
    };
    lookups.last_edit = [this](std::string_view page) { return undoable_edit(page); };
    lookups.last_guidance = last_guidance;
    lookups.read_on = read_on;
    for (auto const& app : asked.value("computer", Json::array())) {
        // Entries without a usable name are skipped rather than failing the whole start. The same
        // goes for windows without a title.
        if (!app.is_object() || !app.contains("name") || !app["name"].is_string()) {
            continue;
        }
        std::vector<std::string> titles;
        for (auto const& window : app.value("windows", Json::array())) {
            if (window.is_object() && window.contains("title") && window["title"].is_string()) {
                titles.push_back(window["title"].get<std::string>());
            }
        }
        lookups.open_apps.emplace_back(app["name"].get<std::string>(), std::move(titles));
        // An app without a process id is still listed as open, so the two lists can differ in
        // length and belong together by name, not by position.
        if (app.contains("pid") && app["pid"].is_number_integer()) {
            lookups.open_app_pids.emplace_back(app["name"].get<std::string>(), app["pid"].get<std::int32_t>());
        }
    }
    auto const reply = assistant::companion_reply(message, *context, lookups);

    if (reply.command && reply.command->kind == vael::command::Kind::create_cards) {
        // The service makes the cards itself; the client executes the action and hears which.
        auto& action = add_action(fmt::format("action-{}-1", id), id, 1, *reply.command, run::Executor::application);
        run::ActionResult result{run::Stage::saved, fmt::format("Made cards for {}.", listed(reply.cards))};
        result.project_id = context->project_id;
        result.card_ids = make_cards(library, *context->project_id, reply.cards);
        // Left under the action's id, where the execute route looks for it. The cards are on the
        // canvas already; executing the action reports them and closes the run.
        service_results[action.id.text] = std::move(result);
        accepted.push_back(next_event(id, action));
        made.state = run::RunState::waiting_action;
        accepted.push_back(next_event(id, run::StateChange{run::RunState::waiting_action, {}, {}, {}}));
        return {run_frame("vael2_accepted", id, made, accepted)};
    }
    if (reply.command) {
        // Text the command writes is drafted live on its page first, as the service streams it.
        auto const drafted = [&](std::string piece) {
            return run::TextDelta{1, std::move(piece), run::DariVuzar{context->document->page_id, 0, std::nullopt, std::nullopt,
                                                                      vael::command::Placement::end, std::nullopt, false}};
        };
        auto const pieces = reply.text.empty() ? std::vector<std::string>{} : assistant::deltas_of(reply.text, words_per_frame);
        // Only a draft of two or more pieces gets frames of its own. With one piece, the text goes
        // into the accepted frame below, together with the action and its claim.
        if (pieces.size() > 1) {
            // A paced draft streams a few words a frame, and the command follows once it is whole,
            // for the client to claim.
            std::vector<std::string> frames{run_frame("vael2_accepted", id, made, accepted)};
            for (auto const& piece : pieces) {
                frames.push_back(run_frame("vael2_events", id, made, {next_event(id, drafted(piece))}));
            }
            // The action is added after the loop, so its event is numbered after every piece of
            // the draft.
            auto& action = add_action(fmt::format("action-{}-1", id), id, 1, *reply.command, run::Executor::client);
            std::vector<run::Event> asked{next_event(id, action)};
            made.state = run::RunState::waiting_action;
            asked.push_back(next_event(id, run::StateChange{run::RunState::waiting_action, {}, {}, {}}));
            frames.push_back(run_frame("vael2_events", id, made, asked));
            return frames;
        }
        if (!reply.text.empty()) {
            accepted.push_back(next_event(id, drafted(reply.text)));
        }
        auto& action = add_action(fmt::format("action-{}-1", id), id, 1, *reply.command, run::Executor::client);
        accepted.push_back(next_event(id, action));
        made.state = run::RunState::waiting_action;
        accepted.push_back(next_event(id, run::StateChange{run::RunState::waiting_action, {}, {}, {}}));
        // claim() moves the action to executing, so it is called after the action's event was made
        // while still authorized.
        auto claimed = claim(action.id.text);
        // run_frame gives finished text, so it is parsed again to add the claim beside the run and
        // its events.
        Json answer = Json::parse(run_frame("vael2_accepted", id, made, accepted));
        if (claimed) {
            answer["claim"] = json_of(*claimed);
        }
        return {answer.dump()};
    }

    std::vector<std::string> frames{run_frame("vael2_accepted", id, made, accepted)};
    if (reply.searching) {
        frames.push_back(run_frame("vael2_events", id, made,
                                   {next_event(id, run::StateChange{run::RunState::running, {}, run::ActivityKind::searching_web,
                                                                    *reply.searching})}));
    }
    for (auto const& piece : assistant::deltas_of(reply.text, words_per_frame)) {
        // Each piece is one event in one frame. For an answer in two pieces the user's message is
        // event 1, the pieces 2 and 3, the whole answer 4 and the final state 5.
        frames.push_back(run_frame("vael2_events", id, made, {next_event(id, run::TextDelta{1, piece, std::nullopt})}));
    }
    run::Message answered{0, fmt::format("message-{}-2", id), made.id, run::Role::assistant, reply.text, when()};
    std::vector<run::Event> last{next_event(id, answered)};
    answered.sequence = last.back().sequence;
    messages.push_back(answered);
    made.state = run::RunState::succeeded;
    made.guidance = reply.guidance;
    // An answer without guidance leaves the earlier one in place, so "continue" can still pick it
    // up after other questions.
    if (reply.guidance) {
        last_guidance = reply.guidance;
    }
    ++made.revision;
    last.push_back(next_event(id, run::StateChange{run::RunState::succeeded, {}, {}, {}}));
    frames.push_back(run_frame("vael2_events", id, made, last));
    return frames;
}

std::vector<run::EventBody> CompanionArea::ending(std::string const& run_id, run::Receipt const& receipt)
{
    auto kept = runs.find(run_id);
    // Nothing is returned for a run not started through answer_run, one no longer kept, or one
    // that has ended. The comparison relies on the order of RunState: the states from succeeded on
    // must be the finished ones.
    if (!started_.contains(run_id) || kept == runs.end() || kept->second.state >= run::RunState::succeeded) {
        return {};
    }
    // The number is foretold, not taken: the caller must pass this message to next_event before
    // any other event of the run. If the latest event is 5, the message says 6 and its event
    // becomes 6.
    run::Message answered{sequences_[run_id] + 1, fmt::format("message-{}-2", run_id), kept->second.id, run::Role::assistant,
                          assistant::computer_follow_up(receipt.result), when()};
    messages.push_back(answered);
    // A cancelled or unknown outcome also ends the run as failed; only a success ends it as
    // succeeded.
    auto const state = receipt.outcome == run::Outcome::succeeded ? run::RunState::succeeded : run::RunState::failed;
    kept->second.state = state;
    ++kept->second.revision;
    return {answered, run::StateChange{state, {}, {}, {}}};
}

}  // namespace standin
