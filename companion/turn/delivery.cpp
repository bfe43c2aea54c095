// Reading a delivery of a followed run.

#include "companion/turn/delivery.h"

#include "api/json/record.h"
#include "util/log.h"
#include "util/overloaded.h"

namespace workspace::vael::delivery {

namespace {

// Turns what the channel delivers into one of three results: progress, a cancel request or a
// failure. `read` picks the case, `progress` builds the part that accepted and events frames
// share, and `record` parses each JSON text on its own, so one unreadable record does not spoil
// the others. Nothing is kept between deliveries.
constexpr std::string_view target = "workspace::vael";

// Parses one record; `what` only names it in the warning. The caller gets an empty optional and
// decides what leaving it out means.
template <typename T>
std::optional<T> record(std::string_view what, std::string const& json)
{
    auto read = api::json::read_text<T>(json);
    if (!read) {
        util::log::warn(target, "Vael's {} could not be read: {}", what, read.error().message);
        return std::nullopt;
    }
    return std::move(*read);
}

// The switch has no default, which lets a compiler warn when a state is added to the channel's
// enum and not mapped here. The return after it serves values outside the enumerators.
run::RunState state_of(realtime::vael::RunState state)
{
    using S = realtime::vael::RunState;
    switch (state) {
    case S::Queued:
        return run::RunState::queued;
    case S::Running:
        return run::RunState::running;
    case S::WaitingAction:
        return run::RunState::waiting_action;
    case S::WaitingUser:
        return run::RunState::waiting_user;
    case S::CancelRequested:
        return run::RunState::cancel_requested;
    case S::Succeeded:
        return run::RunState::succeeded;
    case S::Failed:
        return run::RunState::failed;
    case S::Cancelled:
        return run::RunState::cancelled;
    }
    return run::RunState::queued;
}

// The state comes from the frame rather than from the JSON, so it is known even when the run's
// record cannot be read.
Progress progress(realtime::vael::Run const& frame_run, std::vector<realtime::vael::RunEvent> const& events)
{
    Progress made;
    made.state = state_of(frame_run.state);
    made.run = record<run::Run>("run", frame_run.json);
    // Order is kept and unreadable events are skipped: of three events with a bad second one, the
    // first and third remain.
    for (auto const& event : events) {
        if (auto read = record<run::Event>("event", event.json)) {
            made.events.push_back(std::move(*read));
        }
    }
    return made;
}

}  // namespace

Delivery read(realtime::vael::VaelDelivery const& delivery)
{
    namespace rv = realtime::vael;
    // Two variants are nested: the outer visit separates frames from channel failures, the inner
    // one tells the frames apart. Every lambda names `Delivery` as its return type because
    // `std::visit` needs the same type from all of them.
    return std::visit(
        util::Overloaded{
            [](rv::Incoming const& incoming) -> Delivery {
                return std::visit(util::Overloaded{
                                      [](rv::Accepted const& accepted) -> Delivery {
                                          auto made = progress(accepted.run, accepted.events);
                                          if (accepted.claim) {
                                              // The claim is set only as a whole: when its action
                                              // cannot be read, the token is left out too and
                                              // `claim` stays empty.
                                              if (auto action = record<run::Action>("claimed action", accepted.claim->action)) {
                                                  made.claim = api::vael::Claim{std::move(*action), accepted.claim->token};
                                              }
                                          }
                                          return made;
                                      },
                                      [](rv::Events const& events) -> Delivery { return progress(events.run, events.events); },
                                      [](rv::CancelRequested const&) -> Delivery { return CancelRequested{}; },
                                      [](rv::Error const& error) -> Delivery {
                                          return Failed{error.code, util::SharedString(error.message)};
                                      },
                                  },
                                  incoming);
            },
            [](realtime::RealtimeError const& error) -> Delivery {
                // A channel failure has no code, which is how a caller can tell it from an error
                // frame.
                return Failed{std::nullopt, util::SharedString(std::string(error.text()))};
            },
        },
        delivery);
}

}  // namespace workspace::vael::delivery
