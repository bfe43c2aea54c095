#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "api/vael/memory.h"
#include "ui/text_area/text_area.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "vorn/input/action.h"

namespace workspace::library {
class Library;
}

// The correction of one note the writer asked Vael to keep, in place of its row: its text, within
// a limit, and the project it holds in, or every project.
namespace workspace::settings::vael::note_edit {

inline constexpr std::string_view target = "workspace::settings::vael::note_edit";
// Counted in Unicode scalar values of the trimmed text.
inline constexpr std::size_t character_limit = 2000;

inline constexpr std::string_view conflict_text =
    "This note changed elsewhere, so your edit wasn’t saved. Copy any text you want to keep, then cancel to see the saved note.";

struct ChooseNoteScope : vorn::TypedAction<ChooseNoteScope> {
    static constexpr std::string_view action_name = "workspace::ChooseNoteScope";
    static constexpr std::string_view documentation = "Has the note being corrected hold in `project`, or every project.";
    static constexpr bool json_buildable = false;
    // None: every project.
    std::optional<std::string> project;

    ChooseNoteScope() = default;
    explicit ChooseNoteScope(std::optional<std::string> project) : project(std::move(project)) {}
    friend bool operator==(ChooseNoteScope const& a, ChooseNoteScope const& b) { return a.project == b.project; }
};

// The service refused the save because the note changed since it was read.
struct Conflict {
    bool operator==(Conflict const&) const = default;
};
using Problem = std::variant<std::monostate, std::string, Conflict>;

struct NoteEdit {
    // The note as the list held it when editing began: the baseline of "unchanged" and the
    // revision the correction is made from.
    api::vael::memory::Memory memory;
    std::optional<std::string> project;
    std::optional<vorn::Task<void>> saving;
    Problem problem;
    vorn::Entity<ui::text_area::TextArea> area;
    vorn::Subscription subscription;

    bool conflict_reported() const { return std::holds_alternative<Conflict>(problem); }
    // The area's text without white space at either end.
    static std::string content(vorn::Entity<ui::text_area::TextArea> const& area, vorn::App& app);
};

// Unicode scalar values of valid UTF-8 text.
std::size_t characters(std::string_view text);

struct Scope {
    std::optional<std::string> project;
    std::string title;
};

// "Every project" first, then the library's projects in its order once it holds them.
std::vector<Scope> scopes(library::Library const& library);
// "Every project", the project's title, or "Another project" for one the library does not list.
std::string scope_title(std::optional<std::string> const& project, library::Library const& library);

}  // namespace workspace::settings::vael::note_edit
