#include <cstddef>
#include <cstdint>
#include <string_view>

#include "util/log.h"

// The filter comes from the environment, which is outside input.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::vector<std::string> problems;
    auto const filter = util::log::Filter::parse(std::string_view(reinterpret_cast<char const*>(data), size), &problems);
    (void)filter.level_for("vorn::window");
    return 0;
}
