// A search answer as the palette lists it: a query the writer typed, and a hit whose title,
// project title, snippet and matched ranges came from the service. The ranges are the service's
// UTF-16 offsets, so they may point anywhere: past the end, backwards, into a surrogate pair, over
// each other. Whatever they say, every stretch the palette marks lies on character boundaries of
// the text it marks, is not empty, and follows the one before it without overlapping, so drawing
// the row can trust them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "fuzz/input_reader.h"
#include "util/utf8.h"
#include "workspace/search/hit_row.h"

namespace {

using workspace::search::hit_row::Group;
using workspace::search::hit_row::Marked;

// Texts arrive as JSON strings or typed text, so they are always UTF-8; a field ends at a NUL.
std::string text(fuzz::Reader& in)
{
    auto const end = in.data.find('\0');
    auto const field = in.take(end);
    in.take(1);
    return util::utf8::lossy(field);
}

// Two bytes per offset, with the largest standing for an offset far past any text.
std::uint64_t offset(fuzz::Reader& in)
{
    auto const value = in.number() << 8 | in.number();
    return value == 0xFFFF ? std::numeric_limits<std::uint64_t>::max() : value;
}

void check(Marked const& marked)
{
    auto const shown = marked.text.view();
    std::size_t previous_end = 0;
    for (auto const& range : marked.ranges) {
        if (range.start >= range.end || range.end > shown.size() || range.start < previous_end
            || !util::utf8::is_char_boundary(shown, range.start) || !util::utf8::is_char_boundary(shown, range.end)) {
            std::abort();
        }
        previous_end = range.end;
    }
    (void)workspace::search::hit_row::marked_text(marked, vorn::HighlightStyle{});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    fuzz::Reader in{std::string_view(reinterpret_cast<char const*>(data), size)};
    auto const group = static_cast<Group>(in.number() % 3);
    api::search::SearchHit hit;
    switch (group) {
    case Group::Pages:
        hit.found.value = api::search::Found::Page{.id = "page", .page_number = static_cast<std::uint32_t>(in.number())};
        break;
    case Group::Chats:
        hit.found.value = api::search::Found::Chat{.id = "chat"};
        break;
    case Group::Projects:
        break;
    }
    hit.project_id = "project";
    auto const query = text(in);
    hit.title = text(in);
    hit.project_title = text(in);
    hit.snippet.text = text(in);
    while (!in.data.empty()) {
        auto const start = offset(in);
        hit.snippet.ranges.push_back({start, offset(in)});
    }

    auto const rows = workspace::search::hit_row::listed(group, std::span(&hit, 1), query);
    if (rows.size() != 1) {
        std::abort();
    }
    auto const& row = rows.front();
    check(row.title);
    if (row.snippet) {
        check(*row.snippet);
        if (row.snippet->text.view().find_first_of("\r\n") != std::string_view::npos) {
            std::abort();
        }
    }
    return 0;
}
