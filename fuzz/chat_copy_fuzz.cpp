// An answer as the service streams it, any text: the copied text is valid UTF-8 and never longer
// than the answer; a text cut short is valid UTF-8 within its limit; the prompt rotation hashes
// any key and never gives more prompts than asked.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "util/utf8.h"
#include "workspace/chat/answer_actions.h"
#include "workspace/chat/editor_snapshot.h"
#include "workspace/chat/suggestions.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string const text = util::utf8::lossy(std::string_view(reinterpret_cast<char const*>(data), size));
    std::string const copied = workspace::chat::answer_actions::copy_text(text);
    if (!util::utf8::is_valid(copied) || copied.size() > text.size()) {
        std::abort();
    }
    std::size_t const units = util::utf8::utf16_length(text);
    for (std::size_t limit : {std::size_t{1}, std::size_t{3}, units / 2 + 1, units}) {
        std::string const cut = workspace::chat::editor_snapshot::cut_short(text, limit);
        if (!util::utf8::is_valid(cut) || util::utf8::utf16_length(cut) > std::max(limit, std::size_t{1}) ||
            util::utf8::utf16_length(cut) > units) {
            std::abort();
        }
    }
    std::string_view const pool[] = {"a", "b", "c", "d", "e"};
    if (workspace::chat::suggestions::rotated(pool, text, 2).size() != 2) {
        std::abort();
    }
    return 0;
}
