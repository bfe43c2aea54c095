// The handoff exchange, both sides: a new launch proves it knows the owner's secret for its
// activation; the owner proves it knows the secret before the launch reveals anything.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "orlith/instance/instance.h"
#include "orlith/instance/messages.h"
#include "orlith/instance/proof.h"
#include "orlith/instance/transport.h"
#include "orlith/instance/uuid.h"
#include "orlith/small_file.h"
#include "orlith/system_error.h"
#include "util/try.h"

namespace orlith::instance {

namespace {

using transport::Clock;

// Lets a new launch and the owner prove to each other over loopback that they know the same
// secret, which itself is in no frame. `hand_off` takes the port and secret from the endpoint file
// and runs `hand_one` for each activation; `accept` answers on the owner's side. The two must keep
// the same order: nonce, owner's proof, request with the launch's proof, one reply byte. A change
// to one side's order or frames needs the same change on the other.
constexpr auto exchange_window = std::chrono::milliseconds(750);
constexpr std::size_t endpoint_size_limit = 4096;
constexpr std::size_t link_size_limit = 8192;

util::Result<Endpoint> read_endpoint_file(std::filesystem::path const& folder)
{
    int const fd = ::open((folder / "endpoint.json").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::unexpected(last_system_error());
    }
    auto file = read_small_file(fd, endpoint_size_limit);
    ORLITH_TRY(file);
    if (file->too_large) {
        return util::fail("invalid application endpoint");
    }
    auto endpoint = read_endpoint(file->bytes);
    // A text that does not parse keeps its own error. One that parses is still refused for port 0,
    // which cannot be connected to, or for a secret that is not a UUID, the form `become_owner`
    // writes.
    if (endpoint && (endpoint->port == 0 || !is_uuid(endpoint->secret))) {
        return util::fail("invalid application endpoint");
    }
    return endpoint;
}

// Closes the connection however the exchange ends.
class Connection {
public:
    explicit Connection(int fd) : fd_(fd) {}
    // A copy would close the same descriptor twice, and the second close could hit one opened in
    // between.
    Connection(Connection const&) = delete;
    Connection& operator=(Connection const&) = delete;
    ~Connection() { ::close(fd_); }
    int fd() const { return fd_; }

private:
    int fd_;
};

util::Result<void> hand_one(Endpoint const& endpoint, Activation const& activation)
{
    // One deadline covers the connect and all four transfers, so the steps share 750 ms instead of
    // getting that much each.
    auto const deadline = Clock::now() + exchange_window;
    auto fd = transport::connect_loopback(endpoint.port, deadline);
    ORLITH_TRY(fd);
    Connection const connection(*fd);
    auto nonce = random_uuid();
    ORLITH_TRY(nonce);
    if (auto sent = transport::write_frame(connection.fd(), Hello{*nonce}.to_json(), deadline); !sent) {
        return sent;
    }
    Proof owner_proof{};
    if (auto read = transport::read_exact(connection.fd(), owner_proof, deadline); !read) {
        return read;
    }
    // The port in a leftover endpoint file may by now belong to another process. That process
    // cannot make this proof without the secret, and the link has not been sent yet.
    if (!proofs_equal(server_proof(endpoint.secret, *nonce), owner_proof)) {
        return util::fail("the application handoff owner could not be authenticated");
    }
    // Made over this nonce and this activation, so it does not fit another exchange or another
    // link.
    Proof const proof = client_proof(endpoint.secret, *nonce, activation);
    Request const request{{proof.begin(), proof.end()}, activation};
    if (auto sent = transport::write_frame(connection.fd(), request.to_json(), deadline); !sent) {
        return sent;
    }
    std::uint8_t reply = 0;
    if (auto read = transport::read_exact(connection.fd(), {&reply, 1}, deadline); !read) {
        return read;
    }
    // `accept` sends 1 only after the queue has taken the activation. When it refuses, it sends
    // nothing, so a refusal usually shows as a failed read above.
    if (reply != 1) {
        return util::fail("the application did not accept this launch");
    }
    return {};
}

}  // namespace

util::Result<void> hand_off(std::filesystem::path const& folder, std::span<Activation const> activations)
{
    auto const endpoint = read_endpoint_file(folder);
    ORLITH_TRY(endpoint);
    for (auto const& activation : activations) {
        if (auto handed = hand_one(*endpoint, activation); !handed) {
            return handed;
        }
    }
    return {};
}

util::Result<void> accept(int socket, std::string_view secret, ActivationSender const& sender,
                          deep_link::Protocol protocol)
{
    auto const deadline = Clock::now() + exchange_window;
    auto const frame = transport::read_frame(socket, deadline);
    ORLITH_TRY(frame);
    auto const hello = read_hello(*frame);
    if (!hello) {
        return std::unexpected(hello.error().context("invalid application handoff"));
    }
    // The nonce is the caller's own text and goes into the owner's proof, so nothing but a UUID is
    // taken: the owner does not make proofs over text of a caller's choosing.
    if (!is_uuid(hello->nonce)) {
        return util::fail("invalid application handoff nonce");
    }
    Proof const proof = server_proof(secret, hello->nonce);
    if (auto sent = transport::write_all(socket, proof, deadline); !sent) {
        return sent;
    }
    auto const second = transport::read_frame(socket, deadline);
    ORLITH_TRY(second);
    auto request = read_request(*second);
    if (!request) {
        return std::unexpected(request.error().context("invalid application handoff"));
    }
    // A bad link and a wrong proof are one reason, so that a caller learns nothing of which it was.
    auto const& activation = request->activation;
    // Applies to links only, as an `activate` has no text to check. A link of 8192 bytes passes
    // the size test and goes on to `parse`; one of 8193 is refused before it.
    if (activation.kind == Activation::Kind::open_url &&
        (activation.url.size() > link_size_limit || !deep_link::parse(activation.url, protocol))) {
        return util::fail("unrecognized application handoff");
    }
    if (!proofs_equal(client_proof(secret, hello->nonce, activation), request->authentication)) {
        return util::fail("unrecognized application handoff");
    }
    // Must come before the reply, since the launch exits on a 1 and nobody would send the
    // activation again.
    if (auto offered = sender.offer(activation); !offered) {
        return util::fail(offered.error() == OfferError::full ? "the application launch queue is full"
                                                              : "the application is closing");
    }
    std::uint8_t const accepted = 1;
    return transport::write_all(socket, {&accepted, 1}, deadline);
}

}  // namespace orlith::instance
