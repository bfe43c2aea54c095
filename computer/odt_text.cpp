// An OpenDocument text's lines.

#include <algorithm>
#include <string>

#include <pugixml.hpp>

#include "computer/docx/package.h"
#include "computer/lines.h"
#include "computer/readers.h"

namespace computer {

namespace {

// What holds no body text: deleted text kept for change tracking, comments, footnotes.
bool odt_left_out(std::string_view name)
{
    return name == "text:tracked-changes" || name == "office:annotation" || name == "text:note" ||
           name == "office:annotation-end" || name == "text:bookmark-ref" || name == "office:forms";
}

bool odt_paragraph(std::string_view name) { return name == "text:p" || name == "text:h"; }

// The level for end_line: 0 for anything but a heading. A heading with no level counts as 1, and
// others are held between 1 and 6, so 9 becomes 6.
int odt_heading(pugi::xml_node node)
{
    if (std::string_view(node.name()) != "text:h") {
        return 0;
    }
    return std::clamp(node.attribute("text:outline-level").as_int(1), 1, 6);
}

}  // namespace

std::expected<std::vector<Line>, std::string> odt_lines(std::span<std::uint8_t const> bytes)
{
    // An OpenDocument file is a zip package with its text in content.xml, so the package reader
    // for Word documents serves here too; only its Invalid error is reworded for this format.
    auto content = docx::package_part(bytes, "content.xml", docx::Limits{});
    if (!content) {
        if (content.error() == docx::ReadError::Invalid) {
            return std::unexpected("the file is no OpenDocument text");
        }
        return std::unexpected(std::string(docx::describe(content.error())));
    }
    pugi::xml_document xml;
    // Spaces between two spans are text; the line builder folds runs of them into one.
    if (!xml.load_buffer(content->data(), content->size(), pugi::parse_default | pugi::parse_ws_pcdata)) {
        return std::unexpected("the file is no OpenDocument text");
    }
    pugi::xml_node const body = xml.child("office:document-content").child("office:body").child("office:text");
    // A spreadsheet or a presentation has another element in this place and is turned away here.
    if (!body) {
        return std::unexpected("the file is no OpenDocument text");
    }
    LineBuilder lines;
    // Walked through the tree's own links: a document nested without end needs no stack here.
    pugi::xml_node node = body.first_child();
    while (node && node != body) {
        // Stays false for what is left out, so its whole subtree is stepped over while its
        // siblings are still read.
        bool descend = false;
        std::string_view const name = node.name();
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            lines.text(node.value());
        } else if (node.type() == pugi::node_element && !odt_left_out(name)) {
            if (odt_paragraph(name)) {
                // Closes any text before the paragraph and gives its own line the level; ending an
                // empty line adds nothing.
                lines.end_line(odt_heading(node));
            } else if (name == "text:s") {
                // A run of spaces is stored as a count, 1 when absent. It goes in as a literal
                // because ordinary text would fold it, and the upper bound limits what one element
                // can add.
                lines.literal(std::string(static_cast<std::size_t>(std::clamp(node.attribute("text:c").as_int(1), 1, 1000)), ' '));
            } else if (name == "text:tab") {
                lines.literal("\t");
            } else if (name == "text:line-break") {
                lines.end_line(0);
            }
            descend = static_cast<bool>(node.first_child());
            // A paragraph without children is never climbed out of, so it is closed here;
            // otherwise an empty heading's level would pass to the text after it.
            if (!descend && odt_paragraph(name)) {
                lines.end_line();
            }
        }
        if (descend) {
            node = node.first_child();
            continue;
        }
        // Climbs to the nearest ancestor with a sibling still to visit, closing each paragraph it
        // leaves. Reaching the body means that everything is read, and ends the outer loop.
        while (node != body && !node.next_sibling()) {
            node = node.parent();
            if (node != body && odt_paragraph(node.name())) {
                lines.end_line();
            }
        }
        if (node != body) {
            node = node.next_sibling();
        }
    }
    return std::move(lines).lines();
}

}  // namespace computer
