#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "storage/list_json.h"

// The kept lists are read back from a file that other programs (or a later version) may have
// written. Whatever the text, the readers answer a list or an error; a list they accept must
// write out again and read back the same.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    if (auto pages = storage::list_json::read_pages(text)) {
        auto written = storage::list_json::write_pages(*pages);
        if (written && storage::list_json::read_pages(*written) != pages) {
            std::abort();
        }
    }
    if (auto projects = storage::list_json::read_projects(text)) {
        auto written = storage::list_json::write_projects(*projects);
        if (written && storage::list_json::read_projects(*written) != projects) {
            std::abort();
        }
    }
    return 0;
}
