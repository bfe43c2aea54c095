// An HTML document's text as lines.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include "computer/lines.h"
#include "computer/readers.h"
#include "util/utf8.h"

namespace computer {

namespace {

struct DocumentCloser {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

std::string_view name_of(xmlNode const* node) { return reinterpret_cast<char const*>(node->name); }

bool html_left_out(std::string_view name)
{
    return name == "head" || name == "script" || name == "style" || name == "template" || name == "noscript" ||
           name == "title";
}

int html_heading(std::string_view name)
{
    return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6' ? name[1] - '0' : 0;
}

bool html_block(std::string_view name)
{
    static constexpr std::string_view blocks[]{
        "p",      "div",    "br",    "li",   "ul",   "ol",     "dl",         "dt",   "dd",      "tr",  "td", "table",
        "blockquote", "pre", "section", "article", "header", "footer", "aside", "nav", "main", "figure",
        "figcaption", "hr", "address"};
    return std::ranges::find(blocks, name) != std::end(blocks) || html_heading(name) > 0;
}


void html_unreported(void*, char const*, ...) {}

}  // namespace

std::optional<std::vector<Line>> html_lines(std::string_view bytes)
{
    // NONET: nothing the page refers to is fetched; no entity is loaded either (no NOENT).
    int const options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                        HTML_PARSE_NOIMPLIED;
    // Encoding trouble is reported through the thread's error handler whatever the options say; a
    // damaged page is no news for the writer's terminal.
    xmlSetGenericErrorFunc(nullptr, html_unreported);
    xmlSetStructuredErrorFunc(nullptr, [](void*, xmlError*) {});
    char const* encoding = util::utf8::is_valid(bytes) ? "UTF-8" : nullptr;
    std::unique_ptr<xmlDoc, DocumentCloser> document(
        htmlReadMemory(bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), INT32_MAX)), nullptr, encoding,
                       options));
    if (!document) {
        return std::nullopt;
    }
    LineBuilder lines;
    // The walk keeps no stack of its own beyond the tree's parent links, however deep the page nests.
    xmlNode* node = document->children;
    int preformatted = 0;
    while (node != nullptr) {
        bool descend = false;
        if (node->type == XML_ELEMENT_NODE) {
            std::string_view const name = name_of(node);
            if (!html_left_out(name)) {
                if (html_block(name)) {
                    lines.end_line(html_heading(name));
                }
                preformatted += name == "pre" ? 1 : 0;
                descend = node->children != nullptr;
                if (!descend && html_block(name)) {
                    lines.end_line();
                }
                if (!descend && name == "pre") {
                    --preformatted;
                }
            }
        } else if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            if (node->content != nullptr) {
                lines.text(reinterpret_cast<char const*>(node->content), preformatted > 0);
            }
        }
        if (descend) {
            node = node->children;
            continue;
        }
        while (node != nullptr && node->next == nullptr) {
            node = node->parent;
            if (node == nullptr || node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE) {
                node = nullptr;
                break;
            }
            std::string_view const name = name_of(node);
            if (html_block(name)) {
                lines.end_line();
            }
            if (name == "pre") {
                --preformatted;
            }
        }
        if (node != nullptr) {
            node = node->next;
        }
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
