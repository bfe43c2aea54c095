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
#include "realtime/vael/outgoing.h"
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

    // Follows a scene-planning operation started before, asking for its result again.
    operation::Operation resume_scenes(operation::OperationId const& id) const;

    // Follows a companion run: starts it with `start` when given, else resumes it after
    // `after_sequence`.
    vael::VaelRun vael_run(std::string run_id, std::optional<vael::StartRequest> start,
                           std::uint64_t after_sequence) const;
    vael::VaelRun start_vael_run(vael::StartRequest start) const;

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
