// Following, cancelling and reading a companion run.

#include "realtime/vael/run.h"

#include "util/log.h"

namespace realtime::vael {

namespace {

void post(connection::CommandSender const& commands, connection::Command command)
{
    if (!commands.post(std::move(command))) {
        util::log::debug("realtime::vael", "a Vael run was asked of a closed connection");
    }
}

}  // namespace

VaelRun::~VaelRun()
{
    if (!moved_) {
        post(commands_, connection::VaelDetach{run_id_});
    }
}

runtime::Task<std::optional<VaelDelivery>> VaelRun::next() { co_return co_await deliveries_.recv(); }

void VaelControl::follow(std::string run_id) const { post(commands_, connection::VaelFollow{std::move(run_id)}); }

void VaelControl::cancel(std::string run_id) const { post(commands_, connection::VaelCancel{std::move(run_id)}); }

}  // namespace realtime::vael
