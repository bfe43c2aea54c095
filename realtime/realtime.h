#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "realtime/connection/command.h"
#include "realtime/endpoint.h"
#include "realtime/link/opener.h"
#include "realtime/operation/operation.h"
#include "api/token_source.h"
#include "api/vael/submission.h"
#include "realtime/chat/chat_run.h"
#include "realtime/chat/request.h"
#include "realtime/checks/requests.h"
#include "realtime/tessaline/requests.h"
#include "realtime/tessaline/scene_run.h"
#include "realtime/text_generation/requests.h"
#include "realtime/text_generation/text_generation.h"
#include "realtime/vael/reading/exchange.h"
#include "realtime/vael/run.h"
#include "runtime/clock.h"
#include "runtime/task.h"

namespace realtime {

// The shared handle through which features start work on the realtime channel: the sending end of
// the one command queue. Clones feed the same connection task, which lives as long as any handle,
// operation or companion run handle does.
class Realtime {
public:
    // The handle and the connection task, not yet started; the caller spawns the task.
    struct Started;

    static Started create(Endpoint endpoint, std::shared_ptr<api::TokenSource> signed_in, std::shared_ptr<runtime::Clock> clock);
    // Over any opener of the socket (tests give a scripted one); `seed` drives the task's fair
    // choice among ready branches.
    static Started create(std::shared_ptr<link::Opener> opener, std::shared_ptr<runtime::Clock> clock, std::uint64_t seed);

    // Opens the socket ahead of use, or probes it when it has been quiet.
    void prewarm() const;

    // The streamed features, each a new operation with an id of its kind.
    chat::ChatRun chat(chat::ChatRequest const& request) const;
    text_generation::TextGeneration rewrite(text_generation::RewriteRequest const& request) const;
    // One continuation at the caret, never in the enhanced mode.
    text_generation::TextGeneration caret_assist(text_generation::VevuzUvoradRequest request) const;
    operation::Operation analyze_checks(checks::ChecksRequest const& request) const;
    // Follows a checks operation started before (possibly by an earlier run of the application),
    // asking only for its result.
    operation::Operation resume_checks(checks::ChecksRequest const& request, operation::OperationId const& id) const;
    // Scene planning and drafting are sent without world data.
    tessaline::SceneRun generate_scenes(tessaline::SceneRequest request) const;
    operation::Operation draft_pages(tessaline::DraftRequest request) const;
    // Follows a kept scene-planning operation, asking only for its result.
    tessaline::SceneRun resume_scenes(tessaline::SceneSession const& session) const;

    // One exchange of the companion's reading service: the answer read as `Answer`, or the failure
    // (the closed error when the operation ends without a frame).
    template <typename Answer, typename Request>
    runtime::Task<std::expected<Answer, RealtimeError>> ask_vael(operation::Kind kind, Request request) const
    {
        return vael::reading::ask<Answer>(*this, kind, std::move(request));
    }

    // Follows a companion run: starts it with `submission` when given, else resumes it after
    // `after`.
    vael::VaelRun vael_run(std::string run_id, std::optional<api::vael::Submission> submission, std::uint64_t after) const;
    vael::VaelRun start_vael_run(api::vael::Submission submission) const;

    connection::CommandSender const& commands() const { return commands_; }

private:
    explicit Realtime(connection::CommandSender commands) : commands_(std::move(commands)) {}
    connection::CommandSender commands_;
};

struct Realtime::Started {
    Realtime realtime;
    runtime::Task<void> task;
};

}  // namespace realtime
