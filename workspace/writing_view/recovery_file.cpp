#include "workspace/writing_view/recovery_file.h"

#include <nlohmann/json.hpp>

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
    nlohmann::ordered_json json;
    json["pageId"] = page_id;
    if (project_id) {
        json["projectId"] = *project_id;
    }
    if (expected_revision) {
        json["expectedRevision"] = *expected_revision;
    }
    if (content) {
        json["content"] = nlohmann::ordered_json::parse(content->to_json());
    }
    if (original_stored_content) {
        json["originalStoredContent"] = *original_stored_content;
    }
    if (original_browser_draft) {
        json["originalBrowserDraft"] = *original_browser_draft;
    }
    // A service text that is not UTF-8 is written with replacement characters rather than lost whole.
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string file_name(std::string_view name)
{
    return "orlith-draft-" + std::string(name) + ".json";
}

}  // namespace workspace::writing_view::recovery_file
