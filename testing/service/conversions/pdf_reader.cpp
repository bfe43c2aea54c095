// PDF text through poppler's text boxes: boxes on one baseline make a line, lines set larger than
// the body are headings (the largest size heading 1), and body lines run together into paragraphs
// until a gap wider than a line's own height.

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>

#include "testing/service/conversions/manuscript.h"

namespace standin::conversions {

namespace {

struct Line {
    std::string text;
    double size = 0;
    double top = 0;
    double height = 0;
    int page = 0;
};

std::string utf8(poppler::ustring const& text)
{
    auto const bytes = text.to_utf8();
    return std::string(bytes.begin(), bytes.end());
}

std::vector<Line> lines_of(poppler::document& document)
{
    std::vector<Line> lines;
    for (int index = 0; index < document.pages(); ++index) {
        std::unique_ptr<poppler::page> page(document.create_page(index));
        if (!page) {
            continue;
        }
        std::optional<Line> line;
        for (auto const& box : page->text_list(poppler::page::text_list_include_font)) {
            auto const bounds = box.bbox();
            // A box whose baseline is not the line's starts the next line.
            if (line && std::abs(bounds.bottom() - (line->top + line->height)) > line->height / 2) {
                lines.push_back(std::move(*line));
                line.reset();
            }
            if (!line) {
                line = Line{{}, 0, bounds.top(), bounds.height(), index};
            }
            line->text += utf8(box.text());
            if (box.has_space_after()) {
                line->text += ' ';
            }
            line->size = std::max(line->size, box.get_font_size());
            line->height = std::max(line->height, bounds.height());
        }
        if (line) {
            lines.push_back(std::move(*line));
        }
    }
    for (Line& line : lines) {
        while (line.text.ends_with(' ')) {
            line.text.pop_back();
        }
    }
    std::erase_if(lines, [](Line const& line) { return line.text.empty(); });
    return lines;
}

// The size most of the text is set in.
double body_size(std::vector<Line> const& lines)
{
    std::map<long, std::size_t> characters;
    for (Line const& line : lines) {
        characters[std::lround(line.size * 10)] += line.text.size();
    }
    auto const most = std::ranges::max_element(characters, {}, [](auto const& entry) { return entry.second; });
    return most == characters.end() ? 0.0 : static_cast<double>(most->first) / 10.0;
}

}  // namespace

std::expected<Manuscript, Refusal> read_pdf(std::span<std::uint8_t const> bytes)
{
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(reinterpret_cast<char const*>(bytes.data()), static_cast<int>(bytes.size())));
    if (!document) {
        return std::unexpected(Refusal{"invalid_document", "The file is no PDF."});
    }
    if (document->is_locked() || document->is_encrypted()) {
        return std::unexpected(Refusal{"encrypted_document", "The document is password-protected."});
    }
    if (static_cast<std::size_t>(document->pages()) > max_import_pages) {
        return std::unexpected(Refusal{"too_many_import_pages", "The document has more than 200 pages."});
    }
    auto const lines = lines_of(*document);
    double const body = body_size(lines);
    // Heading sizes, largest first: the first is heading 1.
    std::vector<long> heading_sizes;
    for (Line const& line : lines) {
        if (line.size > body * 1.15) {
            heading_sizes.push_back(std::lround(line.size * 10));
        }
    }
    std::ranges::sort(heading_sizes, std::greater<>());
    heading_sizes.erase(std::unique(heading_sizes.begin(), heading_sizes.end()), heading_sizes.end());

    Manuscript manuscript;
    Line const* previous = nullptr;
    for (Line const& line : lines) {
        auto const heading = std::ranges::find(heading_sizes, std::lround(line.size * 10));
        if (heading != heading_sizes.end()) {
            int const level = std::min<int>(static_cast<int>(heading - heading_sizes.begin()) + 1, 6);
            manuscript.blocks.push_back(Block{Block::Kind::Heading, level, {Run{line.text, false, false}}});
            previous = nullptr;
            continue;
        }
        bool const continues = previous != nullptr && previous->page == line.page &&
                               line.top - (previous->top + previous->height) < previous->height * 0.6;
        if (continues) {
            manuscript.blocks.back().runs.back().text += ' ' + line.text;
        } else {
            manuscript.blocks.push_back(Block{Block::Kind::Paragraph, 0, {Run{line.text, false, false}}});
        }
        previous = &line;
    }
    return manuscript;
}

}  // namespace standin::conversions
