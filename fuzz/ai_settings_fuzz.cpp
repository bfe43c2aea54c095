#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "workspace/ai_settings/ai_settings.h"

// The stored "aiSettings" value comes from the service and from any client that wrote it. Whatever
// the bytes, the reader gives a whole record or refuses; a record it gives is written in the one
// form the pane writes, and that form reads back to the same record.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const json(reinterpret_cast<char const*>(data), size);
    auto const read = workspace::ai_settings::AiSettings::read(json);
    if (!read) {
        if (read.error().reason.empty()) {
            std::abort();
        }
        return 0;
    }
    auto const written = read->write();
    auto const again = workspace::ai_settings::AiSettings::read(written);
    if (!again || *again != *read || again->write() != written) {
        std::abort();
    }
    return 0;
}
