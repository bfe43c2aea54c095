// The one strict JSON reader takes every file, frame and reply that comes from outside. Whatever
// the bytes, it answers without crashing, a value's place lies inside the text, and a string the
// writer wrote reads back as itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/util_json_options.h"
#include "util/json.h"
#include "util/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    for (auto const& options : {util::json::Options{}, relaxed_json_options()}) {
        if (auto const document = util::json::parse(text, options)) {
            if (document->root().begin > document->root().end || document->root().end > size) {
                std::abort();
            }
        } else if (document.error().offset > size) {
            std::abort();
        } else {
            (void)util::json::message(document.error(), text);
        }
    }
    if (util::utf8::is_valid(text)) {
        std::string written;
        util::json::write_string(written, text);
        auto const read = util::json::parse(written);
        if (!read || read->root().text != text) {
            std::abort();
        }
    }
    return 0;
}
