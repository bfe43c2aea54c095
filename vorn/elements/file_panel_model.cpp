// The framework's own file panel's model: the folder, the fields, the choice and what Return
// decides.

#include "vorn/elements/file_panel_model.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include <fmt/format.h>

namespace vorn {

namespace fs = std::filesystem;

std::vector<FolderEntry> folder_entries(fs::path const& folder)
{
    std::vector<FolderEntry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') {
            continue;
        }
        std::error_code kind;
        entries.push_back(FolderEntry{std::move(name), it->is_directory(kind)});
    }
    std::ranges::sort(entries, [](FolderEntry const& a, FolderEntry const& b) {
        return a.folder != b.folder ? a.folder : a.name < b.name;
    });
    if (folder.has_relative_path()) {
        entries.insert(entries.begin(), FolderEntry{"..", true});
    }
    return entries;
}

namespace {

// A path as the field shows it: the home folder as "~", as the writer would type it.
std::string shown(fs::path const& path)
{
    std::string text = path.string();
    char const* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        return text;
    }
    std::string const prefix = fs::path(home).lexically_normal().string();
    if (prefix == "/" || !text.starts_with(prefix) || (text.size() > prefix.size() && text[prefix.size()] != '/')) {
        return text;
    }
    return "~" + text.substr(prefix.size());
}

std::string with_separator(fs::path const& folder)
{
    std::string text = shown(folder);
    if (text.empty() || text.back() != '/') {
        text += '/';
    }
    return text;
}

// The folder a panel starts in: the one asked for when it exists, else the home folder, else the root.
fs::path starting_folder(fs::path folder)
{
    std::error_code error;
    if (!folder.empty() && fs::is_directory(folder, error)) {
        return fs::absolute(folder, error).lexically_normal();
    }
    if (char const* home = std::getenv("HOME"); home != nullptr && fs::is_directory(home, error)) {
        return fs::path(home).lexically_normal();
    }
    return "/";
}

fs::path without_trailing_separator(fs::path path)
{
    return path.has_relative_path() && path.filename().empty() ? path.parent_path() : path;
}

// The last character of UTF-8 text begins at the last byte that is no continuation byte.
void erase_last_character(std::string& text)
{
    while (!text.empty()) {
        unsigned char const byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0) != 0x80) {
            return;
        }
    }
}

}  // namespace

FilePanelModel::FilePanelModel(fs::path folder, OpenPanelOptions options) : saving_(false), options_(std::move(options))
{
    go_to(starting_folder(std::move(folder)));
}

FilePanelModel::FilePanelModel(fs::path folder, std::optional<std::string> name) : saving_(true), field_(Field::Name)
{
    go_to(starting_folder(std::move(folder)));
    name_text_ = name.value_or("");
}

void FilePanelModel::go_to(fs::path folder)
{
    folder_ = without_trailing_separator(folder.lexically_normal());
    entries_ = folder_entries(folder_);
    selected_.reset();
    entry_fresh_ = false;
    path_text_ = saving_ ? shown(folder_) : with_separator(folder_);
    problem_.reset();
}

void FilePanelModel::move(int delta)
{
    if (entries_.empty()) {
        return;
    }
    long const last = static_cast<long>(entries_.size()) - 1;
    long const from = selected_ ? static_cast<long>(*selected_) : (delta > 0 ? -1 : last + 1);
    select(static_cast<std::size_t>(std::clamp(from + delta, 0L, last)));
}

void FilePanelModel::select(std::size_t index)
{
    if (index >= entries_.size()) {
        return;
    }
    selected_ = index;
    entry_fresh_ = true;
    problem_.reset();
    FolderEntry const& entry = entries_[index];
    // The field shows what Return would take, as a path the writer could have typed.
    if (!saving_) {
        path_text_ = entry.name == ".." ? with_separator(folder_.parent_path()) : shown(folder_ / entry.name) + (entry.folder ? "/" : "");
    } else if (!entry.folder) {
        name_text_ = entry.name;
    }
}

