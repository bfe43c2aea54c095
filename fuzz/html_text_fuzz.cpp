// Any bytes as a web page the writer keeps, read by the HTML module's walk compiled in: its lines
// are valid UTF-8 and never empty, however the page nests, whatever encoding it declares.
#include <cstdint>
#include <cstdlib>

#include "computer/html/reader.h"
#include "computer/readers.h"
#include "util/utf8.h"

extern "C" util::module::Header const* orlith_module();

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto const& reader = *reinterpret_cast<computer::html::Reader const*>(orlith_module());
    auto const lines = computer::html_lines({reinterpret_cast<char const*>(data), size}, reader);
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
