#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "api/voice.h"
#include "ui/text_area/text_area.h"
#include "vorn/app/app.h"
#include "connection/connection.h"
#include "workspace/settings/voice/conditioning/project_record.h"

// A project's voice in a few words, kept on the service with a revision: the field reads it for the
// project chosen on the conditioning card, keeps the writer's draft of at most 500 characters, and
// saves it over the revision the draft rests on.
namespace workspace::settings::voice::conditioning::project_voice {

inline constexpr std::string_view target = "workspace::settings::voice::conditioning::project_voice";
inline constexpr std::size_t max_characters = 500;

class ProjectVoiceField : public ProjectRecord<ProjectVoiceField, api::project_voice::ProjectVoice> {
public:
    ProjectVoiceField(connection::Connection connection, vorn::Context<ProjectVoiceField>& cx);

    // The card chose another project, or none.
    void show(std::optional<std::string> project, vorn::Context<ProjectVoiceField>& cx);
    void save(vorn::Context<ProjectVoiceField>& cx);
    void sync(vorn::Context<ProjectVoiceField>& cx);

    // Characters of the trimmed draft.
    std::size_t length(vorn::App& app) const;
    bool too_long(vorn::App& app) const { return length(app) > max_characters; }
    bool has_draft() const { return draft.exists(); }
    std::optional<api::project_voice::ProjectVoice> const& saved_voice() const { return draft.saved; }

    vorn::AnyElement render(vorn::Window& window, vorn::Context<ProjectVoiceField>& cx);
    vorn::AnyElement render_actions(vorn::Window& window, vorn::Context<ProjectVoiceField>& cx);

private:
    friend class ProjectRecord<ProjectVoiceField, api::project_voice::ProjectVoice>;
    static constexpr RecordCalls<api::project_voice::ProjectVoice> calls{
        .read = &api::Client::project_voice,
        .save = &api::Client::save_project_voice,
        .target = target,
        .noun = "project voice",
        .conflict_code = "voice_instructions_conflict",
        .reads_during_save = true,
    };
};

}  // namespace workspace::settings::voice::conditioning::project_voice
