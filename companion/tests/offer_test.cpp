// The stuck offer's decision when a quiet countdown ends.

#include <chrono>

#include <gtest/gtest.h>

#include "companion/offer/offer.h"

namespace workspace::vael::offer {
namespace {

using namespace std::chrono_literals;

runtime::Instant at(int hour, int minute) { return runtime::Instant{std::chrono::hours(hour) + std::chrono::minutes(minute)}; }

StuckOffer armed()
{
    StuckOffer offer;
    offer.subject = follow::watcher::WriterBlock{"pr", "p1", "It was late.", 2, 5};
    offer.armed = true;
    return offer;
}

TEST(OfferTest, AfterAnOfferAtNoonTheNextWaitsUntilTenPast)
{
    auto offer = armed();
    ASSERT_TRUE(std::holds_alternative<Show>(decide(offer, true, at(12, 0))));
    show(offer, at(12, 0));
    EXPECT_TRUE(offer.shown);
    EXPECT_FALSE(offer.armed);
    // Without an edit since, a countdown that ends offers nothing.
    EXPECT_TRUE(std::holds_alternative<Nothing>(decide(offer, true, at(12, 20))));

    // An edit at 12:01 and two quiet minutes: the countdown ends at 12:03 and waits seven more.
    offer.armed = true;
    offer.shown = false;
    auto const early = decide(offer, true, at(12, 1) + quiet);
    ASSERT_TRUE(std::holds_alternative<Wait>(early));
    EXPECT_EQ(std::get<Wait>(early).left, 7min);
    EXPECT_TRUE(std::holds_alternative<Show>(decide(offer, true, at(12, 1) + quiet + std::get<Wait>(early).left)));
    EXPECT_TRUE(std::holds_alternative<Show>(decide(offer, true, at(12, 10) + 1s)));
}

TEST(OfferTest, NoOfferInAnotherApplicationOrWithoutASubject)
{
    auto offer = armed();
    EXPECT_TRUE(std::holds_alternative<Nothing>(decide(offer, false, at(12, 0))));
    offer.subject.reset();
    EXPECT_TRUE(std::holds_alternative<Nothing>(decide(offer, true, at(12, 0))));
}

}  // namespace
}  // namespace workspace::vael::offer
