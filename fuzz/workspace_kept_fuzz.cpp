#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "workspace/previews/kept.h"

// A card preview kept on this computer, read back from the local store, where another version of
// the program or a damaged file may have left anything. The strict reader answers the record or an
// error; a record it accepts writes back compactly and reads again to the same record, so a kept
// preview never turns into an empty one on its next write.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const stored(reinterpret_cast<char const*>(data), size);
    auto const kept = workspace::previews::read_kept(stored);
    if (!kept) {
        (void)kept.error().message.size();
        return 0;
    }
    auto const written = workspace::previews::write_kept(*kept);
    auto const again = workspace::previews::read_kept(written);
    if (!again || *again != *kept) {
        std::abort();
    }
    return 0;
}
