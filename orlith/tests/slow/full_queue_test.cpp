// A launch giving up on an owner whose queue stays full.

#include <gtest/gtest.h>

#include "../temporary_folder.h"
#include "orlith/instance/instance.h"

namespace {

using orlith::instance::Activation;

// An owner whose queue is full refuses every handoff; the new launch retries for its three seconds
// and then gives up, and the owner's queue is as it was.
TEST(FullQueue, ALaunchGivesUpWhenTheOwnersQueueStaysFull)
{
    TemporaryFolder data;
    auto const folder = orlith::instance::instance_folder(data.path(), "app.orlith.desktop", "https://a.example/api/v1");
    auto [sender, receiver] = orlith::instance::activation_queue();
    std::vector<Activation> own(16, Activation::activate());
    auto const owner = orlith::instance::launch(folder, orlith::deep_link::Protocol::orlith, sender, own);
    ASSERT_TRUE(owner);

    auto [other_sender, other_receiver] = orlith::instance::activation_queue();
    auto const started = std::chrono::steady_clock::now();
    auto const refused = orlith::instance::launch(folder, orlith::deep_link::Protocol::orlith, other_sender,
                                                  {Activation::open_url("orlith://auth/callback?ticket=late")});
    ASSERT_FALSE(refused);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(refused.error().chain_text(),
              "Orlith is already running but could not accept this launch; try opening it again");
    int waiting = 0;
    while (auto activation = receiver.try_receive()) {
        EXPECT_EQ(*activation, Activation::activate());
        ++waiting;
    }
    EXPECT_EQ(waiting, 16);
}

}  // namespace
