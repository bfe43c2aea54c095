// An HTML document's text as lines, the page read by the HTML module (computer/html).

#include "computer/html/reader.h"
#include "computer/lines.h"
#include "computer/readers.h"
#include "util/log.h"
#include "util/utf8.h"

namespace computer {

std::optional<std::vector<Line>> html_lines(std::string_view bytes)
{
    auto const reader = util::module::table<html::Reader>(html::module_name);
    if (!reader) {
        util::log::warn("computer::html", "no web page can be read: {:#}", reader.error());
        return std::nullopt;
    }
    return html_lines(bytes, **reader);
}

std::optional<std::vector<Line>> html_lines(std::string_view bytes, html::Reader const& reader)
{
    LineBuilder lines;
    html::Walk const walk{
        &lines,
        [](void* listener, char const* text, std::size_t size, bool preformatted) {
            static_cast<LineBuilder*>(listener)->text({text, size}, preformatted);
        },
        [](void* listener, int next_heading) { static_cast<LineBuilder*>(listener)->end_line(next_heading); },
    };
    if (!reader.read(bytes.data(), bytes.size(), util::utf8::is_valid(bytes), &walk)) {
        return std::nullopt;
    }
    auto result = std::move(lines).lines();
    // A page whose bytes fail the encoding it declares comes out of the conversion with broken
    // sequences in it.
    for (auto& line : result) {
        if (!util::utf8::is_valid(line.text)) {
            line.text = util::utf8::lossy(line.text);
        }
    }
    return result;
}

}  // namespace computer
