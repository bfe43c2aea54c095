/*
 * Opens a connection to a port on the loopback address, sends one request and reads until the
 * other side closes, then splits the reply into a status and a body. A failed connection gives an
 * empty answer with status 0, so a test sees it as a wrong status.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

// A blocking HTTP/1.1 exchange with the stand-in's plain HTTP side, for the tests of its areas
// that need no client of the product's own: one request per connection, the reply read to its end.
namespace standin::testing_http {

struct Answer {
    int status = 0;
    std::string body;

    // Parsing is told not to throw: a body that is no JSON gives a discarded value, which equals
    // no expected object.
    nlohmann::ordered_json json() const { return nlohmann::ordered_json::parse(body, nullptr, false); }
};

inline Answer exchange(std::uint16_t port, std::string const& method, std::string const& target, std::string const& body = {},
                       std::string const& token = "token-1")
{
    int const fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return {};
    }
    // "Connection: close" asks the service to end the connection after its reply, and that end is
    // what stops the reading loop below.
    std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    if (!token.empty()) {
        request += "Authorization: Bearer " + token + "\r\n";
    }
    if (!body.empty()) {
        request += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    }
    request += "\r\n" + body;
    // send() may take only part of the request, so the loop goes on from the first byte not yet
    // sent.
    for (std::size_t sent = 0; sent < request.size();) {
        auto const wrote = ::send(fd, request.data() + sent, request.size() - sent, 0);
        if (wrote <= 0) {
            break;
        }
        sent += static_cast<std::size_t>(wrote);
    }
    std::string reply;
    char buffer[4096];
    for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) {
        reply.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    Answer answer;
    // In "HTTP/1.1 200 OK" the status starts after 9 characters and has 3 digits, so a shorter
    // reply is left at status 0.
    if (reply.size() > 12) {
        answer.status = std::stoi(reply.substr(9, 3));
    }
    if (auto const end = reply.find("\r\n\r\n"); end != std::string::npos) {
        answer.body = reply.substr(end + 4);
    }
    return answer;
}

}  // namespace standin::testing_http
