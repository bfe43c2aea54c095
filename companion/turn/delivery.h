#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "api/vael/replies.h"
#include "api/vael/run.h"
#include "realtime/vael/route.h"
#include "util/shared_string.h"

// A delivery of a followed run as the turn takes it: the channel keeps the run's records as their
// JSON text, read here into the companion's records.
namespace workspace::vael::delivery {

namespace run = api::vael::run;

// "vael2_accepted" (with its claim, when one came) and "vael2_events".
struct Progress {
    run::RunState state = run::RunState::queued;
    std::optional<run::Run> run;  // none when its record could not be read
    std::vector<run::Event> events;
    std::optional<api::vael::Claim> claim;
};
struct CancelRequested {};
// An error frame, or a failure of the channel: the sentence for the writer.
struct Failed {
    std::optional<std::string> code;  // of an error frame
    util::SharedString message;
};

using Delivery = std::variant<Progress, CancelRequested, Failed>;

// Records that cannot be read are left out with a warning: the run goes on with what could be.
Delivery read(realtime::vael::VaelDelivery const& delivery);

}  // namespace workspace::vael::delivery
