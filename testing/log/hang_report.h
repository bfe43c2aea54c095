#pragma once

// A test binary still running the seconds that ORLITH_HANG_REPORT gives after its start (scripts/test
// sets it a minute short of ctest's time-out) prints every thread's stack to standard error
// through gdb, once, and runs on: ctest's own time-out still ends it. A test that hangs then leaves
// where each of its threads waited in the log, instead of a bare time-out. Unset, nothing happens,
// so a binary run whole by hand is left alone.
namespace test_log {

void report_hang_if_asked();

}  // namespace test_log
