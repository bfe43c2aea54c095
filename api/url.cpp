/*
 * Reads an absolute URL into one normalised string and a set of offsets into it, from which the
 * parts are later cut without parsing again. Url::parse takes the scheme first: the six in the
 * table have their authority, port, host and path normalised, while any other scheme keeps its
 * text and only gets offsets. The offsets never decrease from scheme to host, path and query, and
 * whoever changes the text must move those behind the change. with_path and with_query splice a
 * copy and do just that, while with_scheme parses anew. The two append functions encode raw text
 * for callers who put a path or query together.
 */
#include "api/url.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <vector>

#include <idn2.h>

namespace api {

namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

// Takes an unsigned byte because a negative char shifted right would index before the table. 0x2F
// gives the digits 2 and 15, so "%2F".
void percent_encode(std::string& out, unsigned char byte)
{
    out += '%';
    out += hex_digits[byte >> 4];
    out += hex_digits[byte & 0x0F];
}

// Also true for DEL (0x7F) and for each byte of a UTF-8 sequence, so "é" becomes "%C3%A9".
bool is_c0_or_non_ascii(unsigned char c) { return c < 0x20 || c > 0x7E; }

// The URL standard's path percent-encode set.
bool in_path_set(unsigned char c)
{
    // '%' is not in the set, so an escape already in the input stays as it is: "%20" does not
    // become "%2520".
    return is_c0_or_non_ascii(c) || c == ' ' || c == '"' || c == '#' || c == '<' || c == '>' || c == '?' || c == '`' ||
           c == '{' || c == '}';
}

bool in_query_set(unsigned char c, bool special)
{
    // The apostrophe is encoded only for special schemes.
    return is_c0_or_non_ascii(c) || c == ' ' || c == '"' || c == '#' || c == '<' || c == '>' || (special && c == '\'');
}

bool in_fragment_set(unsigned char c)
{
    // '#' is left out, since only the first one starts the fragment: "#b#c" has the fragment
    // "b#c".
    return is_c0_or_non_ascii(c) || c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
}

struct Special {
    std::string_view scheme;
    std::optional<std::uint16_t> default_port;
};

constexpr std::array<Special, 6> special_schemes{{
    {"http", 80},
    {"https", 443},
    {"ws", 80},
    {"wss", 443},
    {"ftp", 21},
    {"file", std::nullopt},
}};

// The match is exact, so the scheme must already be in lower case. The pointer leads into the
// constant table and stays valid for the life of the program.
Special const* find_special(std::string_view scheme)
{
    for (auto const& special : special_schemes) {
        if (special.scheme == scheme) {
            return &special;
        }
    }
    return nullptr;
}

// Changes ASCII letters only, whatever the locale, and so leaves UTF-8 bytes intact.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim_controls(std::string_view text)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 text
    // at the ends would be trimmed away.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) {
        text.remove_suffix(1);
    }
    return text;
}

// The host of a special URL in its ASCII, lower-case form; none when it cannot be a host.
std::optional<std::string> parse_host(std::string_view host)
{
    if (host.empty()) {
        return std::nullopt;
    }
    // A bracketed address is checked character by character and keeps its brackets. It is not
    // shortened or expanded, so "[::1]" and "[0::1]" stay different hosts. "[]" is refused by its
    // size.
    if (host.front() == '[') {
        if (host.back() != ']' || host.size() < 3) {
            return std::nullopt;
        }
        std::string out;
        for (char c : host) {
            bool const allowed = is_digit(c) || (lower(c) >= 'a' && lower(c) <= 'f') || c == ':' || c == '.' ||
                                 c == '[' || c == ']';
            if (!allowed) {
                return std::nullopt;
            }
            out += lower(c);
        }
        return out;
    }
    std::string ascii;
    bool const non_ascii = std::any_of(host.begin(), host.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7E; });
    if (non_ascii) {
        // libidn2 wants a terminated string, which a view does not promise. The result is its own
        // allocation, copied into `ascii` before it is freed.
        std::string input(host);
        char* converted = nullptr;
        if (idn2_to_ascii_8z(input.c_str(), &converted, IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL) != IDN2_OK) {
            return std::nullopt;
        }
        ascii = converted;
        idn2_free(converted);
    } else {
        ascii = host;
    }
    // Runs on converted and plain names alike, so both end in lower case and meet the same checks.
    for (char& c : ascii) {
        c = lower(c);
        // Forbidden host code points of the URL standard.
        static constexpr std::string_view forbidden{" #%/:<>?@[\\]^|\t\r\n", 18};
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || forbidden.find(c) != std::string_view::npos) {
            return std::nullopt;
        }
    }
    return ascii;
}

