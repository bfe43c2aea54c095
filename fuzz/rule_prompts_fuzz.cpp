// Any text the writer may select: the rule prompts always give three distinct prompts of each
// kind, and never fail.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "assist/prompts/rule_prompts.h"
#include "util/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // Selections come out of the document, which holds only well-formed text.
    std::string const text = util::utf8::lossy(std::string_view(reinterpret_cast<char const*>(data), size));
    auto const prompts = assist::prompts::rule_prompts(text);
    for (auto const* list : {&prompts.ask, &prompts.instruct}) {
        if (list->size() != 3 || std::set<std::string>(list->begin(), list->end()).size() != 3) {
            std::abort();
        }
    }
    return 0;
}
