#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "connection/connection.h"
#include "workspace/settings/voice/conditioning/requests.h"

// What the writing sample and the project voice share: a record the service keeps with a
// revision, and the writer's draft over it. A draft rests on the revision it was started from; a
// read never takes it away unless the writer asked to reload, and a save names that revision, so
// a change made elsewhere meanwhile shows as the conflict instead of being written over.
namespace workspace::settings::voice::conditioning {

struct Conflict {
    friend bool operator==(Conflict const&, Conflict const&) = default;
};
// What the last save left to say: nothing, the conflict, or the failure's sentence.
using Problem = std::variant<std::monostate, Conflict, std::string>;

// `Record` has `text` and `revision`.
template <typename Record>
struct Draft {
    // Last read or saved for the project shown; none until a read succeeds.
    std::optional<Record> saved;
    // The revision of `saved` the writer's unsaved draft rests on; none without a draft.
    std::optional<std::uint64_t> draft_revision;
    Problem problem;
    bool read_failed = false;
    // The read under way replaces the draft.
    bool reload = false;
    // A save succeeded and nothing was edited since.
    bool just_saved = false;

    bool exists() const { return draft_revision.has_value(); }
    bool conflict() const { return std::holds_alternative<Conflict>(problem); }
    bool conflict_shown() const { return conflict() || (draft_revision && saved && *draft_revision != saved->revision); }
    // The revision a save names.
    std::uint64_t base_revision() const { return draft_revision ? *draft_revision : saved->revision; }

    // Another project, or none: nothing of the last one stays.
    void forget()
    {
        *this = Draft{};
    }
    // A read of the project shown came back with `record`: true when its text replaces the area's.
    bool read(Record record)
    {
        bool const replaces = reload || !draft_revision;
        if (replaces) {
            draft_revision.reset();
            problem = std::monostate{};
            if (reload) {
                just_saved = false;
            }
        }
        saved = std::move(record);
        reload = false;
        return replaces;
    }
    void read_failed_now()
    {
        read_failed = true;
        reload = false;
    }
    // The writer edited the area.
    void edited()
    {
        if (!saved) {
            return;
        }
        if (!draft_revision) {
            draft_revision = saved->revision;
        }
        if (!conflict() && draft_revision == saved->revision) {
            problem = std::monostate{};
            just_saved = false;
        }
    }
    // A save came back with `record`; of it and what was held, the higher revision stays.
    Record const& stored(Record record)
    {
        if (!saved || record.revision >= saved->revision) {
            saved = std::move(record);
        }
        draft_revision.reset();
        problem = std::monostate{};
        just_saved = true;
        return *saved;
    }
    // A save failed; the draft stays.
    void refused(connection::RequestError const& error, std::string_view conflict_code)
    {
        just_saved = false;
        if (refused_with(error, conflict_code)) {
            problem = Conflict{};
        } else {
            problem = error.message();
        }
    }
    // The draft goes, and the area shows what is held again (empty when nothing is).
    std::string discarded()
    {
        draft_revision.reset();
        problem = std::monostate{};
        just_saved = false;
        return saved ? saved->text : std::string();
    }
};

}  // namespace workspace::settings::voice::conditioning

