// The launch handoff between a second launch and the owner.

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "handoff_fixture.h"
#include "orlith/instance/instance.h"
#include "temporary_folder.h"

namespace {

using orlith::deep_link::Protocol;
using orlith::instance::Activation;
using orlith::instance::Endpoint;

// Exercises the handoff at three levels: whole launches against a folder on disk, hand-written
// frames sent to a running owner, and single connections served directly by `accept`. The first
// launch in a folder becomes the owner, writes `endpoint.json` with its port and secret, and
// queues its activations; a later launch reads that file, and both sides prove the secret before
// the activations are passed on. The tests observe the result through the receiving end of the
// queue, so the owner must be kept alive while others connect.
std::string read_file(std::filesystem::path const& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

using handoff::link;

// Empties the queue without waiting. The tests can therefore call it right after a handoff only
// because an activation must already be queued when the sender gets its answer. Draining also
// clears the way for a later check that nothing new arrived.
std::vector<Activation> drain(orlith::instance::ActivationReceiver& receiver)
{
    std::vector<Activation> received;
    while (auto activation = receiver.try_receive()) {
        received.push_back(std::move(*activation));
    }
    return received;
}

// Holds one data folder, one queue and at most one owner. `owner` is declared last so that it is
// destroyed first, while the queue it sends to and the folder with its endpoint still exist.
class Handoff : public ::testing::Test {
protected:
    TemporaryFolder data;
    std::filesystem::path const folder = orlith::instance::instance_folder(data.path(), "app.orlith.desktop",
                                                                           "http://127.0.0.1:8080/api/v1");

    util::Result<orlith::instance::Launch> launch(std::vector<Activation> activations,
                                                  orlith::instance::ActivationSender const* to = nullptr)
    {
        return orlith::instance::launch(folder, Protocol::orlith, to ? *to : sender, std::move(activations));
    }

    // Becomes the owner and returns the endpoint it wrote.
    Endpoint own(std::vector<Activation> activations = {Activation::activate()})
    {
        // Works only while no other owner holds the folder: a launch that was handed off holds no
        // `Instance`, and `std::get` would throw. Tests that call this twice reset `owner` in
        // between.
        auto launched = launch(std::move(activations));
        EXPECT_TRUE(launched) << launched.error().chain_text();
        owner.emplace(std::move(std::get<orlith::instance::Instance>(*launched)));
        return orlith::instance::read_endpoint(read_file(folder / "endpoint.json")).value();
    }

    std::pair<orlith::instance::ActivationSender, orlith::instance::ActivationReceiver> queue =
        orlith::instance::activation_queue();
    // These refer to the two halves inside `queue`, which therefore has to be declared before
    // them.
    orlith::instance::ActivationSender& sender = queue.first;
    orlith::instance::ActivationReceiver& receiver = queue.second;
    std::optional<orlith::instance::Instance> owner;
};

TEST_F(Handoff, TheInstanceFolderIsNamedByTheDigestOfTheApiAddress)
{
    // The fixed digest pins the folder name: if it changed, a new launch would look in another
    // folder and miss an owner already running under the old name.
    EXPECT_EQ(folder, data.path() / "instances" / "app.orlith.desktop" /
                          "e0ae682ccf980314fd67e7325542404288428aa89ace79f02e12e12a5aec64b6");
    // Only the port differs, 8081 for 8080, and below only the application name; either is enough
    // for a separate folder.
    EXPECT_NE(orlith::instance::instance_folder(data.path(), "app.orlith.desktop", "http://127.0.0.1:8081/api/v1"), folder);
    EXPECT_NE(orlith::instance::instance_folder(data.path(), "app.orlith.desktop.staging", "http://127.0.0.1:8080/api/v1"),
              folder);
}

TEST_F(Handoff, ASecondLaunchHandsItsActivationsToTheOwnerInOrder)
{
    Endpoint const endpoint = own({Activation::open_url(link("own"))});
    EXPECT_NE(endpoint.port, 0);
    // The length of a UUID in text form: 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(endpoint.secret.size(), 36u);
    EXPECT_EQ(read_file(folder / "endpoint.json"),
              fmt::format(R"({{"port":{},"secret":"{}"}})", endpoint.port, endpoint.secret));
    struct stat status {};
    ASSERT_EQ(::stat(folder.c_str(), &status), 0);
    // The mask drops the file type and leaves the permission bits. The folder and the file holding
    // the secret must be open to their user alone, whatever the umask would otherwise allow.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((folder / "endpoint.json").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // Quotes, backslashes and letters beyond ASCII must survive being written anew by the owner.
    std::vector<Activation> const later{Activation::open_url(link("a%22b\"c\\d")), Activation::activate(),
                                        Activation::open_url(link("\u00e9t\u00e9"))};
    auto const handed = launch(later);
    ASSERT_TRUE(handed) << handed.error().chain_text();
    EXPECT_TRUE(std::holds_alternative<orlith::instance::HandedOff>(*handed));
    std::vector<Activation> expected{Activation::open_url(link("own"))};
    // The owner's own link was queued at its start, so it precedes the ones handed over, which
    // keep the order they were given in.
    expected.insert(expected.end(), later.begin(), later.end());
    EXPECT_EQ(drain(receiver), expected);
}

TEST_F(Handoff, TheOwnersOwnActivationsComeFirstAndTheSurplusIsDropped)
{
    std::vector<Activation> many;
    // Links 0 to 16 are offered and 0 to 15 arrive, so it is the last one that is lost. The launch
    // itself still succeeds, unlike a handoff to a full queue, which is refused.
    for (int i = 0; i < 17; ++i) {
        many.push_back(Activation::open_url(link(std::to_string(i))));
    }
    own(many);
    auto const received = drain(receiver);
    ASSERT_EQ(received.size(), 16u);
    EXPECT_EQ(received.front(), many.front());
    EXPECT_EQ(received.back(), many[15]);
}

TEST_F(Handoff, ShutdownRemovesTheEndpointAndReleasesTheLock)
{
    own();
    // Destroying the instance is the shutdown. The lock file stays on disk and only the lock on it
    // is released, which the next `own` proves: with the lock still held it could not become the
    // owner.
    owner.reset();
    EXPECT_FALSE(std::filesystem::exists(folder / "endpoint.json"));
    EXPECT_TRUE(std::filesystem::exists(folder / "instance.lock"));
    own();
    // An endpoint already deleted by hand is no failure of the shutdown.
    std::filesystem::remove(folder / "endpoint.json");
    owner.reset();
    own();
}

TEST_F(Handoff, SymbolicLinksAreRefusedAndNotFollowed)
{
    TemporaryFolder elsewhere;
    // Creates only the parents, leaving the folder's own name free for the link.
    std::filesystem::create_directories(folder.parent_path());
    std::filesystem::create_directory_symlink(elsewhere.path(), folder);
    auto launched = launch({Activation::activate()});
    ASSERT_FALSE(launched);
    EXPECT_EQ(launched.error().chain_text(), "the application instance path is a symbolic link");

    // Removes the link itself, not the directory it points to. A real folder takes its place, so
    // that the lock file is now the only link on the path.
    std::filesystem::remove(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink(elsewhere.path() / "target", folder / "instance.lock");
    launched = launch({Activation::activate()});
    ASSERT_FALSE(launched);
    EXPECT_EQ(launched.error().chain_text(), "the application instance path is a symbolic link");
    // The target did not exist beforehand, so opening the lock through the link with creation
    // allowed would have left a file here.
    EXPECT_FALSE(std::filesystem::exists(elsewhere.path() / "target"));
}

TEST_F(Handoff, AFailedEndpointWriteLeavesNoTemporaryFileAndReleasesTheLock)
{
    // A file cannot replace a directory, so the endpoint write fails at its final path, after the
    // lock has been taken. The entry inside keeps the directory from being empty.
    std::filesystem::create_directories(folder / "endpoint.json" / "occupied");
    auto const launched = launch({Activation::activate()});
    ASSERT_FALSE(launched);
    EXPECT_EQ(launched.error().chain_text(), "the application endpoint could not be written: Is a directory (os error 21)");
    for (auto const& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_FALSE(entry.path().extension() == ".tmp") << entry.path();
    }
    std::filesystem::remove_all(folder / "endpoint.json");
    // Succeeds only if the failed launch gave up the lock.
    own();
}

TEST_F(Handoff, AnUnusableEndpointFileIsRefused)
{
    std::filesystem::create_directories(folder);
    // Calls `hand_off` directly, with no owner running, so the file alone decides the outcome. The
    // temporary stream is closed at the end of its statement, and the content is complete on disk
    // before it is read.
    auto const refused = [&](std::string const& content) {
        std::ofstream(folder / "endpoint.json", std::ios::binary) << content;
        auto const handed = orlith::instance::hand_off(folder, std::vector{Activation::activate()});
        return handed ? std::string("accepted") : handed.error().chain_text();
    };
    std::string const secret = "0f5d3c1e-8a3b-4b6e-9a63-2a3c7e8d9b10";
    std::string const valid = fmt::format(R"({{"port":9,"secret":"{}"}})", secret);
    // Blanks after the object would be valid JSON, so only the total size of 4097 bytes can be the
    // reason for this refusal.
    EXPECT_EQ(refused(valid + std::string(4097 - valid.size(), ' ')), "invalid application endpoint");
    EXPECT_EQ(refused(fmt::format(R"({{"port":0,"secret":"{}"}})", secret)), "invalid application endpoint");
    // The record itself is well formed here; it is the handoff that demands a UUID. The next case
    // fails earlier, and the reader's own error comes through unchanged.
    EXPECT_EQ(refused(R"({"port":9,"secret":"not-a-uuid"})"), "invalid application endpoint");
    EXPECT_EQ(refused(R"({"port":9})"), "missing field `secret` at line 1 column 10");
}

TEST_F(Handoff, TheOwnerReadsFramesUpToTheLimitAndRefusesOthersWithoutAProof)
{
    Endpoint const endpoint = own();
    EXPECT_EQ(handoff::exchange(endpoint.port, handoff::frame("", 0)), "");
    // One byte above the limit of 16384. As with the empty frame, the connection ends without an
    // answer, so a peer gets no proof before it has sent a readable greeting.
    EXPECT_EQ(handoff::exchange(endpoint.port, handoff::frame(std::string(16385, ' '), 16385)), "");
    std::string const hello = orlith::instance::Hello{std::string(handoff::nonce)}.to_json();
    // Padded with blanks to exactly 16384 bytes, which must still be read. Only the greeting is
    // sent, so the answer holds the server's proof and nothing after it.
    std::string const largest = hello + std::string(16384 - hello.size(), ' ');
    auto const answer = handoff::exchange(endpoint.port, handoff::frame(largest));
    auto const proof = orlith::instance::server_proof(endpoint.secret, handoff::nonce);
    EXPECT_EQ(answer, std::string(proof.begin(), proof.end()));
}

TEST_F(Handoff, TheOwnerAcceptsOnlyAProvenRequest)
{
    Endpoint const endpoint = own();
    // Removes the activation queued by `own`, which would otherwise spoil the check for an empty
    // queue below.
    drain(receiver);
    auto const activation = Activation::open_url(link("abc"));
    auto const proof = orlith::instance::server_proof(endpoint.secret, handoff::nonce);
    std::string const proven(proof.begin(), proof.end());
    // The greeting is valid in all these exchanges, so the owner's proof comes back each time.
    // Acceptance shows only in the extra byte `\x01` after it, and a proof one byte short or long,
    // or made with another secret, does not earn it.
    EXPECT_EQ(handoff::exchange(endpoint.port, handoff::request(endpoint.secret, activation, 31)), proven);
    EXPECT_EQ(handoff::exchange(endpoint.port, handoff::request(endpoint.secret, activation, 33)), proven);
    EXPECT_EQ(handoff::exchange(endpoint.port, handoff::request("5e0d2b31-7f0c-4c4e-8d4e-0d6f0a9b1c2d", activation)),
              proven);
    EXPECT_TRUE(drain(receiver).empty());
    EXPECT_EQ(handoff::exchange(endpoint.port, handoff::request(endpoint.secret, activation)), proven + '\x01');
    EXPECT_EQ(drain(receiver), std::vector{activation});
}

TEST_F(Handoff, ALaunchRefusesAnOwnerThatCannotProveTheSecret)
{
    Endpoint endpoint = own();
    // The port still leads to the real owner, but its proof is made with the original secret and
    // no longer matches the one the launch now reads from the file.
    endpoint.secret = "5e0d2b31-7f0c-4c4e-8d4e-0d6f0a9b1c2d";
    std::ofstream(folder / "endpoint.json", std::ios::binary) << endpoint.to_json();
    auto const handed = orlith::instance::hand_off(folder, std::vector{Activation::activate()});
    ASSERT_FALSE(handed);
    EXPECT_EQ(handed.error().chain_text(), "the application handoff owner could not be authenticated");
}

// One connection served by `accept`, its whole input written in advance over a socket pair.
class Accept : public ::testing::Test {
protected:
    static constexpr std::string_view secret = "9b2f6c4a-1d3e-4f5a-8b7c-6d5e4f3a2b1c";

    // Writing and serving happen on one thread, so the input has to fit into the socket's buffer
    // or the send would block. Closing the sending side makes a read past the input report the
    // end; leaving it open makes `accept` wait for more.
    std::string serve(std::string_view input, bool close_input = true)
    {
        int pair[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        handoff::send_all(pair[0], input);
        if (close_input) {
            ::shutdown(pair[0], SHUT_WR);
        }
        auto const served = orlith::instance::accept(pair[1], secret, sender, Protocol::orlith);
        ::close(pair[0]);
        ::close(pair[1]);
        return served ? "accepted" : served.error().chain_text();
    }

    // Room for two, so that a short table can fill it.
    std::pair<orlith::instance::ActivationSender, orlith::instance::ActivationReceiver> queue =
        orlith::instance::activation_queue(2);
    orlith::instance::ActivationSender& sender = queue.first;
};

TEST_F(Accept, EachRefusalHasItsReason)
{
    auto const hello = [](std::string_view json) { return handoff::frame(json); };
    std::string const valid_link = link("abc");
    // The empty link has 30 characters, so 8162 letters bring it to exactly 8192, the longest
    // accepted; one more is refused.
    std::string const long_link = link(std::string(8192 - link("").size(), 'x'));
    struct Case {
        std::string input;
        std::string result;
    };
    // The order of the last three cases matters. Nothing takes activations out, so the two
    // accepted ones fill the queue and the same request is then refused as too many. The two zero
    // bytes are given with their length because a plain literal would end at the first; they are
    // half of a four-byte frame length.
    Case const cases[] = {
        {handoff::frame("", 0), "invalid application handoff size"},
        {handoff::frame("", 16385), "invalid application handoff size"},
        {hello(R"({"nonce":"x","extra":1})"), "invalid application handoff: unknown field `extra`, expected `nonce` at line 1 column 20"},
        {hello("{\"nonce\":\"x\"} {}"), "invalid application handoff: trailing characters at line 1 column 14"},
        {hello(R"({"nonce":"not a uuid"})"), "invalid application handoff nonce"},
        {hello(R"({"nonce":"0f5d3c1e-8a3b-4b6e-9a63-2a3c7e8d9b10"})"), "application handoff ended"},
        {std::string("\0\0", 2), "application handoff ended"},
        {handoff::request(secret, Activation::open_url(valid_link), 31), "unrecognized application handoff"},
        {handoff::request(secret, Activation::open_url(valid_link), 33), "unrecognized application handoff"},
        {handoff::request("5e0d2b31-7f0c-4c4e-8d4e-0d6f0a9b1c2d", Activation::open_url(valid_link)),
         "unrecognized application handoff"},
        {handoff::request(secret, Activation::open_url("brenvale://auth/callback?ticket=abc")),
         "unrecognized application handoff"},
        {handoff::request(secret, Activation::open_url(valid_link + "&ticket=again")), "unrecognized application handoff"},
        {handoff::request(secret, Activation::open_url(long_link + "x")), "unrecognized application handoff"},
        {handoff::request(secret, Activation::open_url(long_link)), "accepted"},
        {handoff::request(secret, Activation::activate()), "accepted"},
        {handoff::request(secret, Activation::activate()), "the application launch queue is full"},
    };
    for (auto const& c : cases) {
        // Prints no more than 80 bytes of the input, as some are over 8000 long.
        EXPECT_EQ(serve(c.input), c.result) << c.input.substr(0, 80);
    }
    queue.second = orlith::instance::activation_queue().second;  // the owner's receiver is gone
    // The queue is still full from the table, so this also shows that a missing receiver is
    // reported ahead of a full queue.
    EXPECT_EQ(serve(handoff::request(secret, Activation::activate())), "the application is closing");
}

TEST_F(Accept, ASilentPeerTimesOut)
{
    // The frame announces 40 bytes and brings 2. With the input left open the rest could still
    // come, so the wait has to end by time and not by the end of the stream.
    EXPECT_EQ(serve(handoff::frame("{}", 40), false), "application handoff timed out");
}

}  // namespace

namespace {

// The first owner is still alive when the second launch runs. If both addresses led to one folder,
// the second would hand its activation over and hold no `Instance`.
TEST(Deployments, ThoseThatDifferOnlyInApiAddressRunSideBySide)
{
    TemporaryFolder data;
    // The receivers are named and kept to the end of the test because a queue without its receiver
    // counts as a closing application.
    auto [first_sender, first_receiver] = orlith::instance::activation_queue();
    auto [second_sender, second_receiver] = orlith::instance::activation_queue();
    auto const first = orlith::instance::launch(
        orlith::instance::instance_folder(data.path(), "app.orlith.desktop", "https://a.example/api/v1"),
        Protocol::orlith, first_sender, {Activation::activate()});
    auto const second = orlith::instance::launch(
        orlith::instance::instance_folder(data.path(), "app.orlith.desktop", "https://b.example/api/v1"),
        Protocol::orlith, second_sender, {Activation::activate()});
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(std::holds_alternative<orlith::instance::Instance>(*first));
    EXPECT_TRUE(std::holds_alternative<orlith::instance::Instance>(*second));
}

}  // namespace
