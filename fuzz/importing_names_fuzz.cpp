// Any text as a note's title and as a line of a project: the file name made of it is one plain
// component (no separator, no control character, no leading point, never empty), and the escaped
// line starts no Markdown construct and reads back as the line once its escapes are dropped.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "computer/importing.h"
#include "util/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string const text = util::utf8::lossy({reinterpret_cast<char const*>(data), size});
    auto const name = computer::importing::file_name(text);
    if (name.empty() || name.front() == '.' || name.find_first_of("/:\\") != std::string::npos ||
        std::ranges::any_of(name, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
        std::abort();
    }
    auto const line = computer::importing::escaped(text);
    std::string unescaped;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            ++i;
        }
        unescaped += line[i];
    }
    if (unescaped != text || line.starts_with('#') || line.starts_with('-') || line.starts_with('+')) {
        std::abort();
    }
    (void)computer::importing::markdown({{text, {text}}});
    return 0;
}
