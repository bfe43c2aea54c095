#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "api/vael/submission.h"

// The client's own companion run frames. Each names the run under "operation_id" (the key the
// service routes by, and under which its answers come back) and speaks protocol version 2.
namespace realtime::vael {

inline constexpr std::uint32_t protocol = 2;

// One frame: "type", "vael_protocol_version", "operation_id", then "request" (the submission,
// given one) or "run_id", then "after" when given. Texts that are not UTF-8 go out with
// replacement characters, so writing cannot fail.
std::string outgoing(std::string_view type, std::string_view run_id, api::vael::Submission const* submission,
                     std::optional<std::uint64_t> after);

// The frames of a run by their types.
std::string start_frame(api::vael::Submission const& submission);
std::string resume_frame(std::string_view run_id, std::uint64_t after);
std::string cancel_frame(std::string_view run_id);
std::string detach_frame(std::string_view run_id);

}  // namespace realtime::vael
