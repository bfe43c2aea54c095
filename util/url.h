#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/error.h"

// URLs read by the WHATWG URL rules: the same text a browser would make of a link, so that a
// deployment's addresses, the requests made to them and the callback links compare the way the
// service and the sign-in page write them. A parsed URL is kept in its normalised text: the scheme
// lower-cased; for the special schemes (http, https, ws, wss, ftp, file) the host as a lower-case
// ASCII domain (IDNA) or an IP address, the default port dropped, dot segments resolved; and
// characters outside the URL code points percent-encoded.
namespace util::url {

// What the parser found a URL's host to be: callers that judge an address (public or private)
// go by this, never by guessing from the text.
enum class HostKind : std::uint8_t { none, empty, domain, ipv4, ipv6, opaque };

class Url {
public:
    // An empty value, to be assigned a parsed URL.
    Url() = default;

    // Parses `input`, relative to `base` when one is given. The error text says what was wrong.
    static Result<Url> parse(std::string_view input, Url const* base = nullptr);

    std::string const& text() const { return text_; }
    std::string_view scheme() const { return slice(0, scheme_end_); }
    std::string_view username() const { return slice(username_begin_, username_end_); }
    std::string_view password() const { return slice(password_begin_, password_end_); }
    // The serialised host ("example.com", "127.0.0.1", "[::1]", an opaque host as written); empty
    // when there is none, which `has_host` tells apart from an empty host ("file:///x").
    std::string_view host() const { return slice(host_begin_, host_end_); }
    bool has_host() const { return host_kind_ != HostKind::none; }
    // A special scheme's host is a domain, an IPv4 or an IPv6 address (or empty, for "file");
    // another scheme's is opaque.
    HostKind host_kind() const { return host_kind_; }
    // Only a port that is not the scheme's default.
    std::optional<std::uint16_t> port() const { return port_; }
    // The port, or the scheme's default.
    std::optional<std::uint16_t> port_or_default() const;
    // The serialised path: "/a/b", or an opaque path ("mailto:x" has "x") as it stands.
    std::string_view path() const { return slice(path_begin_, path_end_); }
    bool opaque_path() const { return opaque_path_; }
    // Without the "?"; none when the URL has no query.
    std::optional<std::string_view> query() const;
    // Without the "#"; none when the URL has no fragment.
    std::optional<std::string_view> fragment() const;
    // Whether paths can be joined to it: its text has a "/" right after the scheme's colon.
    bool can_be_base() const { return !opaque_path_; }
    bool special() const;

    // The same URL with another path (already encoded, starting with "/"), keeping query and
    // fragment.
    Url with_path(std::string_view path) const;
    // The same URL with another query (already encoded; none removes it), keeping the fragment.
    Url with_query(std::optional<std::string_view> query) const;
    // The same URL with another special scheme (http <-> ws, https <-> wss), keeping the rest;
    // none for a URL of another scheme, and to or from "file".
    std::optional<Url> with_scheme(std::string_view scheme) const;

    friend bool operator==(Url const& a, Url const& b) { return a.text_ == b.text_; }

private:
    friend class Serialiser;

    std::string_view slice(std::size_t begin, std::size_t end) const
    {
        return std::string_view(text_).substr(begin, end - begin);
    }

    std::string text_;
    std::size_t scheme_end_ = 0;  // the index of the ":"
    std::size_t username_begin_ = 0;
    std::size_t username_end_ = 0;
    std::size_t password_begin_ = 0;
    std::size_t password_end_ = 0;
    std::size_t host_begin_ = 0;
    std::size_t host_end_ = 0;
    std::size_t path_begin_ = 0;
    std::size_t path_end_ = 0;
    std::size_t query_end_ = 0;  // the end of "?query" (== path_end_ without one)
    std::optional<std::uint16_t> port_;
    HostKind host_kind_ = HostKind::none;
    bool opaque_path_ = false;
};

// Appends `text` to `out` as one path segment: the URL standard's path percent-encode set plus
// "/", "%" and "\", non-ASCII bytes as %XX, so a segment can never add a level, start a query or a
// fragment, or smuggle an escape.
void append_path_segment(std::string& out, std::string_view text);

// application/x-www-form-urlencoded: alphanumerics and "*-._" stay, a blank becomes "+", every
// other byte %XX.
void append_form_encoded(std::string& out, std::string_view text);

// The name and value pairs of form-encoded text ("a=1&b=x+y"): "+" is a space, then percent-decoding,
// then UTF-8 with malformed bytes replaced. A pair without "=" has an empty value.
std::vector<std::pair<std::string, std::string>> form_pairs(std::string_view query);

// Bytes of `text` with every "%XY" of two hexadecimal digits decoded.
std::string percent_decode(std::string_view text);

}  // namespace util::url

template <>
struct fmt::formatter<util::url::Url> : fmt::formatter<std::string_view> {
    auto format(util::url::Url const& url, fmt::format_context& ctx) const
    {
        return fmt::formatter<std::string_view>::format(url.text(), ctx);
    }
};
