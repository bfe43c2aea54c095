#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "api/vael/command.h"
#include "computer/notes.h"
#include "vorn/app/app.h"
#include "workspace/local/local_store.h"
#include "companion/host/refused.h"

// The companion's commands on the writer's notes: finding notes by words and reading one page by
// page, through the notes bridge. Each runs whole in a background job.
namespace workspace::vael::actions {
class Executors;
}  // namespace workspace::vael::actions

namespace workspace::vael::notes {

// Whether the notes application answered the last question asked of it. Blocks on the store.
bool patience(local::LocalStore const& local);
void keep_allowed(local::LocalStore const& local, bool allowed);
std::unique_ptr<actions::Refused> failed(::computer::notes::NotesError const& error);
// The text cut after its first `count` characters.
std::string bounded(std::string_view text, std::size_t count);

[[nodiscard]] actions::Carried find_notes(local::LocalStore const& local, api::vael::command::FindNotes const& asked,
                            std::optional<::computer::notes::Host> const& host);
[[nodiscard]] actions::Carried read_note(local::LocalStore const& local, api::vael::command::ReadNote const& asked,
                           std::optional<::computer::notes::Host> const& host);
// The note's title and HTML body, for importing it into a project.
[[nodiscard]] std::expected<::computer::notes::Body, std::unique_ptr<actions::Refused>> body(
    local::LocalStore const& local, std::string const& id, std::optional<::computer::notes::Host> const& host);

// Installs the rows of "find_notes" and "read_note". This desktop has no notes application that
// answers questions, so they are asked of no host.
void install(actions::Executors& rows);

}  // namespace workspace::vael::notes
