#pragma once

#include <map>
#include <optional>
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

    // The fixed time every stand-in record carries.
    static util::DateTime when();

private:
    std::map<std::string, std::uint64_t> sequences_;
    std::uint64_t tokens_ = 0;
};

}  // namespace standin
