#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "api/pages.h"
#include "api/projects.h"

// The kept lists are read back from a file that other programs (or a later version) may have
// written. Whatever the text, the readers answer a list or an error; a list they accept must
// write out again and read back the same.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    if (auto pages = api::pages::read_list(text)) {
        auto written = api::pages::write_list(*pages);
        if (written && api::pages::read_list(*written) != pages) {
            std::abort();
        }
    }
    if (auto projects = api::projects::read_list(text)) {
        auto written = api::projects::write_list(*projects);
        if (written && api::projects::read_list(*written) != projects) {
            std::abort();
        }
    }
    return 0;
}
