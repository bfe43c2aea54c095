// File URIs and URI lists, written and read.

#include "vorn/clipboard/uri_list.h"

#include <optional>

#include "util/percent.h"

namespace vorn {
namespace {

// Written as ASCII ranges, so the locale has no say and bytes from 0x80 up, such as those of a
// UTF-8 'é', are escaped one by one.
bool is_kept_unescaped(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

// Only `text` is folded to lower case, so `prefix` must already be lower case: "FILE:" matches
// "file:", but nothing matches a prefix of "FILE:".
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::filesystem::path> path_from_file_uri(std::string_view uri)
{
    constexpr std::string_view scheme = "file:";
    if (!starts_with_ignoring_case(uri, scheme)) {
        return std::nullopt;
    }
    uri.remove_prefix(scheme.size());
    if (uri.starts_with("//")) {
        uri.remove_prefix(2);
        auto const slash = uri.find('/');
        if (slash == std::string_view::npos) {
            return std::nullopt;
        }
        std::string_view const host = uri.substr(0, slash);
        // Another machine's file is not this machine's file of the same name.
        if (!host.empty() && host != "localhost") {
            return std::nullopt;
        }
        uri.remove_prefix(slash);
    }
    if (!uri.starts_with('/')) {
        return std::nullopt;
    }
    // A query or fragment is not part of a file's path.
    uri = uri.substr(0, uri.find_first_of("?#"));
    // Decoding follows the cut, so an escaped "%3F" or "%23" stays in the name as '?' or '#'.
    auto decoded = util::percent::strictly_decoded(uri);
    if (!decoded || decoded->find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return std::filesystem::path(std::move(*decoded));
}

std::string file_uri(std::filesystem::path const& path)
{
    std::string out = "file://";
    for (unsigned char c : path.string()) {
        if (is_kept_unescaped(c)) {
            out += char(c);
        } else {
            util::percent::append_escaped(out, c);
        }
    }
    return out;
}

std::string encode_uri_list(std::vector<std::filesystem::path> const& paths)
{
    std::string out;
    for (auto const& path : paths) {
        out += file_uri(path);
        out += "\r\n";
    }
    return out;
}

std::vector<std::filesystem::path> decode_uri_list(std::string_view list)
{
    std::vector<std::filesystem::path> paths;
    while (!list.empty()) {
        auto const end = list.find('\n');
        std::string_view line = list.substr(0, end);
        // Without a final newline `end` is npos, and `end + 1` would wrap to 0, remove nothing and
        // loop forever.
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
        // Lines ending in a bare "\n" are taken as well as CRLF ones.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.empty() || line.starts_with('#')) {
            continue;
        }
        if (auto path = path_from_file_uri(line)) {
            paths.push_back(std::move(*path));
        }
    }
    return paths;
}

}  // namespace vorn
