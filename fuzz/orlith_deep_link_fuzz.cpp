#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "orlith/deep_link.h"
#include "util/url.h"

// A link reaches the reader from the command line, the desktop and other processes.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    for (auto const protocol : {orlith::deep_link::Protocol::orlith, orlith::deep_link::Protocol::brenvale}) {
        auto const ticket = orlith::deep_link::parse(text, protocol);
        if (ticket && ticket->empty()) {
            std::abort();  // an accepted link always carries a ticket
        }
        // The ticket is the same whether or not the state is read along with it.
        auto const callback = orlith::deep_link::parse_callback(text, protocol);
        if (callback.has_value() != ticket.has_value() || (callback && callback->ticket != *ticket)) {
            std::abort();
        }
    }
    // The normalised form of a URL reads back as itself.
    if (auto const url = util::url::Url::parse(text)) {
        auto const again = util::url::Url::parse(url->text());
        if (!again || again->text() != url->text()) {
            std::abort();
        }
    }
    return 0;
}
