#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "workspace/outline/planning/recovery.h"
#include "workspace/outline/settings.h"

// What the outline reads back from the store on this computer, where another version of the
// program or a damaged file may have left anything: the generation settings, which read whole or
// as the defaults and always within their bounds, and write back to the same settings; and the
// kept planning run, followed again only when it is young enough and names an acceptable id, and
// written back to the same run.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using workspace::outline::settings::GenerationSettings;
    std::string_view const stored(reinterpret_cast<char const*>(data), size);
    auto const settings = GenerationSettings::read(stored);
    if (settings.page_count < 1 || settings.page_count > workspace::outline::settings::most_pages) {
        std::abort();
    }
    if (GenerationSettings::read(settings.json()) != settings) {
        std::abort();
    }
    using workspace::outline::planning::recovery::KeptRun;
    if (auto const kept = KeptRun::read(stored); kept && KeptRun::read(kept->json()) != kept) {
        std::abort();
    }
    auto const now = size >= 8 ? static_cast<std::uint64_t>(data[0]) << 40 : std::uint64_t{1} << 40;
    if (auto const session = workspace::outline::planning::recovery::session(stored, now)) {
        if (!session->text().starts_with("intelligent_scenes_")) {
            std::abort();
        }
    }
    return 0;
}
