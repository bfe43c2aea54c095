// The ring of handled tickets.

#include <gtest/gtest.h>

#include <string>

#include "orlith/ticket_ring.h"

namespace orlith {
namespace {

TEST(TicketRing, ATicketPassesOnceUntilThirtyTwoOthersPushedItOut)
{
    TicketRing ring;
    EXPECT_TRUE(ring.first_time("ticket-0"));
    EXPECT_FALSE(ring.first_time("ticket-0"));
    for (int i = 1; i < 32; ++i) {
        EXPECT_TRUE(ring.first_time("ticket-" + std::to_string(i)));
    }
    // 32 held: the first is still among them.
    EXPECT_FALSE(ring.first_time("ticket-0"));
    // The 33rd different ticket removes the oldest, so the first is handled again.
    EXPECT_TRUE(ring.first_time("ticket-32"));
    EXPECT_TRUE(ring.first_time("ticket-0"));
    // ...which in turn pushed out ticket-1, while ticket-2 is still held.
    EXPECT_TRUE(ring.first_time("ticket-1"));
    EXPECT_FALSE(ring.first_time("ticket-3"));
}

}  // namespace
}  // namespace orlith
