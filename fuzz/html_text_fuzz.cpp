// Any bytes as a web page the writer keeps: its lines are valid UTF-8 and never empty, however the
// page nests, whatever encoding it declares.
#include <cstdint>
#include <cstdlib>

#include "computer/readers.h"
#include "util/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto const lines = computer::html_lines({reinterpret_cast<char const*>(data), size});
    if (!lines) {
        return 0;
    }
    for (auto const& line : *lines) {
        if (line.text.empty() || line.heading < 0 ||
            line.heading > 6 || !util::utf8::is_valid(line.text)) {
            std::abort();
        }
    }
    return 0;
}
