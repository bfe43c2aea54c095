// Which schemes a link from outside text may open.

#include "vorn/platform/url_policy.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace vorn {

// Decides whether a link may be opened, and tidies a chosen save path. url_allowed gets the scheme
// from url_scheme in lower case and compares it exactly, so the allowed list must be in lower case
// too. without_doubled_extension stands apart and looks at the file name alone.
std::optional<std::string> url_scheme(std::string_view url)
{
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) {
        return std::nullopt;
    }
    std::string scheme;
    for (char c : url.substr(0, colon)) {
        auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') {
            return std::nullopt;
        }
        scheme.push_back(static_cast<char>(std::tolower(u)));
    }
    return scheme;
}

bool url_allowed(std::string_view url, std::span<std::string_view const> allowed)
{
    auto scheme = url_scheme(url);
    if (!scheme) {
        return false;
    }
    bool has_control = std::any_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        // Covers the ASCII controls, the space (0x20) and delete (0x7f); the cast keeps bytes from
        // 0x80 up from counting as negative.
        return u <= 0x20 || u == 0x7f;
    });
    return !has_control && std::find(allowed.begin(), allowed.end(), *scheme) != allowed.end();
}

std::filesystem::path without_doubled_extension(std::filesystem::path const& path)
{
    std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..") {
        return path;
    }
    std::vector<std::string_view> pieces;
    std::string_view rest = name;
    while (true) {
        auto dot = rest.find('.');
        pieces.push_back(rest.substr(0, dot));
        if (dot == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(dot + 1);
    }
    // "draft.json.js" splits into "draft", "json" and "js". An empty last piece must be ruled out
    // first, since every text starts with an empty one.
    if (pieces.size() != 3 || pieces[2].empty() || !pieces[1].starts_with(pieces[2])) {
        return path;
    }
    auto corrected = path;
    // The extra 1 takes off the dot.
    corrected.replace_filename(name.substr(0, name.size() - pieces[2].size() - 1));
    return corrected;
}

}  // namespace vorn
