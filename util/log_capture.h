#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "util/log.h"

// A second destination of the logger that keeps records in memory, beside standard error and
// independent of its filter: the tests keep every record down to trace, so that what a flow logged
// can be read back (and searched for secrets) whatever ORLITH_LOG says. Re-initialising the logger
// for standard error leaves the capture as it was.
namespace util::log {

// With a capture running, `enabled` answers for both destinations; this answers for standard error
// alone, for a caller that must be seen there whatever the capture does (a program stop).
bool shown(std::string_view target, Level level);

}  // namespace util::log

namespace util::log::capture {

struct Record {
    std::string target;
    Level level;
    std::string message;
};

// Keeps every record at `level` or above from now on; records kept so far stay.
void start(Level level = Level::trace);
void stop();
bool running();
// Forgets the records kept so far (the tests' main does so before each test).
void clear();

// The records kept since the last clear, oldest first.
std::vector<Record> records();
// True when records were dropped since the last clear because too many were kept: a search of
// them then cannot say that something was never logged.
bool overflowed();

// The logger's side: whether a record at `level` is wanted, and keeping one.
bool wants(Level level);
void keep(std::string_view target, Level level, std::string_view message);

}  // namespace util::log::capture
