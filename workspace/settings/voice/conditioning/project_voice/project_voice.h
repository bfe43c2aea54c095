#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "api/voice.h"
#include "ui/text_area/text_area.h"
#include "vorn/app/app.h"
#include "workspace/connection/connection.h"
#include "workspace/settings/voice/conditioning/draft.h"

// A project's voice in a few words, kept on the service with a revision: the field reads it for the
// project chosen on the conditioning card, keeps the writer's draft of at most 500 characters, and
// saves it over the revision the draft rests on.
namespace workspace::settings::voice::conditioning::project_voice {

inline constexpr std::string_view target = "workspace::settings::voice::conditioning::project_voice";
inline constexpr std::size_t max_characters = 500;

class ProjectVoiceField {
public:
    ProjectVoiceField(connection::Connection connection, vorn::Context<ProjectVoiceField>& cx);

    // The card chose another project, or none.
    void show(std::optional<std::string> project, vorn::Context<ProjectVoiceField>& cx);
    void read(vorn::Context<ProjectVoiceField>& cx);
    void save(vorn::Context<ProjectVoiceField>& cx);
    void discard(vorn::Context<ProjectVoiceField>& cx);
    void sync(vorn::Context<ProjectVoiceField>& cx);

    // Characters of the trimmed draft.
    std::size_t length(vorn::App& app) const;
    bool too_long(vorn::App& app) const { return length(app) > max_characters; }
    bool conflict_shown() const { return draft.conflict_shown(); }
    bool has_draft() const { return draft.exists(); }
    bool saving_now() const { return saving.has_value(); }
    bool reading_now() const { return reading.has_value(); }
    std::optional<api::project_voice::ProjectVoice> const& saved_voice() const { return draft.saved; }
    vorn::Entity<ui::text_area::TextArea> const& text_area() const { return area; }

    vorn::AnyElement render(vorn::Window& window, vorn::Context<ProjectVoiceField>& cx);
    vorn::AnyElement render_actions(vorn::Window& window, vorn::Context<ProjectVoiceField>& cx);

private:
    void edited(vorn::Context<ProjectVoiceField>& cx);
    void read_ended(std::string const& project, connection::RequestResult<api::project_voice::ProjectVoice> outcome,
                    vorn::Context<ProjectVoiceField>& cx);
    void save_ended(std::string const& project, connection::RequestResult<api::project_voice::ProjectVoice> outcome,
                    vorn::Context<ProjectVoiceField>& cx);
    void set_area_text(std::string const& text, vorn::Context<ProjectVoiceField>& cx);

    connection::Connection connection;
    std::optional<std::string> project;
    Draft<api::project_voice::ProjectVoice> draft;
    std::optional<vorn::Task<void>> reading;
    std::optional<vorn::Task<void>> saving;
    vorn::Entity<ui::text_area::TextArea> area;
    vorn::Subscription subscription;
};

}  // namespace workspace::settings::voice::conditioning::project_voice
