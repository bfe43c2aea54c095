#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/anchors.h"
#include "ui/icon/icon_name.h"
#include "ui/menu_slot.h"
#include "util/date_time.h"
#include "vorn/app/app.h"
#include "vorn/input/action.h"
#include "vorn/window/window.h"

// The options of the open page: a popup menu of project commands, the appearance panel beside it,
// and three facts about the page. It carries nothing out itself: every row but Appearance closes
// the menu, gives the focus back and dispatches a workspace action from there.
namespace workspace::page_options {

struct Row {
    std::string_view label;
    ui::icon::IconName icon;
    // The companion's name for the row and what it says of it, for the rows it can point at.
    std::string_view target;
    std::string_view description;
};

inline constexpr std::size_t appearance_row = 6;
inline constexpr std::size_t minimal_row = 7;

inline constexpr std::array<Row, 8> rows{{
    {"Share", ui::icon::IconName::Share, {}, {}},
    {"Writing record", ui::icon::IconName::WritingRecord, {}, {}},
    {"Import", ui::icon::IconName::DocumentImport, "editor.import", "Import a document"},
    {"Export", ui::icon::IconName::DocumentExport, "editor.export", "Export your writing"},
    {"Duplicate", ui::icon::IconName::Duplicate, {}, {}},
    {"Move to Trash", ui::icon::IconName::Trash, "editor.project.delete", "Move this project to Trash"},
    {"Appearance", ui::icon::IconName::Appearance, "editor.appearance", "Open writing appearance"},
    {"Minimal Mode", ui::icon::IconName::FocusMode, "editor.minimal", "Enter minimal mode"},
}};

// The appearance panel's three lists, by the index `open_select` holds.
enum class SelectIndex : std::uint8_t { Font = 0, Size = 1, Width = 2 };

// What the workspace knows of the page when it opens the menu; the menu shows these values of that
// moment and does not follow later changes.
struct Opening {
    std::string project;
    std::string page;
    util::DateTime edited_at;
    std::string edited_by;
    std::uint64_t word_count = 0;
    bool minimal = false;
    vorn::FocusHandle return_focus;
    ui::anchors::Anchors anchors;
    ui::menu_slot::Placement placement;
};

class PageOptions {
public:
    PageOptions(Opening opening, vorn::App& app);

    // Carries row `row` out: Appearance opens or closes the panel; any other row closes the menu,
    // gives the focus back and then dispatches its action, so that the action travels up from
    // the returned focus to the workspace.
    void choose(std::size_t row, vorn::Window& window, vorn::Context<PageOptions>& cx);
    // The action of a row other than Appearance.
    std::unique_ptr<vorn::Action> action_of(std::size_t row) const;

    void select_next(vorn::Context<PageOptions>& cx);
    void select_previous(vorn::Context<PageOptions>& cx);
    void choose_selected(vorn::Window& window, vorn::Context<PageOptions>& cx);
    // Escape closes one layer at a time: an open list, then the panel, then the menu.
    void dismiss(vorn::Window& window, vorn::Context<PageOptions>& cx);
    // A press outside the menu closes it, unless it lands on the open list, which is drawn above
    // the window beyond the menu's own area.
    void pressed_outside(vorn::MouseDownEvent const& event, vorn::Window& window, vorn::Context<PageOptions>& cx);

    // ---- the appearance panel's lists ----
    // A trigger's click: closes its own open list, else opens it in place of any other.
    void toggle_select(SelectIndex select, vorn::Context<PageOptions>& cx);
    // A press elsewhere in the panel closes the open list.
    void close_choices(vorn::Context<PageOptions>& cx);
    // A choice: the list closes and the editor's action for it goes out, even when it is the
    // current value (the editor then changes nothing).
    void choose_value(SelectIndex select, std::uint8_t index, vorn::Window& window, vorn::Context<PageOptions>& cx);

    vorn::AnyElement render(vorn::Window& window, vorn::Context<PageOptions>& cx);

    vorn::FocusHandle const& focus_handle() const { return focus_handle_; }

    std::optional<std::size_t> selected;
    std::string project;
    std::string page;
    util::DateTime edited_at;
    std::string edited_by;
    std::uint64_t word_count = 0;
    vorn::FocusHandle return_focus;
    ui::anchors::Anchors anchors;
    ui::menu_slot::Placement placement;
    bool minimal = false;
    bool appearance_open = false;
    std::optional<SelectIndex> open_select;

private:
    // Emits `DismissEvent` and gives the focus back.
    void close(vorn::Window& window, vorn::Context<PageOptions>& cx);
    vorn::AnyElement render_row(std::size_t row, vorn::Context<PageOptions>& cx) const;
    vorn::AnyElement render_facts(vorn::App& app) const;

    vorn::FocusHandle focus_handle_;
};

}  // namespace workspace::page_options
