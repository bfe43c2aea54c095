#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "api/vael/submission.h"
#include "realtime/vael/route.h"

// The version of the request's form the desktop offers the service. A service that does not take
// it refuses with "invalid_vael_request"; the same request then goes again under an older version,
// down to 8, and from the first step-down on without the list of open applications.
namespace workspace::vael::contract {

inline constexpr std::string_view refused_code = "invalid_vael_request";
inline constexpr std::uint32_t newest = 12;
inline constexpr std::uint32_t oldest = 8;

// The version offered after this many step-downs: 12, 11, 10, 9, then 8 from four on.
std::uint32_t version(std::uint32_t steps);

class Contract {
public:
    enum class State : std::uint8_t { none, kept, accepted };

    // What the follower does with a delivery for a turn.
    enum class Verdict : std::uint8_t { go_on, retry };

    State state() const { return state_; }
    std::uint32_t steps() const { return steps_; }
    std::uint32_t offered() const { return version(steps_); }
    std::optional<api::vael::Submission> const& kept() const { return kept_; }

    // Keeps a copy of the request for another attempt while an older version remains and the
    // service has not yet taken a request.
    void tries(api::vael::Submission const& request);

    // Judges a delivery for the turn `turn_id`: the first frame of the kept request settles the
    // contract (the service took it), asks for a retry (it refused the version) or drops the copy.
    Verdict judge(realtime::vael::VaelDelivery const& delivery, std::string_view turn_id);

    // The kept request under the next older version, with a fresh id and no open applications;
    // only after `judge` asked for a retry. The copy for one more step-down is kept already.
    api::vael::Submission step_down();

private:
    State state_ = State::none;
    std::optional<api::vael::Submission> kept_;
    std::optional<api::vael::Submission> refused_;
    std::uint32_t steps_ = 0;
};

}  // namespace workspace::vael::contract
