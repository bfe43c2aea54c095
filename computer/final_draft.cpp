// Reading Final Draft screenplays.

#include "computer/final_draft.h"

#include "computer/file_bytes.h"
#include "computer/xml_tree.h"

namespace computer::final_draft {

namespace {

// Every text node inside the element, in document order, run together.
std::string texts_within(xml::Tree const& tree, std::uint32_t element)
{
    std::string text;
    for (auto at = tree.following(element, element); at != xml::none; at = tree.following(at, element)) {
        if (!tree.at(at).element()) {
            text += tree.at(at).text;
        }
    }
    return text;
}

}  // namespace

std::expected<std::vector<std::string>, ComputerError> parsed(std::string_view xml_text)
{
    // Unlike a binder, a screenplay may declare a document type; its internal entities are expanded.
    auto tree = xml::parse(xml_text, xml::Doctype::Accepted);
    if (!tree) {
        return std::unexpected(ComputerError::text_failed(std::move(tree.error())));
    }
    std::uint32_t content = xml::none;
    for (std::uint32_t at = tree->nodes.empty() ? xml::none : 0; at != xml::none; at = tree->following(at, 0)) {
        if (tree->at(at).name == "Content") {
            content = at;
            break;
        }
    }
    if (content == xml::none) {
        return std::unexpected(ComputerError::text_failed("the screenplay has no content"));
    }
    std::vector<std::string> found;
    for (auto at = tree->following(content, content); at != xml::none; at = tree->following(at, content)) {
        if (tree->at(at).name != "Paragraph") {
            continue;
        }
        bool has_text = false;
        std::string paragraph;
        for (auto child = tree->at(at).first_child; child != xml::none; child = tree->at(child).next) {
            if (tree->at(child).name == "Text") {
                has_text = true;
                paragraph += texts_within(*tree, child);
            }
        }
        if (has_text) {
            found.push_back(std::move(paragraph));
        }
    }
    return found;
}

std::expected<std::vector<std::string>, ComputerError> paragraphs(std::filesystem::path const& path)
{
    auto xml_text = sized_text(path, screenplay_bytes);
    if (!xml_text) {
        return std::unexpected(xml_text.error());
    }
    return parsed(*xml_text);
}

std::expected<std::string, ComputerError> text(std::filesystem::path const& path)
{
    auto found = paragraphs(path);
    if (!found) {
        return std::unexpected(found.error());
    }
    std::string joined;
    for (std::size_t i = 0; i < found->size(); ++i) {
        if (i > 0) {
            joined += "\n\n";
        }
        joined += (*found)[i];
    }
    return joined;
}

}  // namespace computer::final_draft
