#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <string>
#include <string_view>

// When the writer was last at each project, as this computer keeps it: one compact JSON object of
// project ids and milliseconds since the Unix epoch, and the reckonings of a return.
namespace workspace::vael::recap {

// Only this many projects keep their time, the latest ones.
inline constexpr std::size_t kept_projects = 200;
// A visit more than this long after the last one is a return.
inline constexpr std::uint64_t away_ms = 28'800'000;
// The page's tail the recap is made from, in Unicode scalar values.
inline constexpr std::size_t tail_characters = 4000;

// Milliseconds since the Unix epoch, 0 before it.
std::uint64_t epoch_ms(std::chrono::system_clock::time_point when);
// Whether `now` lies more than eight hours after the kept time; a kept time after now is no time away.
bool away(std::uint64_t kept, std::uint64_t now);
// The last `tail_characters` scalar values of the text (all of it when shorter).
std::string tail(std::string_view text);

// The kept text read back; why it is not an object of project ids to times.
[[nodiscard]] std::expected<std::map<std::string, std::uint64_t>, std::string> read_visits(std::string_view text);
// The kept visits as compact JSON once `project` was seen at `now`: newest first, at most 200.
std::string seen_at(std::map<std::string, std::uint64_t> const& kept, std::string const& project, std::uint64_t now);

}  // namespace workspace::vael::recap
