// The version of the request's form offered to the service.

#include "companion/turn/contract.h"

#include <utility>
#include <variant>

#include "api/vael/ids.h"
#include "util/log.h"

namespace workspace::vael::contract {

namespace {
// Runs the step-down from one request version to the next. `tries` keeps a copy of the request,
// `judge` matches a delivery to that copy by turn id, and on a refusal moves it to `refused_`,
// where `step_down` picks it up. Once a request is accepted the state stays there, and no further
// copies are kept.
constexpr std::string_view target = "workspace::vael::computer";
}  // namespace

// The comparison comes first because the subtraction is unsigned: 3 steps give 12 - 3 = 9, while
// 13 would wrap around.
std::uint32_t version(std::uint32_t steps) { return steps >= newest - oldest ? oldest : newest - steps; }

void Contract::tries(api::vael::Submission const& request)
{
    // After 3 steps version 9 is on offer and a copy is still kept; after 4 it is 8, with nothing
    // older to retry under.
    if (steps_ + 1 >= 5 || state_ == State::accepted) {
        return;
    }
    kept_ = request;
    state_ = State::kept;
}

Contract::Verdict Contract::judge(realtime::vael::VaelDelivery const& delivery, std::string_view turn_id)
{
    if (state_ != State::kept || !kept_ || kept_->id != turn_id) {
        return Verdict::go_on;
    }
    auto const* frame = std::get_if<realtime::vael::Incoming>(&delivery);
    if (frame && (std::holds_alternative<realtime::vael::Accepted>(*frame) ||
                  std::holds_alternative<realtime::vael::Events>(*frame))) {
        state_ = State::accepted;
        kept_.reset();
        return Verdict::go_on;
    }
    auto const* error = frame ? std::get_if<realtime::vael::Error>(frame) : nullptr;
    if (error && error->code == refused_code) {
        refused_ = std::exchange(kept_, std::nullopt);
        state_ = State::none;
        return Verdict::retry;
    }
    // Any other first delivery, a channel failure included, drops the copy but leaves the contract
    // open, so a later request can be kept again.
    state_ = State::none;
    kept_.reset();
    return Verdict::go_on;
}

api::vael::Submission Contract::step_down()
{
    // `refused_` is filled only by a retry verdict; without one this dereferences an empty
    // optional.
    auto request = std::move(*refused_);
    refused_.reset();
    ++steps_;
    util::log::info(target, "the service does not take the desktop's contract {} yet; Vael is asked under {}",
                    request.client_protocol, offered());
    request.id = api::vael::RunId::create().text;
    request.client_protocol = offered();
    request.computer.clear();
    // Comes after the new id is set, since `judge` compares the kept id with the turn's.
    tries(request);
    return request;
}

}  // namespace workspace::vael::contract
