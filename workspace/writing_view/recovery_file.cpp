// The recovery screen's download file.

#include "workspace/writing_view/recovery_file.h"

#include "util/json.h"
#include "util/json_indented.h"
#include "util/json_record.h"

namespace util::json {

// The document as its own writer writes it.
template <>
struct Codec<document::Document> {
    static void write(Writer& writer, document::Document const& document) { writer.raw(document.to_json()); }
};

template <>
struct Schema<workspace::writing_view::recovery_file::RecoveryFile> {
    using R = workspace::writing_view::recovery_file::RecoveryFile;
    static constexpr std::string_view name = "RecoveryFile";
    static constexpr auto fields =
        std::tuple{required("pageId", &R::page_id), optional("projectId", &R::project_id),
                   optional("expectedRevision", &R::expected_revision), optional("content", &R::content),
                   optional("originalStoredContent", &R::original_stored_content),
                   optional("originalBrowserDraft", &R::original_browser_draft)};
};

}  // namespace util::json

namespace workspace::writing_view::recovery_file {

RecoveryFile RecoveryFile::of(std::string page_id, recovery_screen::Retained const& retained)
{
    RecoveryFile file{std::move(page_id)};
    if (auto const* versions = std::get_if<recovery_screen::KeptVersions>(&retained)) {
        file.original_stored_content = versions->saved.to_json();
        if (auto const* conflict = std::get_if<recovery_screen::Conflict>(&versions->kept)) {
            file.project_id = conflict->kept.project_id;
            file.expected_revision = conflict->kept.base_revision;
            file.content = conflict->draft;
            file.original_browser_draft = conflict->kept.content;
        } else {
            file.original_browser_draft = std::get<recovery_screen::Unreadable>(versions->kept).kept.content;
        }
    } else {
        auto const& unloaded = std::get<recovery_screen::Unloaded>(retained);
        file.original_stored_content = unloaded.original;
        if (unloaded.kept) {
            file.original_browser_draft = unloaded.kept->content;
        }
    }
    return file;
}

std::string RecoveryFile::to_bytes() const
{
    // A service text that is not UTF-8 is written with replacement characters rather than lost whole.
    util::json::Writer json(util::json::Writer::BadText::replace);
    util::json::write_record(json, *this);
    // The writer replaces what it cannot write, so the text is whole; the file is read by people
    // too, so it is laid out indented, the document with it.
    auto const compact = std::move(json).finish().value();
    std::string bytes;
    util::json::write_indented(bytes, util::json::parse(compact).value().root());
    return bytes;
}

std::string file_name(std::string_view name)
{
    return "orlith-draft-" + std::string(name) + ".json";
}

}  // namespace workspace::writing_view::recovery_file
