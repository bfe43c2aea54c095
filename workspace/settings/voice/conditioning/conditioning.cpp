#include "workspace/settings/voice/conditioning/conditioning.h"

#include "util/log.h"
#include "util/utf8.h"
#include "workspace/connection/on_main.h"
#include "workspace/library/library.h"
#include "workspace/settings/section.h"

namespace workspace::settings::voice::conditioning {

namespace {

using api::voice_seed::RefreshStatus;
using api::voice_seed::VoiceSeed;
using project_voice::ProjectVoiceField;
using ui::text_area::TextArea;
using util::SharedString;

std::string sample_text(vorn::Entity<TextArea> const& area, vorn::App& app) { return std::string(app.read_entity(area).content.text.view()); }

}  // namespace

Conditioning::Conditioning(vorn::Entity<library::Library> library_, connection::Connection connection_, ui::anchors::Anchors anchors_,
                           vorn::Context<Conditioning>& cx)
    : connection(std::move(connection_)),
      focus_handle(cx.focus_handle()),
      library(std::move(library_)),
      area(cx.new_entity<TextArea>([](vorn::Context<TextArea>& c) {
          TextArea made(SharedString::from_static("Writing sample"), c);
          made.height = ui::text_area::Rows{9};
          made.resizable = true;
          made.fill = ui::text_area::TextAreaFill::Clear;
          made.placeholder = SharedString::from_static("Paste your writing here, keeping its original paragraphs and punctuation.");
          made.set_disabled(true, c);
          return made;
      })),
      project_voice(cx.new_entity<ProjectVoiceField>([&](vorn::Context<ProjectVoiceField>& c) { return ProjectVoiceField(connection, c); })),
      anchors(std::move(anchors_))
{
    subscriptions.push_back(cx.observe(library, [](Conditioning&, vorn::Entity<library::Library>, vorn::Context<Conditioning>& cx) { cx.notify(); }));
    subscriptions.push_back(cx.subscribe(area, [](Conditioning& card, vorn::Entity<TextArea>, ui::text_area::TextAreaEvent const& event,
                                                  vorn::Context<Conditioning>& cx) {
        if (event == ui::text_area::TextAreaEvent::Changed) {
            card.edited(cx);
        }
    }));
    subscriptions.push_back(cx.observe(project_voice, [](Conditioning&, vorn::Entity<ProjectVoiceField>, vorn::Context<Conditioning>& cx) { cx.notify(); }));
    subscriptions.push_back(cx.subscribe(project_voice, [](Conditioning&, vorn::Entity<ProjectVoiceField>, SettingsEvent const& event,
                                                           vorn::Context<Conditioning>& cx) { cx.emit(event); }));
}

std::uint64_t Conditioning::word_count(vorn::App& app) const { return util::utf8::count_words(app.read_entity(area).content.text.view()); }

bool Conditioning::dirty(vorn::App& app) const
{
    auto const& saved = draft.saved;
    return draft.exists() && (!saved || *draft.draft_revision != saved->revision || sample_text(area, app) != saved->text);
}

bool Conditioning::editable() const
{
    if (saving || !project || !draft.saved) {
        return false;
    }
    if (draft.conflict()) {
        return !reading;
    }
    return !draft.exists() || *draft.draft_revision == draft.saved->revision || !reading;
}

void Conditioning::set_area_text(std::string const& text, vorn::Context<Conditioning>& cx)
{
    area.update(cx, [&](TextArea& a, vorn::Context<TextArea>& c) {
        a.content.replace(0, a.content.text.size(), text);
        a.content.select(0, 0);
        c.notify();
    });
}

void Conditioning::choose_project(std::optional<std::string> chosen, vorn::Context<Conditioning>& cx)
{
    if (chosen == project) {
        return;
    }
    project = std::move(chosen);
    draft.forget();
    polling.reset();
    set_area_text("", cx);
    project_voice.update(cx, [&](ProjectVoiceField& field, vorn::Context<ProjectVoiceField>& c) { field.show(project, c); });
    read_seed(cx);
    sync(cx);
}

void Conditioning::read_seed(vorn::Context<Conditioning>& cx)
{
    if (!project || saving) {
        return;
    }
    draft.read_failed = false;
    std::string const id = *project;
    reading = for_project(
        cx, connection, id, [id](api::Client const& client, std::string const& token) { return client.voice_seed(token, id); },
        [](Conditioning& card, std::string const& id, auto outcome, vorn::Context<Conditioning>& cx) { card.read_ended(id, std::move(outcome), cx); },
        target, "the settings closed while the writing sample loaded");
    cx.notify();
}

void Conditioning::read_ended(std::string const& id, connection::RequestResult<VoiceSeed> outcome, vorn::Context<Conditioning>& cx)
{
    if (project != id) {
        return;
    }
    reading.reset();
    if (outcome) {
        std::string const text = outcome->text;
        poll_while_preparing(outcome->refresh_status, cx);
        if (draft.read(std::move(*outcome))) {
            set_area_text(text, cx);
        }
    } else {
        report(outcome.error(), target, "the writing sample could not be read", cx);
        draft.read_failed_now();
        // Reading resumes after a later successful read or save.
        polling.reset();
    }
    sync(cx);
}

void Conditioning::edited(vorn::Context<Conditioning>& cx)
{
    draft.edited();
    sync(cx);
}

void Conditioning::save(bool removing, vorn::Context<Conditioning>& cx)
{
    if (!project || !draft.saved) {
        return;
    }
    // Sent as typed: the sample's paragraphs and blank lines are part of the voice.
    std::string const text = removing ? std::string() : sample_text(area, cx);
    std::uint64_t const revision = draft.base_revision();
    reading.reset();
    polling.reset();
    std::string const id = *project;
    saving = Saving{for_project(
                        cx, connection, id,
                        [id, text, revision](api::Client const& client, std::string const& token) {
                            return client.save_voice_seed(token, id, text, revision);
                        },
                        [](Conditioning& card, std::string const& id, auto outcome, vorn::Context<Conditioning>& cx) {
                            card.save_ended(id, std::move(outcome), cx);
                        },
                        target, "the settings closed while the writing sample was saved"),
                    removing};
    sync(cx);
}

void Conditioning::save_ended(std::string const& id, connection::RequestResult<VoiceSeed> outcome, vorn::Context<Conditioning>& cx)
{
    saving.reset();
    static constexpr SaveWords words{target, "a saved writing sample was for a project no longer shown, so it was dropped",
                                     "the writing sample could not be saved", "voice_seed_conflict"};
    if (VoiceSeed const* kept = conditioning::save_ended(draft, project, id, std::move(outcome), words, cx)) {
        seed_saved(kept->text, cx);
        poll_while_preparing(kept->refresh_status, cx);
    }
    sync(cx);
}

void Conditioning::seed_saved(std::string const& text, vorn::Context<Conditioning>& cx)
{
    // An unchanged text keeps the writer's caret.
    if (sample_text(area, cx) != text) {
        set_area_text(text, cx);
    }
}

void Conditioning::poll_while_preparing(RefreshStatus status, vorn::Context<Conditioning>& cx)
{
    if (status != RefreshStatus::Pending && status != RefreshStatus::Running) {
        polling.reset();
        return;
    }
    polling = cx.spawn([](vorn::WeakEntity<Conditioning> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(preparation_poll);
        auto alive = self.update(cx, [](Conditioning& card, vorn::Context<Conditioning>& cx) {
            card.polling.reset();
            card.read_seed(cx);
        });
        if (!alive) {
            util::log::debug(target, "the settings closed while the voice was prepared");
        }
    });
}

void Conditioning::discard(vorn::Context<Conditioning>& cx)
{
    if (conflict_shown()) {
        draft.reload = true;
        read_seed(cx);
        return;
    }
    set_area_text(draft.discarded(), cx);
    sync(cx);
}

void Conditioning::sync(vorn::Context<Conditioning>& cx)
{
    bool const disabled = !editable();
    std::uint64_t const words = word_count(cx);
    bool const invalid = words != 0 && (words < min_words || words > max_words);
    area.update(cx, [&](TextArea& a, vorn::Context<TextArea>& c) {
        if (a.disabled() != disabled) {
            a.set_disabled(disabled, c);
        }
        if (a.invalid != invalid) {
            a.invalid = invalid;
            c.notify();
        }
    });
    cx.notify();
}

}  // namespace workspace::settings::voice::conditioning
