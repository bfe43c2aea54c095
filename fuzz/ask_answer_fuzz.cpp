// Any Markdown the service streams as an Ask answer, cut at any byte as a stream would be: the
// reader never fails, and every span lies inside its paragraph on character boundaries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "fuzz/require.h"
#include "assist/ask/answer_blocks.h"
#include "util/utf8.h"

namespace {

namespace answer = assist::ask::answer;

void check(std::vector<answer::Block> const& blocks)
{
    for (answer::Block const& block : blocks) {
        if (auto const* paragraph = std::get_if<answer::Paragraph>(&block.value)) {
            require(!util::utf8::trim_white_space(paragraph->text).empty());
            for (auto const& [range, span] : paragraph->spans) {
                require(range.start < range.end && range.end <= paragraph->text.size());
                require(util::utf8::is_char_boundary(paragraph->text, range.start));
                require(util::utf8::is_char_boundary(paragraph->text, range.end));
            }
        } else {
            for (auto const& item : std::get<answer::List>(block.value).items) {
                check(item);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // Answers arrive as JSON strings, so as valid UTF-8.
    std::string const text = util::utf8::lossy(std::string_view(reinterpret_cast<char const*>(data), size));
    check(answer::read(text));
    // A prefix at a character boundary, as the answer stands part-way through its stream.
    std::size_t cut = text.size() / 2;
    while (!util::utf8::is_char_boundary(text, cut)) {
        --cut;
    }
    check(answer::read(std::string_view(text).substr(0, cut)));
    return 0;
}
