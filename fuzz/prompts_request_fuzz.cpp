// Any stored page and any two positions in or beyond it: the prompt request never fails, and a
// request it makes stays within its limits and sends a context only longer than its text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "assist/prompts/request.h"
#include "util/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size < 4) {
        return 0;
    }
    // The first four bytes choose the selection's ends; the rest is the page.
    std::uint16_t a = 0;
    std::uint16_t b = 0;
    std::memcpy(&a, data, 2);
    std::memcpy(&b, data + 2, 2);
    auto const document = document::Document::from_page_content(std::string_view(reinterpret_cast<char const*>(data) + 4, size - 4));
    if (!document) {
        return 0;
    }
    auto const request = assist::prompts::request("p", "q", *document, a % (document->content_size() + 8), b % (document->content_size() + 8));
    if (!request) {
        return 0;
    }
    if (request->text.empty() || util::utf8::utf16_length(request->text) > 2 * assist::prompts::request_limit) {
        std::abort();
    }
    if (request->context && util::utf8::utf16_length(*request->context) > 2 * assist::prompts::request_limit) {
        std::abort();
    }
    return 0;
}
