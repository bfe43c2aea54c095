#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

#include "orlith/instance/messages.h"
#include "orlith/instance/proof.h"

// Raw frames and exchanges for tests that speak the handoff protocol by hand.
namespace handoff {

inline std::string frame(std::string_view body, std::size_t length)
{
    std::string out{static_cast<char>(length >> 24), static_cast<char>(length >> 16), static_cast<char>(length >> 8),
                    static_cast<char>(length)};
    return out + std::string(body);
}

inline std::string frame(std::string_view body) { return frame(body, body.size()); }

// The sign-in link the service's page opens, carrying `ticket`.
inline std::string link(std::string_view ticket) { return "orlith://auth/callback?ticket=" + std::string(ticket); }

inline constexpr std::string_view nonce = "0f5d3c1e-8a3b-4b6e-9a63-2a3c7e8d9b10";

// A complete, correctly proven request for `activation` under `secret` with `proof_size` proof bytes.
inline std::string request(std::string_view secret, orlith::instance::Activation const& activation,
                           std::size_t proof_size = 32)
{
    auto const proof = orlith::instance::client_proof(secret, nonce, activation);
    orlith::instance::Request request{{proof.begin(), proof.end()}, activation};
    request.authentication.resize(proof_size, 7);
    return frame(orlith::instance::Hello{std::string(nonce)}.to_json()) + frame(request.to_json());
}

inline void send_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t const n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Everything the peer sends until it closes the connection (or a second passes).
inline std::string receive_all(int fd)
{
    std::string out;
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0) {
            continue;
        }
        char buffer[256];
        ssize_t const n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            break;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

// Connects to the owner on loopback, sends `bytes` and returns all it answered.
inline std::string exchange(std::uint16_t port, std::string_view bytes)
{
    int const fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr const*>(&address), sizeof address) == 0) {
        send_all(fd, bytes);
        answer = receive_all(fd);
    }
    ::close(fd);
    return answer;
}

}  // namespace handoff
