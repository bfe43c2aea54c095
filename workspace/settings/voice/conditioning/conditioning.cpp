// The voice conditioning card.

#include "workspace/settings/voice/conditioning/conditioning.h"

#include "util/log.h"
#include "util/utf8.h"
#include "workspace/library/library.h"
#include "workspace/settings/section.h"

namespace workspace::settings::voice::conditioning {

namespace {

using api::voice_seed::RefreshStatus;
using api::voice_seed::VoiceSeed;
using project_voice::ProjectVoiceField;
using ui::text_area::TextArea;
using util::SharedString;

}  // namespace

// The base is initialized first and takes connection_ by move, so the project voice field is built
// from the inherited connection member; the parameter has already been moved from by then.
Conditioning::Conditioning(vorn::Entity<library::Library> library_, connection::Connection connection_, ui::anchors::Anchors anchors_,
                           vorn::Context<Conditioning>& cx)
    : ProjectRecord(std::move(connection_),
                    [](vorn::Context<TextArea>& c) {
                        TextArea made(SharedString::from_static("Writing sample"), c);
                        made.height = ui::text_area::Rows{9};
                        made.resizable = true;
                        made.fill = ui::text_area::TextAreaFill::Clear;
                        made.placeholder = SharedString::from_static("Paste your writing here, keeping its original paragraphs and punctuation.");
                        // Locked at first because no sample is held yet; sync() unlocks the area
                        // once editable() allows it.
                        made.set_disabled(true, c);
                        return made;
                    },
                    cx),
      focus_handle(cx.focus_handle()),
      library(std::move(library_)),
      project_voice(cx.new_entity<ProjectVoiceField>([&](vorn::Context<ProjectVoiceField>& c) { return ProjectVoiceField(connection, c); })),
      anchors(std::move(anchors_))
{
    subscriptions.push_back(cx.observe(library, [](Conditioning&, vorn::Entity<library::Library>, vorn::Context<Conditioning>& cx) { cx.notify(); }));
    subscriptions.push_back(cx.observe(project_voice, [](Conditioning&, vorn::Entity<ProjectVoiceField>, vorn::Context<Conditioning>& cx) { cx.notify(); }));
    // The inner field's events are emitted again as the card's own, so a subscriber to the card
    // hears both.
    subscriptions.push_back(cx.subscribe(project_voice, [](Conditioning&, vorn::Entity<ProjectVoiceField>, SettingsEvent const& event,
                                                           vorn::Context<Conditioning>& cx) { cx.emit(event); }));
}

std::uint64_t Conditioning::word_count(vorn::App& app) const { return util::utf8::count_words(app.read_entity(area).content.text.view()); }

// A draft can exist without being dirty: a letter typed and deleted leaves draft_revision set, but
// with the same revision and text the answer is false. A draft on revision 3 over a saved revision
// 4 is dirty even when the texts match.
bool Conditioning::dirty(vorn::App& app) const
{
    auto const& saved = draft.saved;
    return draft.exists() && (!saved || *draft.draft_revision != saved->revision || area_text(app) != saved->text);
}

// With no saved record there is no revision for a draft to rest on, and Draft::edited() would
// ignore the typing, so the area stays locked. A read under way leaves it open when there is no
// draft or the draft rests on the saved revision; a draft on revision 3 over a saved 4 waits for
// the read to end.
bool Conditioning::editable() const
{
    if (saving || !project || !draft.saved) {
        return false;
    }
    // Tested apart because a conflict locks the area during a read even when both revisions are
    // equal, which the last line would leave open.
    if (draft.conflict()) {
        return !reading;
    }
    return !draft.exists() || *draft.draft_revision == draft.saved->revision || !reading;
}

void Conditioning::choose_project(std::optional<std::string> chosen, vorn::Context<Conditioning>& cx)
{
    // Choosing the same project again keeps its draft and any waiting timer.
    if (chosen == project) {
        return;
    }
    polling.reset();
    // The field gets the choice before show(), which moves it away.
    project_voice.update(cx, [&](ProjectVoiceField& field, vorn::Context<ProjectVoiceField>& c) { field.show(chosen, c); });
    show(std::move(chosen), cx);
    sync(cx);
}

void Conditioning::read_back(VoiceSeed const& seed, vorn::Context<Conditioning>& cx) { poll_while_preparing(seed.refresh_status, cx); }

// Reading resumes after a later successful read or save.
void Conditioning::read_refused(vorn::Context<Conditioning>&) { polling.reset(); }

void Conditioning::save(bool removing_, vorn::Context<Conditioning>& cx)
{
    // A save has to name a revision, and without a draft that comes from the saved record.
    if (!project || !draft.saved) {
        return;
    }
    removing = removing_;
    polling.reset();
    // Sent as typed: the sample's paragraphs and blank lines are part of the voice.
    ProjectRecord::save(removing ? std::string() : area_text(cx), cx);
}

void Conditioning::saved_back(VoiceSeed const& kept, vorn::Context<Conditioning>& cx)
{
    // An unchanged text keeps the writer's caret.
    if (area_text(cx) != kept.text) {
        set_area_text(kept.text, cx);
    }
    poll_while_preparing(kept.refresh_status, cx);
}

// Each call sets up at most one wait: a new task replaces the one held, and any status other than
// Pending or Running ends the polling. The task holds the card weakly, so a waiting timer does not
// keep a closed card alive.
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
            card.read(cx);
        });
        if (!alive) {
            util::log::debug(target, "the settings closed while the voice was prepared");
        }
    });
}

void Conditioning::sync(vorn::Context<Conditioning>& cx)
{
    bool const disabled = !editable();
    std::uint64_t const words = word_count(cx);
    // An empty area is not marked, since it is no sample yet; otherwise both limits are allowed,
    // so 599 and 2001 words are marked while 600 and 2000 are not.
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
