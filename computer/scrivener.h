#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "computer/error.h"
#include "computer/xml_tree.h"

// Projects of the Scrivener format: a folder holding a binder (an XML file ending in .scrivx) and
// one RTF file for each document the binder names. A project reads as the top-level items of its
// draft, each with its title and the texts of its documents.
namespace computer::scrivener {

struct Part {
    std::string title;
    std::vector<std::string> texts;
    bool operator==(Part const&) const = default;
};

// Where the text of one binder item lies inside the project.
struct Document {
    enum class Form : std::uint8_t { ByUuid, ById };
    Form form = Form::ByUuid;
    std::string value;

    // None for an element with neither a UUID nor an ID, and for one whose value could lead out of
    // its folder (empty, ".", "..", or holding "/" or NUL): a crafted binder must not send the
    // writer's other files along as the project's text.
    static std::optional<Document> of(xml::Node const& element);
    std::filesystem::path path(std::filesystem::path const& project) const;
    bool operator==(Document const&) const = default;
};

// An item of the draft as the binder lists it.
struct Item {
    std::string title;
    std::vector<Document> documents;
    bool operator==(Item const&) const = default;
};

// The RTF reader the project's documents go through.
using Converter = std::function<std::optional<std::string>(std::string_view)>;

inline constexpr std::uint64_t binder_bytes = 16ull * 1024 * 1024;

// The draft's items of a binder's text.
[[nodiscard]] std::expected<std::vector<Item>, ComputerError> items(std::string_view binder);
[[nodiscard]] std::expected<std::vector<Part>, ComputerError> read(std::filesystem::path const& project,
                                                                   Converter const& converter);
// Titles and texts in order, one empty line between them.
std::string text(std::vector<Part> const& parts);

}  // namespace computer::scrivener
