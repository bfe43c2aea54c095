// The local files of the desktop's recently-used list.

#include "vorn_linux/recent/recent_entries.h"

#include <fstream>

#include "util/try.h"
#include "vorn/clipboard/uri_list.h"
#include "vorn_linux/xdg/xdg_dirs.h"
#include "vorn_linux/recent/recent_time.h"
#include "vorn_linux/recent/xml_elements.h"

namespace vorn_linux {

util::Result<std::vector<RecentEntry>> recent_entries(std::string_view list)
{
    std::vector<RecentEntry> entries;
    if (list.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        return entries;
    }
    auto document = xml::Document::read(list);
    if (!document) {
        return std::unexpected(document.error());
    }
    for (auto const bookmark : document->children(document->root(), "", "bookmark")) {
        auto const& element = document->element(bookmark);
        auto const* href = element.attribute("href");
        if (href == nullptr) {
            continue;
        }
        auto path = vorn::path_from_file_uri(href->value);
        auto const used = last_use(element);
        // A time the clock cannot hold (past the year 2262) is no use anyone made.
        auto const earliest = std::chrono::ceil<std::chrono::microseconds>(std::chrono::system_clock::time_point::min());
        auto const latest = std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::time_point::max());
        if (!path || used == RecentTime::min() || used < earliest || used > latest) {
            continue;
        }
        entries.push_back({std::move(*path), std::chrono::time_point_cast<std::chrono::system_clock::duration>(used)});
    }
    return entries;
}

util::Result<std::vector<RecentEntry>> recent_files()
{
    auto const folder = xdg_data_home();
    if (!folder) {
        return std::unexpected(folder.error());
    }
    std::ifstream file(*folder / "recently-used.xbel", std::ios::binary);
    if (!file) {
        return std::vector<RecentEntry>{};
    }
    std::string const list((std::istreambuf_iterator<char>(file)), {});
    return recent_entries(list);
}

}  // namespace vorn_linux
