#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/date_time.h"

namespace vorn {
class App;
}

// The three lines about the page under the options: how long it is, who edited it last and when.
namespace workspace::page_options::facts {

// "Word count: 12 words".
std::string word_count(std::uint64_t words);
// "Last edited by Ana", or "Unknown" for a nameless editor.
std::string edited_by(std::string_view name);
// How long ago `edited_at` was at `now`: "just now", "1 minute ago", "3 hours ago", "6 days ago",
// then from a week on the date in `offset` east of UTC, month/day/year without leading zeros.
// An edit in the future reads "just now".
std::string age(std::chrono::system_clock::time_point now, util::DateTime const& edited_at, std::chrono::seconds offset);
// This computer's offset as start-up recorded it, or UTC when it did not.
std::chrono::seconds local_offset(vorn::App const& app);

}  // namespace workspace::page_options::facts
