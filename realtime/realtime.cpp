#include "realtime/realtime.h"

#include <random>

#include "api/json/reader.h"
#include "realtime/connection/connection.h"
#include "realtime/link/open.h"
#include "util/log.h"

namespace realtime {

Realtime::Started Realtime::create(Endpoint endpoint, std::shared_ptr<api::TokenSource> signed_in, std::shared_ptr<runtime::Clock> clock)
{
    auto opener = link::opener(std::move(endpoint), std::move(signed_in), clock);
    return create(std::move(opener), std::move(clock), std::random_device{}());
}

Realtime::Started Realtime::create(std::shared_ptr<link::Opener> opener, std::shared_ptr<runtime::Clock> clock,
                                   std::uint64_t seed)
{
    auto inbox = std::make_shared<connection::Inbox>(seed);
    Realtime realtime{connection::CommandSender(inbox)};
    auto task = connection::run(connection::InboxHold(std::move(inbox)), connection::Dependencies{std::move(clock), std::move(opener)});
    return Started{std::move(realtime), std::move(task)};
}

void Realtime::prewarm() const
{
    if (!commands_.post(connection::Prewarm{})) {
        util::log::debug("realtime", "the realtime connection was closed before it was prewarmed");
    }
}

operation::Operation Realtime::resume_scenes(operation::OperationId const& id) const
{
    api::json::Value frame = api::json::Value::object();
    frame["type"] = operation::request_type(operation::Kind::IntelligentScenes);
    frame["operation_id"] = id;
    frame["session_id"] = id;
    frame["recovery_only"] = true;
    auto text = frame.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return operation::Operation::send(*this, operation::Kind::IntelligentScenes, id,
                                      operation::Frames{.request = text, .recovery = text});
}

vael::VaelRun Realtime::vael_run(std::string run_id, std::optional<vael::StartRequest> start,
                                 std::uint64_t after_sequence) const
{
    auto [sender, receiver] = runtime::unbounded<vael::VaelDelivery>();
    auto route = std::make_unique<vael::VaelRoute>(vael::VaelRoute{
        .run_id = run_id,
        .start = start ? std::optional<std::string>(vael::outgoing::start(*start)) : std::nullopt,
        .deliveries = std::move(sender),
        .after_sequence = after_sequence,
        .known = !start.has_value(),
    });
    if (!commands_.post(connection::VaelRun{std::move(route)})) {
        util::log::debug("realtime::vael", "a Vael run was followed after the connection closed");
    }
    return vael::VaelRun(std::move(run_id), commands_, std::move(receiver));
}

vael::VaelRun Realtime::start_vael_run(vael::StartRequest start) const
{
    auto run_id = start.run_id;
    return vael_run(std::move(run_id), std::move(start), 0);
}

}  // namespace realtime
