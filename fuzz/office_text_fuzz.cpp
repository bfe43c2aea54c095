// Any bytes as an OpenDocument text, or as the XML part inside a well-formed package (OpenDocument's
// content or a Word body): reading ends in lines or a reason, never a crash or a runaway inflation.
// The first byte chooses which.
#include <cstdint>
#include <string>

#include "computer/docx/docx.h"
#include "computer/docx/tests/zip_package.h"
#include "computer/readers.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    std::string const rest(reinterpret_cast<char const*>(data) + 1, size - 1);
    std::span<std::uint8_t const> const raw{data + 1, size - 1};
    switch (data[0] % 3) {
    case 0: (void)computer::odt_lines(raw); break;
    case 1: (void)computer::odt_lines(computer::docx::fixtures::package({{"content.xml", rest}})); break;
    default: (void)computer::docx::read(computer::docx::fixtures::package({{"word/document.xml", rest}})); break;
    }
    return 0;
}
