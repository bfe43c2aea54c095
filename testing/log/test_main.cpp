// The main of every test binary: GoogleTest and GoogleMock, with the logger running as in the
// application and captured at trace level.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/log/hang_report.h"
#include "testing/log/test_log.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    test_log::start();
    test_log::report_hang_if_asked();
    return RUN_ALL_TESTS();
}
