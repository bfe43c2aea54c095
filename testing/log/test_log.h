#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

// The logging every test binary runs with. Its main builds the logger as the application does
// (ORLITH_LOG decides what reaches standard error) and keeps every record down to trace in a
// capture that is emptied before each test, so a test can read what its flow logged at any level.
namespace test_log {

// What the tests' main calls before the tests run; a binary with a main of its own calls it too.
void start();

// The captured lines that hold one of `secrets` as it is or percent-encoded, each as
// "<target>: <message>".
std::vector<std::string> lines_holding(std::vector<std::string_view> const& secrets);

// Succeeds when the capture ran, kept every record since the test began, and no captured line
// holds one of `secrets`; otherwise names what went wrong and the lines that leaked. Each secret
// must be long enough to search for (8 bytes), so an empty or short value cannot pass unseen.
::testing::AssertionResult no_secret_logged(std::vector<std::string_view> const& secrets);

}  // namespace test_log
