// The plain text of a clipboard item.

#include "vorn/clipboard/clipboard.h"

namespace vorn {

std::optional<std::string> ClipboardItem::text() const
{
    std::string text;
    for (auto const& entry : entries) {
        if (auto const* string = std::get_if<ClipboardString>(&entry)) {
            text += string->text;
        }
    }
    if (text.empty()) {
        // Paths run together would read as one wrong path; each goes on its own line.
        bool first = true;
        for (auto const& entry : entries) {
            if (auto const* paths = std::get_if<ExternalPaths>(&entry)) {
                for (auto const& path : paths->paths) {
                    if (!first) {
                        text += '\n';
                    }
                    text += path.string();
                    first = false;
                }
            }
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

}  // namespace vorn
