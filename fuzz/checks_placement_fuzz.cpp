// Any issue offsets the checks service may report, over any page: placing them never stops the
// program, every range lies inside the page and is at least one position long, and every offset a
// position maps back to lies inside the text. And metadata of the two keys that mark a spelling
// issue, each given up to twice with any kind of value: it is one when the last value of either
// key is the word, blanks around it aside.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz/require.h"
#include "assist/checks/extraction/extraction.h"
#include "assist/checks/issues.h"
#include "editor/tests/random_page.h"

namespace {

std::uint64_t wide(editor::random_page::Source const& next)
{
    // Small offsets mostly, and now and then one far past any text.
    auto const high = next(4) == 0 ? static_cast<std::uint64_t>(next(0xFFFF)) << 32 : 0;
    return high | next(0xFFFF);
}

// Metadata of "problem_type" and "detector_type" members in any order, and whether it marks a
// spelling issue.
std::pair<std::string, bool> metadata(editor::random_page::Source const& next)
{
    constexpr std::array<std::string_view, 6> values{R"("spelling")", R"(" spelling\n")", R"("grammar")", "null", "1", R"({"a":"spelling"})"};
    constexpr std::array<std::string_view, 2> keys{"problem_type", "detector_type"};
    std::array<bool, 2> last{};
    std::string text = "{";
    for (std::uint32_t i = 0, members = next(5); i < members; ++i) {
        auto const key = next(2);
        auto const value = next(values.size());
        text += (i == 0 ? "\"" : ",\"") + std::string(keys[key]) + "\":" + std::string(values[value]);
        last[key] = value < 2;
    }
    return {text + "}", last[0] || last[1]};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    editor::random_page::FuzzBytes bytes(data, size);
    editor::random_page::Source const next = std::ref(bytes);
    auto const doc = editor::random_page::page(next);
    auto const extraction = assist::checks::extraction::Extraction::collect(doc);
    auto const end = doc.content_size();
    require(extraction.end == end);
    for (int i = 0; i < 8 && bytes.left(); ++i) {
        realtime::checks::CheckIssue issue;
        issue.id = std::to_string(i);
        issue.check_type = "word_choice";
        issue.start_offset = wide(next);
        issue.end_offset = wide(next);
        issue.original_text = std::string(next(6), 'x');
        if (next(2) == 0) {
            issue.source_sentence = "x";
            issue.sentence_start_offset = wide(next);
            issue.sentence_end_offset = wide(next);
        }
        auto const placed = assist::checks::issues::Issue::place(issue, doc, extraction);
        require(placed.has_value());
        // A page of one empty paragraph has room for no range of its own; the range stays at its end.
        require(placed->range.from >= 1 && placed->range.from < placed->range.to);
        require(placed->range.to <= std::max<std::size_t>(end, 1) + 1);
        if (placed->sentence) {
            require(placed->sentence->from >= 1 && placed->sentence->from < placed->sentence->to);
            require(placed->sentence->to <= std::max<std::size_t>(end, 1) + 1);
        }
        require(extraction.offset(next(static_cast<std::uint32_t>(end + 4))) <= extraction.length());
        auto [marks, spelling] = metadata(next);
        issue.metadata.text = std::move(marks);
        require(assist::checks::issues::is_spelling(issue) == spelling);
    }
    return 0;
}
