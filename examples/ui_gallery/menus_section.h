#pragma once

// The gallery's section of menus and dialogs: a trigger whose menu has icons, a disabled item, a
// separator, a group that folds, submenus (one of one-of options), a danger row, metadata and
// notes; and a trigger for each kind of dialog. What the menu's items do reaches the section,
// which records it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/anchors.h"
#include "ui/menu_slot.h"
#include "vorn/app/context.h"
#include "vorn/elements/div.h"

namespace gallery {

enum class MenuKind { Page };
enum class DialogKind { Plain, Wide, TopAnchored, Alert };

class MenusSection : public ui::menu_slot::MenuHost<MenusSection, MenuKind> {
public:
    explicit MenusSection(vorn::App& app);

    vorn::Div render(vorn::Window& window, vorn::Context<MenusSection>& cx);

    ui::menu_slot::MenuSlot<MenuKind>& menu_slot() { return slot_; }
    ui::menu_slot::MenuSlot<MenuKind> const& slot() const { return slot_; }
    vorn::FocusHandle menu_opener() const { return focus_; }
    vorn::FocusHandle const& focus() const { return focus_; }
    // The menu's trigger, a tab stop: its menu gives the focus back there.
    vorn::FocusHandle const& trigger_focus() const { return trigger_; }
    // Where the menu's trigger and the dialog triggers were drawn ("menu-trigger", "dialog-plain").
    ui::anchors::Anchors const& anchors() const { return anchors_; }
    // What the menu's items did, in order.
    std::vector<std::string> const& chosen() const { return chosen_; }
    std::optional<DialogKind> dialog() const { return dialog_; }
    void record_choice(std::string what);

private:
    void open_dialog(DialogKind kind, vorn::Window& window, vorn::Context<MenusSection>& cx);

    vorn::FocusHandle focus_;
    vorn::FocusHandle trigger_;
    vorn::FocusHandle dialog_field_;
    ui::menu_slot::MenuSlot<MenuKind> slot_;
    ui::anchors::Anchors anchors_;
    std::vector<std::string> chosen_;
    std::optional<DialogKind> dialog_;
    std::string font_ = "Serif";
};

}  // namespace gallery
