// The correction of one remembered note.

#include "workspace/settings/vael/note_edit/note_edit.h"

#include <algorithm>

#include "util/utf8.h"
#include "workspace/library/library.h"

namespace workspace::settings::vael::note_edit {

// Reads, measures and names the parts of a note's draft: its trimmed text, that text's length and
// the projects it can hold in. An empty project id stands for every project throughout.
std::string NoteEdit::content(vorn::Entity<ui::text_area::TextArea> const& area, vorn::App& app)
{
    return std::string(util::utf8::trim_white_space(app.read_entity(area).content.text.view()));
}

std::size_t characters(std::string_view text)
{
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). "é" as C3 A9 gives 1,
    // while "e" followed by U+0301, 65 CC 81, gives 2.
    return static_cast<std::size_t>(std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::vector<Scope> scopes(library::Library const& library)
{
    std::vector<Scope> found{{std::nullopt, "Every project"}};
    if (auto const* projects = library.projects().known()) {
        for (auto const& project : *projects) {
            found.push_back({project.id, project.title});
        }
    }
    return found;
}

std::string scope_title(std::optional<std::string> const& project, library::Library const& library)
{
    if (!project) {
        return "Every project";
    }
    if (auto const* projects = library.projects().known()) {
        if (auto found = std::ranges::find(*projects, *project, &api::projects::Project::id); found != projects->end()) {
            return found->title;
        }
    }
    // Also reached while the library's projects are not yet known.
    return "Another project";
}

}  // namespace workspace::settings::vael::note_edit
