#pragma once

#include <string>

#include <fmt/format.h>

namespace document {

// Formats a refusal of the document model by its fixed text (its `message()`).
template <typename Error>
struct MessageFormatter : fmt::formatter<std::string_view> {
    auto format(Error const& error, fmt::format_context& ctx) const
    {
        std::string const text = error.message();
        return fmt::formatter<std::string_view>::format(text, ctx);
    }
};

}  // namespace document
