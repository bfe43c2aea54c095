// Normalising and checking the display name.

#include "workspace/settings/profile/display_name.h"

#include "util/utf8.h"
#include "workspace/account/names.h"

namespace workspace::settings::profile {

// Tidies a typed display name and finds the first rule it breaks. Normalising keeps one space
// between words, so a second word survives to be refused by the check.
std::string normalized_display_name(std::string_view text)
{
    std::string joined;
    bool gap = false;
    for (std::size_t i = 0; i < text.size();) {
        auto const decoded = util::utf8::decode_lossy(text, i);
        if (util::utf8::is_white_space(decoded.c)) {
            // White space is only remembered here and written before the next other character, so
            // "  ada  b " gives "Ada b" with nothing at the ends.
            gap = !joined.empty();
        } else {
            if (gap) {
                joined += ' ';
                gap = false;
            }
            joined.append(text.substr(i, decoded.len));
        }
        i += decoded.len;
    }
    if (joined.empty()) {
        return joined;
    }
    std::size_t const first = util::utf8::decode_lossy(joined, 0).len;
    return account::upper_first_character(joined) + joined.substr(first);
}

std::optional<std::string_view> display_name_problem(std::string_view name)
{
    if (name.empty()) {
        return "Display name is required.";
    }
    if (name.find(' ') != std::string_view::npos) {
        return "Display name must be one word.";
    }
    // Counts scalars, not bytes: 32 letters "é" take 64 bytes and still pass.
    std::size_t scalars = 0;
    for (std::size_t i = 0; i < name.size(); i += util::utf8::decode_lossy(name, i).len) {
        ++scalars;
    }
    if (scalars > display_name_limit) {
        return "Display name must be 32 characters or fewer.";
    }
    return std::nullopt;
}

}  // namespace workspace::settings::profile
