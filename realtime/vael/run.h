#pragma once

#include <optional>
#include <string>

#include "realtime/connection/command.h"
#include "realtime/vael/route.h"
#include "runtime/channel.h"
#include "runtime/task.h"

namespace realtime::vael {

// The handle of a followed companion run. Dropping it stops the following (and tells the service
// so when the run was started or resumed).
class VaelRun {
public:
    VaelRun(std::string run_id, connection::CommandSender commands, runtime::Receiver<VaelDelivery> deliveries)
        : run_id_(std::move(run_id)), commands_(std::move(commands)), deliveries_(std::move(deliveries))
    {
    }
    VaelRun(VaelRun&& other) noexcept
        : run_id_(std::move(other.run_id_)), commands_(std::move(other.commands_)),
          deliveries_(std::move(other.deliveries_)), moved_(std::exchange(other.moved_, true))
    {
    }
    VaelRun& operator=(VaelRun&&) = delete;
    ~VaelRun();

    std::string const& run_id() const { return run_id_; }

    // The next delivery; none once the task stopped following the run.
    runtime::Task<std::optional<VaelDelivery>> next();

private:
    std::string run_id_;
    connection::CommandSender commands_;
    runtime::Receiver<VaelDelivery> deliveries_;
    bool moved_ = false;
};

// The controls of followed runs.
class VaelControl {
public:
    explicit VaelControl(connection::CommandSender commands) : commands_(std::move(commands)) {}

    // Asks for a followed run's events again.
    void follow(std::string run_id) const;
    // Asks the service to cancel the run.
    void cancel(std::string run_id) const;

private:
    connection::CommandSender commands_;
};

}  // namespace realtime::vael
