// Any bytes as the structured content of a driver's answer: the snapshots remembered from it are
// bounded by what the text can hold, and deep nesting never overflows.
#include <cstdint>
#include <string_view>

#include "fuzz/require.h"
#include "util/json.h"
#include "workspace/vael/apps/subjects.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    auto const document = util::json::parse(text);
    if (!document) {
        return 0;
    }
    std::vector<std::pair<std::string, std::int32_t>> found;
    workspace::vael::apps::remember_snapshots_within(document->root(), found);
    // Each pair needs its own object with both keys, and nothing is found in a text that never names one.
    require(found.size() <= size / 20);
    require(found.empty() || text.find("snapshot_id") != std::string_view::npos || text.find("\\u") != std::string_view::npos);
    return 0;
}
