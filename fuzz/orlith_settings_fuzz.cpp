#include <cstddef>
#include <cstdint>
#include <string_view>

#include "orlith/deployment/configuration.h"
#include "orlith/instance/messages.h"

// The packaged settings file and the owner's endpoint file are read strictly from disk.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    (void)orlith::deployment::configuration::read_sidecar(text);
    (void)orlith::instance::read_endpoint(text);
    return 0;
}
