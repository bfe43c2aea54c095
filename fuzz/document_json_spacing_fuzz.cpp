#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/document.h"
#include "util/json.h"
#include "util/json_indented.h"

// The page reader takes records in the form the writer gives them where they stand, and reads
// any other form field by field. Spaced out between its tokens, a text is the same JSON but never
// in the writer's form: both must read as the same page, or fail with the same account.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    auto const tree = util::json::parse(text);
    if (!tree) {
        return 0;
    }
    std::string spaced;
    util::json::write_indented(spaced, tree->root());
    auto const read = document::Document::from_page_content(text);
    auto const again = document::Document::from_page_content(spaced);
    if (read.has_value() != again.has_value()) {
        __builtin_trap();
    }
    if (read ? !(*read == *again)
             : read.error().message() != again.error().message() || read.error().json_error != again.error().json_error) {
        __builtin_trap();
    }
    return 0;
}
