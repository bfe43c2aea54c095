#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// A file URI for an absolute path: every byte outside the unreserved set and '/' percent-encoded.
std::string file_uri(std::filesystem::path const& path);

// The local path a file URI names; none for another scheme, another host, a malformed escape, a
// relative path or one holding a NUL byte. A query or fragment is not part of the path.
std::optional<std::filesystem::path> path_from_file_uri(std::string_view uri);

// The "text/uri-list" form of a file list: one file URI a line, CRLF-terminated, with every byte
// outside the unreserved set and '/' percent-encoded.
std::string encode_uri_list(std::vector<std::filesystem::path> const& paths);

// The local file paths of a URI list another program offered. Comment lines, URIs of other
// schemes, URIs naming another host and malformed escapes are skipped; a path never comes out
// relative or holding a NUL byte.
std::vector<std::filesystem::path> decode_uri_list(std::string_view list);

}  // namespace vorn