// Resolves "." and ".." segments of an encoded path that starts with "/".
std::string normalise_path(std::string_view path)
{
    // The segments are views into `path`, which must outlive them. Starting at 1 skips the leading
    // slash, and a trailing slash yields a last, empty segment, so "/a/" keeps its slash.
    std::vector<std::string_view> segments;
    std::size_t start = 1;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        std::string_view segment = path.substr(start, end - start);
        bool const last = end == path.size();
        if (segment == "." || segment == "%2e" || segment == "%2E") {
            // A dot segment at the end leaves an empty segment behind, so that the result still
            // ends in a slash: "/a/b/." gives "/a/b/" and "/a/b/.." gives "/a/".
            if (last) {
                segments.emplace_back();
            }
        } else if (segment == ".." || segment == ".%2e" || segment == "%2e." || segment == "%2e%2e" ||
                   segment == ".%2E" || segment == "%2E." || segment == "%2E%2E") {
            // A ".." at the root has nothing to remove and is dropped: "/../x" gives "/x".
            if (!segments.empty()) {
                segments.pop_back();
            }
            if (last) {
                segments.emplace_back();
            }
        } else {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string out;
    for (auto segment : segments) {
        out += '/';
        out += segment;
    }
    return out.empty() ? "/" : out;
}

}  // namespace

