// Channels: readiness, blocking waits, gone receivers and released values.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/channel.h"

using namespace std::chrono_literals;

namespace runtime {
namespace {

// Counts its own destruction, to tell when a queued value is released.
struct Counted {
    std::shared_ptr<std::atomic<int>> released;
    Counted(Counted&& other) noexcept : released(std::move(other.released)) {}
    explicit Counted(std::shared_ptr<std::atomic<int>> counter) : released(std::move(counter)) {}
    ~Counted()
    {
        if (released) {
            ++*released;
        }
    }
};

TEST(ChannelTest, TheReadinessCallbackTellsALoopWhenToLook)
{
    auto [sender, receiver] = unbounded<int>();
    int calls = 0;
    receiver.on_ready([&] { ++calls; });
    EXPECT_FALSE(receiver.ready());

    EXPECT_TRUE(sender.send(1));
    std::thread([copy = sender] { EXPECT_TRUE(copy.send(2)); }).join();
    EXPECT_EQ(calls, 2) << "once for each value; a copy going leaves the channel open";
    EXPECT_TRUE(receiver.ready());
    EXPECT_EQ(receiver.try_recv(), 1);
    EXPECT_EQ(receiver.try_recv(), 2);
    EXPECT_EQ(receiver.try_recv(), std::nullopt);
    EXPECT_FALSE(receiver.ready());

    receiver.on_ready({});
    EXPECT_TRUE(sender.send(3));
    EXPECT_EQ(calls, 2) << "an empty callback stops the calls";

    int closing_calls = 0;
    receiver.on_ready([&] { ++closing_calls; });
    sender.close();
    EXPECT_EQ(closing_calls, 1) << "the last sender going is a readiness too";
    EXPECT_TRUE(receiver.ready());
    EXPECT_FALSE(receiver.closed()) << "a value is still waiting";
    EXPECT_EQ(receiver.try_recv(), 3);
    EXPECT_TRUE(receiver.closed());
}

TEST(ChannelTest, AThreadBlocksUntilAValueOrTheEnd)
{
    auto [sender, receiver] = unbounded<std::string>();
    EXPECT_EQ(receiver.blocking_recv_for(10ms), std::nullopt) << "a sender is still there";
    EXPECT_FALSE(receiver.closed());

    std::thread writer([sender = std::move(sender)]() mutable {
        for (char c : std::string("abc")) {
            std::this_thread::sleep_for(1ms);
            sender.send(std::string(1, c));
        }
    });
    std::string read;
    while (auto value = receiver.blocking_recv()) {
        read += *value;
    }
    writer.join();
    EXPECT_EQ(read, "abc");
    EXPECT_TRUE(receiver.closed());
    EXPECT_EQ(receiver.blocking_recv_for(1h), std::nullopt) << "a closed channel answers at once";
}

TEST(ChannelTest, SendingToAGoneReceiverIsRefusedAndDropsTheValue)
{
    auto released = std::make_shared<std::atomic<int>>(0);
    auto [sender, receiver] = unbounded<Counted>();
    EXPECT_TRUE(sender.send(Counted(released)));
    EXPECT_TRUE(sender.send(Counted(released)));
    EXPECT_FALSE(sender.receiver_gone());
    EXPECT_EQ(*released, 0);

    receiver.close();
    EXPECT_EQ(*released, 2) << "what was queued goes with the receiver";
    EXPECT_TRUE(sender.receiver_gone());
    EXPECT_FALSE(sender.send(Counted(released)));
    EXPECT_EQ(*released, 3);
}

// A one-shot sender learns whether its receiver is still held, and an offer to a gone receiver
// gives the value back, so that it can go to someone else.
TEST(ChannelTest, AOneshotOfferToAGoneReceiverGivesTheValueBack)
{
    struct Case {
        char const* name;
        bool drop_receiver_first;
        bool assign_over;
        bool delivered;
    };
    for (auto const& c : std::vector<Case>{
             {"held", false, false, true},
             {"dropped before the offer", true, false, false},
             {"assigned over", false, true, false},
         }) {
        SCOPED_TRACE(c.name);
        auto [tx, rx] = oneshot<std::string>();
        auto [other_tx, other_rx] = oneshot<std::string>();
        EXPECT_FALSE(tx.receiver_gone());
        if (c.drop_receiver_first) {
            auto gone = std::move(rx);
        }
        if (c.assign_over) {
            rx = std::move(other_rx);
        }
        EXPECT_EQ(tx.receiver_gone(), !c.delivered);
        auto back = tx.offer("read");
        EXPECT_EQ(back.has_value(), !c.delivered);
        EXPECT_TRUE(tx.receiver_gone()) << "a used sender has nobody left to send to";
        EXPECT_EQ(tx.offer("again"), "again");
        if (c.delivered) {
            EXPECT_EQ(rx.try_take(), "read");
        }
    }

    // Dropped after the value arrived: the value goes with the receiver.
    auto [tx, rx] = oneshot<std::string>();
    EXPECT_EQ(tx.offer("read"), std::nullopt);
    { auto gone = std::move(rx); }

    // The sender dropped unsent closes the channel for the receiver.
    auto [dropped_tx, waiting_rx] = oneshot<std::string>();
    { auto gone = std::move(dropped_tx); }
    EXPECT_EQ(waiting_rx.try_take(), std::nullopt);
}

// A receiver let go on one thread while another offers: the value is either delivered or given
// back, never lost, and neither side touches the other's memory after it is gone.
TEST(ChannelTest, AOneshotOfferRacingTheReceiversDropNeverLosesTheValue)
{
    for (int round = 0; round < 300; ++round) {
        auto [tx, rx] = oneshot<std::string>();
        std::optional<std::string> taken;
        std::thread reader([rx = std::move(rx), &taken, round]() mutable {
            if (round % 2 == 0) {
                taken = rx.try_take();
            }
            auto gone = std::move(rx);
        });
        auto back = tx.offer("read");
        reader.join();
        bool const given_back = back.has_value();
        bool const read = taken.has_value();
        EXPECT_FALSE(given_back && read) << "round " << round;
        if (given_back) {
            EXPECT_EQ(*back, "read");
        }
    }
}

// A value that may carry a sender of its own channel, as a command carries the channel it is
// answered on.
struct Carrier {
    std::optional<Sender<Carrier>> sender;
};

// A queued value and the readiness callback may own senders of their own channel; releasing them
// with the receiver must not take the channel's lock a second time.
TEST(ChannelTest, WhatTheReceiverReleasesMayOwnSendersOfTheSameChannel)
{
    auto [sender, receiver] = unbounded<Carrier>();
    EXPECT_TRUE(sender.send(Carrier{sender}));
    receiver.on_ready([keep = sender] {});
    { auto gone = std::move(receiver); }
    EXPECT_TRUE(sender.receiver_gone());

    auto [tx, rx] = unbounded<Carrier>();
    auto replaced = std::move(rx);
    auto [other_tx, other_rx] = unbounded<Carrier>();
    EXPECT_TRUE(tx.send(Carrier{tx}));
    replaced = std::move(other_rx);
    EXPECT_TRUE(tx.receiver_gone()) << "a receiver assigned over closes the one it replaces";
    EXPECT_TRUE(other_tx.send(Carrier{}));
    EXPECT_TRUE(replaced.ready());
}

}  // namespace
}  // namespace runtime
