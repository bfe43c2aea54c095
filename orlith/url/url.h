#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/error.h"

// Absolute URLs read by the WHATWG URL rules: the same text a browser would make of a link, so that
// a deployment's addresses and its callback links compare the way the sign-in page writes them.
namespace orlith::url {

struct Url {
    std::string scheme;  // lower-case
    std::string username;
    std::string password;
    // The serialised host ("example.com", "127.0.0.1", "[::1]", an opaque host as written), or none.
    std::optional<std::string> host;
    // Only a port that is not the scheme's default.
    std::optional<std::uint16_t> port;
    // An opaque path ("mailto:x") is one element; otherwise the segments between slashes.
    std::vector<std::string> path;
    bool opaque_path = false;
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    bool special() const;
    // The serialised path: "/a/b", or the opaque path as it stands.
    std::string path_text() const;
    // The normalised form of the whole URL.
    std::string text() const;

    bool operator==(Url const&) const = default;
};

// Parses `input`, relative to `base` when one is given. The error text says what was wrong.
util::Result<Url> parse(std::string_view input, Url const* base = nullptr);

// The name and value pairs of form-encoded text ("a=1&b=x+y"): "+" is a space, then percent-decoding,
// then UTF-8 with malformed bytes replaced. A pair without "=" has an empty value.
std::vector<std::pair<std::string, std::string>> form_pairs(std::string_view query);

// Bytes of `text` with every "%XY" of two hexadecimal digits decoded.
std::string percent_decode(std::string_view text);

}  // namespace orlith::url
