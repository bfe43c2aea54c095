// Reading Scrivener projects.

#include "computer/scrivener.h"

#include "computer/file_bytes.h"
#include "util/utf8.h"

namespace computer::scrivener {

namespace {

// Unicode white space at both ends.
std::string trimmed(std::string_view text)
{
    auto white_at = [&](std::size_t i, std::size_t& length) {
        auto const c = util::utf8::decode_lossy(text, i);
        length = c.len;
        return c.c == ' ' || (c.c >= 0x09 && c.c <= 0x0D) || c.c == 0x85 || c.c == 0xA0 || c.c == 0x1680 ||
               (c.c >= 0x2000 && c.c <= 0x200A) || c.c == 0x2028 || c.c == 0x2029 || c.c == 0x202F ||
               c.c == 0x205F || c.c == 0x3000;
    };
    std::size_t start = 0;
    std::size_t length = 0;
    while (start < text.size() && white_at(start, length)) {
        start += length;
    }
    std::size_t end = start;
    std::size_t last_kept = start;
    while (end < text.size()) {
        bool const white = white_at(end, length);
        end += length;
        if (!white) {
            last_kept = end;
        }
    }
    return std::string(text.substr(start, last_kept - start));
}

bool names_a_file(std::string_view value)
{
    return !value.empty() && value != "." && value != ".." && value.find('/') == std::string_view::npos &&
           value.find('\0') == std::string_view::npos;
}

std::uint32_t draft(xml::Tree const& tree)
{
    for (std::uint32_t at = 0; at != xml::none; at = tree.following(at, 0)) {
        auto const& node = tree.at(at);
        if (node.name == "BinderItem") {
            if (auto const* type = node.attribute("Type"); type != nullptr && *type == "DraftFolder") {
                return at;
            }
        }
    }
    return xml::none;
}

std::string title_of(xml::Tree const& tree, std::uint32_t item)
{
    auto const title = tree.child(item, "Title");
    if (title == xml::none) {
        return {};
    }
    auto const first = tree.at(title).first_child;
    if (first == xml::none || tree.at(first).element()) {
        return {};
    }
    return trimmed(tree.at(first).text);
}

Item item_of(xml::Tree const& tree, std::uint32_t element)
{
    Item item{.title = title_of(tree, element), .documents = {}};
    for (auto at = element; at != xml::none; at = tree.following(at, element)) {
        auto const& node = tree.at(at);
        if (node.name == "BinderItem") {
            if (auto document = Document::of(node)) {
                item.documents.push_back(std::move(*document));
            }
        }
    }
    return item;
}

}  // namespace

std::optional<Document> Document::of(xml::Node const& element)
{
    if (auto const* uuid = element.attribute("UUID")) {
        if (!names_a_file(*uuid)) {
            return std::nullopt;
        }
        return Document{.form = Form::ByUuid, .value = *uuid};
    }
    if (auto const* id = element.attribute("ID")) {
        if (!names_a_file(*id)) {
            return std::nullopt;
        }
        return Document{.form = Form::ById, .value = *id};
    }
    return std::nullopt;
}

std::filesystem::path Document::path(std::filesystem::path const& project) const
{
    if (form == Form::ByUuid) {
        return project / "Files" / "Data" / value / "content.rtf";
    }
    return project / "Files" / "Docs" / (value + ".rtf");
}

std::expected<std::vector<Item>, ComputerError> items(std::string_view binder)
{
    auto tree = xml::parse(binder, xml::Doctype::Refused);
    if (!tree) {
        return std::unexpected(ComputerError::text_failed(std::move(tree.error())));
    }
    auto const folder = tree->nodes.empty() ? xml::none : draft(*tree);
    if (folder == xml::none) {
        return std::unexpected(ComputerError::text_failed("the project has no draft"));
    }
    std::vector<Item> found;
    for (auto children = tree->at(folder).first_child; children != xml::none; children = tree->at(children).next) {
        if (tree->at(children).name != "Children") {
            continue;
        }
        for (auto at = tree->at(children).first_child; at != xml::none; at = tree->at(at).next) {
            if (tree->at(at).name == "BinderItem") {
                found.push_back(item_of(*tree, at));
            }
        }
    }
    return found;
}

std::expected<std::vector<Part>, ComputerError> read(std::filesystem::path const& project, Converter const& converter)
{
    std::error_code error;
    std::filesystem::directory_iterator listing(project, error);
    if (error) {
        return std::unexpected(ComputerError::read_failed(error));
    }
    std::optional<std::filesystem::path> binder;
    for (auto entry = listing; entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        if (error) {
            break;
        }
        std::string const name = entry->path().filename().native();
        auto const point = name.rfind('.');
        if (point != std::string::npos && point != 0 && name.substr(point + 1) == "scrivx") {
            binder = entry->path();
            break;
        }
    }
    if (!binder) {
        return std::unexpected(ComputerError::text_failed("the project has no binder"));
    }
    auto const xml_text = sized_text(*binder, binder_bytes);
    if (!xml_text) {
        return std::unexpected(xml_text.error());
    }
    auto listed = items(*xml_text);
    if (!listed) {
        return std::unexpected(listed.error());
    }
    std::vector<Part> parts;
    for (auto& item : *listed) {
        Part part{.title = std::move(item.title), .texts = {}};
        for (auto const& document : item.documents) {
            auto bytes = file_bytes(document.path(project));
            if (!bytes) {
                continue;
            }
            auto converted = converter(*bytes);
            if (!converted) {
                continue;
            }
            if (auto text = trimmed(*converted); !text.empty()) {
                part.texts.push_back(std::move(text));
            }
        }
        if (!part.title.empty() || !part.texts.empty()) {
            parts.push_back(std::move(part));
        }
    }
    return parts;
}

std::string text(std::vector<Part> const& parts)
{
    std::string joined;
    auto add = [&](std::string const& piece) {
        if (piece.empty()) {
            return;
        }
        if (!joined.empty()) {
            joined += "\n\n";
        }
        joined += piece;
    };
    for (auto const& part : parts) {
        add(part.title);
        for (auto const& text : part.texts) {
            add(text);
        }
    }
    return joined;
}

}  // namespace computer::scrivener
