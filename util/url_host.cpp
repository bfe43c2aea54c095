// Parsing URL hosts: domains, IPv4 and IPv6 addresses, and IDNA.

#include "util/url_host.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <fmt/format.h>
#include <idn2.h>

#include "util/ascii.h"
#include "util/try.h"
#include "util/url.h"
#include "util/utf8.h"

namespace util::url {

namespace {

// Turns the host part of a URL into its normalised text together with the kind of host it proved
// to be. `parse_host` picks the route: brackets lead to the IPv6 parser, an opaque host is checked
// and encoded as written, and other input is decoded, converted to an ASCII domain and only then
// tested for being an IPv4 address. That order matters, since decoding and IDNA mapping can
// produce the digits and dots of an address. The helpers keep no shared state and report bad input
// through their results.
bool forbidden_host(unsigned char c)
{
    switch (c) {
    case 0x00: case '\t': case '\n': case '\r': case ' ': case '#': case '/': case ':': case '<':
    case '>': case '?': case '@': case '[': case '\\': case ']': case '^': case '|':
        return true;
    default:
        return false;
    }
}

// Stricter than the set for opaque hosts: "%" may stand in an opaque host, but in a domain, which
// has been percent-decoded by the time of this check, it is refused.
bool forbidden_domain(unsigned char c) { return forbidden_host(c) || c < 0x20 || c == '%' || c == 0x7F; }

// Keeps empty parts, so "a." gives "a" and "" and an empty text gives one empty part. The result
// therefore has at least one element, which lets callers use `back()` unchecked. The parts are
// views into `text` and must not outlive it.
std::vector<std::string_view> split_dots(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        auto const dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) {
            return parts;
        }
        start = dot + 1;
    }
}

// One number of an IPv4 address: decimal, octal after "0", hexadecimal after "0x". Values far
// beyond 32 bits are clamped; they are refused by the caller all the same.
std::optional<std::uint64_t> ipv4_number(std::string_view text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    int radix = 10;
    // A bare "0x" passes with no digits left and yields 0. The size test below keeps a lone "0"
    // decimal.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        radix = 16;
        text.remove_prefix(2);
    } else if (text.size() >= 2 && text[0] == '0') {
        radix = 8;
        text.remove_prefix(1);
    }
    std::uint64_t value = 0;
    for (char const c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (radix == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (radix == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        // The test for '0' to '9' above also lets 8 and 9 through in octal, so "08" is refused
        // here.
        if (digit >= radix) {
            return std::nullopt;
        }
        // Clamping at every step keeps a long run of digits from wrapping round to a small,
        // plausible value; 2^40 times 16 still fits in 64 bits, and 2^40 is above any limit
        // `parse_ipv4` accepts.
        value = std::min<std::uint64_t>(value * radix + digit, std::uint64_t{1} << 40);
    }
    return value;
}

// Decides whether a domain must be read as IPv4. Only the last label counts, after dropping one
// trailing dot, so "foo.1" goes to `parse_ipv4` and fails there instead of passing as a domain.
bool ends_in_number(std::string_view domain)
{
    auto parts = split_dots(domain);
    if (parts.back().empty()) {
        if (parts.size() == 1) {
            return false;
        }
        parts.pop_back();
    }
    std::string_view const last = parts.back();
    // Tested apart from `ipv4_number`, which refuses "09" as octal: such a label still marks the
    // host as an address, so it ends as an error and not as a domain name.
    if (!last.empty() && std::ranges::all_of(last, [](char c) { return c >= '0' && c <= '9'; })) {
        return true;
    }
    return ipv4_number(last).has_value();
}

Result<std::string> parse_ipv4(std::string_view domain)
{
    auto parts = split_dots(domain);
    if (parts.back().empty() && parts.size() > 1) {
        parts.pop_back();
    }
    if (parts.size() > 4) {
        return fail("invalid IPv4 address");
    }
    std::vector<std::uint64_t> numbers;
    for (auto const part : parts) {
        auto const number = ipv4_number(part);
        if (!number) {
            return fail("invalid IPv4 address");
        }
        numbers.push_back(*number);
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
        if (numbers[i] > 255) {
            return fail("invalid IPv4 address");
        }
    }
    // The last number fills all the bytes the earlier ones leave. With two numbers it may take
    // three bytes, so the limit is 2^24; with four it is 256.
    if (numbers.back() >= (std::uint64_t{1} << (8 * (5 - numbers.size())))) {
        return fail("invalid IPv4 address");
    }
    std::uint64_t address = numbers.back();
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
        address += numbers[i] << (8 * (3 - i));
    }
    return fmt::format("{}.{}.{}.{}", (address >> 24) & 0xFF, (address >> 16) & 0xFF, (address >> 8) & 0xFF,
                       address & 0xFF);
}