void FilePanelModel::type(std::string_view text)
{
    std::string& field = field_ == Field::Path ? path_text_ : name_text_;
    // After a folder's separator, a path typed from the root or the home folder starts afresh.
    if (field_ == Field::Path && field.ends_with('/') && (text.starts_with('/') || text.starts_with('~'))) {
        field.clear();
    }
    field.append(text);
    entry_fresh_ = false;
    problem_.reset();
}

void FilePanelModel::erase()
{
    erase_last_character(field_ == Field::Path ? path_text_ : name_text_);
    entry_fresh_ = false;
    problem_.reset();
}

void FilePanelModel::next_field()
{
    if (saving_) {
        field_ = field_ == Field::Path ? Field::Name : Field::Path;
    }
}

void FilePanelModel::set_field(Field field)
{
    if (saving_ || field == Field::Path) {
        field_ = field;
    }
}

fs::path FilePanelModel::resolved(std::string const& text) const
{
    fs::path path(text);
    if (text.starts_with("~/") || text == "~") {
        if (char const* home = std::getenv("HOME")) {
            path = fs::path(home) / text.substr(std::min<std::size_t>(text.size(), 2));
        }
    }
    return without_trailing_separator((path.is_absolute() ? path : folder_ / path).lexically_normal());
}

std::optional<FilePanelModel::Answer> FilePanelModel::confirm()
{
    if (replacing_) {
        return std::nullopt;
    }
    return saving_ ? confirm_save() : confirm_open();
}

std::optional<FilePanelModel::Answer> FilePanelModel::confirm_open()
{
    fs::path const target = resolved(path_text_);
    std::error_code error;
    auto const status = fs::status(target, error);
    if (fs::is_directory(status)) {
        // A folder is gone into, unless folders are what is asked for and it is the one shown.
        if (options_.directories && target == folder_) {
            return Answer{std::vector<fs::path>{target}};
        }
        go_to(target);
        return std::nullopt;
    }
    if (fs::is_regular_file(status) && options_.files) {
        return Answer{std::vector<fs::path>{target}};
    }
    problem_ = fs::exists(status) ? fmt::format("“{}” cannot be opened.", target.filename().string())
                                  : fmt::format("No file or folder is named “{}”.", target.filename().string());
    return std::nullopt;
}

std::optional<FilePanelModel::Answer> FilePanelModel::confirm_save()
{
    if (field_ == Field::Path || (entry_fresh_ && selected_ && entries_[*selected_].folder)) {
        fs::path const target = field_ == Field::Path ? resolved(path_text_) : resolved(entries_[*selected_].name);
        std::error_code error;
        if (fs::is_directory(target, error)) {
            go_to(target);
            field_ = Field::Name;
        } else {
            problem_ = fmt::format("No folder is named “{}”.", target.filename().string());
        }
        return std::nullopt;
    }
    if (name_text_.empty()) {
        problem_ = "Type a name for the file.";
        return std::nullopt;
    }
    fs::path const target = resolved(name_text_);
    std::error_code error;
    auto const status = fs::status(target, error);
    if (fs::is_directory(status)) {
        go_to(target);
        name_text_.clear();
        return std::nullopt;
    }
    if (!fs::is_directory(target.parent_path(), error)) {
        problem_ = fmt::format("No folder is named “{}”.", target.parent_path().filename().string());
        return std::nullopt;
    }
    if (fs::exists(status)) {
        replacing_ = target;
        return std::nullopt;
    }
    return Answer{std::vector<fs::path>{target}};
}

std::optional<FilePanelModel::Answer> FilePanelModel::replace(bool yes)
{
    if (!replacing_) {
        return std::nullopt;
    }
    fs::path const target = *std::exchange(replacing_, std::nullopt);
    if (!yes) {
        return std::nullopt;
    }
    return Answer{std::vector<fs::path>{target}};
}

}  // namespace vorn
