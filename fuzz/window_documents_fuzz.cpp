// Any bytes as the address a window's document gives: a file is an absolute path of valid UTF-8
// within its length and without a NUL, a web page an http or https address as it came.
#include <cstdint>
#include <string_view>
#include <variant>

#include "computer/desktop/open_rules.h"
#include "fuzz/require.h"
#include "util/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const address(reinterpret_cast<char const*>(data), size);
    auto const document = computer::open::document_of(address);
    if (auto const* file = std::get_if<computer::open::File>(&document)) {
        require(address.starts_with("file://") && file->path.starts_with('/') && file->path.size() <= 1024);
        require(util::utf8::is_valid(file->path) && file->path.find('\0') == std::string::npos);
        require(file->path.size() <= address.size() - 7);
    } else if (auto const* web = std::get_if<computer::open::Web>(&document)) {
        require(web->url == address && web->url.size() <= 2048);
        require(address.starts_with("https://") || address.starts_with("http://"));
    }
    return 0;
}
