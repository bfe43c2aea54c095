#pragma once

// The modal dialog: a dimming scrim over the whole window with a centred card holding a header
// (title, optional description, optional close button), a body and an optional row of actions.
// The owning view keeps whether it is open and stops drawing it to close it; the dialog only
// reports that the writer dismissed it. While open it holds the keyboard focus (dialog_focus.h).

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/press.h"
#include "ui/vael_target.h"
#include "util/shared_string.h"
#include "vorn/base/focus.h"
#include "vorn/element/parent_element.h"
#include "vorn/elements/div.h"
#include "vorn/input/action.h"

namespace ui::dialog {

struct DismissDialog : vorn::TypedAction<DismissDialog> {
    static constexpr std::string_view action_name = "dialog::DismissDialog";
};

using DismissHandler = std::function<void(vorn::Window&, vorn::App&)>;

// Dialogs draw above the menus of the views beneath them.
inline constexpr std::size_t dialog_priority = 3;

class Dialog : public vorn::ParentElement<Dialog> {
public:
    Dialog(vorn::ElementId id, util::SharedString title) : id_(std::move(id)), title_(std::move(title)) {}

    vorn::ElementChildren& children_list() { return children_; }

    // Shown under the title; a top-anchored dialog, which shows no header, reads it out instead.
    Dialog description(util::SharedString text) &&;
    // Any element in the description's place, leaving the description text unset.
    Dialog description_element(vorn::AnyElement element) &&;
    // Wraps the close button (to make it a companion target).
    Dialog mark_close(vael_target::Wrapper wrapper) &&;
    Dialog close_label(util::SharedString label) &&;
    Dialog on_dismiss(DismissHandler handler) &&;
    Dialog action(vorn::AnyElement button) &&;
    Dialog wide() &&;
    // Palette style: no header, towards the top of the window, its height bounded by the window.
    Dialog top_anchored() &&;
    // A question asked before something is lost: assistive technology announces it as an alert.
    Dialog alert() &&;
    // The control that takes the focus when the dialog opens; its first tab stop otherwise.
    Dialog first_focus(vorn::FocusHandle handle) &&;

    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;

private:
    vorn::ElementChildren children_;
    std::vector<vorn::AnyElement> actions_;
    vorn::ElementId id_;
    util::SharedString title_;
    std::optional<util::SharedString> description_;
    std::optional<vorn::AnyElement> description_element_;
    std::optional<util::SharedString> close_label_;
    std::optional<vael_target::Wrapper> close_wrapper_;
    std::optional<DismissHandler> on_dismiss_;
    std::optional<vorn::FocusHandle> first_focus_;
    bool wide_ = false;
    bool top_anchored_ = false;
    bool alert_ = false;
};

// The dialog's close button: a small icon button with the close icon.
vorn::AnyElement close_button(util::SharedString label, press::ClickHandler on_click, vorn::App& app);

// How far from the top a top-anchored dialog's card sits in a viewport `height` pixels high.
float top_anchored_padding(float height, float rem);

}  // namespace ui::dialog
