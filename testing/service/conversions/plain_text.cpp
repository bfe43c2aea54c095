#include "testing/service/conversions/manuscript.h"

// Plain text both ways: paragraphs between blank lines.
namespace standin::conversions {

Manuscript read_text(std::string_view text)
{
    Manuscript manuscript;
    std::string paragraph;
    auto flush = [&] {
        if (!paragraph.empty()) {
            manuscript.blocks.push_back(Block{Block::Kind::Paragraph, 0, {Run{std::move(paragraph), false, false}}});
            paragraph.clear();
        }
    };
    std::size_t at = 0;
    while (at <= text.size()) {
        auto end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(at, end - at);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        at = end + 1;
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            flush();
            continue;
        }
        if (!paragraph.empty()) {
            paragraph += '\n';
        }
        paragraph += line;
    }
    flush();
    return manuscript;
}

std::string write_text(Manuscript const& manuscript)
{
    std::string out;
    Block::Kind previous = Block::Kind::PageBreak;
    int number = 0;
    for (Block const& block : manuscript.blocks) {
        if (block.kind == Block::Kind::PageBreak) {
            continue;
        }
        number = block.kind == Block::Kind::NumberedItem && previous == Block::Kind::NumberedItem ? number + 1 : 1;
        bool const item = block.kind == Block::Kind::BulletItem || block.kind == Block::Kind::NumberedItem;
        // The items of one list stand line under line.
        if (!out.empty() && !(item && block.kind == previous)) {
            out += '\n';
        }
        previous = block.kind;
        switch (block.kind) {
        case Block::Kind::SceneBreak:
            out += "* * *";
            break;
        case Block::Kind::BulletItem:
            out += "- " + block.text();
            break;
        case Block::Kind::NumberedItem:
            out += std::to_string(number) + ". " + block.text();
            break;
        case Block::Kind::Quote:
            // Every line set in from the text around it, as a quote is on paper.
            for (char c : "    " + block.text()) {
                out += c;
                if (c == '\n') {
                    out += "    ";
                }
            }
            break;
        default:
            out += block.text();
        }
        out += '\n';
    }
    return out;
}

}  // namespace standin::conversions
