// Any bytes as a desktop entry: it is read or refused, and an Exec line it holds is split into
// commands whose program is never empty.
#include <cstdint>
#include <string_view>

#include "computer/driver/launch.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    auto const entry = computer::driver::read_entry(text);
    if (!entry) {
        return 0;
    }
    auto const commands = computer::driver::commands_of(*entry, "/usr/share/applications/fuzzed.desktop",
                                                        {"/tmp/a b.txt", "https://example.test/x y"});
    if (commands) {
        for (auto const& argv : *commands) {
            if (argv.empty() || argv.front().empty()) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
