// Making the companion's import files in a scratch folder.

#include "workspace/vael/importing/made.h"

#include <fmt/format.h>

#include "api/uuid.h"
#include "computer/importing.h"
#include "util/utf8.h"
#include "workspace/vael/computer/permitted.h"
#include "workspace/vael/notes/notes.h"

namespace workspace::vael::importing {

// Only names the folder. The fresh UUID gives each import its own, so removing one whole folder
// afterwards cannot take another import's file with it.
std::filesystem::path scratch()
{
    return std::filesystem::temp_directory_path() / "orlith-imports" / api::new_uuid();
}

std::expected<Made, std::unique_ptr<actions::Refused>> prepare_file(local::LocalStore const& local,
                                                                    api::vael::command::ImportFile const& asked,
                                                                    std::filesystem::path const& folder)
{
    // Comes first because it yields the home folder the asked path is resolved against; without
    // permission the path is not even looked at.
    auto home = computer::permitted(local);
    if (!home) {
        return std::unexpected(std::move(home.error()));
    }
    auto const path = computer::resolved(asked.path, *home);
    if (!path) {
        return std::unexpected(computer::failed(path.error()));
    }
    auto made = ::computer::importing::prepare(*path, folder);
    if (!made) {
        return std::unexpected(computer::failed(made.error()));
    }
    // Named after the writer's own file, not the prepared one, whose name may differ. The
    // conversion is lossy since a file name need not be valid UTF-8.
    return Made{.path = std::move(*made), .label = fmt::format("\u201C{}\u201D", util::utf8::lossy(path->filename().native()))};
}

std::expected<Made, std::unique_ptr<actions::Refused>> prepare_note(local::LocalStore const& local,
                                                                    api::vael::command::ImportNote const& asked,
                                                                    std::filesystem::path const& folder,
                                                                    std::optional<::computer::notes::Host> const& host)
{
    // Already fails with a refusal, which is passed on as it is; the errors of making the document
    // go through `computer::failed` first.
    auto note = notes::body(local, asked.id, host);
    if (!note) {
        return std::unexpected(std::move(note.error()));
    }
    auto made = ::computer::importing::note_document(folder, note->title, note->html);
    if (!made) {
        return std::unexpected(computer::failed(made.error()));
    }
    // A note titled Kites is labelled: the note “Kites”.
    return Made{.path = std::move(*made), .label = fmt::format("the note \u201C{}\u201D", note->title)};
}

}  // namespace workspace::vael::importing
