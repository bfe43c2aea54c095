#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orlith/instance/activation.h"
#include "util/error.h"

// The records of the launch handoff: the owner's "endpoint.json" and the two frames a new launch
// sends. Each reader takes exactly the record's fields and nothing after the value.
namespace orlith::instance {

struct Endpoint {
    std::uint16_t port = 0;
    std::string secret;

    // {"port":P,"secret":"S"}, port first.
    std::string to_json() const;
};

struct Hello {
    std::string nonce;

    std::string to_json() const;
};

struct Request {
    std::vector<std::uint8_t> authentication;
    Activation activation;

    // {"authentication":[...],"activation":{...}}
    std::string to_json() const;
};

util::Result<Endpoint> read_endpoint(std::string_view text);
util::Result<Hello> read_hello(std::string_view text);
util::Result<Request> read_request(std::string_view text);

}  // namespace orlith::instance
