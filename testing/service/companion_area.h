#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "api/vael/replies.h"
#include "testing/service/service.h"

// The stand-in's companion area: conversations with their messages and runs, scripted runs with
// their actions, claims with tokens, and receipts answered with the events that follow them. Every
// record goes out through the client's own writer, so what the stand-in sends is what the client
// reads back. Tests script the rest (refusals, drops, delays, unreadable bodies) through
// `Service::script`.
namespace standin {

struct Library;

class CompanionArea : public Area {
public:
    void install(Service& service) override;

    // The records served; change them under `service.lock()`.
    std::map<std::string, api::vael::run::Conversation> conversations;
    std::vector<api::vael::run::Message> messages;
    std::map<std::string, api::vael::run::Run> runs;
    std::map<std::string, api::vael::run::Action> actions;
    // The events each action's receipt is answered with, after the receipt's own event.
    std::map<std::string, std::vector<api::vael::run::EventBody>> follow_ups;
    // The result the service reports for an action whose executor is the application.
    std::map<std::string, api::vael::run::ActionResult> service_results;
    std::map<std::string, api::vael::run::Receipt> receipts;
    // The token of each action's claim, once claimed.
    std::map<std::string, std::string> claims;
    std::map<std::string, api::vael::RunChat> chats;
    std::vector<std::string> utterances;
    // The highest `client_protocol` a start is accepted under; a higher one is refused
    // "invalid_vael_request", as a service that does not know the client's contract refuses it.
    std::optional<std::uint32_t> highest_protocol;
    // The walkthrough the last run carried, for "continue".
    std::optional<api::vael::context::Guidance> last_guidance;
    // Where the last file read through a receipt goes on, for "read on": its path and the offset
    // after the text it gave; none once a read reached the file's end.
    std::optional<std::pair<std::string, std::uint64_t>> read_on;

    // The frames a "vael2_start" is answered with (under the lock): "vael2_accepted" with the
    // run, the writer's message and, when the message asks for a command, its action claimed for
    // the client; then "vael2_events" of the answer, a few words a frame, up to the run's end. A
    // command whose text drafts over more than one frame comes after the draft's frames, unclaimed.
    // A "vael2_resume" gets the run's events after its "after" in one "vael2_events". An
    // unreadable request, or a resume of a run the area does not have, gets "vael2_error".
    std::vector<std::string> answer_run(std::string const& frame, Library& library, std::size_t words_per_frame);

    // A run of `conversation` in the given state, with fixed times.
    api::vael::run::Run& add_run(std::string id, std::string conversation, api::vael::run::RunState state);
    // An action of a run, asking for `command`; it starts "authorized".
    api::vael::run::Action& add_action(std::string id, std::string run, std::uint32_t step,
                                       api::vael::command::Command command, api::vael::run::Executor executor);
    // The next event of a run, numbered after the run's events so far.
    api::vael::run::Event next_event(std::string const& run, api::vael::run::EventBody body);
    // Claims an action for the client as the execute request would: the claim, or none when the
    // action is unknown, not the client's or already claimed.
    std::optional<api::vael::Claim> claim(std::string const& action);
    // The companion's newest change to `page` that is not undone yet: its succeeded edits in the
    // order they were made, less those a succeeded undo took back; none when none is left.
    std::optional<std::string> undoable_edit(std::string_view page) const;

    // The fixed time every stand-in record carries.
    static util::DateTime when();

private:
    // The speech turn: a recording posted as a WAV body, answered with its transcript.
    void install_speech_turn(Service& service);
    // The events that end a run the rules made once its action's receipt came: the receipt's
    // summary as the companion's message, then the run's final state.
    std::vector<api::vael::run::EventBody> ending(std::string const& run, api::vael::run::Receipt const& receipt);

    // The chat session the service makes of a run's exchange for "Continue in chat", in `project`;
    // none when the library has no such project.
    std::optional<api::vael::RunChat> chat_of_run(std::string const& run, std::string const& project, Library& library);

    Service* service_ = nullptr;
    // The ids of `actions` in the order they were made: the ids are the client's random run ids,
    // so the map's own order says nothing of which came last.
    std::vector<std::string> made_;
    std::map<std::string, std::uint64_t> sequences_;
    std::map<std::string, std::vector<api::vael::run::Event>> events_;
    std::set<std::string> started_;
    std::uint64_t tokens_ = 0;
};

// How long a WAV recording lasts, from its format's byte rate and its data; none for a body that
// is no WAV.
std::optional<double> wav_seconds(std::string_view wav);

}  // namespace standin
