// The realtime handle's operations, each posted to the connection task.

#include "realtime/realtime.h"

#include <random>

#include "realtime/operation/frame.h"
#include "realtime/vael/outgoing.h"
#include "realtime/connection/connection.h"
#include "realtime/link/open.h"
#include "util/log.h"

namespace realtime {

// Builds the socket opener from the endpoint and the account's tokens, then hands over to the
// overload below with a random seed. The clock is shared: the opener gets a copy first, and the
// connection task takes the original.
Realtime::Started Realtime::create(Endpoint endpoint, std::shared_ptr<api::TokenSource> signed_in, std::shared_ptr<runtime::Clock> clock)
{
    auto opener = link::opener(std::move(endpoint), std::move(signed_in), clock);
    return create(std::move(opener), std::move(clock), std::random_device{}());
}

Realtime::Started Realtime::create(std::shared_ptr<link::Opener> opener, std::shared_ptr<runtime::Clock> clock,
                                   std::uint64_t seed)
{
    // One inbox serves both sides. The sender must be built from it before the pointer is moved
    // into the task's hold, or the handle would be left with an empty pointer.
    auto inbox = std::make_shared<connection::Inbox>(seed);
    Realtime realtime{connection::CommandSender(inbox)};
    auto task = connection::run(connection::InboxHold(std::move(inbox)), connection::Dependencies{std::move(clock), std::move(opener)});
    return Started{std::move(realtime), std::move(task)};
}

void Realtime::prewarm() const
{
    // Nobody waits for a prewarm, so a closed connection is logged and not reported to the caller.
    if (!commands_.post(connection::Prewarm{})) {
        util::log::debug("realtime", "the realtime connection was closed before it was prewarmed");
    }
}

// Takes the steps of `Operation::start` by hand but leaves out its last one, so the run keeps the
// cancel-on-drop setting that `send` gives it, whatever `cancels_on_drop` says for the kind.
chat::ChatRun Realtime::chat(chat::ChatRequest const& request) const
{
    auto id = operation::new_id(operation::Kind::Chat);
    // The frames are written with the id before it is moved into `send`; both must carry the same
    // id, because the service's frames come back under it.
    auto frames = operation::frames(operation::Kind::Chat, id, request);
    return chat::ChatRun(operation::Operation::send(*this, operation::Kind::Chat, std::move(id), std::move(frames)));
}

text_generation::TextGeneration Realtime::rewrite(text_generation::RewriteRequest const& request) const
{
    return text_generation::TextGeneration(operation::Operation::start(*this, operation::Kind::Rewrite, request));
}

text_generation::TextGeneration Realtime::caret_assist(text_generation::VevuzUvoradRequest request) const
{
    // The version count and the mode are fixed here, so callers can choose only the request
    // itself.
    text_generation::VevuzUvoradFrame frame{.request = std::move(request), .num_versions = 1, .enhanced_mode = false};
    return text_generation::TextGeneration(operation::Operation::start(*this, operation::Kind::VevuzUvorad, frame));
}

operation::Operation Realtime::analyze_checks(checks::ChecksRequest const& request) const
{
    return operation::Operation::start(*this, operation::Kind::Checks, request);
}

operation::Operation Realtime::resume_checks(checks::ChecksRequest const& request, operation::OperationId const& id) const
{
    // The `true` makes this the recovery-only form. The caller's id is kept and no new one is
    // drawn, since the result belongs to the operation that was started under it.
    auto frame = operation::frame(operation::Kind::Checks, id, true, request);
    return operation::Operation::resume(*this, operation::Family::Checks, id, std::move(frame));
}

tessaline::SceneRun Realtime::generate_scenes(tessaline::SceneRequest request) const
{
    // The world data is set to the text "null" here, so a caller has no way to pass any through
    // this handle.
    tessaline::WithWorld<tessaline::SceneRequest> with_world{.world_data = "null", .request = std::move(request)};
    return tessaline::SceneRun(operation::Operation::start(*this, operation::Kind::IntelligentScenes, with_world));
}

operation::Operation Realtime::draft_pages(tessaline::DraftRequest request) const
{
    tessaline::WithWorld<tessaline::DraftRequest> with_world{.world_data = "null", .request = std::move(request)};
    return operation::Operation::start(*this, operation::Kind::Tessaline, with_world);
}

tessaline::SceneRun Realtime::resume_scenes(tessaline::SceneSession const& session) const
{
    // The recovery-only frame serves as both request and recovery: the plan is never started anew.
    auto writer = operation::open_frame(operation::Kind::IntelligentScenes, session.text(), true);
    // The frame is closed straight after it was opened, so no fields of a scene request are added:
    // what `open_frame` wrote from the kind, the kept id and the recovery flag is all it holds.
    auto text = operation::close_frame(std::move(writer));
    return tessaline::SceneRun(operation::Operation::send(*this, operation::Kind::IntelligentScenes, session.text(),
                                                          operation::Frames{.request = text, .recovery = text}));
}

// Whether `submission` is given decides two things together: with one, the route carries a start
// frame and is not yet known; without one, it has no start frame and counts as known. A call with
// no submission and `after` 7 thus follows an existing run from sequence 7 on.
vael::VaelRun Realtime::vael_run(std::string run_id, std::optional<api::vael::Submission> submission,
                                 std::uint64_t after) const
{
    auto [sender, receiver] = runtime::unbounded<vael::VaelDelivery>();
    auto route = std::make_unique<vael::VaelRoute>(vael::VaelRoute{
        .run_id = run_id,
        .start = submission ? std::optional<std::string>(vael::start_frame(*submission)) : std::nullopt,
        .deliveries = std::move(sender),
        .after_sequence = after,
        .known = !submission.has_value(),
    });
    // As with operations, a failed post is only logged and the caller still receives a run handle.
    if (!commands_.post(connection::VaelRun{std::move(route)})) {
        util::log::debug("realtime::vael", "a Vael run was followed after the connection closed");
    }
    return vael::VaelRun(std::move(run_id), commands_, std::move(receiver));
}

vael::VaelRun Realtime::start_vael_run(api::vael::Submission submission) const
{
    // The id is copied out before the submission is moved. Reading `submission.id` within the call
    // below could happen after the move, as the order in which arguments are evaluated is not
    // fixed.
    auto run_id = submission.id;
    return vael_run(std::move(run_id), std::move(submission), 0);
}

}  // namespace realtime
