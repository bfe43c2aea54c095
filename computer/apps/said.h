#pragma once

#include <optional>
#include <string>

namespace computer::apps {

// The arguments of a tool call or the params of a message: the compact JSON text of an object,
// its members in the order they were written; an empty text passes none.
using Arguments = std::string;

// One image of a tool's answer, its Base64 text as the driver sent it.
struct Image {
    std::string data;
    std::string mime_type;
    bool operator==(Image const&) const = default;
};

// What one tool call gives back: its texts joined by a blank line, its first image, its
// structured content (compact JSON) and whether the tool reports a failure.
struct Said {
    std::string text;
    std::optional<Image> image;
    std::optional<std::string> structured;
    bool is_error = false;
    bool operator==(Said const&) const = default;
};

}  // namespace computer::apps
