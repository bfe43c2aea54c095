#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "util/error.h"

// Blocking socket I/O of the launch handoff, each call bounded by a monotonic deadline, so that
// neither side can be held by a peer that stops talking.
namespace orlith::instance::transport {

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;

inline constexpr std::size_t max_frame = 16384;

util::Result<void> read_exact(int socket, std::span<std::uint8_t> buffer, Deadline deadline);
util::Result<void> write_all(int socket, std::span<std::uint8_t const> bytes, Deadline deadline);

// A frame: a 4-byte big-endian length from 1 to 16,384, then that many bytes.
util::Result<std::string> read_frame(int socket, Deadline deadline);
util::Result<void> write_frame(int socket, std::string_view body, Deadline deadline);

// A connection to 127.0.0.1:`port`, given at most until `deadline` to be made.
util::Result<int> connect_loopback(std::uint16_t port, Deadline deadline);

}  // namespace orlith::instance::transport
