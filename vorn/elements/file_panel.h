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
// no panel to offer: the path field, the name field when saving, the folder's entries, "Cancel"
// and "Open" or "Save", each a tab stop of its own that holds the focus while the panel is shown
// as a modal dialog does (arrows choose an entry, typing goes into the focused field, Tab and
// Shift-Tab go round the controls, Return goes into a folder or answers, Space presses a button,
// Escape cancels), and a question before a save replaces a file.
class FilePanel {
public:
    FilePanel(FilePanelModel model, App& app);

    Div render(Window& window, Context<FilePanel>& cx);
    FocusHandle focus_handle() const { return focus_; }
    // The control the panel opens on: the name field of a save, the path field of an open.
    FocusHandle first_control() const;
    FilePanelModel const& model() const { return model_; }

    // What a key press does; false when it is not the panel's.
    bool key(Keystroke const& keystroke, Window& window, Context<FilePanel>& cx);
    void confirm(Window& window, Context<FilePanel>& cx);
    void cancel(Context<FilePanel>& cx);

private:
    // The panel's controls, each a tab stop.
    struct Controls {
        FocusHandle path, name, entries, cancel, confirm, keep, replace;
    };
    bool typing(Keystroke const& keystroke, Window& window, Context<FilePanel>& cx);
    bool pressing(Keystroke const& keystroke, Window& window, Context<FilePanel>& cx);
    void answer_question(bool replace, Window& window, Context<FilePanel>& cx);
    // After Return: the focus on the field the model types into, or on the question it asks.
    void follow_model(Window& window, Context<FilePanel>& cx);
    void answered(std::optional<FilePanelModel::Answer> answer, Context<FilePanel>& cx);
    Div render_field(FocusHandle const& handle, FilePanelModel::Field which, Window& window, Context<FilePanel>& cx);
    Div render_entries(Window& window, Context<FilePanel>& cx);
    Div render_question(Window& window, Context<FilePanel>& cx);
    Div render_button(FocusHandle const& handle, ElementId id, util::SharedString label, bool primary, Window& window);

    FilePanelModel model_;
    FocusHandle focus_;
    Controls controls_;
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
