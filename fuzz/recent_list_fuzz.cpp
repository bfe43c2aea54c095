// The desktop's recent-files list as another program may have left it, any bytes: adding a
// document never crashes, and when the list could be read the result reads too, holds the document
// (never more entries of it than before), keeps within the cap, and takes a second use. Its entries
// read as absolute local paths, never more of them than the list has bookmarks.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

#include "vorn/clipboard/uri_list.h"
#include "vorn_linux/recent/recent_entries.h"
#include "vorn_linux/recent/recent_list.h"
#include "vorn_linux/recent/xml_elements.h"

namespace {

constexpr std::size_t limit = 8;

struct Count {
    std::size_t entries = 0;
    std::size_t ours = 0;
};

std::optional<Count> count(std::string_view list, std::filesystem::path const& path)
{
    auto document = vorn_linux::xml::Document::read(list);
    if (!document) {
        return std::nullopt;
    }
    Count count;
    for (auto bookmark : document->children(document->root(), "", "bookmark")) {
        ++count.entries;
        auto const* href = document->element(bookmark).attribute("href");
        auto named = href ? vorn::path_from_file_uri(href->value) : std::nullopt;
        count.ours += named && named->lexically_normal() == path;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const list(reinterpret_cast<char const*>(data), size);
    vorn_linux::RecentUse const use{"/home/w/draft.md", "text/markdown", "Orlith", "/usr/bin/orlith",
                                    std::chrono::system_clock::time_point()};
    auto const before = count(list, use.path);
    auto const entries = vorn_linux::recent_entries(list);
    if (entries && before) {
        if (entries->size() > before->entries) {
            std::abort();
        }
        for (auto const& entry : *entries) {
            if (!entry.path.is_absolute() || entry.path.native().find('\0') != std::string::npos) {
                std::abort();
            }
        }
    }
    auto added = vorn_linux::add_to_recent_list(list, use, limit);
    if (!added) {
        return 0;
    }
    auto again = vorn_linux::add_to_recent_list(*added, use, limit);
    auto const after = count(again ? std::string_view(*again) : std::string_view(), use.path);
    if (!again || !after || after->ours < 1 || after->entries > limit ||
        (before && after->ours > std::max<std::size_t>(before->ours, 1))) {
        std::abort();
    }
    return 0;
}
