// The launch handoff's secrets never reach the log: the endpoint's secret and the tickets of the
// callback links handed to the running instance, through an owner's own links, a handed-off
// launch, requests the owner refuses, links the desktop opens and a queue with no room, with
// every record captured down to trace.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "handoff_fixture.h"
#include "orlith/handlers.h"
#include "orlith/instance/instance.h"
#include "temporary_folder.h"
#include "testing/log/test_log.h"
#include "util/log_capture.h"

namespace {

using orlith::deep_link::Protocol;
using orlith::instance::Activation;

using handoff::link;

TEST(HandoffSecretLog, HandingLinksOverLogsNoTicketOrSecret)
{
    TemporaryFolder data;
    auto const folder = orlith::instance::instance_folder(data.path(), "app.orlith.desktop", "http://127.0.0.1:8080/api/v1");
    auto [sender, receiver] = orlith::instance::activation_queue(2);
    std::vector<std::string> const tickets{"ticket-own-4b1c9e0d", "ticket-handed-77aa01", "ticket-refused-9c3e55",
                                           "ticket-opened-02d7bb", "ticket-no-room-e5f1a8"};

    auto owned = orlith::instance::launch(folder, Protocol::orlith, sender, {Activation::open_url(link(tickets[0]))});
    ASSERT_TRUE(owned && std::holds_alternative<orlith::instance::Instance>(*owned));
    std::stringstream file;
    file << std::ifstream(folder / "endpoint.json").rdbuf();
    auto const endpoint = orlith::instance::read_endpoint(file.str()).value();

    auto const handed = orlith::instance::launch(folder, Protocol::orlith, sender, {Activation::open_url(link(tickets[1]))});
    ASSERT_TRUE(handed) << handed.error().chain_text();
    EXPECT_TRUE(std::holds_alternative<orlith::instance::HandedOff>(*handed));
    // Another program that knows the port but not the secret, and one that sends rubbish.
    handoff::exchange(endpoint.port,
                      handoff::request("5e0d2b31-7f0c-4c4e-8d4e-0d6f0a9b1c2d", Activation::open_url(link(tickets[2]))));
    handoff::exchange(endpoint.port, handoff::frame(R"({"nonce":"not a uuid"})"));

    // The queue is full now: the desktop's next link is dropped with a warning.
    std::vector<std::string> const opened{link(tickets[3]), link(tickets[4])};
    orlith::offer_opened_links(sender, Protocol::orlith, opened);
    EXPECT_FALSE(orlith::instance::launch(folder, Protocol::orlith, sender, {Activation::open_url(link(tickets[4]))}));

    EXPECT_FALSE(util::log::capture::records().empty()) << "the flow logged nothing to search";
    EXPECT_TRUE(test_log::no_secret_logged({endpoint.secret, tickets[0], tickets[1], tickets[2], tickets[3], tickets[4]}));
}

}  // namespace
