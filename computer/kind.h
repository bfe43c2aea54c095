#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace computer {

// The kind of one of the writer's documents, told by the extension of its name.
class Kind {
public:
    enum Value : std::uint8_t {
        Pdf,
        Word,
        RichText,
        OpenDocument,
        WebPage,
        Markdown,
        Fountain,
        Org,
        PlainText,
        FinalDraft,
        Scrivener,
    };

    constexpr Kind(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // None for a name without an extension (".profile" has none), an unknown one, or a last
    // component that is no plain name ("..").
    static std::optional<Kind> of(std::filesystem::path const& path);

    // What the companion is told a found file is ("Word document").
    std::string_view label() const;

private:
    Value value_;
};

}  // namespace computer
