#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "util/json_record.h"

// The files a chat session saved on the service, such as plans and notes.
namespace api::chat_files {

// One entry of a session's file list.
struct ChatFileEntry {
    std::string id;
    std::string path;
    bool operator==(ChatFileEntry const&) const = default;
};

// One file as read; its content is Markdown.
struct ChatFile {
    std::string id;
    std::string path;
    std::string content;
    bool operator==(ChatFile const&) const = default;
};

}  // namespace api::chat_files

namespace util::json {

template <>
struct Schema<api::chat_files::ChatFileEntry> {
    using R = api::chat_files::ChatFileEntry;
    static constexpr std::string_view name = "ChatFileEntry";
    static constexpr auto fields = std::tuple{required("id", &R::id), required("path", &R::path)};
};
template <>
struct Schema<api::chat_files::ChatFile> {
    using R = api::chat_files::ChatFile;
    static constexpr std::string_view name = "ChatFile";
    static constexpr auto fields = std::tuple{required("id", &R::id), required("path", &R::path), required("content", &R::content)};
};

}  // namespace util::json
