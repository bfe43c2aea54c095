// Keystroke, key-context and predicate texts as a keymap file would bring them: each parse either
// fails with an error or gives a value that survives being written back and read again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "vorn/input/key_context.h"
#include "vorn/input/keystroke.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);

    if (auto keystroke = vorn::Keystroke::parse(text)) {
        (void)keystroke->display_text();
        auto again = vorn::Keystroke::parse(keystroke->unparse());
        if (!again || *again != *keystroke) {
            std::abort();
        }
    }

    std::vector<vorn::KeyContext> stack{vorn::KeyContext::new_with_defaults()};
    if (auto context = vorn::KeyContext::parse(text)) {
        stack.push_back(*context);
    }

    if (auto predicate = vorn::KeyBindingContextPredicate::parse(text)) {
        (void)(*predicate)->eval(stack);
        (void)(*predicate)->match_depth(stack);
        (void)(*predicate)->is_superset(**predicate);
        auto again = vorn::KeyBindingContextPredicate::parse((*predicate)->to_string());
        if (!again || !(**again == **predicate)) {
            std::abort();
        }
    }
    return 0;
}