Result<std::string> parse_ipv6(std::string_view input)
{
    auto const invalid = [] { return fail("invalid IPv6 address"); };
    // Must start zeroed: pieces covered by "::" are never written, and the dotted form builds on
    // the old value of its piece.
    std::array<std::uint16_t, 8> address{};
    std::size_t piece = 0;
    std::optional<std::size_t> compress;
    std::size_t p = 0;
    // Returns -1 past the end. Going through unsigned char keeps bytes from 0x80 up positive, so
    // none is mistaken for the end.
    auto const at = [&](std::size_t i) -> int { return i < input.size() ? static_cast<unsigned char>(input[i]) : -1; };
    if (at(p) == ':') {
        if (at(p + 1) != ':') {
            return invalid();
        }
        p += 2;
        compress = ++piece;
    }
    while (at(p) != -1) {
        if (piece == 8) {
            return invalid();
        }
        // The colon after a piece is consumed with that piece, so one found here is the second of
        // a "::". Only one "::" is allowed, as two would leave their lengths ambiguous.
        if (at(p) == ':') {
            if (compress) {
                return invalid();
            }
            ++p;
            compress = ++piece;
            continue;
        }
        unsigned value = 0;
        std::size_t length = 0;
        while (length < 4 && at(p) != -1 && ascii::hex_digit(static_cast<char>(at(p))) >= 0) {
            value = value * 16 + ascii::hex_digit(static_cast<char>(at(p)));
            ++p;
            ++length;
        }
        if (at(p) == '.') {
            // An IPv4 address in the last two pieces.
            if (length == 0) {
                return invalid();
            }
            // The digits just read as hexadecimal belong to a decimal part, so step back and read
            // them again.
            p -= length;
            if (piece > 6) {
                return invalid();
            }
            int seen = 0;
            while (at(p) != -1) {
                std::optional<unsigned> part;
                if (seen > 0) {
                    if (at(p) == '.' && seen < 4) {
                        ++p;
                    } else {
                        return invalid();
                    }
                }
                if (at(p) < '0' || at(p) > '9') {
                    return invalid();
                }
                while (at(p) >= '0' && at(p) <= '9') {
                    unsigned const digit = at(p) - '0';
                    if (!part) {
                        part = digit;
                    } else if (*part == 0) {
                        return invalid();
                    } else {
                        part = *part * 10 + digit;
                    }
                    if (*part > 255) {
                        return invalid();
                    }
                    ++p;
                }
                // Two decimal parts share a piece: "1.2" becomes 1 * 0x100 + 2, or 0x102.
                address[piece] = static_cast<std::uint16_t>(address[piece] * 0x100 + *part);
                ++seen;
                if (seen == 2 || seen == 4) {
                    ++piece;
                }
            }
            if (seen != 4) {
                return invalid();
            }
            break;
        }
        if (at(p) == ':') {
            ++p;
            // A single colon at the end, as in "1:2:", is refused; "1::" passes because a second
            // colon follows.
            if (at(p) == -1) {
                return invalid();
            }
        } else if (at(p) != -1) {
            return invalid();
        }
        address[piece++] = static_cast<std::uint16_t>(value);
    }
    if (compress) {
        // Moves the pieces read after "::" to the end, last one first, leaving zeros between. For
        // "1::2", `compress` is 2 and `piece` 3, so one swap exchanges index 2 with index 7.
        std::size_t swaps = piece - *compress;
        piece = 7;
        while (piece != 0 && swaps > 0) {
            std::swap(address[piece], address[*compress + swaps - 1]);
            --piece;
            --swaps;
        }
    } else if (piece != 8) {
        return invalid();
    }

    // The first longest run of two or more zero pieces is written as "::".
    std::optional<std::size_t> run_start;
    // Starting at 1 with a strict comparison below leaves a lone zero piece written as "0" and
    // lets the first of two equal runs win.
    std::size_t run_length = 1;
    for (std::size_t i = 0; i < 8;) {
        std::size_t j = i;
        while (j < 8 && address[j] == 0) {
            ++j;
        }
        if (j - i > run_length) {
            run_start = i;
            run_length = j - i;
        }
        i = j == i ? i + 1 : j;
    }
    std::string out = "[";
    for (std::size_t i = 0; i < 8; ++i) {
        if (run_start && i == *run_start) {
            // After an earlier piece its separator is already written, so one more colon completes
            // the "::".
            out += i == 0 ? "::" : ":";
            i += run_length - 1;
            continue;
        }
        out += fmt::format("{:x}", address[i]);
        if (i != 7) {
            out += ':';
        }
    }
    return out + "]";
}

