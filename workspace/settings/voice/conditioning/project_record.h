#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "api/client.h"
#include "ui/text_area/text_area.h"
#include "util/log.h"
#include "vorn/app/app.h"
#include "connection/connection.h"
#include "workspace/settings/voice/conditioning/draft.h"
#include "workspace/settings/voice/conditioning/requests.h"

// The one way the writing sample and the project voice are edited: the record of the project
// shown is read into a text area, the writer's draft rests on its revision, and a save names that
// revision. The screens differ only in what they read and save, what they say, and what they do
// once a record comes back; each gives those and leaves the rest here.
namespace workspace::settings::voice::conditioning {

// What a screen's record is read and saved with, and what its log calls it.
template <typename Record>
struct RecordCalls {
    api::ApiCall<Record> (api::Client::*read)(std::string_view token, std::string_view project) const;
    api::ApiCall<Record> (api::Client::*save)(std::string_view token, std::string_view project, std::string_view text,
                                              std::uint64_t revision) const;
    std::string_view target;
    // "writing sample": what the log lines name.
    std::string_view noun;
    // The service's code for a save over a stale revision.
    std::string_view conflict_code;
    // A read started during a save would race the save's reply; the sample holds its reads back
    // until the save is over and its watch reads again.
    bool reads_during_save;
};

// `Owner` is the entity (the class deriving from this one): it has `static constexpr
// RecordCalls<Record> calls` and `sync(cx)`, which sets the area's disabled and invalid marks from
// the state, and may hide `read_back`, `read_refused` and `saved_back` with its own.
template <typename Owner, typename Record>
class ProjectRecord {
public:
    void read(vorn::Context<Owner>& cx);
    // Drops the draft; over a conflict, reads the stored record again to replace it.
    void discard(vorn::Context<Owner>& cx);

    bool conflict_shown() const { return draft.conflict_shown(); }
    bool saving_now() const { return saving.has_value(); }
    bool reading_now() const { return reading.has_value(); }
    vorn::Entity<ui::text_area::TextArea> const& text_area() const { return area; }

protected:
    template <typename MakeArea>
    ProjectRecord(connection::Connection connection, MakeArea make_area, vorn::Context<Owner>& cx);

    // Another project, or none: nothing of the last one stays, and the new one is read.
    void show(std::optional<std::string> chosen, vorn::Context<Owner>& cx);
    // Saves `text` over the revision the draft rests on.
    void save(std::string text, vorn::Context<Owner>& cx);
    void set_area_text(std::string const& text, vorn::Context<Owner>& cx);
    std::string area_text(vorn::App& app) const { return std::string(app.read_entity(area).content.text.view()); }

    // What a screen does once a read or a save came back; the defaults are what most screens want.
    void read_back(Record const&, vorn::Context<Owner>&) {}
    void read_refused(vorn::Context<Owner>&) {}
    void saved_back(Record const& kept, vorn::Context<Owner>& cx) { set_area_text(kept.text, cx); }

    connection::Connection connection;
    std::optional<std::string> project;
    Draft<Record> draft;
    std::optional<vorn::Task<void>> reading;
    std::optional<vorn::Task<void>> saving;
    vorn::Entity<ui::text_area::TextArea> area;

private:
    Owner& owner() { return static_cast<Owner&>(*this); }
    void edited(vorn::Context<Owner>& cx);
    void read_ended(std::string const& id, connection::RequestResult<Record> outcome, vorn::Context<Owner>& cx);
    void save_ended(std::string const& id, connection::RequestResult<Record> outcome, vorn::Context<Owner>& cx);

