// A drag over a window from its start to its drop or its leaving.

#include "vorn/platform/drop_session.h"

#include <utility>

#include "util/utf8.h"

namespace vorn {

void DropSession::begin(std::optional<ExternalPaths> paths)
{
    began_ = true;
    // Cleared here too, so a drag that begins without a leave or drop before it still reports its
    // own entry.
    entered_ = false;
    files_ = paths.has_value();
    paths_ = paths ? std::move(*paths) : ExternalPaths{};
}

FileDropEvent DropSession::position(Point<Pixels> position)
{
    last_ = position;
    // With files, the first position gives the entry and the second an update; without files this
    // test never passes, so even the first position is an update.
    if (files_ && !entered_) {
        entered_ = true;
        return FileDropEvent::entered(position, paths_);
    }
    return FileDropEvent::updated(position);
}

std::pair<FileDropEvent, FileDropEvent> DropSession::drop()
{
    // files_ stays set, so answer() can still give Copy or Move for the drop; with entered_
    // cleared, a leave() that follows reports no second exit.
    began_ = false;
    entered_ = false;
    return {FileDropEvent::dropped(last_), FileDropEvent::exited()};
}

std::optional<FileDropEvent> DropSession::leave()
{
    began_ = false;
    bool const was_entered = std::exchange(entered_, false);
    if (!files_ || !was_entered) {
        return std::nullopt;
    }
    return FileDropEvent::exited();
}

DragOperation DropSession::answer(bool taken, bool from_this_window) const
{
    if (!taken || !files_) {
        return DragOperation::None;
    }
    return from_this_window ? DragOperation::Move : DragOperation::Copy;
}

void FileDragActivity::record(FileDropEvent::Kind kind, bool taken)
{
    if (!taken) {
        return;
    }
    switch (kind) {
    case FileDropEvent::Kind::Entered:
        active_ = true;
        break;
    case FileDropEvent::Kind::Exited:
    case FileDropEvent::Kind::SessionEnded:
        active_ = false;
        break;
    // A drop changes nothing here; the exit that DropSession::drop() pairs with it ends the
    // activity.
    default:
        break;
    }
}

std::string drag_type_string(std::filesystem::path const& path, bool is_directory)
{
    if (is_directory) {
        return "public.folder";
    }
    auto const name = path.filename().native();
    auto const dot = name.rfind('.');
    if (name.empty() || name == "." || name == ".." || dot == std::string::npos || dot == 0) {
        return "public.data";
    }
    // For "draft." the dot is at 5 and the size is 6, so substr(6) is in range and gives the empty
    // text.
    auto extension = name.substr(dot + 1);
    if (!util::utf8::is_valid(extension)) {
        return "public.data";
    }
    return extension;
}

}  // namespace vorn
