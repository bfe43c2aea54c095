#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "vorn/platform/platform.h"

namespace vorn {

// What the framework's own file panel does, apart from how it looks: the folder shown with its
// entries, the path field, the name field when saving, the entry chosen with the arrow keys, and
// what Return (or the panel's button) makes of them. It answers as the platform's panels answer:
// the chosen paths, or none when the writer cancelled.
struct FolderEntry {
    std::string name;
    bool folder = false;
    bool operator==(FolderEntry const&) const = default;
};

// The entries of `folder` as a panel lists them: folders first, then files, each by name; hidden
// ones (a leading dot) left out, and ".." first below the root. A folder that cannot be read
// lists only the way up.
std::vector<FolderEntry> folder_entries(std::filesystem::path const& folder);

class FilePanelModel {
public:
    enum class Field { Path, Name };
    // An open panel, or a save panel starting with `name`.
    FilePanelModel(std::filesystem::path folder, OpenPanelOptions options);
    FilePanelModel(std::filesystem::path folder, std::optional<std::string> name);

    // The panel's answer once the writer decided: the paths, or none when cancelled.
    using Answer = std::optional<std::vector<std::filesystem::path>>;

    bool saving() const { return saving_; }
    OpenPanelOptions const& options() const { return options_; }
    std::filesystem::path const& folder() const { return folder_; }
    std::vector<FolderEntry> const& entries() const { return entries_; }
    std::optional<std::size_t> selected() const { return selected_; }
    std::string const& path_text() const { return path_text_; }
    std::string const& name_text() const { return name_text_; }
    Field field() const { return field_; }
    // Why the last Return did nothing, shown under the fields.
    std::optional<std::string> const& problem() const { return problem_; }
    // The file a save would replace, while the panel asks whether to.
    std::optional<std::filesystem::path> const& replacing() const { return replacing_; }

    void go_to(std::filesystem::path folder);
    // Moves the chosen entry by `delta`, staying inside the list.
    void move(int delta);
    void select(std::size_t index);
    // Typed text goes into the field that has the keys; erase takes its last character away.
    void type(std::string_view text);
    void erase();
    // Tab: the path field and the name field take turns while saving.
    void next_field();
    // Typing goes into `field` from now on (the writer put the focus there); an open panel has
    // only the path field.
    void set_field(Field field);
    // Return or the panel's Open or Save button; an answer when the panel is done.
    std::optional<Answer> confirm();
    // The answer to "replace it?" while `replacing` is set.
    std::optional<Answer> replace(bool yes);

private:
    std::filesystem::path resolved(std::string const& text) const;
    std::optional<Answer> confirm_open();
    std::optional<Answer> confirm_save();

    bool saving_;
    OpenPanelOptions options_;
    std::filesystem::path folder_;
    std::vector<FolderEntry> entries_;
    std::optional<std::size_t> selected_;
    // Whether the chosen entry is what Return acts on (nothing was typed since it was chosen).
    bool entry_fresh_ = false;
    std::string path_text_;
    std::string name_text_;
    Field field_ = Field::Path;
    std::optional<std::string> problem_;
    std::optional<std::filesystem::path> replacing_;
};

}  // namespace vorn
