#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "vorn/input/events.h"

namespace vorn {

// What a window answers a drag over it.
enum class DragOperation : std::uint8_t { None, Copy, Move };

// A drag from outside over one window, as the framework's file-drop events: the platform reports
// what the drag does, and the session tells which event the window's input gets and what the
// window answers the drag's source.
//
// Only a drag that carries files enters: one of text alone still reports its positions, but never
// an entry, and is refused. A position is reported as the entry (with the paths) the first time,
// and as an update afterwards; a drop is followed by the exit that concludes it.
class DropSession {
public:
    // A drag came over the window; `paths` are its files (none when it carries no files).
    void begin(std::optional<ExternalPaths> paths);
    bool active() const { return began_; }

    // The event for the pointer at `position`.
    FileDropEvent position(Point<Pixels> position);
    // The events for a drop at the last position: the drop, then the exit.
    std::pair<FileDropEvent, FileDropEvent> drop();
    // The event for a drag that left or was cancelled; none when nothing had entered.
    std::optional<FileDropEvent> leave();

    // The answer for the last event, which the window's input `taken` or not: files the window
    // took are copied, or moved when the drag started in this very window; anything else is
    // refused.
    DragOperation answer(bool taken, bool from_this_window) const;

private:
    bool began_ = false;
    bool files_ = false;
    bool entered_ = false;
    ExternalPaths paths_;
    Point<Pixels> last_;
};

// Whether a window is in a file drag, from the drop events its input took: an entry starts it, an
// exit or the end of the window's own drag ends it; events no input took leave it as it was.
class FileDragActivity {
public:
    void record(FileDropEvent::Kind kind, bool taken);
    bool active() const { return active_; }

private:
    bool active_ = false;
};

// The type a dragged entry's icon is chosen by: "public.folder" for a directory, else the file's
// extension (the text after the last dot of its name, when that dot is not the name's first
// character; "notes.tar.gz" gives "gz", "draft." the empty text), else "public.data" (no extension,
// a name that is not a plain one, or an extension that is not UTF-8).
std::string drag_type_string(std::filesystem::path const& path, bool is_directory);

}  // namespace vorn
