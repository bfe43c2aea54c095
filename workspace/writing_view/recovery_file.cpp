// The recovery screen's download file.

#include "workspace/writing_view/recovery_file.h"

#include "util/json_writer.h"
#include "util/json.h"
#include "util/json_indented.h"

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
    json.begin_object().key("pageId").string(page_id);
    if (project_id) {
        json.key("projectId").string(*project_id);
    }
    if (expected_revision) {
        json.key("expectedRevision").number(*expected_revision);
    }
    if (content) {
        json.key("content").raw(content->to_json());
    }
    if (original_stored_content) {
        json.key("originalStoredContent").string(*original_stored_content);
    }
    if (original_browser_draft) {
        json.key("originalBrowserDraft").string(*original_browser_draft);
    }
    // The writer replaces what it cannot write, so the text is whole; the file is read by people
    // too, so it is laid out indented, the document with it.
    auto const compact = std::move(json.end_object()).finish().value();
    std::string bytes;
    util::json::write_indented(bytes, util::json::parse(compact).value().root());
    return bytes;
}

std::string file_name(std::string_view name)
{
    return "orlith-draft-" + std::string(name) + ".json";
}

}  // namespace workspace::writing_view::recovery_file
