#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "util/url.h"
#include "workspace/sharing/public_url.h"

// A share link's token comes from the service. Whatever its bytes, its public URL is the origin,
// "/shared/" and exactly one more segment that decodes back to the token, and the whole URL parses
// again to itself: a token can never reach another path of the site, a query or a fragment.
// The input is an origin's URL, a line feed, and the token.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const input(reinterpret_cast<char const*>(data), size);
    std::size_t const split = input.find('\n');
    if (split == std::string_view::npos) {
        return 0;
    }
    auto const origin = util::url::Url::parse(input.substr(0, split));
    // A web origin is an http or https one.
    if (!origin || (origin->scheme() != "https" && origin->scheme() != "http")) {
        return 0;
    }
    std::string_view const token = input.substr(split + 1);
    auto const url = workspace::sharing::public_url(*origin, token);
    if (!url) {
        if (!token.empty() && token != "." && token != "..") {
            std::abort();
        }
        return 0;
    }
    auto const parsed = util::url::Url::parse(*url);
    if (!parsed || parsed->text() != *url || parsed->query() || parsed->fragment()) {
        std::abort();
    }
    std::string_view const path = parsed->path();
    constexpr std::string_view prefix = "/shared/";
    if (!path.starts_with(prefix)) {
        std::abort();
    }
    std::string_view const segment = path.substr(prefix.size());
    if (segment.find('/') != std::string_view::npos || util::url::percent_decode(segment) != token) {
        std::abort();
    }
    return 0;
}