std::optional<Url> Url::parse(std::string_view input)
{
    input = trim_controls(input);
    // Tabs and line breaks inside a URL are removed, as browsers do.
    std::string text;
    for (char c : input) {
        if (c != '\t' && c != '\n' && c != '\r') {
            text += c;
        }
    }
    // A view into `text`, cut from the front as the parts are read.
    std::string_view rest = text;

    std::size_t colon = rest.find(':');
    // Only absolute URLs pass, since "//host/path" has no scheme. "localhost:8080" does pass, as
    // the scheme "localhost" followed by "8080".
    if (colon == std::string_view::npos || colon == 0 || !is_alpha(rest.front())) {
        return std::nullopt;
    }
    std::string scheme;
    for (char c : rest.substr(0, colon)) {
        if (!is_alpha(c) && !is_digit(c) && c != '+' && c != '-' && c != '.') {
            return std::nullopt;
        }
        scheme += lower(c);
    }
    rest.remove_prefix(colon + 1);

    Url url;
    url.scheme_end_ = scheme.size();
    Special const* special = find_special(scheme);

    if (!special) {
        // Other schemes are kept as written; only their scheme is normalised.
        url.text_ = scheme + ":" + std::string(rest);
        // npos is the largest value, so std::min picks whichever mark is present, and gives npos
        // when neither is. In "mailto:a@b?x=1" the path runs from 7 to 10 and the query ends at
        // 14.
        std::size_t const hash = url.text_.find('#', url.scheme_end_);
        std::size_t const question = url.text_.find('?', url.scheme_end_);
        std::size_t const body_end = std::min(hash, question);
        url.path_begin_ = url.scheme_end_ + 1;
        if (rest.starts_with("//")) {
            url.host_begin_ = url.scheme_end_ + 3;
            url.host_end_ = std::min(url.text_.find('/', url.host_begin_), body_end);
            if (url.host_end_ == std::string::npos) {
                url.host_end_ = url.text_.size();
            }
            url.path_begin_ = url.host_end_;
        } else {
            url.host_begin_ = url.host_end_ = url.path_begin_;
        }
        url.path_end_ = body_end == std::string::npos ? url.text_.size() : body_end;
        url.query_end_ = hash == std::string::npos ? url.text_.size() : hash;
        // A '?' behind the '#' belongs to the fragment. Equal ends of path and query are how
        // query() knows that there is none.
        if (question == std::string::npos || question > url.query_end_) {
            url.query_end_ = url.path_end_;
        }
        return url;
    }

    while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\')) {
        rest.remove_prefix(1);
    }
    std::size_t const authority_end = rest.find_first_of("/\\?#");
    std::string_view authority = rest.substr(0, authority_end);
    rest.remove_prefix(authority_end == std::string_view::npos ? rest.size() : authority_end);

    std::string userinfo;
    // The last '@' divides user information from host, and earlier ones are encoded: "a@b@h" gives
    // "a%40b" and "h". A ':' stays, keeping name and password apart.
    if (auto at = authority.rfind('@'); at != std::string_view::npos) {
        for (char c : authority.substr(0, at)) {
            auto const byte = static_cast<unsigned char>(c);
            if (is_c0_or_non_ascii(byte) || c == ' ' || c == '"' || c == '<' || c == '>' || c == '`' || c == '#' ||
                c == '?' || c == '{' || c == '}' || c == '/' || c == ';' || c == '=' || c == '@' || c == '[' ||
                c == '\\' || c == ']' || c == '^' || c == '|') {
                percent_encode(userinfo, byte);
            } else {
                userinfo += c;
            }
        }
        authority.remove_prefix(at + 1);
    }

    // A bracketed address holds colons of its own, so its port is looked for only behind the ']':
    // "[::1]:8080" splits into "[::1]" and 8080. Other hosts split at the last colon.
    std::string_view host_text = authority;
    std::optional<std::uint16_t> port;
    std::size_t const port_colon = authority.front() == '[' ? authority.find(':', authority.find(']'))
                                                            : authority.rfind(':');
    if (!authority.empty() && port_colon != std::string_view::npos) {
        std::string_view digits = authority.substr(port_colon + 1);
        host_text = authority.substr(0, port_colon);
        if (!digits.empty()) {
            unsigned value = 0;
            auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // The digits must be used up to the end and fit in 16 bits, so "80a", "-1" and "65536"
            // each refuse the whole URL. A colon with nothing behind it counts as no port.
            if (error != std::errc() || end != digits.data() + digits.size() || value > 65535) {
                return std::nullopt;
            }
            if (value != special->default_port) {
                port = static_cast<std::uint16_t>(value);
            }
        }
    }
    std::optional<std::string> host;
    if (scheme == "file" && host_text.empty()) {
        host = std::string();
    } else {
        host = parse_host(host_text);
        if (!host) {
            return std::nullopt;
        }
    }

    std::string path;
    std::string query;
    std::string fragment;
    bool has_query = false;
    bool has_fragment = false;
    std::size_t i = 0;
    for (; i < rest.size() && rest[i] != '?' && rest[i] != '#'; ++i) {
        auto const byte = static_cast<unsigned char>(rest[i]);
        if (rest[i] == '\\') {
            path += '/';
        } else if (in_path_set(byte)) {
            percent_encode(path, byte);
        } else {
            path += rest[i];
        }
    }
    if (path.empty() || path.front() != '/') {
        path.insert(path.begin(), '/');
    }
    // Comes after the loop above, so that backslashes have become slashes and count as separators.
    path = normalise_path(path);
    if (i < rest.size() && rest[i] == '?') {
        has_query = true;
        for (++i; i < rest.size() && rest[i] != '#'; ++i) {
            auto const byte = static_cast<unsigned char>(rest[i]);
            // Always the special set here, because other schemes have returned earlier.
            if (in_query_set(byte, true)) {
                percent_encode(query, byte);
            } else {
                query += rest[i];
            }
        }
    }
    if (i < rest.size() && rest[i] == '#') {
        has_fragment = true;
        for (++i; i < rest.size(); ++i) {
            auto const byte = static_cast<unsigned char>(rest[i]);
            if (in_fragment_set(byte)) {
                percent_encode(fragment, byte);
            } else {
                fragment += rest[i];
            }
        }
    }

    url.text_ = scheme + "://";
    if (!userinfo.empty()) {
        url.text_ += userinfo + "@";
    }
    url.host_begin_ = url.text_.size();
    url.text_ += *host;
    url.host_end_ = url.text_.size();
    if (port) {
        url.text_ += fmt::format(":{}", *port);
    }
    url.port_ = port;
    url.path_begin_ = url.text_.size();
    url.text_ += path;
    url.path_end_ = url.text_.size();
    if (has_query) {
        url.text_ += "?" + query;
    }
    url.query_end_ = url.text_.size();
    if (has_fragment) {
        url.text_ += "#" + fragment;
    }
    return url;
}

