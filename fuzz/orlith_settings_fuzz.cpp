#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "orlith/deployment/configuration.h"
#include "orlith/instance/messages.h"

// The packaged settings file and the owner's endpoint file are read strictly from disk; an
// endpoint that reads is written back to the same record.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    (void)orlith::deployment::configuration::read_sidecar(text);
    if (auto const endpoint = orlith::instance::read_endpoint(text)) {
        auto const again = orlith::instance::read_endpoint(endpoint->to_json());
        if (!again || again->port != endpoint->port || again->secret != endpoint->secret) {
            std::abort();
        }
    }
    return 0;
}
