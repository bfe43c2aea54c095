// Any text as an answer's Markdown, read into blocks, runs and speech.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "theme/theme.h"
#include "util/overloaded.h"
#include "workspace/chat/markdown/blocks.h"
#include "workspace/chat/markdown/runs.h"
#include "workspace/chat/markdown/speak.h"

namespace {

using namespace workspace::chat::markdown;

theme::Theme const& fixed_theme()
{
    static theme::Theme const theme{theme::Palette::light(), theme::Palette::dark(), theme::Faces{}};
    return theme;
}

// Every span and picture of inline content lies within its text, and its runs cover the text
// exactly, so the answer view can never draw or select past the text's end.
void check(Inline const& content)
{
    for (auto const& [range, span] : content.spans) {
        if (range.start > range.end || range.end > content.text.size()) {
            std::abort();
        }
    }
    std::size_t covered = 0;
    for (auto const& run : runs::runs(content, theme::type_scale::body_large, {}, std::nullopt, fixed_theme())) {
        if (run.len == 0) {
            std::abort();
        }
        covered += run.len;
    }
    if (covered != content.text.size()) {
        std::abort();
    }
}

void check(std::vector<Block> const& blocks)
{
    for (Block const& block : blocks) {
        std::visit(util::Overloaded{
                       [](block::Paragraph const& p) { check(p.content); },
                       [](block::Heading const& h) {
                           if (h.level < 1 || h.level > 6) {
                               std::abort();
                           }
                           check(h.content);
                       },
                       [](block::List const& l) {
                           for (auto const& item : l.items) {
                               check(item);
                           }
                       },
                       [](block::Quote const& q) { check(q.blocks); },
                       [](block::Passage const& p) { check(p.blocks); },
                       [](block::Code const& c) {
                           if (c.text.ends_with('\n')) {
                               std::abort();
                           }
                       },
                       [](block::Table const& t) {
                           for (Inline const& cell : t.header) {
                               check(cell);
                           }
                           for (auto const& row : t.rows) {
                               for (Inline const& cell : row) {
                                   check(cell);
                               }
                           }
                       },
                       [](block::Rule const&) {},
                   },
                   block.value);
    }
    std::vector<std::string> sentences;
    for (Block const& block : blocks) {
        speak(block, sentences);
    }
    for (auto const& sentence : sentences) {
        if (sentence.empty() || sentence.front() == ' ' || sentence.back() == ' ' || sentence.find("  ") != std::string::npos) {
            std::abort();
        }
    }
    (void)blocks::join(blocks, "\n\n").size();
}

}  // namespace

// Any answer text, complete or still arriving: the blocks it reads into hold together, their
// plain text and read-aloud sentences are made, and the drawing runs fit each text.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    check(blocks::read(text, false));
    check(blocks::read(text, true));
    return 0;
}