    vorn::Subscription edits;
};

template <typename Owner, typename Record>
template <typename MakeArea>
ProjectRecord<Owner, Record>::ProjectRecord(connection::Connection connection_, MakeArea make_area, vorn::Context<Owner>& cx)
    : connection(std::move(connection_)), area(cx.template new_entity<ui::text_area::TextArea>(std::move(make_area)))
{
    edits = cx.subscribe(area, [](Owner& owner, vorn::Entity<ui::text_area::TextArea>, ui::text_area::TextAreaEvent const& event,
                                  vorn::Context<Owner>& cx) {
        if (event == ui::text_area::TextAreaEvent::Changed) {
            static_cast<ProjectRecord&>(owner).edited(cx);
        }
    });
}

template <typename Owner, typename Record>
void ProjectRecord<Owner, Record>::set_area_text(std::string const& text, vorn::Context<Owner>& cx)
{
    area.update(cx, [&](ui::text_area::TextArea& a, vorn::Context<ui::text_area::TextArea>& c) {
        a.content.replace(0, a.content.text.size(), text);
        a.content.select(0, 0);
        c.notify();
    });
}

template <typename Owner, typename Record>
void ProjectRecord<Owner, Record>::show(std::optional<std::string> chosen, vorn::Context<Owner>& cx)
{
    project = std::move(chosen);
    draft.forget();
    reading.reset();
    set_area_text("", cx);
    read(cx);
}

template <typename Owner, typename Record>
void ProjectRecord<Owner, Record>::read(vorn::Context<Owner>& cx)
{
    if (!project || (saving && !Owner::calls.reads_during_save)) {
        return;
    }
    draft.read_failed = false;
    std::string const id = *project;
    reading = for_project(
        cx, connection, id, [id](api::Client const& client, std::string const& token) { return (client.*Owner::calls.read)(token, id); },
        [](Owner& owner, std::string const& id, auto outcome, vorn::Context<Owner>& cx) {
            static_cast<ProjectRecord&>(owner).read_ended(id, std::move(outcome), cx);
        },
        Owner::calls.target, fmt::format("the settings closed while the {} loaded", Owner::calls.noun));
    cx.notify();
}

template <typename Owner, typename Record>
void ProjectRecord<Owner, Record>::read_ended(std::string const& id, connection::RequestResult<Record> outcome, vorn::Context<Owner>& cx)
{
    if (project != id) {
        return;
    }
    reading.reset();
    if (outcome) {
        std::string const text = outcome->text;
        owner().read_back(*outcome, cx);
        if (draft.read(std::move(*outcome))) {
            set_area_text(text, cx);
        }
    } else {
        report(outcome.error(), Owner::calls.target, fmt::format("the {} could not be read", Owner::calls.noun), cx);
        draft.read_failed_now();
        owner().read_refused(cx);
    }
    owner().sync(cx);
}

template <typename Owner, typename Record>
void ProjectRecord<Owner, Record>::edited(vorn::Context<Owner>& cx)
{
    draft.edited();
    owner().sync(cx);
}

template <typename Owner, typename Record>
void ProjectRecord<Owner, Record>::save(std::string text, vorn::Context<Owner>& cx)
{
    if (!project || !draft.saved) {
        return;
    }
    std::uint64_t const revision = draft.base_revision();
    reading.reset();
    std::string const id = *project;
    saving = for_project(
        cx, connection, id,
        [id, text = std::move(text), revision](api::Client const& client, std::string const& token) {
            return (client.*Owner::calls.save)(token, id, text, revision);
        },
        [](Owner& owner, std::string const& id, auto outcome, vorn::Context<Owner>& cx) {
            static_cast<ProjectRecord&>(owner).save_ended(id, std::move(outcome), cx);
        },
        Owner::calls.target, fmt::format("the settings closed while the {} was saved", Owner::calls.noun));
    owner().sync(cx);
}

template <typename Owner, typename Record>
void ProjectRecord<Owner, Record>::save_ended(std::string const& id, connection::RequestResult<Record> outcome, vorn::Context<Owner>& cx)
{
    saving.reset();
    // A reply for another project is dropped: applying it would show that project's text as this
    // one's.
    if (project != id) {
        util::log::debug(Owner::calls.target, "a saved {} was for a project no longer shown, so it was dropped", Owner::calls.noun);
    } else if (!outcome) {
        report(outcome.error(), Owner::calls.target, fmt::format("the {} could not be saved", Owner::calls.noun), cx);
        draft.refused(outcome.error(), Owner::calls.conflict_code);
    } else {
        owner().saved_back(draft.stored(std::move(*outcome)), cx);
    }
    owner().sync(cx);
}

template <typename Owner, typename Record>
void ProjectRecord<Owner, Record>::discard(vorn::Context<Owner>& cx)
{
    if (conflict_shown()) {
        draft.reload = true;
        read(cx);
        return;
    }
    set_area_text(draft.discarded(), cx);
    owner().sync(cx);
}

}  // namespace workspace::settings::voice::conditioning
