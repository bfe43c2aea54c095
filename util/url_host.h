#pragma once

#include <string>
#include <string_view>

#include "util/error.h"
#include "util/percent.h"
#include "util/url.h"

namespace util::url {

// A host in its serialised form and what it was read as.
struct Host {
    std::string text;
    HostKind kind = HostKind::empty;
};

// The host of a URL. Special schemes get a domain (IDNA, lower-case), an IPv4 or an IPv6 address;
// other schemes keep an opaque host as written, percent-encoded.
Result<Host> parse_host(std::string_view input, bool opaque);

// Percent-encodes the bytes that `in_set` names, and every byte outside ASCII.
template <typename InSet>
void percent_encode(std::string& out, std::string_view bytes, InSet in_set)
{
    // Runs that need no escape are appended whole.
    std::size_t run = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto const c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x20 || c >= 0x7F || in_set(c)) {
            out.append(bytes.substr(run, i - run));
            percent::append_escaped(out, c);
            run = i + 1;
        }
    }
    out.append(bytes.substr(run));
}

}  // namespace util::url
