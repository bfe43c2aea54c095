// The HTML module: a web page parsed by libxml2 and walked for its text and its lines.

#include "computer/html/reader.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <memory>
#include <string_view>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

namespace computer::html {

namespace {

struct DocumentCloser {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

std::string_view name_of(xmlNode const* node) { return reinterpret_cast<char const*>(node->name); }

bool left_out(std::string_view name)
{
    return name == "head" || name == "script" || name == "style" || name == "template" || name == "noscript" ||
           name == "title";
}

int heading(std::string_view name)
{
    return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6' ? name[1] - '0' : 0;
}

bool block(std::string_view name)
{
    static constexpr std::string_view blocks[]{
        "p",      "div",    "br",    "li",   "ul",   "ol",     "dl",         "dt",   "dd",      "tr",  "td", "table",
        "blockquote", "pre", "section", "article", "header", "footer", "aside", "nav", "main", "figure",
        "figcaption", "hr", "address"};
    return std::ranges::find(blocks, name) != std::end(blocks) || heading(name) > 0;
}

void unreported(void*, char const*, ...) {}

// The walk keeps no stack of its own beyond the tree's parent links, however deep the page nests.
void walk(xmlDoc const& document, Walk const& to)
{
    xmlNode* node = document.children;
    int preformatted = 0;
    while (node != nullptr) {
        bool descend = false;
        if (node->type == XML_ELEMENT_NODE) {
            std::string_view const name = name_of(node);
            if (!left_out(name)) {
                if (block(name)) {
                    to.end_line(to.listener, heading(name));
                }
                preformatted += name == "pre" ? 1 : 0;
                descend = node->children != nullptr;
                if (!descend && block(name)) {
                    to.end_line(to.listener, 0);
                }
                if (!descend && name == "pre") {
                    --preformatted;
                }
            }
        } else if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            if (node->content != nullptr) {
                std::string_view const text(reinterpret_cast<char const*>(node->content));
                to.text(to.listener, text.data(), text.size(), preformatted > 0);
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
            if (block(name)) {
                to.end_line(to.listener, 0);
            }
            if (name == "pre") {
                --preformatted;
            }
        }
        if (node != nullptr) {
            node = node->next;
        }
    }
}

bool read(char const* bytes, std::size_t size, bool utf8, Walk const* to)
{
    // NONET: nothing the page refers to is fetched; no entity is loaded either (no NOENT).
    int const options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                        HTML_PARSE_NOIMPLIED;
    // Encoding trouble is reported through the thread's error handler whatever the options say; a
    // damaged page is no news for the writer's terminal.
    xmlSetGenericErrorFunc(nullptr, unreported);
    xmlSetStructuredErrorFunc(nullptr, [](void*, xmlError*) {});
    std::unique_ptr<xmlDoc, DocumentCloser> document(
        htmlReadMemory(bytes, static_cast<int>(std::min<std::size_t>(size, INT_MAX)), nullptr, utf8 ? "UTF-8" : nullptr,
                       options));
    if (!document) {
        return false;
    }
    walk(*document, *to);
    return true;
}

Reader const reader{{Reader::version, sizeof(Reader)}, &read};

}  // namespace

}  // namespace computer::html

ORLITH_MODULE(computer::html::reader)
