#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "vorn/elements/div.h"
#include "vorn/elements/file_panel_model.h"
#include "vorn/elements/scroll_handle.h"
#include "vorn/platform/fallback_file_panels.h"

namespace vorn {

// Emitted once by the file panel when the writer has decided.
struct FilePanelAnswered {
    FilePanelModel::Answer answer;
};

// The framework's own open and save panel, drawn over the window's content where the desktop has
// no panel to offer: the folder's entries, the path field, the name field when saving, "Cancel"
// and "Open" or "Save", every one of them reachable by keys (arrows choose an entry, typing goes
// into the field, Tab moves between the fields, Return goes into a folder or answers, Escape
// cancels), and a question before a save replaces a file.
class FilePanel {
public:
    FilePanel(FilePanelModel model, FocusHandle focus) : model_(std::move(model)), focus_(std::move(focus)) {}

    Div render(Window& window, Context<FilePanel>& cx);
    FocusHandle focus_handle() const { return focus_; }
    FilePanelModel const& model() const { return model_; }

    // What a key press does; false when it is not the panel's.
    bool key(Keystroke const& keystroke, Context<FilePanel>& cx);
    void confirm(Context<FilePanel>& cx);
    void cancel(Context<FilePanel>& cx);

private:
    void answered(std::optional<FilePanelModel::Answer> answer, Context<FilePanel>& cx);
    Div render_entries(Window& window, Context<FilePanel>& cx);
    Div render_question(WindowAppearance appearance, Context<FilePanel>& cx);

    FilePanelModel model_;
    FocusHandle focus_;
    ScrollHandle scroll_;
    bool done_ = false;
};

// Shows the panel over `window`'s content, holding the focus until it answers; `answered` then
// gets the answer, the panel goes and the focus goes back to what had it.
void show_file_panel(FilePanelModel model, Window& window, App& app,
                     std::move_only_function<void(FilePanelModel::Answer)> answered);

// The panels a platform falls back on, drawn in the active window (or the first one); without a
// window the request fails as a panel that cannot be shown.
FallbackFilePanels fallback_file_panels(App& app);

}  // namespace vorn