// Labels starting with "xn--", in either case, go through libidn2 too, though they are plain
// ASCII.
bool needs_idna(std::string_view domain)
{
    if (std::ranges::any_of(domain, [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        return true;
    }
    for (auto const label : split_dots(domain)) {
        if (label.size() >= 4 && (label[0] | 0x20) == 'x' && (label[1] | 0x20) == 'n' && label[2] == '-' &&
            label[3] == '-') {
            return true;
        }
    }
    return false;
}

Result<std::string> domain_to_ascii(std::string const& domain)
{
    std::string ascii;
    if (!needs_idna(domain)) {
        ascii = domain;
        std::ranges::transform(ascii, ascii.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c | 0x20) : c; });
    } else {
        char* converted = nullptr;
        // Non-transitional processing keeps letters such as "ß" distinct: "faß.de" becomes
        // "xn--fa-hia.de", not "fass.de".
        int const status = idn2_lookup_u8(reinterpret_cast<std::uint8_t const*>(domain.c_str()),
                                          reinterpret_cast<std::uint8_t**>(&converted),
                                          IDN2_NONTRANSITIONAL | IDN2_NFC_INPUT);
        if (status != IDN2_OK) {
            return std::unexpected(Error(idn2_strerror(status)).context("invalid international domain name"));
        }
        ascii = converted;
        // The buffer was allocated by libidn2 and goes back to it once the text is copied.
        idn2_free(converted);
    }
    if (ascii.empty()) {
        return fail("empty host");
    }
    // Checked on the final text, so characters hidden by escapes are caught: "a%2Fb" arrives here
    // as "a/b" and is refused.
    if (std::ranges::any_of(ascii, [](char c) { return forbidden_domain(static_cast<unsigned char>(c)); })) {
        return fail("invalid domain character");
    }
    return ascii;
}

}  // namespace

// `opaque` selects the rules for hosts of non-special schemes, where an empty host is accepted; on
// the domain route it is an error. Bracketed input is IPv6 either way.
Result<Host> parse_host(std::string_view input, bool opaque)
{
    if (input.starts_with('[')) {
        if (!input.ends_with(']') || input.size() < 2) {
            return fail("invalid IPv6 address");
        }
        auto address = parse_ipv6(input.substr(1, input.size() - 2));
        ORLITH_TRY(address);
        return Host{std::move(*address), HostKind::ipv6};
    }
    if (opaque) {
        if (std::ranges::any_of(input, [](char c) { return forbidden_host(static_cast<unsigned char>(c)); })) {
            return fail("invalid domain character");
        }
        Host host{{}, input.empty() ? HostKind::empty : HostKind::opaque};
        percent_encode(host.text, input, [](unsigned char) { return false; });
        return host;
    }
    auto ascii = domain_to_ascii(utf8::lossy(percent_decode(input)));
    ORLITH_TRY(ascii);
    if (ends_in_number(*ascii)) {
        auto address = parse_ipv4(*ascii);
        ORLITH_TRY(address);
        return Host{std::move(*address), HostKind::ipv4};
    }
    return Host{std::move(*ascii), HostKind::domain};
}

}  // namespace util::url
