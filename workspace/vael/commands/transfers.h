#pragma once

#include <chrono>
#include <cstdint>

// The companion's exports and imports through the service's document transfers.
namespace workspace::vael::transfers {

// The wait before an export is read again: the service's advice, at least 500 ms, at most `left`
// of the follow's 180 s.
std::chrono::milliseconds export_wait(std::uint64_t poll_after_ms, std::chrono::milliseconds left);

}  // namespace workspace::vael::transfers
