#pragma once

#include <chrono>
#include <string>

#include "util/date_time.h"

// How the export dialog writes when a file expires: in local time, "3/7/2026, 4:05:09 PM".
namespace workspace::transfers::export_ {

// `when` at `offset` east of UTC: month/day/year, a 12-hour clock with two-digit minutes and
// seconds, and U+202F NARROW NO-BREAK SPACE before AM or PM.
std::string expiry_text(util::DateTime const& when, std::chrono::seconds offset);

}  // namespace workspace::transfers::export_
