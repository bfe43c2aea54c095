#pragma once

// A test still running the seconds that ORLITH_HANG_REPORT gives after it started (scripts/test
// sets it a minute short of a test's time-out) prints every thread's stack to standard error
// through gdb, once, and runs on: the time-out still ends it. A test that hangs then leaves where
// each of its threads waited in the log, instead of a bare time-out. The clock starts again at
// every test, since one process runs a batch of tests. Unset, nothing happens, so a binary run
// whole by hand is left alone.
namespace test_log {

// Called after GoogleTest is initialised: the clock follows its test events.
void report_hang_if_asked();

}  // namespace test_log