bool Url::special() const { return find_special(scheme()) != nullptr; }

std::optional<std::uint16_t> Url::port_or_default() const
{
    if (port_) {
        return port_;
    }
    if (auto const* special = find_special(scheme())) {
        return special->default_port;
    }
    return std::nullopt;
}

std::optional<std::string_view> Url::query() const
{
    // No '?' gives none, while a bare '?' gives an empty query, because the offset range includes
    // the mark itself.
    if (query_end_ == path_end_) {
        return std::nullopt;
    }
    return slice(path_end_ + 1, query_end_);
}

std::optional<std::string_view> Url::fragment() const
{
    if (query_end_ == text_.size()) {
        return std::nullopt;
    }
    return slice(query_end_ + 1, text_.size());
}

// The path goes in as given, neither encoded nor normalised, so the caller supplies it encoded and
// with its leading slash.
Url Url::with_path(std::string_view path) const
{
    Url url = *this;
    url.text_ = text_.substr(0, path_begin_) + std::string(path) + text_.substr(path_end_);
    // Signed, because a shorter path moves the query's end back: "/long" replaced by "/a" shifts
    // it by -3.
    std::ptrdiff_t const shift = static_cast<std::ptrdiff_t>(path.size()) - static_cast<std::ptrdiff_t>(path_end_ - path_begin_);
    url.path_end_ = path_begin_ + path.size();
    url.query_end_ = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(query_end_) + shift);
    return url;
}

// None removes the query with its '?', while an empty text leaves a bare '?'. The text must
// already be encoded; the fragment is kept.
Url Url::with_query(std::optional<std::string_view> query) const
{
    Url url = *this;
    std::string replacement = query ? "?" + std::string(*query) : std::string();
    url.text_ = text_.substr(0, path_end_) + replacement + text_.substr(query_end_);
    url.query_end_ = path_end_ + replacement.size();
    return url;
}

std::optional<Url> Url::with_scheme(std::string_view scheme) const
{
    if (!special() || !find_special(scheme) || scheme == "file") {
        return std::nullopt;
    }
    return parse(std::string(scheme) + text_.substr(scheme_end_));
}

// Encodes '/', '%' and the backslash too, so the text stays one segment and reads back unchanged:
// "a/b%" becomes "a%2Fb%25".
void append_path_segment(std::string& out, std::string_view text)
{
    for (char c : text) {
        auto const byte = static_cast<unsigned char>(c);
        if (in_path_set(byte) || c == '/' || c == '%' || c == '\\') {
            percent_encode(out, byte);
        } else {
            out += c;
        }
    }
}

// Form encoding for a query's names and values: a space becomes '+', so a real '+' must be
// escaped. "a b&c" gives "a+b%26c".
void append_form_encoded(std::string& out, std::string_view text)
{
    for (char c : text) {
        auto const byte = static_cast<unsigned char>(c);
        if (is_alpha(c) || is_digit(c) || c == '*' || c == '-' || c == '.' || c == '_') {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            percent_encode(out, byte);
        }
    }
}

}  // namespace api
