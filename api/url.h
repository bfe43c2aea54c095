#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

// A parsed absolute URL in its normalised text form: the scheme lower-cased; for the special
// schemes (http, https, ws, wss, ftp, file) the host lower-cased (international names in their
// ASCII form), the default port dropped, the path starting with "/" and characters outside the
// URL code points percent-encoded.
namespace api {

class Url {
public:
    static std::optional<Url> parse(std::string_view text);

    std::string const& text() const { return text_; }
    std::string_view scheme() const { return std::string_view(text_).substr(0, scheme_end_); }
    // The host as written in the URL (IPv6 addresses keep their brackets); empty without one.
    std::string_view host() const { return slice(host_begin_, host_end_); }
    std::optional<std::uint16_t> port() const { return port_; }
    // The port, or the scheme's default.
    std::optional<std::uint16_t> port_or_default() const;
    std::string_view path() const { return slice(path_begin_, path_end_); }
    // Without the "?"; none when the URL has no query.
    std::optional<std::string_view> query() const;
    std::optional<std::string_view> fragment() const;
    // True when the text has a "/" right after the scheme's colon, so paths can be joined to it.
    bool can_be_base() const { return text_.size() > scheme_end_ + 1 && text_[scheme_end_ + 1] == '/'; }
    bool special() const;

    // The same URL with another path (already encoded), keeping query and fragment.
    Url with_path(std::string_view path) const;
    // The same URL with another query (already encoded; none removes it), keeping the fragment.
    Url with_query(std::optional<std::string_view> query) const;
    // The same URL with another special scheme (http <-> ws, https <-> wss), keeping the rest.
    std::optional<Url> with_scheme(std::string_view scheme) const;

    friend bool operator==(Url const& a, Url const& b) { return a.text_ == b.text_; }

private:
    std::string_view slice(std::size_t begin, std::size_t end) const
    {
        return std::string_view(text_).substr(begin, end - begin);
    }

    std::string text_;
    std::size_t scheme_end_ = 0;  // index of the ":"
    std::size_t host_begin_ = 0;
    std::size_t host_end_ = 0;
    std::size_t path_begin_ = 0;
    std::size_t path_end_ = 0;
    std::size_t query_end_ = 0;  // end of "?query" (== path_end_ without one)
    std::optional<std::uint16_t> port_;
};

// Appends `text` to `out` as one path segment: the URL standard's path percent-encode set plus
// "/", "%" and "\", non-ASCII bytes as %XX, so a segment can never add a level, start a query or a
// fragment, or smuggle an escape.
void append_path_segment(std::string& out, std::string_view text);

// application/x-www-form-urlencoded: alphanumerics and "*-._" stay, a blank becomes "+", every
// other byte %XX.
void append_form_encoded(std::string& out, std::string_view text);

}  // namespace api

template <>
struct fmt::formatter<api::Url> : fmt::formatter<std::string_view> {
    auto format(api::Url const& url, fmt::format_context& ctx) const
    {
        return fmt::formatter<std::string_view>::format(url.text(), ctx);
    }
};
